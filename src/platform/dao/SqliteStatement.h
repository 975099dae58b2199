#pragma once

#include "vb/Variant.h"

#include <QString>
#include <sqlite3.h>
#include <vector>

namespace dao {

// One prepared statement, finalized with its owner.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares exactly one statement; errorNumber is the engine number for a statement that does not
    // compile. A second statement after the first raises 3142.
    SqliteStatement(sqlite3* db, const QString& sql, int errorNumber = 3000);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    // Steps once: true for a row, false when done; errors raise.
    bool step();
    void reset();
    void bind(int index, const vb::Variant& v);
    void bindInt64(int index, sqlite3_int64 v) { sqlite3_bind_int64(stmt_, index, v); }
    void bindText(int index, const QString& s);
    sqlite3_int64 int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    QString text(int column) const;
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    int columnCount() const { return sqlite3_column_count(stmt_); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Appends rows to a table, each a value per column in the table's order, through one statement made
// once: the readers of the program's outside files fill the tables they load with it.
class RowAppend {
public:
    RowAppend(sqlite3* db, const QString& table, size_t columns);
    void add(const std::vector<vb::Variant>& row);

private:
    SqliteStatement insert_;
};

// Raises the engine error that fits SQLite's complaint; fallback is the number for an unknown one.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, int fallback = 3000);

} // namespace dao
