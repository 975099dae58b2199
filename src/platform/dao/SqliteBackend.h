#pragma once

#include "dao/FieldInfo.h"
#include "dao/JetSqlTranslator.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class SqliteConnection;
class SqliteRows;

// The engine's work on one database: tables, fields, saved queries, statements and recordset rows,
// all on a SQLite connection (the program's own file, or an in-memory copy of an Access or Excel
// file, which is then read-only).
class SqliteBackend {
public:
    SqliteBackend(std::shared_ptr<SqliteConnection> conn, bool readOnly, QString readOnlyMessage);
    ~SqliteBackend();

    const std::shared_ptr<SqliteConnection>& connection() const { return conn_; }
    bool readOnly() const { return readOnly_; }
    // Raises 3027 (with the reason) when nothing may be written.
    void requireWritable() const;

    // Tables in name order (letter case ignored), the layer's MSys tables included, sqlite_* never.
    QStringList tableNames();
    // The stored spelling of a table's name, or nothing.
    std::optional<QString> findTable(const QString& name);
    static bool IsSystemName(const QString& name);
    std::vector<FieldInfo> tableFields(const QString& table);
    long long tableRecordCount(const QString& table);

    // Data definition. Names are checked (3125); a name taken by a table or saved query raises 3010,
    // a field defined twice 3191, a table without fields 3264, a table in use 3211.
    void createTable(const QString& name, const std::vector<FieldInfo>& fields, bool checkNames = true);
    void dropTable(const QString& name, int missingError);
    void addField(const QString& table, FieldInfo field);
    void dropField(const QString& table, const QString& field);

    // Saved queries in name order, their SQL verbatim.
    std::vector<std::pair<QString, QString>> queries();
    std::optional<QString> querySql(const QString& name);
    void createQuery(const QString& name, const QString& sql);
    void setQuerySql(const QString& name, const QString& sql);
    void deleteQuery(const QString& name);
    // A saved query of a genuine Access file that the engine cannot run, with the reason: it is
    // listed, and opening it says why it does not open.
    void setQueryProblem(const QString& name, QString why) {
        queryProblems_.insert(name.toLower(), std::move(why));
    }
    QString queryProblem(const QString& name) const { return queryProblems_.value(name.toLower()); }

    // Rows of a table in stored order (3011 when there is no such table).
    std::shared_ptr<SqliteRows> openTable(const QString& name);
    // Rows of a SELECT, read into a temporary table so that the count is exact and every row is
    // reached by position; a statement that writes raises 3219.
    std::shared_ptr<SqliteRows> openSql(const QString& jetSql);
    // Runs one statement that is not a SELECT; returns the number of rows it changed.
    long long execute(const QString& jetSql);
    TranslatedSql translate(const QString& jetSql);
    // Translates and compiles a statement, running nothing.
    void checkSql(const QString& jetSql);

    // For in-memory copies: made writable while they are filled, read-only afterwards.
    void setReadOnly(bool readOnly, QString message) {
        readOnly_ = readOnly;
        readOnlyMessage_ = std::move(message);
    }
    // For in-memory copies: fills a table's rows when they are first needed.
    void setLoader(std::function<void(const QString& table)> loader, QStringList pending);

private:
    void ensureLoaded(const QString& table);
    void ensureAllLoaded();
    void checkNameFree(const QString& name);
    void checkNotMetadata(const QString& table) const;
    void selectInto(const TranslatedSql& t);
    void fixCounters(const QString& table, long long afterRowid);
    // The rowids of the base table's rows that a SELECT of that one table gives, in its order; nullopt
    // when the statement cannot be read that way.
    std::optional<std::vector<long long>> queryKeys(const QString& body, const QString& base);

    std::shared_ptr<SqliteConnection> conn_;
    bool readOnly_;
    QString readOnlyMessage_;
    std::function<void(const QString&)> loader_;
    QSet<QString> pending_;
    QHash<QString, QString> queryProblems_;
    long long lastChanges_ = 0;
};

} // namespace dao
