#pragma once

#include "dao/DaoConstants.h"
#include "dao/QueryDefCollection.h"
#include "dao/TableDefCollection.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class QueryDef;
class Recordset;
class SqliteBackend;
class TableDef;

// An open database. Closing it closes its recordsets; any use after Close raises 3420.
//
// Opening a source by name and opening SQL text are two calls, so that a table whose name reads like
// SQL is never run as a statement: OpenRecordset takes the name of a table or saved query,
// OpenRecordsetSql an SQL text (Jet's dialect, see JetSqlTranslator).
class Database : public std::enable_shared_from_this<Database> {
public:
    Database(std::shared_ptr<SqliteBackend> backend, QString name, QString connect, bool readOnly);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Name() const { return name_; }
    const QString& Connect() const { return connect_; }
    bool Updatable() const;
    bool IsOpen() const { return open_; }
    void Close();

    TableDefCollection& TableDefs();
    QueryDefCollection& QueryDefs();
    // Why a saved query of a genuine Access file cannot be opened ("it is an update query"); empty for
    // a query that opens.
    QString QueryProblem(const QString& name) const;
    std::shared_ptr<TableDef> CreateTableDef(const QString& name = {});
    // With a name the query is stored at once; without one it is a temporary query.
    std::shared_ptr<QueryDef> CreateQueryDef(const QString& name = {}, const QString& sql = {});

    // Runs one statement that is not a SELECT (3065 for a SELECT).
    void Execute(const QString& sql, int options = 0);
    long long RecordsAffected() const { return recordsAffected_; }

    // A table by name: table-type by default (3011 when there is none); a saved query by name: a dynaset.
    std::shared_ptr<Recordset> OpenRecordset(const QString& name, int type = dbOpenDefault);
    // Compiles a statement without running it: raises what opening or running it would raise for its
    // text and for the tables and fields it names (3078 for a table that is gone).
    void CheckSql(const QString& sql);
    // An SQL SELECT: a dynaset (3219 for dbOpenTable or for a statement that writes).
    std::shared_ptr<Recordset> OpenRecordsetSql(const QString& sql, int type = dbOpenDefault);

    // For the layer's own classes.
    SqliteBackend& backend() const;
    void check() const;
    // Raises 3027 naming the file when the database is opened read-only or cannot be written.
    void requireWritable() const;

private:
    std::shared_ptr<Recordset> track(std::shared_ptr<Recordset> rs);

    std::shared_ptr<SqliteBackend> backend_;
    QString name_;
    QString connect_;
    bool readOnly_;
    bool open_ = true;
    long long recordsAffected_ = 0;
    std::optional<TableDefCollection> tableDefs_;
    std::optional<QueryDefCollection> queryDefs_;
    std::vector<std::weak_ptr<Recordset>> recordsets_;
};

} // namespace dao
