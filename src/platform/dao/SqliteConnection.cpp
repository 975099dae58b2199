#include "dao/SqliteConnection.h"

#include "dao/JetError.h"
#include "dao/JetFunctions.h"
#include "dao/SqliteRows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRecursiveMutex>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

namespace dao {

namespace {

// Connections by canonical path: every database object on a file shares one.
QRecursiveMutex& registryMutex() {
    static QRecursiveMutex m;
    return m;
}
QHash<QString, std::weak_ptr<SqliteConnection>>& registry() {
    static QHash<QString, std::weak_ptr<SqliteConnection>> r;
    return r;
}

constexpr int BatchRows = 100000;
constexpr qint64 BatchMillis = 2000;

} // namespace

SqliteConnection::SqliteConnection(sqlite3* db, QString name, bool memory)
    : db_(db), name_(std::move(name)), memory_(memory), timerContext_(std::make_unique<QObject>()) {
    lastExternalCheck_.start();
}

SqliteConnection::~SqliteConnection() {
    try {
        flush();
    } catch (const vb::AppError& e) {
        vb::logSilentError("closing a database", e);
    }
    timerContext_.reset();
    sqlite3_close_v2(db_);
    if (!memory_) {
        QMutexLocker lock(&registryMutex());
        auto it = registry().find(name_);
        if (it != registry().end() && it->expired()) registry().erase(it);
    }
}

std::shared_ptr<SqliteConnection> SqliteConnection::OpenFile(const QString& canonicalPath) {
    QMutexLocker lock(&registryMutex());
    if (auto existing = registry().value(canonicalPath).lock()) return existing;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(canonicalPath.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        Raise(jet::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(canonicalPath));
    }
    // A file that only looks like a database fails at its first read.
    const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        sqlite3_close_v2(db);
        Raise(jet::UnrecognisedFormat,
              QStringLiteral("Unrecognized database format '%1'.").arg(canonicalPath));
    }
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, canonicalPath, false));
    c->configure();
    registry().insert(canonicalPath, c);
    return c;
}

std::shared_ptr<SqliteConnection> SqliteConnection::CreateFile(const QString& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        Raise(3044, QStringLiteral("'%1' is not a valid path. (%2)").arg(path, msg));
    }
    const QString canonical = QFileInfo(path).canonicalFilePath().isEmpty()
                                  ? QFileInfo(path).absoluteFilePath()
                                  : QFileInfo(path).canonicalFilePath();
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, canonical, false));
    c->configure();
    c->ensureMetadata();
    {
        QMutexLocker lock(&registryMutex());
        registry().insert(QFileInfo(path).canonicalFilePath(), c);
    }
    return c;
}

std::shared_ptr<SqliteConnection> SqliteConnection::OpenMemory(const QString& displayName) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, displayName, true));
    c->configure();
    c->ensureMetadata();
    return c;
}

void SqliteConnection::configure() {
    sqlite3_busy_timeout(db_, 2000);
    // A double-quoted name that names nothing must fail, never turn into a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db_, 0);
    if (!memory_) {
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db_, "PRAGMA temp_store=FILE", nullptr, nullptr, nullptr);
    RegisterJetFunctions(db_);
    sqlite3_set_authorizer(db_, &SqliteConnection::authorize, this);
    // Metadata tables are made when first needed; a file made by another program gets them then.
    SqliteStatement s(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                          "('MSysQueryDefs','MSysFieldDefs')"));
    s.step();
    metadata_ = s.int64(0) == 2;
    if (!metadata_ && !sqlite3_db_readonly(db_, "main")) ensureMetadata();
}

void SqliteConnection::ensureMetadata() {
    if (metadata_) return;
    exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysQueryDefs\" (\"Name\" TEXT COLLATE NOCASE NOT NULL, "
                       "\"SQL\" LONGTEXT, \"Seq\" LONG)"));
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"MSysFieldDefs\" (\"TableName\" TEXT COLLATE NOCASE NOT "
                        "NULL, \"FieldName\" TEXT COLLATE NOCASE NOT NULL, \"Attributes\" LONG, "
                        "\"AllowZeroLength\" BIT, \"Size\" LONG, \"NextValue\" LONG)"));
    metadata_ = true;
}

void SqliteConnection::exec(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) RaiseSqlite(db_, rc);
}

int SqliteConnection::authorize(void* self, int action, const char* a, const char* b, const char* dbName,
                                const char*) {
    auto* c = static_cast<SqliteConnection*>(self);
    if (!c->collecting_) return SQLITE_OK;
    const QString table = a ? QString::fromUtf8(a) : QString();
    const bool mainDb = dbName && qstrcmp(dbName, "main") == 0;
    switch (action) {
    case SQLITE_READ:
        if (mainDb && !table.startsWith(QLatin1String("sqlite_")) &&
            !c->collecting_->read.contains(table, Qt::CaseInsensitive))
            c->collecting_->read.append(table);
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (table.startsWith(QLatin1String("sqlite_"))) {
            c->refused_ = true;
            return SQLITE_DENY;
        }
        if (!c->collecting_->written.contains(table, Qt::CaseInsensitive))
            c->collecting_->written.append(table);
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return SQLITE_OK;
    default:
        // ATTACH (which could make a file), PRAGMA, triggers, views, virtual tables: not the engine's.
        (void)b;
        c->refused_ = true;
        return SQLITE_DENY;
    }
}

SqliteStatement SqliteConnection::prepareUser(const QString& sql, int errorNumber, StatementTables* tables) {
    StatementTables scratch;
    collecting_ = tables ? tables : &scratch;
    refused_ = false;
    struct Reset {
        SqliteConnection* c;
        ~Reset() { c->collecting_ = nullptr; }
    } reset{this};
    try {
        SqliteStatement s(db_, sql, errorNumber);
        return s;
    } catch (const vb::AppError& e) {
        if (refused_) Raise(jet::InvalidSqlStatement);
        throw;
    }
}

void SqliteConnection::beforeWrite() {
    if (sqlite3_get_autocommit(db_)) {
        exec(QStringLiteral("BEGIN"));
        pendingWrites_ = 0;
        transactionAge_.start();
        if (!commitScheduled_ && QCoreApplication::instance()) {
            commitScheduled_ = true;
            QTimer::singleShot(0, timerContext_.get(), [this] {
                commitScheduled_ = false;
                try {
                    flush();
                } catch (const vb::AppError& e) {
                    vb::logSilentError("committing database changes", e);
                }
            });
        }
    }
}

void SqliteConnection::afterWrite() {
    ++pendingWrites_;
    if (pendingWrites_ >= BatchRows ||
        ((pendingWrites_ & 1023) == 0 && transactionAge_.elapsed() > BatchMillis))
        flush();
}

void SqliteConnection::flush() {
    if (!sqlite3_get_autocommit(db_)) {
        pauseReaders();
        exec(QStringLiteral("COMMIT"));
    }
    pendingWrites_ = 0;
}

void SqliteConnection::checkExternalChanges() {
    // The clock is read every 4096th call only; a quarter second between looks is enough.
    if (memory_ || (++externalCheckCalls_ & 4095) != 0 || lastExternalCheck_.elapsed() < 250) return;
    lastExternalCheck_.restart();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        const qint64 v = sqlite3_column_int64(s, 0);
        if (dataVersion_ >= 0 && v != dataVersion_) touchedAll();
        dataVersion_ = v;
    }
    sqlite3_finalize(s);
}

std::shared_ptr<TableCounter> SqliteConnection::counter(const QString& table) {
    auto& c = counters_[table.toLower()];
    if (!c) c = std::make_shared<TableCounter>();
    return c;
}

void SqliteConnection::touchedAll() {
    ++epoch_;
}

void SqliteConnection::addReader(SqliteRows* r) {
    readers_.push_back(r);
}

void SqliteConnection::removeReader(SqliteRows* r) {
    readers_.erase(std::remove(readers_.begin(), readers_.end(), r), readers_.end());
}

void SqliteConnection::pauseReaders() {
    for (SqliteRows* r : readers_) r->pause();
}

QHash<QString, SqliteConnection::FieldMeta> SqliteConnection::fieldMeta(const QString& table) {
    QHash<QString, FieldMeta> out;
    if (!metadata_) return out;
    SqliteStatement s(db_,
                      QStringLiteral("SELECT \"FieldName\", \"Attributes\", \"AllowZeroLength\", \"Size\" "
                                     "FROM \"MSysFieldDefs\" WHERE \"TableName\" = ?1"));
    s.bindText(1, table);
    while (s.step()) {
        FieldMeta m;
        m.attributes = int(s.int64(1));
        m.allowZeroLength = s.int64(2) != 0;
        m.size = int(s.int64(3));
        out.insert(s.text(0).toLower(), m);
    }
    return out;
}

void SqliteConnection::putFieldMeta(const QString& table, const FieldInfo& f, long long nextValue) {
    ensureMetadata();
    dropFieldMeta(table, f.name);
    SqliteStatement s(db_, QStringLiteral("INSERT INTO \"MSysFieldDefs\" (\"TableName\", \"FieldName\", "
                                          "\"Attributes\", \"AllowZeroLength\", \"Size\", \"NextValue\") "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    s.bindText(1, table);
    s.bindText(2, f.name);
    s.bindInt64(3, f.attributes);
    s.bindInt64(4, f.allowZeroLength ? -1 : 0);
    s.bindInt64(5, f.size);
    s.bindInt64(6, nextValue);
    s.step();
}

void SqliteConnection::dropFieldMeta(const QString& table, const QString& field) {
    if (!metadata_) return;
    SqliteStatement s(db_, QStringLiteral("DELETE FROM \"MSysFieldDefs\" WHERE \"TableName\" = ?1 AND "
                                          "\"FieldName\" = ?2"));
    s.bindText(1, table);
    s.bindText(2, field);
    s.step();
}

void SqliteConnection::dropTableMeta(const QString& table) {
    if (!metadata_) return;
    SqliteStatement s(db_, QStringLiteral("DELETE FROM \"MSysFieldDefs\" WHERE \"TableName\" = ?1"));
    s.bindText(1, table);
    s.step();
    counter(table)->stats = TableStats();
}

long long SqliteConnection::takeCounter(const QString& table, const QString& field) {
    if (!takeCounter_)
        takeCounter_ = SqliteStatement(db_, QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"NextValue\" = "
                                                           "\"NextValue\" + 1 WHERE \"TableName\" = ?1 AND "
                                                           "\"FieldName\" = ?2 RETURNING \"NextValue\" - 1"));
    SqliteStatement& s = takeCounter_;
    auto done = qScopeGuard([&s] { s.reset(); });
    s.bindText(1, table);
    s.bindText(2, field);
    long long v = 1;
    if (s.step()) v = s.int64(0);
    while (s.step()) {
    }
    return v;
}

void SqliteConnection::raiseCounter(const QString& table, const QString& field, long long atLeast) {
    SqliteStatement s(db_,
                      QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"NextValue\" = ?3 WHERE \"TableName\" "
                                     "= ?1 AND \"FieldName\" = ?2 AND \"NextValue\" < ?3"));
    s.bindText(1, table);
    s.bindText(2, field);
    s.bindInt64(3, atLeast);
    s.step();
}

void SqliteConnection::setAllowZeroLength(const QString& table, const QString& field, bool allow) {
    ensureMetadata();
    beforeWrite();
    SqliteStatement u(db_, QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"AllowZeroLength\" = ?3 WHERE "
                                          "\"TableName\" = ?1 AND \"FieldName\" = ?2"));
    u.bindText(1, table);
    u.bindText(2, field);
    u.bindInt64(3, allow ? -1 : 0);
    u.step();
    if (sqlite3_changes(db_) == 0) {
        FieldInfo f;
        f.name = field;
        f.allowZeroLength = allow;
        putFieldMeta(table, f);
    }
    afterWrite();
}

int SqliteConnection::schemaVersion() {
    SqliteStatement s(db_, QStringLiteral("PRAGMA schema_version"));
    s.step();
    return int(s.int64(0)) + queryVersion_;
}

std::vector<std::pair<QString, QString>> SqliteConnection::queries() {
    std::vector<std::pair<QString, QString>> out;
    if (!metadata_) return out;
    SqliteStatement s(db_,
                      QStringLiteral("SELECT \"Name\", \"SQL\" FROM \"MSysQueryDefs\" ORDER BY \"Name\""));
    while (s.step()) out.emplace_back(s.text(0), s.text(1));
    return out;
}

void SqliteConnection::putQuery(const QString& name, const QString& sql) {
    ensureMetadata();
    ++queryVersion_;
    beforeWrite();
    SqliteStatement u(db_, QStringLiteral("UPDATE \"MSysQueryDefs\" SET \"SQL\" = ?2 WHERE \"Name\" = ?1"));
    u.bindText(1, name);
    u.bindText(2, sql);
    u.step();
    if (sqlite3_changes(db_) == 0) {
        SqliteStatement s(db_,
                          QStringLiteral("INSERT INTO \"MSysQueryDefs\" (\"Name\", \"SQL\", \"Seq\") VALUES "
                                         "(?1, ?2, (SELECT count(*) FROM \"MSysQueryDefs\"))"));
        s.bindText(1, name);
        s.bindText(2, sql);
        s.step();
    }
    afterWrite();
}

void SqliteConnection::deleteQuery(const QString& name) {
    ++queryVersion_;
    beforeWrite();
    SqliteStatement s(db_, QStringLiteral("DELETE FROM \"MSysQueryDefs\" WHERE \"Name\" = ?1"));
    s.bindText(1, name);
    s.step();
    afterWrite();
}

} // namespace dao
