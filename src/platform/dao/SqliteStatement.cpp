/*
 * Wraps SQLite prepared statements and turns SQLite failures into the engine's error numbers. A
 * statement is prepared on construction, bound, stepped until it returns false, and reset before
 * it is bound again; destruction or move assignment finalizes the one held. Failures of preparing
 * and stepping go through RaiseSqlite, which does not return, so callers need no result checks.
 * RowAppend repeats the bind, step and reset cycle on one INSERT.
 */
#include "dao/SqliteStatement.h"

#include "dao/FieldValue.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"

#include <QRegularExpression>

namespace dao {

void RaiseSqlite(sqlite3* db, int rc, int fallback) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // An extended code keeps its primary code in the low byte: 2067 (a UNIQUE violation) & 0xff
    // gives 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:main\\.|temp\\.)?(.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    // The text is examined before the code, because SQLite reports these mistakes with the general
    // SQLITE_ERROR, which the switch could not tell apart. "no such table: main.Orders" captures
    // "Orders", without the schema.
    if (auto m = noTable.match(msg); m.hasMatch())
        Raise(jet::InputTableNotFound,
              QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it "
                             "exists and that its name is spelled correctly.")
                  .arg(m.captured(1)));
    if (auto m = noColumn.match(msg); m.hasMatch())
        Raise(jet::TooFewParameters,
              QStringLiteral("Too few parameters. Expected 1. (No field named '%1'.)").arg(m.captured(1)));
    if (msg.contains(QLatin1String("already exists"))) Raise(jet::TableExists, msg);
    if (msg.startsWith(QLatin1String("duplicate column name"))) Raise(jet::FieldExists, msg);
    switch (primary) {
    case SQLITE_READONLY:
        Raise(jet::ReadOnlyDatabase,
              QStringLiteral("Cannot update. Database or object is read-only. (%1)").arg(msg));
    case SQLITE_BUSY: {
        // The process has one connection per file, so the lock it waited for is another program's.
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        Raise(jet::CurrentlyLocked,
              QStringLiteral("The database file '%1' is locked by another program that is using it; "
                             "try again when that program has finished with it. (%2)")
                  .arg(QString::fromUtf8(file ? file : ""), msg));
    }
    case SQLITE_LOCKED:
        Raise(jet::TableInUse, QStringLiteral("The database engine could not lock the table because it is "
                                              "already in use. (%1)")
                                   .arg(msg));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format. (%1)").arg(msg));
    case SQLITE_CONSTRAINT:
        if (msg.contains(QLatin1String("NOT NULL")))
            Raise(3314, QStringLiteral("The field cannot contain a Null value. (%1)").arg(msg));
        Raise(3022, QStringLiteral("The changes you requested to the table were not successful because they "
                                   "would create duplicate values. (%1)")
                        .arg(msg));
    case SQLITE_FULL:
        Raise(3035, QStringLiteral("System resource exceeded. (%1)").arg(msg));
    case SQLITE_CANTOPEN:
        Raise(jet::DbFileNotFound, QStringLiteral("Could not find file. (%1)").arg(msg));
    default:
        break;
    }
    Raise(fallback, msg);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, int errorNumber) : db_(db) {
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        stmt_ = nullptr;
        RaiseSqlite(db, rc, errorNumber);
    }
    // SQLite prepares blank or comment-only text successfully but yields no statement, so a null
    // pointer here is not covered by the check above.
    if (!stmt_) Raise(errorNumber, QStringLiteral("The SQL statement is empty."));
    // tail points into u, just past the first statement. "SELECT 1; " passes, while "SELECT 1;
    // SELECT 2" stops at the second S.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            // Finalized by hand, since a constructor that throws never runs its destructor.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            Raise(3142);
        }
    }
}

SqliteStatement::~SqliteStatement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept : db_(o.db_), stmt_(o.stmt_) {
    o.stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    // Without this test, a self-assignment would finalize the statement it is about to keep.
    if (this != &o) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = o.db_;
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The code is taken before the reset, which ends the failed run and leaves the statement ready
    // to be used again.
    const int err = sqlite3_errcode(db_);
    sqlite3_reset(stmt_);
    RaiseSqlite(db_, err ? err : rc);
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound next time
    // NULL instead of the previous row's value.
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::bind(int index, const vb::Variant& v) {
    FieldValue::Bind(stmt_, index, v);
}

void SqliteStatement::bindText(int index, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as u is gone when this returns. Parameter
    // indexes start at 1, column indexes at 0.
    sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

QString SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after the conversion to text, so it counts UTF-8 bytes. A NULL
    // column gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

RowAppend::RowAppend(sqlite3* db, const QString& table, size_t columns) {
    QStringList marks;
    // Three columns give "?1, ?2, ?3". The INSERT names no columns, so the count must match the
    // table's or preparing it raises.
    for (size_t i = 0; i < columns; ++i) marks << QStringLiteral("?%1").arg(i + 1);
    insert_ = SqliteStatement(db, QStringLiteral("INSERT INTO ") + Identifier::Quote(table) +
                                      QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) +
                                      QLatin1Char(')'));
}

void RowAppend::add(const std::vector<vb::Variant>& row) {
    for (size_t c = 0; c < row.size(); ++c) insert_.bind(int(c) + 1, row[c]);
    insert_.step();
    insert_.reset();
}

} // namespace dao
