/*
 * Runs SQL text and table definitions through the database object and checks the results or the
 * exact error number. Every test starts from the same two tables, T1 and T2, and the saved
 * queries, joins and updates are judged against their few known rows. SELECT text goes to
 * OpenRecordsetSql, changes and definitions go to Execute, and a plain table or query name goes to
 * OpenRecordset. ErrorOf returns 0 when the call raised nothing, so accepted and refused
 * statements can be checked in the same way. Tests that alter or drop a table need its recordsets
 * closed first.
 */
#include "DaoTestSupport.h"

#include "dao/QueryDefCollection.h"
#include "dao/TableDefCollection.h"

using namespace dao;
using vb::Variant;

// T1 holds a, b, c with the values 1, 2, 3; T2 holds A with 10 and c with 30. The capital A lets a
// join show whether text compares without case. Both tables also get a counter field, Observation,
// ahead of their own fields.
class SqlTest : public DaoTest {
protected:
    void SetUp() override {
        // The base fixture must run first, because the tables are created in the database it
        // prepares.
        DaoTest::SetUp();
        makeTable(QStringLiteral("T1"),
                  {{QStringLiteral("Name"), dbText}, {QStringLiteral("Value"), dbDouble}}, true);
        makeTable(QStringLiteral("T2"), {{QStringLiteral("Name"), dbText}, {QStringLiteral("Score"), dbLong}},
                  true);
        const std::pair<const char*, double> t1[] = {{"a", 1}, {"b", 2}, {"c", 3}};
        for (const auto& [n, v] : t1)
            addRow(QStringLiteral("T1"),
                   {{QStringLiteral("Name"), Variant(n)}, {QStringLiteral("Value"), Variant(v)}});
        const std::pair<const char*, int32_t> t2[] = {{"A", 10}, {"c", 30}};
        for (const auto& [n, v] : t2)
            addRow(QStringLiteral("T2"),
                   {{QStringLiteral("Name"), Variant(n)}, {QStringLiteral("Score"), Variant(v)}});
    }
};

TEST_F(SqlTest, ASavedQueryReadsLikeATableAndKeepsItsText) {
    // The mixed case, the spare brackets and the closing semicolon must all come back unchanged
    // after reopening, even though the same text also has to work inside another query's FROM.
    const QString sql = QStringLiteral("SELECT * From [T1] WHERE ((([Value])>1));");
    db_->CreateQueryDef(QStringLiteral("Big Ones"), sql);
    reopen();
    ASSERT_EQ(db_->QueryDefs().Count(), 1);
    EXPECT_EQ(db_->QueryDefs().Item(0)->Name(), QStringLiteral("Big Ones"));
    EXPECT_EQ(db_->QueryDefs().Item(QStringLiteral("big ones"))->SQL(), sql);
    EXPECT_EQ(ErrorOf([&] { db_->QueryDefs().Item(QStringLiteral("Other")); }), 3265);
    auto byName = db_->OpenRecordset(QStringLiteral("Big Ones"));
    EXPECT_EQ(byName->Type(), dbOpenDynaset);
    // Value > 1 keeps b and c.
    EXPECT_EQ(byName->RecordCount(), 2);
    auto inFrom =
        db_->OpenRecordsetSql(QStringLiteral("SELECT [Name] FROM [Big Ones] ORDER BY [Value] DESC"));
    EXPECT_EQ(column(inFrom, QStringLiteral("Name")), (std::vector<Variant>{Variant("c"), Variant("b")}));
    // A query over a query.
    db_->CreateQueryDef(QStringLiteral("Biggest"),
                        QStringLiteral("SELECT TOP 1 * FROM [Big Ones] ORDER BY [Value] DESC"));
    EXPECT_EQ(column(db_->OpenRecordset(QStringLiteral("Biggest")), QStringLiteral("Name")),
              (std::vector<Variant>{Variant("c")}));
    // A query has no table of its own to open, so the table type is refused with 3219 even though
    // the name exists.
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset(QStringLiteral("Big Ones"), dbOpenTable); }), 3219);
    // A table and a query share one name space.
    EXPECT_EQ(
        ErrorOf([&] { db_->CreateQueryDef(QStringLiteral("t1"), QStringLiteral("SELECT * FROM [T2]")); }),
        3010);
    EXPECT_EQ(ErrorOf([&] {
                  makeTable(QStringLiteral("BIG ONES"), {{QStringLiteral("x"), dbDouble}});
              }),
              3010);
}

TEST_F(SqlTest, ASavedQueryNeverBlocksChangesToTheTablesItReads) {
    // The saved query names Value, the column dropped next; neither that nor dropping the whole
    // table may be refused on its account.
    db_->CreateQueryDef(QStringLiteral("Q"), QStringLiteral("SELECT [Name], [Value] FROM [T1]"));
    db_->Execute(QStringLiteral("ALTER TABLE [T1] DROP COLUMN [Value]"));
    EXPECT_FALSE(db_->TableDefs().Item(QStringLiteral("T1"))->Fields().Contains(QStringLiteral("Value")));
    // The query now fails when it is run, as the engine's would, and the table is untouched.
    EXPECT_NE(ErrorOf([&] { db_->OpenRecordset(QStringLiteral("Q")); }), 0);
    db_->Execute(QStringLiteral("Drop Table [T1]"));
    EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("T1")));
    // Dropping the table leaves the query saved, though it has nothing left to read.
    EXPECT_EQ(db_->QueryDefs().Count(), 1);
}

TEST_F(SqlTest, JoinedColumnsOfOneNameAreNamedAfterTheirTables) {
    auto rs = db_->OpenRecordsetSql(
        QStringLiteral("SELECT * FROM [T1] INNER JOIN [T2] ON [T1].[Name] = [T2].[Name]"));
    QStringList names;
    for (const auto& f : rs->Fields()) names << f->Name();
    // A name gets its table's prefix where both tables have it, as with Observation and Name;
    // Value and Score occur once and stay short.
    EXPECT_EQ(names, (QStringList{QStringLiteral("T1.Observation"), QStringLiteral("T1.Name"),
                                  QStringLiteral("Value"), QStringLiteral("T2.Observation"),
                                  QStringLiteral("T2.Name"), QStringLiteral("Score")}));
    // "A" joins "a": text compares without case.
    EXPECT_EQ(rs->RecordCount(), 2);
    // The prefixed name is looked up without case too. The value is the spelling in T2, A, not the
    // a it was matched with.
    EXPECT_EQ(rs->Value(QStringLiteral("t2.name")), Variant("A"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Score"))->Type(), dbLong);
}

TEST_F(SqlTest, ATableInUseCannotBeDroppedOrAlteredUntilItsRecordsetCloses) {
    // A second database object on the same file, so the lock is shown to hold between objects and
    // not just within one.
    auto other = ws()->OpenDatabase(path_);
    auto rs = other->OpenRecordset(QStringLiteral("T1"));
    // Five ways to change the definition, three through SQL and two through the collections; all
    // must meet the same refusal, 3211.
    const std::vector<std::function<void()>> ddl = {
        [&] { db_->Execute(QStringLiteral("Drop Table [T1]")); },
        [&] { db_->Execute(QStringLiteral("ALTER TABLE [T1] DROP COLUMN [Value]")); },
        [&] { db_->Execute(QStringLiteral("ALTER TABLE [T1] ADD COLUMN [New] DOUBLE")); },
        [&] { db_->TableDefs().Delete(QStringLiteral("T1")); },
        [&] {
            auto td = db_->TableDefs().Item(QStringLiteral("T1"));
            td->Fields().Append(td->CreateField(QStringLiteral("Extra"), dbDouble));
        },
    };
    for (size_t i = 0; i < ddl.size(); ++i) EXPECT_EQ(ErrorOf(ddl[i]), 3211) << i;
    // Rows may still change.
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("DELETE FROM [T1] WHERE [Name] = 'a'")); }), 0);
    EXPECT_EQ(db_->RecordsAffected(), 1);
    // The recordset was opened through the other object before the delete, and its count still
    // follows the change.
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->Close();
    // Entry 2 adds a column, so T1 and its Value field are still there for the query below;
    // entries 0 and 1 would have removed one of them.
    EXPECT_EQ(ErrorOf(ddl[2]), 0);
    // A query's recordset holds the tables it reads.
    auto q = db_->OpenRecordsetSql(
        QStringLiteral("SELECT [Value] FROM [T1] WHERE [Name] IN (SELECT [Name] FROM [T2])"));
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("Drop Table [T2]")); }), 3211);
    other->Close(); // closing another database object on the file does not close this one's recordsets
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("Drop Table [T2]")); }), 3211);
    // Closing db_ closes the query's recordset with it, which frees T2 for the final drop.
    db_->Close();
    db_ = ws()->OpenDatabase(path_);
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("Drop Table [T2]")); }), 0);
}

TEST_F(SqlTest, StatementsGoToTheRightCall) {
    // One statement with the error expected from opening it as a recordset and from executing it;
    // 0 means the call accepts it.
    struct Case {
        const char* sql;
        int openError;
        int executeError;
    };
    // The kind of statement is judged before its names: executing a SELECT gives 3065 even when
    // the table or column is unknown, whereas opening it reports the unknown name. Text with a
    // second statement, an unfilled parameter or a broken quote or bracket fails the same way in
    // both calls.
    const Case cases[] = {
        {"SELECT * FROM [T1]", 0, 3065},
        {"DELETE FROM [T1]", 3219, 0},
        {"UPDATE [T1] SET [Value] = 0", 3219, 0},
        {"INSERT INTO [T1] ([Name]) VALUES ('z')", 3219, 0},
        {"SELECT * FROM [T1]; DELETE FROM [T1]", 3142, 3142},
        {"SELECT * FROM [T1] WHERE [Value] = ?", 3061, 3061},
        {"SELECT * FROM [Nowhere]", 3078, 3065},
        {"SELECT [Nothing] FROM [T1]", 3061, 3065},
        {"PRAGMA writable_schema = 1", 3129, 3129},
        {"ATTACH DATABASE 'x.db' AS x", 3129, 3129},
        {"CREATE VIEW [V] AS SELECT * FROM [T1]", 3129, 3129},
        {"SELECT * FROM [T1] WHERE [Name] = 'a", 3075, 3075},
        {"SELECT * FROM [T1", 3075, 3075},
        {"DELETE FROM [MSysQueryDefs]", 3219, 3027},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        EXPECT_EQ(ErrorOf([&] { db_->OpenRecordsetSql(sql); }), c.openError) << c.sql;
        auto fresh = ws()->OpenDatabase(path_);
        // Accepted statements really run, so T1 is empty from the second case on until the insert.
        // That does no harm, since only error numbers are compared.
        EXPECT_EQ(ErrorOf([&] { fresh->Execute(sql); }), c.executeError) << c.sql;
        fresh->Close();
    }
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [T1]"), dbOpenTable); }),
              3219);
    // A name is never run as SQL.
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset(QStringLiteral("SELECT * FROM [T1]")); }), 3011);
    // A missing name asked for as a dynaset gives 3078, where the call above, with no type given,
    // reports 3011.
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset(QStringLiteral("Nowhere"), dbOpenDynaset); }), 3078);
}

TEST_F(SqlTest, DataDefinitionThroughExecute) {
    // Takes b and c, so Twice is 4 and 6, and dividing by 4 later gives a Ratio of 1.0 and 1.5.
    // The new table's field types come from the SELECT: text stays text and the product is a
    // Double.
    db_->Execute(
        QStringLiteral("SELECT [Name], [Value] * 2 AS [Twice] INTO [Doubled] FROM [T1] WHERE [Value] >= 2"));
    EXPECT_EQ(db_->RecordsAffected(), 2);
    auto td = db_->TableDefs().Item(QStringLiteral("Doubled"));
    EXPECT_EQ(td->Fields().Item(QStringLiteral("Name"))->Type(), dbText);
    EXPECT_EQ(td->Fields().Item(QStringLiteral("Twice"))->Type(), dbDouble);
    EXPECT_EQ(td->RecordCount(), 2);
    db_->Execute(QStringLiteral("ALTER TABLE [Doubled] ADD COLUMN [Ratio] DOUBLE"));
    db_->Execute(QStringLiteral("UPDATE [Doubled] SET [Ratio] = [Twice] / 4"));
    auto rs = db_->OpenRecordset(QStringLiteral("Doubled"));
    EXPECT_EQ(column(rs, QStringLiteral("Ratio")), (std::vector<Variant>{Variant(1.0), Variant(1.5)}));
    // Rows are read to the end here; the variable is used again for the next table.
    rs->Close();
    db_->Execute(QStringLiteral(
        "CREATE TABLE [New One] ([Id] COUNTER, [Label] TEXT(50) NOT NULL, [When] DATETIME, [n] SHORT)"));
    auto fields = db_->TableDefs().Item(QStringLiteral("New One"))->Fields();
    EXPECT_EQ(fields.Count(), 4);
    // Attributes is a set of flags, so the counter is tested by its bit. COUNTER, NOT NULL and
    // SHORT have to survive as auto-increment, Required and dbInteger.
    EXPECT_TRUE(fields.Item(QStringLiteral("Id"))->Attributes() & dbAutoIncrField);
    EXPECT_TRUE(fields.Item(QStringLiteral("Label"))->Required());
    EXPECT_EQ(fields.Item(QStringLiteral("n"))->Type(), dbInteger);
    db_->Execute(QStringLiteral("INSERT INTO [New One] ([Label], [When]) VALUES ('x', #12/31/1999#)"));
    rs = db_->OpenRecordset(QStringLiteral("New One"));
    EXPECT_EQ(rs->Value(QStringLiteral("Id")), Variant(int32_t(1)));
    // The literal is month first. Dates count days from 30 December 1899, which makes 31 December
    // 1999 day 36525.
    EXPECT_EQ(rs->Value(QStringLiteral("When")), Variant::date(36525));
    rs->Close();
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("Drop Table [Nowhere]")); }), 3376);
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("CREATE TABLE [T1] ([x] DOUBLE)")); }), 3010);
    // Adding a field that exists gives 3191 and dropping one that doesn't gives 3265, so the two
    // mistakes can be told apart.
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("ALTER TABLE [T1] ADD COLUMN [Value] DOUBLE")); }),
              3191);
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("ALTER TABLE [T1] DROP COLUMN [Nothing]")); }), 3265);
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("CREATE TABLE [Bad] ([x] WIDGET)")); }), 3290);
}

TEST_F(SqlTest, NamesAreCheckedWhenCreatedAndAlwaysQuoted) {
    // Covers a leading blank, the characters . ! and backtick, the engine's own sqlite_ prefix, a
    // control character and a name longer than the 64 characters Jet allows.
    const char* bad[] = {
        "",          " lead",
        "a.b",       "a!b",
        "a`b",       "sqlite_x",
        "tab\there", "0123456789012345678901234567890123456789012345678901234567890123456789"};
    for (const char* n : bad) {
        const QString name = QString::fromUtf8(n);
        EXPECT_EQ(ErrorOf([&] { makeTable(name, {{QStringLiteral("x"), dbDouble}}); }), 3125) << n;
        // A bad field name must stop the whole table: Ok is a valid name, and nothing called that
        // may be left behind.
        EXPECT_EQ(ErrorOf([&] { makeTable(QStringLiteral("Ok"), {{name, dbDouble}}); }), 3125) << n;
        EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("Ok")));
    }
    // A name with quotes, blanks and SQL in it is just a name.
    const QString odd = QStringLiteral("x\"); DROP TABLE \"T1\"; --'");
    makeTable(odd, {{QStringLiteral("select"), dbText}});
    addRow(odd, {{QStringLiteral("select"), Variant("v")}});
    EXPECT_TRUE(db_->TableDefs().Contains(QStringLiteral("T1")));
    EXPECT_EQ(db_->OpenRecordset(odd)->RecordCount(), 1);
    // The first closing bracket ends the name, leaving b] as stray text and so a syntax error.
    EXPECT_EQ(ErrorOf([&] { db_->Execute(QStringLiteral("Drop Table [a]b]")); }), 3075);
    // x and X count as one field name, just as table names are compared without case.
    EXPECT_EQ(ErrorOf([&] {
                  makeTable(QStringLiteral("Twice"),
                            {{QStringLiteral("x"), dbDouble}, {QStringLiteral("X"), dbText}});
              }),
              3191);
    EXPECT_EQ(ErrorOf([&] { db_->TableDefs().Append(db_->CreateTableDef(QStringLiteral("NoFields"))); }),
              3264);
}

// Callers can see the engine's own table in the list but can't change it, while SQLite's internal
// tables are neither listed nor openable by name.
TEST_F(SqlTest, TheEngineTablesAreListedAsSystemTablesAndSqliteOnesNever) {
    QStringList names;
    for (const auto& td : db_->TableDefs()) names << td->Name();
    EXPECT_TRUE(names.contains(QStringLiteral("MSysQueryDefs")));
    EXPECT_TRUE(names.contains(QStringLiteral("T1")));
    for (const QString& n : names) EXPECT_FALSE(n.startsWith(QLatin1String("sqlite_"))) << n.toStdString();
    EXPECT_FALSE(db_->TableDefs().Item(QStringLiteral("MSysQueryDefs"))->Updatable());
    EXPECT_TRUE(db_->TableDefs().Item(QStringLiteral("T1"))->Updatable());
    EXPECT_EQ(db_->TableDefs().Item(QStringLiteral("MSysQueryDefs"))->Attributes(), dbSystemObject);
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset(QStringLiteral("sqlite_master")); }), 3011);
}

// Whether the rows of a statement can be changed is decided on its words: a column named like a
// keyword, or a text holding one, leaves a plain SELECT updatable.
TEST_F(SqlTest, UpdatableExactlyWhenTheStatementReadsPlainRows) {
    db_->Execute(QStringLiteral("CREATE TABLE [G] ([Group] TEXT, [Note] TEXT, [Value] DOUBLE)"));
    db_->Execute(QStringLiteral("INSERT INTO [G] ([Group], [Note], [Value]) VALUES ('a', 'max(1)', 1)"));
    // The first three statements hold a keyword only as a bracketed name or inside quoted text. In
    // the others grouping, aggregates, DISTINCT, TOP or a join is really at work, and the rows
    // can't be edited.
    const struct {
        const char* sql;
        bool updatable;
    } cases[] = {
        {"SELECT [Group], [Value] FROM [G]", true},
        {"SELECT * FROM [G] WHERE [Note] = 'max(1)'", true},
        {"SELECT * FROM [G] WHERE [Note] LIKE '*union*' ORDER BY [Group]", true},
        {"SELECT [Group], Count([Value]) FROM [G] GROUP BY [Group]", false},
        {"SELECT Max([Value]) FROM [G]", false},
        {"SELECT DISTINCT [Group] FROM [G]", false},
        {"SELECT TOP 1 * FROM [G]", false},
        {"SELECT [G].[Value] FROM [G] INNER JOIN [T1] ON [G].[Group] = [T1].[Name]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db_->OpenRecordsetSql(QString::fromUtf8(c.sql))->Updatable(), c.updatable) << c.sql;
}

// Only Jet's functions and the few of the engine the program writes can be called.
TEST_F(SqlTest, FunctionsOutsideTheProgramsSqlAreRefused) {
    EXPECT_APP_ERROR(db_->OpenRecordsetSql(QStringLiteral("SELECT sqlite_version()")), 3085);
    // Asks for a billion random bytes for each row of T1, so it has to be refused, not run.
    EXPECT_APP_ERROR(db_->OpenRecordsetSql(QStringLiteral("SELECT randomblob(1000000000) FROM [T1]")), 3085);
    EXPECT_APP_ERROR(db_->Execute(QStringLiteral("UPDATE [T1] SET [Name] = zeroblob(10)")), 3085);
    auto rs = db_->OpenRecordsetSql(
        QStringLiteral("SELECT UCase([Name]), Len([Name]), Count(*), Abs(Min([Value])) FROM [T1]"));
    // Without GROUP BY the three rows fold into one. SQLite takes a bare column from the row that
    // holds the single Min, here a with value 1, so UCase gives A.
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(rs->Value(2).toDouble(), 3);
    // A table's column list after INSERT INTO is no function call.
    db_->Execute(QStringLiteral("INSERT INTO T1 (Name, Value) VALUES ('d', 4)"));
    EXPECT_EQ(
        db_->OpenRecordsetSql(QStringLiteral("SELECT Value FROM T1 WHERE Name = 'd'"))->Value(0).toDouble(),
        4);
}

// Whole-number arguments are rounded as Jet rounds them and checked against a Long's range: a huge
// or infinite count is an error of the statement, never a wrapped-around number.
TEST_F(SqlTest, WholeNumberArgumentsOfTheFunctionsAreRangeChecked) {
    // Evaluates one expression against row a. Opening and reading both happen inside, so an error
    // from either step reaches the ErrorOf below.
    const auto text = [&](const char* expression) {
        return db_
            ->OpenRecordsetSql(
                QStringLiteral("SELECT %1 FROM [T1] WHERE [Name] = 'a'").arg(QLatin1String(expression)))
            ->Value(0)
            .toString();
    };
    // Halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would make
    // the first result abc, and cutting off would make the third def.
    EXPECT_EQ(text("Left('abcdef', 2.5)"), QStringLiteral("ab"));
    EXPECT_EQ(text("Mid('abcdef', 2.5, 3)"), QStringLiteral("bcd"));
    EXPECT_EQ(text("Right('abcdef', 3.5)"), QStringLiteral("cdef"));
    // 1e300 * 1e300 overflows to infinity, and 3e9 is above a Long's limit of 2147483647. The
    // exact error number is not fixed here, only that there is one.
    for (const char* bad : {"Left('abc', 1e20)", "Mid('abc', 1, 1e300 * 1e300)", "Right('abc', -1e10)",
                            "InStr(3e9, 'abc', 'b')"}) {
        const int e = ErrorOf([&] { text(bad); });
        EXPECT_NE(e, 0) << bad;
    }
}
