/*
 * Implements an open database on top of a shared SQLite backend, which does the storage and SQL
 * work. Calls that reach the backend through the open check raise ObjectInvalid once Close has
 * run, because Close drops the backend pointer. Recordsets are opened by name or from SQL text,
 * and both paths register the result in one list of weak pointers that Close walks. A write needs
 * both this object and its backend to be writable.
 */
#include "dao/Database.h"

#include "dao/JetError.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/SqliteRows.h"
#include "dao/TableDef.h"
#include "vb/Log.h"

namespace dao {

Database::Database(std::shared_ptr<SqliteBackend> backend, QString name, QString connect, bool readOnly)
    : backend_(std::move(backend)), name_(std::move(name)), connect_(std::move(connect)),
      readOnly_(readOnly) {}

// A destructor must not let an exception escape, or the program terminates, so an error raised by
// Close is logged here instead.
Database::~Database() {
    if (open_) {
        try {
            Close();
        } catch (const vb::AppError& e) {
            vb::logSilentError(lcDao(), "releasing a database", e);
        }
    }
}

void Database::check() const {
    if (!open_) Raise(jet::ObjectInvalid);
}

SqliteBackend& Database::backend() const {
    check();
    return *backend_;
}

bool Database::Updatable() const {
    check();
    return !readOnly_ && !backend_->readOnly();
}

// Recordsets are closed first, while open_ is still true and the backend is still held. Expired
// entries are skipped, and a second Close raises through check().
void Database::Close() {
    check();
    for (auto& w : recordsets_)
        if (auto rs = w.lock()) rs->closeFromDatabase();
    recordsets_.clear();
    open_ = false;
    backend_.reset();
}

void Database::requireWritable() const {
    check();
    // This message covers a database opened read-only over a writable backend. When the backend
    // itself is read-only, its own requireWritable decides the error.
    if (readOnly_ && !backend_->readOnly())
        Raise(jet::ReadOnlyDatabase,
              QStringLiteral("Cannot update. The database '%1' is opened read-only.").arg(name_));
    backend_->requireWritable();
}

TableDefCollection& Database::TableDefs() {
    check();
    // Built on first use and then kept, so later calls return the same collection.
    if (!tableDefs_) tableDefs_.emplace(this);
    return *tableDefs_;
}

QueryDefCollection& Database::QueryDefs() {
    check();
    if (!queryDefs_) queryDefs_.emplace(this);
    return *queryDefs_;
}

std::shared_ptr<TableDef> Database::CreateTableDef(const QString& name) {
    check();
    return std::make_shared<TableDef>(shared_from_this(), name, false);
}

std::shared_ptr<QueryDef> Database::CreateQueryDef(const QString& name, const QString& sql) {
    check();
    // A temporary query has no name and stores nothing, so it can be created on a read-only
    // database too.
    if (!name.isEmpty()) {
        requireWritable();
        backend_->createQuery(name, sql);
    }
    return std::make_shared<QueryDef>(shared_from_this(), name, sql, !name.isEmpty());
}

void Database::Execute(const QString& sql, int) {
    requireWritable();
    // If the statement raises, the count from the previous successful Execute stays.
    recordsAffected_ = backend_->execute(sql);
}

std::shared_ptr<Recordset> Database::track(std::shared_ptr<Recordset> rs) {
    // Dropping expired entries before each addition keeps the list from growing with every
    // recordset ever opened. The weak pointers leave ownership with the callers.
    recordsets_.erase(std::remove_if(recordsets_.begin(), recordsets_.end(),
                                     [](const std::weak_ptr<Recordset>& w) { return w.expired(); }),
                      recordsets_.end());
    recordsets_.push_back(rs);
    return rs;
}

QString Database::QueryProblem(const QString& name) const {
    return backend_->queryProblem(name);
}

std::shared_ptr<Recordset> Database::OpenRecordset(const QString& name, int type) {
    check();
    // Tables are looked up first, so a table hides a saved query of the same name.
    if (const auto table = backend_->findTable(name)) {
        // Only the default is replaced: 0 becomes 1 (table), while 4 (snapshot) stays 4 and makes
        // the recordset not updatable.
        const int t = type == dbOpenDefault ? dbOpenTable : type;
        auto rows = backend_->openTable(*table);
        const bool updatable = !readOnly_ && t != dbOpenSnapshot && rows->updatable();
        return track(std::make_shared<Recordset>(shared_from_this(), rows, t, *table, updatable));
    }
    if (const auto sql = backend_->querySql(name)) {
        if (const QString why = backend_->queryProblem(name); !why.isEmpty())
            Raise(jet::InvalidOperation,
                  QStringLiteral("The saved query '%1' of the Access file cannot be opened: %2.")
                      .arg(name, why));
        if (type == dbOpenTable)
            Raise(jet::InvalidOperation,
                  QStringLiteral("A saved query cannot be opened as a table-type recordset."));
        auto rows = backend_->openSql(*sql);
        return track(std::make_shared<Recordset>(
            shared_from_this(), rows, type == dbOpenSnapshot ? dbOpenSnapshot : dbOpenDynaset, name,
            !readOnly_ && type != dbOpenSnapshot && rows->updatable()));
    }
    // The error for an unknown name depends on the type asked for: default and table-type requests
    // get the object-not-found error, dynaset and snapshot requests the input-table one.
    if (type == dbOpenDefault || type == dbOpenTable) RaiseObjectNotFound(name);
    Raise(jet::InputTableNotFound,
          QStringLiteral("The database engine cannot find the input table or query '%1'. "
                         "Make sure it exists and that its name is spelled correctly.")
              .arg(name));
}

void Database::CheckSql(const QString& sql) {
    check();
    backend_->checkSql(sql);
}

std::shared_ptr<Recordset> Database::OpenRecordsetSql(const QString& sql, int type) {
    check();
    if (type == dbOpenTable)
        Raise(jet::InvalidOperation,
              QStringLiteral("An SQL statement cannot be opened as a table-type recordset."));
    auto rows = backend_->openSql(sql);
    // Types other than snapshot end up as a dynaset, so the default 0 is passed on as 2. It is
    // updatable only if the rows allow it and the database was not opened read-only.
    return track(std::make_shared<Recordset>(shared_from_this(), rows,
                                             type == dbOpenSnapshot ? dbOpenSnapshot : dbOpenDynaset, sql,
                                             !readOnly_ && type != dbOpenSnapshot && rows->updatable()));
}

} // namespace dao
