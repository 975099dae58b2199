#include "dao/SqliteConnection.h"

#include "dao/JetError.h"
#include "dao/JetFunctions.h"
#include "dao/SqliteRows.h"
#include "vb/Log.h"
#include "vb/NeverDestroyed.h"
#include "vb/ScopeExit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRecursiveMutex>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace dao {

namespace {

// Connections by canonical path: every database object on a file shares one. The registry outlives
// every static that may still hold a connection at exit (the program's state, the open transaction).
QRecursiveMutex& registryMutex() {
    static vb::NeverDestroyed<QRecursiveMutex> m;
    return m.get();
}
QHash<QString, std::weak_ptr<SqliteConnection>>& registry() {
    static vb::NeverDestroyed<QHash<QString, std::weak_ptr<SqliteConnection>>> r;
    return r.get();
}

// The workspace's open transaction: its level and the connections written under it.
struct OpenTransaction {
    int level = 0;
    std::vector<std::shared_ptr<SqliteConnection>> members;
    // The last CommitTrans failed and undid the transaction: the caller's Rollback that usually
    // follows finds nothing left to undo and is no error.
    bool commitFailed = false;
};
OpenTransaction& transaction() {
    static vb::NeverDestroyed<OpenTransaction> t;
    return t.get();
}

// A process that ends with a transaction still open (a return from main inside one) has it rolled
// back: its connections close, and closing a connection inside a transaction undoes it. Built before
// main, so that it goes after every static made while the program ran.
struct TransactionEndsAtExit {
    ~TransactionEndsAtExit() {
        OpenTransaction& t = transaction();
        t.level = 0;
        t.members.clear();
    }
} transactionEndsAtExit;
constexpr int MaxTransactionLevels = 5;

// Level 2 gives dao_tx2. Joining, committing and rolling back must all build the name here, since
// SQLite finds a savepoint by its name.
QString savepointName(int level) {
    return QStringLiteral("dao_tx%1").arg(level);
}

// SQLite's error as the engine's error (number and text), without raising it.
vb::AppError engineError(sqlite3* db, int rc) {
    // The mapping from SQLite codes to engine errors lives in RaiseSqlite, so it is called for its
    // exception, which is caught and handed back as a value.
    try {
        RaiseSqlite(db, rc);
    } catch (const vb::AppError& e) {
        return e;
    }
}

QByteArray fileUri(const QString& path, const char* parameters) {
    // The path is percent-encoded so that a '?' or '#' in a file name does not end it early:
    // "a#1.db" becomes "a%231.db". Slashes stay as they are, since they separate folders.
    return QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") + '?' + parameters;
}

// How long a statement waits for another program's lock before it gives up.
constexpr int BusyMilliseconds = 2000;

// Opens a file and reads its schema, so that a file which only looks like a database fails here. A
// lock of another program is waited on first, as for every statement. With readWriteOnly a file this
// process may only read is not read at all (SQLITE_READONLY).
int openAndRead(const QByteArray& uri, int flags, sqlite3** out, bool readWriteOnly = false) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.constData(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && readWriteOnly && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyMilliseconds);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    *out = db;
    return rc;
}

// Errors that say the file cannot be written where it is (not that it is no database).
bool cannotWriteHere(int rc) {
    // The low byte is the primary code, so an extended code is recognised too: 1544
    // (SQLITE_READONLY_DIRECTORY) & 255 gives 8, SQLITE_READONLY.
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

// A database in WAL mode with neither its -wal nor its -shm beside it: no other program is using it,
// and a reader that cannot write the file would make both and leave them behind.
bool bareWalFile(const QString& path) {
    if (QFileInfo::exists(path + QLatin1String("-wal")) || QFileInfo::exists(path + QLatin1String("-shm")))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    // The header's write and read versions are 2 in WAL mode.
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

void removeWithSideFiles(const QString& path) {
    // The side files go with the main file, because a leftover journal or WAL could be taken for
    // part of a new database of the same name. Removing one that does not exist is no error.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
}

} // namespace

SqliteConnection::SqliteConnection(sqlite3* db, QString name, bool memory)
    : db_(db), name_(std::move(name)), memory_(memory) {
    // The timer has to run from the start: elapsed() on a QElapsedTimer that was never started has
    // no defined value.
    lastExternalCheck_.start();
}

SqliteConnection::~SqliteConnection() {
    if (memory_) {
        try {
            flush();
        } catch (const vb::AppError& e) {
            vb::logSilentError(lcDao(), "closing a database", e);
        }
    }
    sqlite3_finalize(readDataVersion_);
    sqlite3_close_v2(db_);
    if (!memory_) {
        QMutexLocker lock(&registryMutex());
        auto it = registry().find(name_);
        if (it != registry().end() && it->expired()) registry().erase(it);
    }
}

// Gives null when no connection was registered for the path or the last owner has let go of it.
std::shared_ptr<SqliteConnection> SqliteConnection::Find(const QString& canonicalPath) {
    QMutexLocker lock(&registryMutex());
    return registry().value(canonicalPath).lock();
}

std::shared_ptr<SqliteConnection> SqliteConnection::OpenFile(const QString& canonicalPath) {
    QMutexLocker lock(&registryMutex());
    if (auto existing = registry().value(canonicalPath).lock()) return existing;
    // Read before any connection holds the file, so no descriptor is closed beside one.
    const bool bareWal = bareWalFile(canonicalPath);
    sqlite3* db = nullptr;
    int rc = openAndRead(fileUri(canonicalPath, ""), SQLITE_OPEN_READWRITE, &db, bareWal);
    // A read-only folder, medium or file: the file is read where it is, and nothing is made beside it
    // (a database in WAL mode needs its -shm file, which only an immutable open does without).
    if (cannotWriteHere(rc))
        rc = openAndRead(fileUri(canonicalPath, "mode=ro"), SQLITE_OPEN_READONLY, &db, bareWal);
    if (cannotWriteHere(rc))
        rc = openAndRead(fileUri(canonicalPath, "immutable=1"), SQLITE_OPEN_READONLY, &db);
    if (rc != SQLITE_OK) {
        if (!QFileInfo::exists(canonicalPath))
            Raise(jet::DbFileNotFound, QStringLiteral("Could not find file '%1'.").arg(canonicalPath));
        if ((rc & 0xff) == SQLITE_BUSY)
            Raise(jet::FileInUse,
                  QStringLiteral("Could not use '%1'; file already in use by another program, which holds "
                                 "it locked. Try again when it has finished.")
                      .arg(canonicalPath));
        Raise(jet::UnrecognisedFormat,
              QStringLiteral("Unrecognized database format '%1'.").arg(canonicalPath));
    }
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, canonicalPath, false));
    c->configure();
    registry().insert(canonicalPath, c);
    return c;
}

std::shared_ptr<SqliteConnection> SqliteConnection::CreateFile(const QString& path) {
    const bool existed = QFileInfo::exists(path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        if (!existed) removeWithSideFiles(path);
        Raise(3044, QStringLiteral("'%1' is not a valid path. (%2)").arg(path, msg));
    }
    const QString canonical = QFileInfo(path).canonicalFilePath().isEmpty()
                                  ? QFileInfo(path).absoluteFilePath()
                                  : QFileInfo(path).canonicalFilePath();
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, canonical, false));
    {
        // A database that could not be made whole (a full disk) leaves no file that would block the
        // next create or open.
        vb::ScopeExit remove([&c, &path] {
            c.reset();
            removeWithSideFiles(path);
        });
        c->configure();
        c->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        c->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        Write write(*c, true);
        c->ensureMetadata();
        write.done();
        remove.dismiss();
    }
    {
        QMutexLocker lock(&registryMutex());
        registry().insert(canonical, c);
    }
    return c;
}

std::shared_ptr<SqliteConnection> SqliteConnection::OpenMemory(const QString& displayName) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // Not entered in the registry: the display name is no path, and each call makes a separate
    // database.
    std::shared_ptr<SqliteConnection> c(new SqliteConnection(db, displayName, true));
    c->configure();
    // There is no file of another program to leave unchanged, so the metadata tables are made at
    // once.
    c->ensureMetadata();
    return c;
}

void SqliteConnection::configure() {
    sqlite3_busy_timeout(db_, BusyMilliseconds);
    // A double-quoted name that names nothing must fail, never turn into a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db_, 0);
    // The journal mode belongs to the file: it is chosen only for a database the program makes.
    if (!memory_) {
        SqliteStatement mode(db_, QStringLiteral("PRAGMA journal_mode"));
        if (mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db_, "PRAGMA temp_store=FILE", nullptr, nullptr, nullptr);
    RegisterJetFunctions(db_);
    RegisterDecimalCollation(db_);
    sqlite3_set_authorizer(db_, &SqliteConnection::authorize, this);
    // Metadata tables are made when first needed, so that opening a file made by another program
    // leaves it as it was.
    metadata_ = readMetadataFlag();
}

bool SqliteConnection::readMetadataFlag() {
    SqliteStatement s(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                          "('MSysQueryDefs','MSysFieldDefs')"));
    s.step();
    // Both tables must exist. With only one of them the answer is false, and ensureMetadata then
    // adds the other through IF NOT EXISTS.
    return s.int64(0) == 2;
}

void SqliteConnection::ensureMetadata() {
    // Callers that write metadata go through here first. When the surrounding write is rolled back
    // the tables vanish with it, and writeFailed reads the flag again so that it does not stay
    // true.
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
    // The message copy is dropped unread, since RaiseSqlite takes the error from the connection.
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
        // SQLite reports a read for each column, so the list is searched first: a query on three
        // columns of one table adds its name once. Names differing only in case count as the same
        // table.
        if (mainDb && !table.startsWith(QLatin1String("sqlite_")) &&
            !c->collecting_->read.contains(table, Qt::CaseInsensitive))
            c->collecting_->read.append(table);
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (table.startsWith(QLatin1String("sqlite_"))) {
            // Tells prepareUser that the compile failed because of this refusal and not because of
            // a mistake in the SQL.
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
    // Without a list from the caller a scratch one is used, because a null collecting_ would
    // switch the refusals off. Names are appended, so a list that already holds some keeps them.
    collecting_ = tables ? tables : &scratch;
    refused_ = false;
    struct Reset {
        SqliteConnection* c;
        // Runs on return and on exception alike, before scratch is destroyed; otherwise the
        // callback would write into a dead list and refuse the layer's own later statements.
        ~Reset() { c->collecting_ = nullptr; }
    } reset{this};
    try {
        SqliteStatement s(db_, sql, errorNumber);
        return s;
    } catch (const vb::AppError& e) {
        // The caller gets the engine's error for an invalid statement instead of SQLite's "not
        // authorized".
        if (refused_) Raise(jet::InvalidSqlStatement);
        throw;
    }
}

SqliteConnection::Write::Write(SqliteConnection& conn, bool atomic) : conn_(conn), atomic_(atomic) {
    // A read statement left open would hold the write's own commit back until it ends.
    conn_.pauseReaders();
    // The workspace savepoints must be open before dao_write, so that it nests inside them. If
    // joining throws, the constructor has not finished and the destructor does not run.
    conn_.joinTransaction();
    if (atomic_) conn_.exec(QStringLiteral("SAVEPOINT dao_write"));
}

void SqliteConnection::Write::done() {
    // With no transaction open, SAVEPOINT began one and this RELEASE commits it; inside one it
    // only merges the changes into the outer level. If it throws, done_ stays false and the
    // destructor rolls back.
    if (atomic_) conn_.exec(QStringLiteral("RELEASE dao_write"));
    done_ = true;
}

SqliteConnection::Write::~Write() {
    if (done_) return;
    // What the engine said, before the rollback's own statements replace it.
    const int rc = sqlite3_errcode(conn_.db_);
    const vb::AppError reason = engineError(conn_.db_, rc);
    sqlite3* db = conn_.db_;
    // Autocommit being on means that SQLite has already ended the transaction and the savepoint is
    // gone with it. ROLLBACK TO undoes the changes but keeps the savepoint, hence the RELEASE. A
    // full ROLLBACK is tried only outside a workspace transaction, whose earlier writes it would
    // discard.
    if (atomic_ && !sqlite3_get_autocommit(db)) {
        if (sqlite3_exec(db, "ROLLBACK TO dao_write", nullptr, nullptr, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "RELEASE dao_write", nullptr, nullptr, nullptr);
        else if (conn_.transactionLevel_ == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The engine rolls a whole transaction back after some errors (a full disk): nothing of it is
    // left, and nothing written after it may be committed as if it were whole.
    if (conn_.transactionLevel_ > 0 && sqlite3_get_autocommit(db)) {
        conn_.transactionLevel_ = 0;
        conn_.transactionLost_ = vb::AppError(
            reason.number(), QStringLiteral("The transaction was rolled back after an error; none "
                                            "of its changes were saved. (%1)")
                                 .arg(reason.description()));
    }
    conn_.writeFailed();
}

void SqliteConnection::writeFailed() {
    // Counts cached during the write may describe rows that are gone, so each table's generation
    // moves on. The query version moves too, as a rolled-back schema change could leave the sum in
    // schemaVersion() looking unchanged.
    touchedAll();
    ++queryVersion_;
    try {
        metadata_ = readMetadataFlag();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcDao(), "reading the database's metadata after a failed write", e);
    }
}

void SqliteConnection::joinTransaction() {
    if (memory_) return;
    OpenTransaction& t = transaction();
    if (t.level == 0) return;
    // Must come before the savepoints: after a lost transaction they would start a new one holding
    // only the later half of the work.
    if (transactionLost_) throw *transactionLost_;
    if (transactionLevel_ == 0) t.members.push_back(shared_from_this());
    // Catches up one level at a time: at level 1 with the workspace at 3 it opens dao_tx2 and then
    // dao_tx3. The count goes up only after exec succeeds, so it matches the savepoints that
    // exist.
    while (transactionLevel_ < t.level) {
        exec(QStringLiteral("SAVEPOINT ") + savepointName(transactionLevel_ + 1));
        ++transactionLevel_;
    }
}

int SqliteConnection::TransactionLevel() {
    return transaction().level;
}

void SqliteConnection::BeginTrans() {
    OpenTransaction& t = transaction();
    // Five levels may be open at once, so the sixth nested call raises. Beginning touches no file;
    // the savepoints come with the first write, in joinTransaction.
    if (t.level >= MaxTransactionLevels)
        Raise(3003, QStringLiteral("Could not start transaction; too many transactions already nested."));
    t.commitFailed = false;
    ++t.level;
}

void SqliteConnection::CommitTrans() {
    OpenTransaction& t = transaction();
    if (t.level == 0)
        Raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a "
                                   "transaction."));
    // The level is closed before the work and stays closed if a commit fails. With level 2 open,
    // level is 2 here and t.level becomes 1.
    const int level = t.level--;
    std::optional<vb::AppError> failure;
    for (const auto& c : t.members) {
        if (c->transactionLost_) {
            if (!failure) failure = *c->transactionLost_;
            continue;
        }
        // This connection wrote nothing at the level being closed and has no savepoint for it. At
        // level 1 it has nothing to do when level 2 commits.
        if (c->transactionLevel_ < level) continue;
        c->pauseReaders();
        const QByteArray release = (QStringLiteral("RELEASE ") + savepointName(level)).toUtf8();
        // Releasing dao_tx1, the outermost savepoint, writes the file; releasing a deeper one only
        // hands its changes to the level above.
        const int rc = sqlite3_exec(c->db_, release.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            c->transactionLevel_ = level - 1;
            continue;
        }
        // A commit that failed undoes the whole transaction, so that the file and the counts agree.
        if (!failure) failure = engineError(c->db_, rc);
        if (!sqlite3_get_autocommit(c->db_)) sqlite3_exec(c->db_, "ROLLBACK", nullptr, nullptr, nullptr);
        c->transactionLevel_ = 0;
        // Outer levels are still open, so later writes on this connection have to be refused until
        // they end. At level 0 there is nothing left to guard.
        if (t.level > 0) c->transactionLost_ = failure;
        c->writeFailed();
    }
    finishLevel();
    t.commitFailed = failure.has_value() && t.level == 0;
    // Raised only after every member has been dealt with and the level closed, so the shared state
    // is settled when the caller sees the error. The first failure is the one reported.
    if (failure) throw *failure;
}

void SqliteConnection::Rollback() {
    OpenTransaction& t = transaction();
    // Comes before the level test below, which would raise. The flag is used up, so a second
    // Rollback without a BeginTrans does raise.
    if (t.level == 0 && t.commitFailed) {
        t.commitFailed = false;
        return;
    }
    if (t.level == 0)
        Raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a "
                                   "transaction."));
    const int level = t.level--;
    for (const auto& c : t.members) {
        // A lost transaction is already undone, and a connection below this level wrote nothing in
        // it.
        if (c->transactionLost_ || c->transactionLevel_ < level) continue;
        c->pauseReaders();
        const QByteArray undo = (QStringLiteral("ROLLBACK TO ") + savepointName(level) +
                                 QStringLiteral("; RELEASE ") + savepointName(level))
                                    .toUtf8();
        if (sqlite3_exec(c->db_, undo.constData(), nullptr, nullptr, nullptr) != SQLITE_OK &&
            !sqlite3_get_autocommit(c->db_))
            sqlite3_exec(c->db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Autocommit being on means that no savepoint is left, whatever level was expected.
        c->transactionLevel_ = sqlite3_get_autocommit(c->db_) ? 0 : level - 1;
        // Needed after a successful rollback as well: counts and the metadata flag may have been
        // read while the undone changes were visible.
        c->writeFailed();
    }
    finishLevel();
}

void SqliteConnection::RollbackAll() {
    while (transaction().level > 0) Rollback();
    transaction().commitFailed = false;
}

void SqliteConnection::finishLevel() {
    OpenTransaction& t = transaction();
    if (t.level == 0) {
        for (const auto& c : t.members) {
            // The lost state lasts until the outermost level ends; after that the connection may
            // write again.
            c->transactionLost_.reset();
            c->transactionLevel_ = 0;
        }
        // Drops the shared ownership that kept the written connections alive during the
        // transaction; one that nobody else holds is closed here.
        t.members.clear();
    }
}

void SqliteConnection::beforeWrite() {
    // The first row of a batch opens the transaction, and later calls find autocommit off and do
    // nothing.
    if (sqlite3_get_autocommit(db_)) exec(QStringLiteral("BEGIN"));
}

void SqliteConnection::flush() {
    // Does nothing when no batch is open. A connection that joined the workspace's transaction is
    // left to CommitTrans or Rollback.
    if (transactionLevel_ == 0 && !sqlite3_get_autocommit(db_)) {
        pauseReaders();
        exec(QStringLiteral("COMMIT"));
    }
}

void SqliteConnection::beginEvent() {
    // The first read of an event looks at once whether another program wrote since the last event;
    // once the event is over every reader lets its read go, so that no read transaction (nor the
    // shared lock of a file with a rollback journal) holds another program's writes back.
    inEvent_ = true;
    lookNow_ = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [weak = weak_from_this()] {
            if (auto c = weak.lock()) {
                c->inEvent_ = false;
                c->pauseReaders();
            }
        });
}

void SqliteConnection::refresh() {
    if (memory_) return;
    pauseReaders();
    lookNow_ = true;
    checkExternalChanges();
}

void SqliteConnection::checkExternalChanges() {
    // Within an event the clock is read every 4096th call only; a quarter second between looks is
    // enough.
    if (memory_) return;
    if (!lookNow_ && ((++externalCheckCalls_ & 4095) != 0 || lastExternalCheck_.elapsed() < 250)) return;
    lookNow_ = false;
    lastExternalCheck_.restart();
    // Kept prepared: it runs at the first read of every event.
    if (!readDataVersion_ &&
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &readDataVersion_, nullptr) != SQLITE_OK)
        return;
    if (sqlite3_step(readDataVersion_) == SQLITE_ROW) {
        const qint64 v = sqlite3_column_int64(readDataVersion_, 0);
        if (dataVersion_ >= 0 && v != dataVersion_) touchedAll();
        dataVersion_ = v;
    }
    sqlite3_reset(readDataVersion_);
}

std::shared_ptr<TableCounter> SqliteConnection::counter(const QString& table) {
    // Keyed in lower case, so "Orders" and "ORDERS" share one counter. The counter sits behind a
    // shared pointer, so one held by a reader stays valid when the hash grows.
    auto& c = counters_[table.toLower()];
    if (!c) c = std::make_shared<TableCounter>();
    return c;
}

void SqliteConnection::touchedAll() {
    // generation() puts the epoch above bit 40: with epoch 1 and 5 changes it gives 1099511627776
    // + 5. One step here therefore alters the value of all tables, even of those without a counter
    // yet.
    ++epoch_;
}

void SqliteConnection::addReader(SqliteRows* r) {
    // A raw pointer without ownership: the reader has to be removed before it is destroyed, or
    // pauseReaders would call into freed memory.
    readers_.push_back(r);
}

void SqliteConnection::removeReader(SqliteRows* r) {
    readers_.erase(std::remove(readers_.begin(), readers_.end(), r), readers_.end());
}

void SqliteConnection::pauseReaders() {
    // pause() must not add or remove readers, since that would invalidate this loop over the list.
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
        // Keys are lower case, so callers must look a field up by its lowered name. A field
        // without a row is simply absent from the result.
        out.insert(s.text(0).toLower(), m);
    }
    return out;
}

void SqliteConnection::putFieldMeta(const QString& table, const FieldInfo& f, long long nextValue) {
    ensureMetadata();
    // The table has no unique key, so the old row is deleted first to keep one per field. Its
    // counter goes with it: NextValue becomes the value passed in.
    dropFieldMeta(table, f.name);
    SqliteStatement s(db_, QStringLiteral("INSERT INTO \"MSysFieldDefs\" (\"TableName\", \"FieldName\", "
                                          "\"Attributes\", \"AllowZeroLength\", \"Size\", \"NextValue\") "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    s.bindText(1, table);
    s.bindText(2, f.name);
    s.bindInt64(3, f.attributes);
    // True is stored as -1, as Jet does; fieldMeta takes any non-zero value as true.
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
    // The default stats carry a generation with all bits set, which marks them as not read, so a
    // new table of the same name does not inherit the old counts.
    counter(table)->stats = TableStats();
}

long long SqliteConnection::takeCounter(const QString& table, const QString& field, long long count) {
    // Read and raise as two kept statements: an UPDATE ... RETURNING builds a temporary table on
    // every run, which cost more than the new row itself.
    if (!readCounter_) {
        readCounter_ =
            SqliteStatement(db_, QStringLiteral("SELECT \"NextValue\" FROM \"MSysFieldDefs\" WHERE "
                                                "\"TableName\" = ?1 AND \"FieldName\" = ?2"));
        raiseCounterBy_ = SqliteStatement(
            db_, QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"NextValue\" = \"NextValue\" + ?3 "
                                "WHERE \"TableName\" = ?1 AND \"FieldName\" = ?2"));
    }
    const vb::ScopeExit done([this] {
        readCounter_.reset();
        raiseCounterBy_.reset();
    });
    readCounter_.bindText(1, table);
    readCounter_.bindText(2, field);
    if (!readCounter_.step() || readCounter_.isNull(0)) return 1;
    const long long v = readCounter_.int64(0);
    readCounter_.reset();
    raiseCounterBy_.bindText(1, table);
    raiseCounterBy_.bindText(2, field);
    raiseCounterBy_.bindInt64(3, count);
    raiseCounterBy_.step();
    return v;
}

void SqliteConnection::raiseCounter(const QString& table, const QString& field, long long atLeast) {
    // atLeast is itself the next number to hand out: with NextValue 5, passing 12 stores 12, while
    // 3 matches no row, so a counter never moves back.
    SqliteStatement s(db_,
                      QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"NextValue\" = ?3 WHERE \"TableName\" "
                                     "= ?1 AND \"FieldName\" = ?2 AND \"NextValue\" < ?3"));
    s.bindText(1, table);
    s.bindText(2, field);
    s.bindInt64(3, atLeast);
    s.step();
}

void SqliteConnection::setAllowZeroLength(const QString& table, const QString& field, bool allow) {
    Write write(*this, true);
    ensureMetadata();
    SqliteStatement u(db_, QStringLiteral("UPDATE \"MSysFieldDefs\" SET \"AllowZeroLength\" = ?3 WHERE "
                                          "\"TableName\" = ?1 AND \"FieldName\" = ?2"));
    u.bindText(1, table);
    u.bindText(2, field);
    u.bindInt64(3, allow ? -1 : 0);
    u.step();
    // Must be read right after the UPDATE, before another statement replaces the figure. Zero
    // means that the field has no metadata row yet; one is made with the default attributes and a
    // counter starting at 1.
    if (sqlite3_changes(db_) == 0) {
        FieldInfo f;
        f.name = field;
        f.allowZeroLength = allow;
        putFieldMeta(table, f);
    }
    write.done();
}

int SqliteConnection::schemaVersion() {
    SqliteStatement s(db_, QStringLiteral("PRAGMA schema_version"));
    s.step();
    // Saved queries are rows, so changing one leaves SQLite's own schema number alone;
    // queryVersion_ adds those changes. The sum is only good for comparing on the same connection.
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
    // Moved on before the write, so a failed one also makes holders of the old number read again,
    // which costs time but does no harm.
    ++queryVersion_;
    Write write(*this, true);
    ensureMetadata();
    SqliteStatement u(db_, QStringLiteral("UPDATE \"MSysQueryDefs\" SET \"SQL\" = ?2 WHERE \"Name\" = ?1"));
    u.bindText(1, name);
    u.bindText(2, sql);
    u.step();
    // No row had this name in any letter case, as the column is NOCASE. Seq is the number of
    // queries already there: with 3 saved, the new one gets 3.
    if (sqlite3_changes(db_) == 0) {
        SqliteStatement s(db_,
                          QStringLiteral("INSERT INTO \"MSysQueryDefs\" (\"Name\", \"SQL\", \"Seq\") VALUES "
                                         "(?1, ?2, (SELECT count(*) FROM \"MSysQueryDefs\"))"));
        s.bindText(1, name);
        s.bindText(2, sql);
        s.step();
    }
    write.done();
}

void SqliteConnection::deleteQuery(const QString& name) {
    ++queryVersion_;
    // One statement is atomic by itself, so no savepoint is needed; the Write still pauses readers
    // and joins an open transaction.
    Write write(*this, false);
    SqliteStatement s(db_, QStringLiteral("DELETE FROM \"MSysQueryDefs\" WHERE \"Name\" = ?1"));
    s.bindText(1, name);
    s.step();
    write.done();
}

} // namespace dao
