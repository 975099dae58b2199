/*
 * Carries out the table, query and statement work of a database on one SQLite connection. Jet SQL
 * is translated first and the result prepared on conn_; openTable and openSql hand back
 * SqliteRows, while execute sends each kind of action statement to the method for it. Tables with
 * a pending loader are filled when first opened, or all together before a SELECT. Dropping a table
 * or changing its fields first checks writability, system tables and open use, then changes table
 * and field metadata inside one Write, and reports the table as touched after done(). A SELECT
 * opens as a list of the table's rowids, as a copy linked to its table, or as a read-only copy, in
 * that order of preference.
 */
#include "dao/SqliteBackend.h"

#include "dao/DaoConstants.h"
#include "dao/DeclaredType.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/KeyOrder.h"
#include "dao/SqliteConnection.h"
#include "dao/SqliteRows.h"
#include "dao/TableUseRegistry.h"

#include <QHash>
#include <atomic>

namespace dao {

namespace {
// Shared by the backends of the process and atomic, so two recordsets opened at once get different
// temporary table names.
std::atomic<int> tempCounter{0};

// These two tables are left out of the list of an in-memory database and refused as targets of
// changes, though openTable can still read them.
bool isMetadataTable(const QString& name) {
    return Identifier::Same(name, QLatin1String(SqliteConnection::QueryTable)) ||
           Identifier::Same(name, QLatin1String(SqliteConnection::FieldTable));
}
} // namespace

SqliteBackend::SqliteBackend(std::shared_ptr<SqliteConnection> conn, bool readOnly, QString readOnlyMessage)
    : conn_(std::move(conn)), readOnly_(readOnly), readOnlyMessage_(std::move(readOnlyMessage)) {}

SqliteBackend::~SqliteBackend() = default;

void SqliteBackend::requireWritable() const {
    if (readOnly_)
        Raise(jet::ReadOnlyDatabase,
              readOnlyMessage_.isEmpty() ? JetDescription(jet::ReadOnlyDatabase) : readOnlyMessage_);
}

// Names are kept in lower case because ensureLoaded looks them up that way. The pending tables are
// added to those already waiting.
void SqliteBackend::setLoader(std::function<void(const QString&)> loader, QStringList pending) {
    loader_ = std::move(loader);
    for (const QString& t : pending) pending_.insert(t.toLower());
}

// Does nothing without a loader or for a table not pending. The table still counts as pending
// while the loader runs, so a loader that opened it through openTable would call itself without
// end.
void SqliteBackend::ensureLoaded(const QString& table) {
    const QString key = table.toLower();
    if (loader_ && pending_.contains(key)) {
        // Marked loaded only once whole: a load that failed fails again, never shows a part.
        loader_(table);
        pending_.remove(key);
    }
}

void SqliteBackend::ensureAllLoaded() {
    if (!loader_) return;
    // tableNames() returns a finished list, so no statement is reading the schema while the loader
    // fills tables. A load that raises ends the loop, and the tables after it stay pending.
    for (const QString& t : tableNames()) ensureLoaded(t);
}

// The case matters here: MSysObjects is a system name, msysobjects is not.
bool SqliteBackend::IsSystemName(const QString& name) {
    return name.startsWith(QLatin1String("MSys"));
}

QStringList SqliteBackend::tableNames() {
    QStringList out;
    // The underscore is a LIKE wildcard and is escaped, so names beginning with sqlite_ are left
    // out while a table called sqlitedata stays in the list.
    SqliteStatement s(conn_->handle(),
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name "
                                     "COLLATE NOCASE"));
    while (s.step()) {
        // An in-memory copy of an Access or Excel file shows that file's tables alone.
        if (conn_->isMemory() && isMetadataTable(s.text(0))) continue;
        out << s.text(0);
    }
    return out;
}

// Returns the name as stored, whatever case was asked for, and callers go on with that spelling
// for metadata, leases and touched(). The exact name is tried first: in memory, Sheet1$ finds a
// table of that name before Sheet1 is tried. The size test keeps a lone $ from becoming an empty
// name.
std::optional<QString> SqliteBackend::findTable(const QString& name) {
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) return std::nullopt;
    SqliteStatement s(
        conn_->handle(),
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    s.bindText(1, name);
    if (s.step()) return s.text(0);
    // The Excel driver names a worksheet "Sheet1$"; the name without the "$" is the same sheet.
    if (conn_->isMemory() && name.endsWith(QLatin1Char('$')) && name.size() > 1)
        return findTable(name.chopped(1));
    return std::nullopt;
}

std::vector<FieldInfo> SqliteBackend::tableFields(const QString& table) {
    const auto stored = findTable(table);
    if (!stored) Raise(jet::ItemNotFound);
    const auto meta = conn_->fieldMeta(*stored);
    std::vector<FieldInfo> out;
    // table_xinfo also lists generated and hidden columns, which table_info would leave out.
    SqliteStatement s(conn_->handle(),
                      QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_xinfo(?1)"));
    s.bindText(1, *stored);
    while (s.step()) {
        FieldInfo f;
        f.name = s.text(0);
        f.type = DeclaredType::FromDeclared(s.text(1));
        f.required = s.int64(2) != 0;
        f.sourceTable = *stored;
        f.sourceField = f.name;
        // The metadata is keyed by lower-case field name. A column without an entry, as in a table
        // made by another program, allows zero-length text and has no size of its own.
        if (auto it = meta.find(f.name.toLower()); it != meta.end()) {
            f.attributes = it->attributes;
            f.allowZeroLength = it->allowZeroLength;
            f.size = it->size;
        } else {
            f.allowZeroLength = true;
        }
        if (f.size == 0 && f.type == dbText) f.size = 255;
        f.attributes |= f.type == dbText || f.type == dbMemo || f.type == dbBinary || f.type == dbLongBinary
                            ? dbVariableField
                            : dbFixedField;
        if (!f.isAutoIncrement() && !readOnly_) f.attributes |= dbUpdatableField;
        out.push_back(f);
    }
    return out;
}

// Counts through openTable, so a pending table is loaded first and does not count as empty.
long long SqliteBackend::tableRecordCount(const QString& table) {
    auto rows = openTable(table);
    const long long n = rows->count();
    rows->close();
    return n;
}

// Tables and saved queries share one set of names, because a FROM clause may name either; both
// clashes raise TableExists.
void SqliteBackend::checkNameFree(const QString& name) {
    if (findTable(name)) Raise(jet::TableExists, QStringLiteral("Table '%1' already exists.").arg(name));
    if (querySql(name)) Raise(jet::TableExists, QStringLiteral("Object '%1' already exists.").arg(name));
}

void SqliteBackend::checkNotMetadata(const QString& table) const {
    if (isMetadataTable(table))
        Raise(jet::ReadOnlyDatabase,
              QStringLiteral("Cannot update '%1': it is a system table of the database.").arg(table));
}

// checkNames turns off the test of the names' form alone; repeated fields and names already taken
// are refused either way. Everything is checked before the first write.
void SqliteBackend::createTable(const QString& name, const std::vector<FieldInfo>& fields, bool checkNames) {
    requireWritable();
    if (checkNames) Identifier::Check(name);
    if (fields.empty()) Raise(jet::NoFieldDefined);
    // Compared in lower case, as SQLite does for ASCII letters, so Name and NAME in one table
    // count as defined twice.
    QSet<QString> seen;
    QStringList defs;
    for (const FieldInfo& f : fields) {
        if (checkNames) Identifier::Check(f.name);
        if (seen.contains(f.name.toLower()))
            Raise(jet::FieldDefinedTwice,
                  QStringLiteral("Cannot define field '%1' more than once.").arg(f.name));
        seen.insert(f.name.toLower());
        defs << Identifier::Quote(f.name) + QLatin1Char(' ') +
                    DeclaredType::ColumnDefinition(f.type, f.required);
    }
    checkNameFree(name);
    // The table and its field metadata belong to one Write, so a failure while the metadata is
    // stored does not leave the table without it.
    SqliteConnection::Write write(*conn_, true);
    conn_->exec(QStringLiteral("CREATE TABLE ") + Identifier::Quote(name) + QStringLiteral(" (") +
                defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const FieldInfo& f : fields) conn_->putFieldMeta(name, f);
    write.done();
    conn_->touched(name);
}

// The caller chooses the error for a missing table: DROP TABLE passes TableDoesNotExist and gets a
// message with the name, other numbers get their standard description.
void SqliteBackend::dropTable(const QString& name, int missingError) {
    requireWritable();
    const auto stored = findTable(name);
    if (!stored)
        Raise(missingError, missingError == jet::TableDoesNotExist
                                ? QStringLiteral("Table '%1' does not exist.").arg(name)
                                : JetDescription(missingError));
    checkNotMetadata(*stored);
    // Open recordsets hold a TableUseLease under the same connection name, so this asks whether
    // one still uses the table, before anything is changed.
    TableUseRegistry::CheckFree(conn_->name(), *stored);
    SqliteConnection::Write write(*conn_, true);
    conn_->exec(QStringLiteral("DROP TABLE ") + Identifier::Quote(*stored));
    conn_->dropTableMeta(*stored);
    write.done();
    conn_->touched(*stored);
}

// Adds the column, numbers the existing rows if it is an auto-increment field, and stores its
// metadata, in one Write. The checks come before it, so a refused field leaves the table
// unchanged.
void SqliteBackend::addField(const QString& table, FieldInfo field) {
    requireWritable();
    const auto stored = findTable(table);
    if (!stored) RaiseObjectNotFound(table);
    checkNotMetadata(*stored);
    Identifier::Check(field.name);
    for (const FieldInfo& f : tableFields(*stored))
        if (Identifier::Same(f.name, field.name))
            Raise(jet::FieldDefinedTwice,
                  QStringLiteral("Field '%1' already exists in table '%2'.").arg(field.name, *stored));
    TableUseRegistry::CheckFree(conn_->name(), *stored);
    SqliteConnection::Write write(*conn_, true);
    // A NOT NULL column needs a default in SQLite; the engine checks Required at updates instead.
    conn_->exec(QStringLiteral("ALTER TABLE ") + Identifier::Quote(*stored) + QStringLiteral(" ADD COLUMN ") +
                Identifier::Quote(field.name) + QLatin1Char(' ') +
                DeclaredType::ColumnDefinition(field.type, false));
    // The number the counter will give next: with three rows numbered 1 to 3 it ends at 4, and it
    // stays 1 for an empty table or an ordinary field.
    long long next = 1;
    if (field.isAutoIncrement()) {
        // Existing rows are numbered in stored order, as the engine numbers them.
        SqliteStatement s(conn_->handle(), QStringLiteral("SELECT rowid FROM ") + Identifier::Quote(*stored) +
                                               QStringLiteral(" ORDER BY rowid"));
        SqliteStatement u(conn_->handle(), QStringLiteral("UPDATE ") + Identifier::Quote(*stored) +
                                               QStringLiteral(" SET ") + Identifier::Quote(field.name) +
                                               QStringLiteral(" = ?1 WHERE rowid = ?2"));
        // The rowids are collected before the first UPDATE, because SQLite does not define what a
        // running SELECT sees of changes made to its own table on the same connection.
        std::vector<sqlite3_int64> ids;
        while (s.step()) ids.push_back(s.int64(0));
        for (sqlite3_int64 id : ids) {
            u.bindInt64(1, next++);
            u.bindInt64(2, id);
            u.step();
            // SQLite refuses to bind values to a statement that was stepped and not reset, so the
            // next turn of the loop depends on this.
            u.reset();
        }
    }
    conn_->putFieldMeta(*stored, field, next);
    write.done();
    conn_->touched(*stored);
}

// Looks up the stored spelling of the field first, so that the ALTER TABLE and the removal of its
// metadata use the same name; an empty result means that no field matched.
void SqliteBackend::dropField(const QString& table, const QString& field) {
    requireWritable();
    const auto stored = findTable(table);
    if (!stored) RaiseObjectNotFound(table);
    checkNotMetadata(*stored);
    QString storedField;
    for (const FieldInfo& f : tableFields(*stored))
        if (Identifier::Same(f.name, field)) storedField = f.name;
    if (storedField.isEmpty())
        Raise(jet::ItemNotFound, QStringLiteral("Field '%1' is not in table '%2'.").arg(field, *stored));
    TableUseRegistry::CheckFree(conn_->name(), *stored);
    SqliteConnection::Write write(*conn_, true);
    conn_->exec(QStringLiteral("ALTER TABLE ") + Identifier::Quote(*stored) +
                QStringLiteral(" DROP COLUMN ") + Identifier::Quote(storedField));
    conn_->dropFieldMeta(*stored, storedField);
    write.done();
    conn_->touched(*stored);
}

std::vector<std::pair<QString, QString>> SqliteBackend::queries() {
    return conn_->queries();
}

std::optional<QString> SqliteBackend::querySql(const QString& name) {
    for (const auto& [n, sql] : conn_->queries())
        if (Identifier::Same(n, name)) return sql;
    return std::nullopt;
}

void SqliteBackend::createQuery(const QString& name, const QString& sql) {
    requireWritable();
    Identifier::Check(name);
    checkNameFree(name);
    JetSqlTranslator::Translate(sql); // a statement the engine cannot read is refused now
    conn_->putQuery(name, sql);
}

void SqliteBackend::setQuerySql(const QString& name, const QString& sql) {
    requireWritable();
    // Translated for its errors alone: what is stored is the Jet text. No resolver is passed, so
    // the names of other saved queries are not followed until the query is opened.
    JetSqlTranslator::Translate(sql);
    conn_->putQuery(name, sql);
}

void SqliteBackend::deleteQuery(const QString& name) {
    requireWritable();
    if (!querySql(name)) Raise(jet::ItemNotFound);
    conn_->deleteQuery(name);
}

// A table comes before a query of the same name. For Totals the resolver returns nothing if a
// table Totals exists, otherwise the SQL of the saved query Totals; a name that is neither stays
// in the statement and fails when SQLite prepares it.
TranslatedSql SqliteBackend::translate(const QString& jetSql) {
    return JetSqlTranslator::Translate(jetSql, [this](const QString& name) -> std::optional<QString> {
        if (findTable(name)) return std::nullopt;
        return querySql(name);
    });
}

// Preparing compiles the statement against the real tables, so an unknown table or column raises
// here, and since it is not stepped nothing runs.
void SqliteBackend::checkSql(const QString& jetSql) {
    const TranslatedSql t = translate(jetSql);
    conn_->prepareUser(t.text(), jet::SyntaxError, nullptr);
}

std::shared_ptr<SqliteRows> SqliteBackend::openTable(const QString& name) {
    // A recordset counts and reads what the file holds now, whatever other programs wrote.
    conn_->refresh();
    const auto stored = findTable(name);
    if (!stored) RaiseObjectNotFound(name);
    // Loading comes before the fields are read, and uses the stored name, since the caller may
    // have asked for Sheet1$ where the table is Sheet1.
    ensureLoaded(*stored);
    std::vector<FieldInfo> fields = tableFields(*stored);
    QStringList columns;
    for (const FieldInfo& f : fields) columns << f.name;
    const bool updatable = !readOnly_ && !isMetadataTable(*stored);
    // The lease goes with the rows, so the table counts as in use for as long as they hold it. The
    // read-only message is passed on just when the whole database is read-only.
    return std::make_shared<SqliteRows>(conn_, *stored, false, std::move(fields), columns, updatable,
                                        readOnly_ ? readOnlyMessage_ : QString(),
                                        TableUseLease(conn_->name(), {*stored}));
}

std::shared_ptr<SqliteRows> SqliteBackend::openSql(const QString& jetSql) {
    const TranslatedSql t = translate(jetSql);
    if (!t.isSelect())
        Raise(jet::InvalidOperation,
              QStringLiteral(
                  "Invalid operation: a statement that changes data cannot be opened as a recordset."));
    // The statement can reach any table, also through saved queries put into it, so all pending
    // tables are loaded before it is prepared.
    ensureAllLoaded();
    conn_->refresh();
    StatementTables tables;
    SqliteStatement stmt = conn_->prepareUser(t.text(), jet::SyntaxError, &tables);
    // The translator's view of the statement is confirmed on the compiled form. A parameter left
    // in it has no value to take here and raises as well.
    if (!sqlite3_stmt_readonly(stmt.get())) Raise(jet::InvalidOperation);
    if (sqlite3_bind_parameter_count(stmt.get()) > 0) Raise(jet::TooFewParameters);
    const int n = stmt.columnCount();
    std::vector<FieldInfo> fields(static_cast<size_t>(n));
    QHash<QString, int> nameCount;
    for (int i = 0; i < n; ++i) {
        FieldInfo& f = fields[size_t(i)];
        f.name = QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
        // SQLite gives a declared type just for a result column that is a plain table column. An
        // expression such as Price * 2 has none and gets type 0, the mark for a type to be worked
        // out from the values further down.
        const char* decl = sqlite3_column_decltype(stmt.get(), i);
        f.type = decl ? DeclaredType::FromDeclared(QString::fromUtf8(decl)) : 0;
        // These name the real table and column behind an alias: for SELECT Name AS n FROM T the
        // field is n, the source T and Name. SQLite offers both functions when built with
        // SQLITE_ENABLE_COLUMN_METADATA.
        if (const char* tn = sqlite3_column_table_name(stmt.get(), i)) f.sourceTable = QString::fromUtf8(tn);
        if (const char* on = sqlite3_column_origin_name(stmt.get(), i)) f.sourceField = QString::fromUtf8(on);
        f.allowZeroLength = true;
        ++nameCount[f.name.toLower()];
    }
    // Columns of the same name from a join are named after their tables, as the engine names them.
    for (FieldInfo& f : fields)
        if (nameCount.value(f.name.toLower()) > 1 && !f.sourceTable.isEmpty())
            f.name = f.sourceTable + QLatin1Char('.') + (f.sourceField.isEmpty() ? f.name : f.sourceField);
    // The names were copied into QStrings, so nothing refers to the statement any more and it can
    // end before the temporary table is made.
    stmt = SqliteStatement();

    // A plain SELECT of one table is a dynaset that can be changed: its copy keeps each row's rowid.
    QStringList read;
    for (const QString& r : tables.read)
        if (!isMetadataTable(r)) read << r;
    QString base;
    // The test for the leading "SELECT " also serves the mid(7) calls below, which cut off exactly
    // those seven characters to put the rowid in front of the columns.
    if (!readOnly_ && read.size() == 1 && t.with.isEmpty() && t.plainRows &&
        t.body.startsWith(QLatin1String("SELECT ")))
        base = read.front();
    QStringList baseColumns;
    // A separate copy, so that fields keeps its unlinked form for the case where the link to the
    // table fails.
    std::vector<FieldInfo> linkedFields = fields;
    if (!base.isEmpty()) {
        const std::vector<FieldInfo> baseFields = tableFields(base);
        // Gives baseColumns one entry for each result column, a null string where the column is
        // not a field of the table: Id, Price * 2 gives Id and null. The other properties come
        // from the table, since the result itself does not tell them.
        for (FieldInfo& f : linkedFields) {
            QString column;
            if (Identifier::Same(f.sourceTable, base))
                for (const FieldInfo& b : baseFields)
                    if (Identifier::Same(b.name, f.sourceField)) {
                        column = b.name;
                        f.attributes = b.attributes;
                        f.allowZeroLength = b.allowZeroLength;
                        f.required = b.required;
                        f.size = b.size;
                    }
            baseColumns << column;
        }
        // Every field a column of the table, listed as one: the rows are kept as the table's rowids
        // (unless a column of the table hides its rowid).
        const bool keyed = std::all_of(linkedFields.begin(), linkedFields.end(),
                                       [](const FieldInfo& f) { return f.type != 0; }) &&
                           !baseColumns.contains(QString()) && PlainSelectList(t.body) &&
                           std::none_of(baseFields.begin(), baseFields.end(), [](const FieldInfo& b) {
                               return Identifier::Same(b.name, QStringLiteral("rowid"));
                           });
        // With keys the rows are read from the table itself and no copy is made. A null result
        // falls through to the temporary table.
        if (keyed) {
            if (auto keys = queryKeys(t.body, base)) {
                auto rows =
                    std::make_shared<SqliteRows>(conn_, base, false, std::move(linkedFields), baseColumns,
                                                 true, QString(), TableUseLease(conn_->name(), read));
                rows->useKeys(std::move(*keys));
                return rows;
            }
        }
    }
    // The copy names its columns c0, c1 and so on, so repeated or unusual result names cannot
    // clash in it; k holds the rowid of the source row and stays Null in an unlinked copy.
    const QString temp = QStringLiteral("__dao_rs_%1").arg(++tempCounter);
    QStringList cols, defs{QStringLiteral("\"k\"")};
    for (int i = 0; i < n; ++i) {
        cols << QStringLiteral("c%1").arg(i);
        defs << QStringLiteral("\"c%1\"").arg(i);
    }
    conn_->pauseReaders();
    conn_->exec(QStringLiteral("CREATE TEMP TABLE \"") + temp + QStringLiteral("\" (") +
                defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    auto fill = [&](const QString& columns, const QString& select) {
        SqliteStatement s =
            conn_->prepareUser(t.with + QStringLiteral("INSERT INTO temp.\"") + temp +
                                   QStringLiteral("\" (") + columns + QStringLiteral(") ") + select,
                               jet::SyntaxError, nullptr);
        // An INSERT that returns no rows runs to its end in a single step.
        s.step();
    };
    try {
        bool linked = false;
        if (!base.isEmpty()) {
            // First tries the SELECT with the rowid in front: SELECT Name FROM T is read as SELECT
            // T.rowid, Name FROM T. Where the table has an alias, T.rowid is unknown and this
            // raises; the copy is then emptied and filled again without keys.
            try {
                fill(QStringLiteral("\"k\", ") + cols.join(QStringLiteral(", ")),
                     QStringLiteral("SELECT ") + Identifier::Quote(base) + QStringLiteral(".rowid, ") +
                         t.body.mid(7));
                linked = true;
            } catch (const vb::AppError&) {
                conn_->exec(QStringLiteral("DELETE FROM temp.\"") + temp + QLatin1Char('"'));
            }
        }
        if (!linked) {
            // From here an empty base means a read-only result: it keeps the unlinked fields and
            // skips linkBase.
            base.clear();
            fill(cols.join(QStringLiteral(", ")), t.body);
        }
    } catch (...) {
        // No SqliteRows owns the temporary table yet, so it has to be dropped here before the
        // error goes on.
        conn_->exec(QStringLiteral("DROP TABLE IF EXISTS temp.\"") + temp + QLatin1Char('"'));
        throw;
    }
    if (!base.isEmpty()) fields = std::move(linkedFields);
    // Computed columns take the type of what they hold: any text makes Text, any fraction Double.
    for (int i = 0; i < n; ++i) {
        FieldInfo& f = fields[size_t(i)];
        if (f.type != 0) continue;
        // Each max is 1 if at least one row has that storage class: 1 and 2.5 set integer and
        // real, and real is tested first, so the column is Double. Without rows, or with Nulls
        // alone, none is set and the type is Text.
        SqliteStatement k(conn_->handle(),
                          QStringLiteral("SELECT max(typeof(c%1) = 'text'), max(typeof(c%1) = 'real'), "
                                         "max(typeof(c%1) = 'integer'), max(typeof(c%1) = 'blob') FROM "
                                         "temp.\"%2\"")
                              .arg(i)
                              .arg(temp));
        k.step();
        if (k.int64(0))
            f.type = dbText;
        else if (k.int64(1))
            f.type = dbDouble;
        else if (k.int64(2))
            f.type = dbLong;
        else if (k.int64(3))
            f.type = dbLongBinary;
        else
            f.type = dbText;
    }
    auto rows = std::make_shared<SqliteRows>(
        conn_, temp, true, std::move(fields), cols, !base.isEmpty(),
        QStringLiteral("Cannot update. The recordset of this query is read-only."),
        TableUseLease(conn_->name(), read));
    // Hands the temporary table over to the rows, which drop it when they close.
    rows->dropOnClose();
    // Tells the rows which table the copy came from, with k as the key to its rows and the table
    // column behind each copied one.
    if (!base.isEmpty()) rows->linkBase(base, QStringLiteral("k"), baseColumns);
    return rows;
}

// Returns the rowids of the table in the order of the query's result, or nothing if the rowid
// cannot be selected. It tries its own sort for a simple ORDER BY first, then lets SQLite run the
// whole body.
std::optional<std::vector<long long>> SqliteBackend::queryKeys(const QString& body, const QString& base) {
    const QString rowid = Identifier::Quote(base) + QStringLiteral(".rowid");
    if (const auto order = SplitSimpleOrder(body)) {
        // Only the rowids and the sort keys are read, and sorted here. A term that names no field of
        // the result (a column of the table left out of it) leaves the sort to the engine.
        const QString key = QStringLiteral("\"__dao_key\"");
        QStringList columns{key};
        for (const OrderTerm& term : order->terms) columns << Identifier::Quote(term.column);
        try {
            // For SELECT Name, City FROM T ORDER BY Name the inner SELECT takes the rowid, Name
            // and City without the order, and the outer one reads just the rowid and Name.
            SqliteStatement s =
                conn_->prepareUser(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM (SELECT ") + rowid + QStringLiteral(" AS ") +
                                       key + QStringLiteral(", ") + order->head.mid(7) + QLatin1Char(')'),
                                   jet::SyntaxError, nullptr);
            // No keys, or an error from the statement, is not final: both lead on to the second
            // attempt, where the ORDER BY is still part of the body.
            if (auto keys = ReadSortedKeys(s, order->terms)) return keys;
        } catch (const vb::AppError&) {
        }
    }
    try {
        SqliteStatement s =
            conn_->prepareUser(QStringLiteral("SELECT ") + rowid + QStringLiteral(", ") + body.mid(7),
                               jet::SyntaxError, nullptr);
        std::vector<sqlite3_int64> keys;
        while (s.step()) keys.push_back(s.int64(0));
        // A query that finds no rows returns an empty list, which differs from nullopt and still
        // opens as an updatable recordset.
        return keys;
    } catch (const vb::AppError&) {
        // A statement the rowid cannot be put into (the table named by another name in it) is read
        // into a copy instead, which raises what is wrong with it.
        return std::nullopt;
    }
}

// Brings the auto-increment fields of newly inserted rows in order. The counter is first raised
// above the numbers the rows brought, then rows with Null are numbered. With the counter at 5 and
// new values 10 and Null, it goes to 11 and the Null takes 11; numbering first could give out a
// value that another new row holds.
void SqliteBackend::fixCounters(const QString& table, long long afterRowid) {
    for (const FieldInfo& f : tableFields(table)) {
        if (!f.isAutoIncrement()) continue;
        const QString qt = Identifier::Quote(table), qf = Identifier::Quote(f.name);
        SqliteStatement mx(conn_->handle(),
                           QStringLiteral("SELECT max(%1) FROM %2 WHERE rowid > ?1").arg(qf, qt));
        mx.bindInt64(1, afterRowid);
        // max() returns one row even when nothing matches; its Null then means that no new row
        // brought a number, and the counter stays.
        if (mx.step() && !mx.isNull(0)) conn_->raiseCounter(table, f.name, mx.int64(0) + 1);
        SqliteStatement s(
            conn_->handle(),
            QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1 AND %2 IS NULL ORDER BY rowid")
                .arg(qt, qf));
        s.bindInt64(1, afterRowid);
        // Collected first, because the UPDATE sets the very column this SELECT filters on.
        std::vector<sqlite3_int64> ids;
        while (s.step()) ids.push_back(s.int64(0));
        SqliteStatement u(conn_->handle(),
                          QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2").arg(qt, qf));
        for (sqlite3_int64 id : ids) {
            u.bindInt64(1, conn_->takeCounter(table, f.name));
            u.bindInt64(2, id);
            u.step();
            u.reset();
        }
    }
}

// Runs the SELECT twice: once as far as the first row to settle the field types, then as the
// source of the INSERT into the new table.
void SqliteBackend::selectInto(const TranslatedSql& t) {
    Identifier::Check(t.target);
    checkNameFree(t.target);
    SqliteStatement stmt = conn_->prepareUser(t.text(), jet::SyntaxError, nullptr);
    if (sqlite3_bind_parameter_count(stmt.get()) > 0) Raise(jet::TooFewParameters);
    std::vector<FieldInfo> fields;
    const int n = stmt.columnCount();
    // The first row is needed for columns without a declared type, whose storage class can be read
    // just while the statement stands on a row.
    const bool hasRow = stmt.step();
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
        f.allowZeroLength = true;
        if (const char* decl = sqlite3_column_decltype(stmt.get(), i)) {
            f.type = DeclaredType::FromDeclared(QString::fromUtf8(decl));
        } else {
            // Both kinds of number become Double, since later rows may hold fractions where the
            // first has a whole number: Count(*) gives Double. A Null, or a result without rows,
            // gives Text.
            const int st = hasRow ? sqlite3_column_type(stmt.get(), i) : SQLITE_NULL;
            f.type = st == SQLITE_INTEGER || st == SQLITE_FLOAT ? dbDouble
                     : st == SQLITE_BLOB                        ? dbLongBinary
                                                                : dbText;
        }
        fields.push_back(f);
    }
    // The statement still stands on its first row; ending it closes that read before the Write
    // begins.
    stmt = SqliteStatement();
    // The table and its rows come together, or neither does.
    SqliteConnection::Write write(*conn_, true);
    // Opens a Write of its own inside this one, so Write has to allow nesting. Two result columns
    // of the same name are refused here as FieldDefinedTwice.
    createTable(t.target, fields);
    QStringList cols;
    for (const FieldInfo& f : fields) cols << Identifier::Quote(f.name);
    // Can be prepared just now, because SQLite compiles an INSERT against a table that exists. The
    // column list follows the order of the SELECT.
    SqliteStatement fill = conn_->prepareUser(
        t.with + QStringLiteral("INSERT INTO ") + Identifier::Quote(t.target) + QStringLiteral(" (") +
            cols.join(QStringLiteral(", ")) + QStringLiteral(") ") + t.body,
        jet::SyntaxError, nullptr);
    fill.step();
    // Read directly after the INSERT, since a later INSERT, UPDATE or DELETE on the connection
    // would replace the count. execute() returns it from lastChanges_.
    lastChanges_ = sqlite3_changes(conn_->handle());
    fill = SqliteStatement();
    write.done();
    conn_->touched(t.target);
}

// Returns the number of rows changed, or 0 for statements that change the schema. A SELECT is
// refused before the test for a writable database, so it gets the same error in either kind.
long long SqliteBackend::execute(const QString& jetSql) {
    const TranslatedSql t = translate(jetSql);
    using K = TranslatedSql::Kind;
    if (t.kind == K::Select) Raise(jet::CannotExecuteSelect);
    requireWritable();
    switch (t.kind) {
    case K::CreateTable:
        createTable(t.target, t.fields);
        return 0;
    case K::AlterAddColumn:
        addField(t.target, t.fields.front());
        return 0;
    case K::AlterDropColumn:
        dropField(t.target, t.column);
        return 0;
    case K::DropTable:
        dropTable(t.target, jet::TableDoesNotExist);
        return 0;
    case K::SelectInto:
        selectInto(t);
        return lastChanges_;
    case K::CreateIndex:
    case K::DropIndex: {
        // Where the statement names no table, there is nothing to test for open use.
        if (!t.target.isEmpty()) {
            checkNotMetadata(t.target);
            TableUseRegistry::CheckFree(conn_->name(), t.target);
        }
        SqliteConnection::Write write(*conn_, false);
        SqliteStatement s = conn_->prepareUser(t.text(), 3289, nullptr);
        s.step();
        s = SqliteStatement();
        write.done();
        return 0;
    }
    default:
        break;
    }
    // INSERT, UPDATE, DELETE.
    StatementTables tables;
    // Preparing also collects the tables the statement would write, so a change to a metadata
    // table is refused below before any step has run.
    SqliteStatement s = conn_->prepareUser(t.text(),
                                           t.kind == K::Insert   ? 3134
                                           : t.kind == K::Update ? 3144
                                                                 : 3075,
                                           &tables);
    if (sqlite3_bind_parameter_count(s.get()) > 0) Raise(jet::TooFewParameters);
    for (const QString& w : tables.written) checkNotMetadata(w);
    // SQLite normally gives a new row the highest rowid plus one, so the rows added are those
    // above this mark: if it is 7, two new rows get 8 and 9. For an empty table max() is Null,
    // which reads as 0.
    sqlite3_int64 maxBefore = 0;
    const auto target = findTable(t.target);
    if (t.kind == K::Insert && target) {
        SqliteStatement hi(conn_->handle(),
                           QStringLiteral("SELECT max(rowid) FROM ") + Identifier::Quote(*target));
        hi.step();
        maxBefore = hi.int64(0);
    }
    // The rows and the counters they take move on together.
    SqliteConnection::Write write(*conn_, t.kind == K::Insert && target);
    while (s.step()) {
    }
    // Taken before fixCounters, whose own UPDATEs would replace it: after inserting five rows and
    // numbering them one by one, SQLite would report 1.
    const long long changed = sqlite3_changes(conn_->handle());
    s = SqliteStatement();
    if (t.kind == K::Insert && target) fixCounters(*target, maxBefore);
    write.done();
    // Reported after done(), so whoever reacts to it finds the finished change.
    for (const QString& w : tables.written) conn_->touched(w);
    return changed;
}

} // namespace dao
