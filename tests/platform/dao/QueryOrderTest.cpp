// Queries of one table are kept as that table's rowids in the query's order, sorted by the layer
// itself where the ORDER BY names only columns: the order must be the engine's to the last tie, and
// the rows must behave as a dynaset's do.
#include "DaoTestSupport.h"

#include "dao/KeyOrder.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"

#include <sqlite3.h>

using namespace dao;
using vb::Variant;

TEST(SplitSimpleOrder, TakesOnlyAnOrderOfColumnNamesAtTheEnd) {
    struct Case {
        const char* sql;
        const char* head; // nullptr: not split
        const char* terms;
    };
    const Case cases[] = {
        {"SELECT * FROM \"T\" ORDER BY \"Z\",\"X\"", "SELECT * FROM \"T\"", "Z,X"},
        {"SELECT * FROM \"T\" WHERE a > 1 order by a desc, \"b c\" ASC", "SELECT * FROM \"T\" WHERE a > 1",
         "a-,b c"},
        {"SELECT * FROM \"T\" ORDER BY [x y], `q\"\"`", "SELECT * FROM \"T\"", "x y,q\"\""},
        {"SELECT * FROM \"T\" ORDER BY \"a\"\"b\" DESC", "SELECT * FROM \"T\"", "a\"b-"},
        {"SELECT * FROM \"T\" ORDER BY \"a\" LIMIT 5", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY \"a\" COLLATE NOCASE", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY -\"a\"", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY 1", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY \"T\".\"a\"", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY a NULLS LAST", nullptr, nullptr},
        {"SELECT * FROM \"T\" ORDER BY a,", nullptr, nullptr},
        {"SELECT * FROM (SELECT * FROM \"T\" ORDER BY \"a\")", nullptr, nullptr},
        {"SELECT * FROM \"T\" WHERE b = 'x ORDER BY a'", nullptr, nullptr},
        {"SELECT * FROM \"ORDER BY\"", nullptr, nullptr},
        {"SELECT * FROM \"T\" -- ORDER BY a", nullptr, nullptr},
        {"SELECT * FROM \"T\" WHERE a) OR (b ORDER BY a", nullptr, nullptr},
        {"SELECT * FROM \"T\" WHERE \"a\" IN (SELECT b FROM U ORDER BY b) ORDER BY \"a\"",
         "SELECT * FROM \"T\" WHERE \"a\" IN (SELECT b FROM U ORDER BY b)", "a"},
        {"SELECT * FROM \"T\" WHERE c = 'it''s' ORDER BY reorder", "SELECT * FROM \"T\" WHERE c = 'it''s'",
         "reorder"},
    };
    for (const Case& c : cases) {
        const auto split = SplitSimpleOrder(QString::fromUtf8(c.sql));
        if (!c.head) {
            EXPECT_FALSE(split) << c.sql;
            continue;
        }
        ASSERT_TRUE(split) << c.sql;
        EXPECT_EQ(split->head.toStdString(), c.head) << c.sql;
        QStringList terms;
        for (const OrderTerm& t : split->terms)
            terms << t.column + (t.descending ? QStringLiteral("-") : QString());
        EXPECT_EQ(terms.join(QLatin1Char(',')).toStdString(), c.terms) << c.sql;
    }
}

TEST(PlainSelectList, TakesOnlyColumnsAndStars) {
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM \"T\"", true},
        {"SELECT \"T\".*, \"a\" FROM \"T\"", true},
        {"SELECT \"a\", \"T\".\"b\" AS \"c d\", e FROM \"T\" WHERE f IN (1, 2)", true},
        {"SELECT \"a,b\" FROM \"T\"", true},
        {"select a as b from T", true},
        {"SELECT \"a\" * 2 AS \"d\" FROM \"T\"", false},
        {"SELECT (SELECT \"a\" FROM \"T\" WHERE rowid = 1) AS \"first\", \"a\" FROM \"T\"", false},
        {"SELECT jet_ucase(\"a\") FROM \"T\"", false},
        {"SELECT 'a' FROM \"T\"", false},
        {"SELECT \"a\" \"b\" FROM \"T\"", false},
        {"SELECT \"a\" FROM", true},
        {"SELECT \"a\"", false},
        {"WITH q AS (SELECT 1) SELECT * FROM q", false},
    };
    for (const auto& [sql, plain] : cases) EXPECT_EQ(PlainSelectList(QString::fromUtf8(sql)), plain) << sql;
}

class QueryOrderTest : public DaoTest {
protected:
    sqlite3* handle() { return db_->backend().connection()->handle(); }
    void raw(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(handle(), sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    // The ids in the engine's own order, ties broken by rowid (the order the layer reads rows in).
    std::vector<long long> engineOrder(const QString& orderBy) {
        const QByteArray sql = ("SELECT id FROM M ORDER BY " + orderBy + ", rowid").toUtf8();
        sqlite3_stmt* s = nullptr;
        std::vector<long long> out;
        EXPECT_EQ(sqlite3_prepare_v2(handle(), sql.constData(), -1, &s, nullptr), SQLITE_OK)
            << sql.constData();
        while (s && sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    std::vector<long long> ids(const std::shared_ptr<Recordset>& rs) {
        std::vector<long long> out;
        for (long long p = 0; p < rs->RecordCount(); ++p)
            out.push_back((long long)(rs->ValueAt(p, 0).toDouble()));
        return out;
    }
    // Mixed values as other programs' files hold them: a column of no fixed kind (integers and reals
    // beside each other and beside texts and blobs), texts that differ only in case or accent, Nulls
    // and ties.
    void makeMixedTable() {
        raw("CREATE TABLE M (id LONG, v BLOB, t TEXT COLLATE NOCASE, u TEXT, d DOUBLE, c DECIMALTEXT COLLATE "
            "DECIMAL)");
        raw("INSERT INTO M VALUES "
            "(1, 9007199254740993, 'apple', 'apple', 2.5, '10'),"
            "(2, 9007199254740992.0, 'Apple', 'Apple', NULL, '9.5'),"
            "(3, 9007199254740992, 'APPLE', 'APPLE', -1, NULL),"
            "(4, NULL, 'banana', 'banana', 2.5, '-2'),"
            "(5, 'text', NULL, NULL, 0, '100'),"
            "(6, x'00ff', 'Ápple', 'Ápple', -0.0, '9.50'),"
            "(7, 2.5, '', '', 1e300, '0'),"
            "(8, -3, 'apple ', 'apple ', -1e300, '1e3'),"
            "(9, 2, 'b', 'B', 2.5, '-2.0'),"
            "(10, 'Text', 'apple', 'apple', NULL, '3'),"
            "(11, x'00', 'a', 'a', 3, '20'),"
            "(12, -9223372036854775808, 'z', 'Z', -1, '2'),"
            "(13, -9.3e18, 'Z', 'z', 0, '0.001')");
    }
};

TEST_F(QueryOrderTest, SortedRowsComeInTheEnginesOrder) {
    makeMixedTable();
    const char* orders[] = {"v",
                            "v DESC",
                            "t",
                            "t DESC, id",
                            "u",
                            "u DESC",
                            "d",
                            "d DESC",
                            "d, t DESC",
                            "t, d, v DESC",
                            "d DESC, u, v",
                            "[t] DESC, [u]",
                            "-id", // an expression: the engine sorts
                            "c",   // a collation of the program's own: the engine sorts
                            "c DESC, t"};
    for (const char* order : orders) {
        const QString orderBy = QString::fromLatin1(order);
        auto rs = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM M ORDER BY ") + orderBy);
        EXPECT_EQ(ids(rs), engineOrder(orderBy)) << order;
    }
    // A condition and a narrower field list keep the order of the rows they leave.
    auto rs = db_->OpenRecordsetSql(QStringLiteral("SELECT id, t FROM M WHERE d > -2 ORDER BY d DESC, t"));
    std::vector<long long> expected;
    for (long long id : engineOrder(QStringLiteral("d DESC, t")))
        if (id != 2 && id != 8 && id != 10) expected.push_back(id);
    EXPECT_EQ(ids(rs), expected);
    EXPECT_EQ(rs->Fields().Count(), 2);
    // An order by a column left out of the result, and fields under other names.
    EXPECT_EQ(ids(db_->OpenRecordsetSql(QStringLiteral("SELECT id, t FROM M ORDER BY d DESC, u"))),
              engineOrder(QStringLiteral("d DESC, u")));
    auto renamed = db_->OpenRecordsetSql(QStringLiteral("SELECT id AS n, t AS w FROM M ORDER BY w, n DESC"));
    EXPECT_EQ(ids(renamed), engineOrder(QStringLiteral("t, id DESC")));
    EXPECT_EQ(renamed->Fields(1)->Name(), QStringLiteral("w"));
    renamed->SetValueAt(0, 1, Variant(QStringLiteral("zz")));
    EXPECT_EQ(renamed->ValueAt(0, 1), Variant(QStringLiteral("zz")));
}

// The rows of a query are the table's rows: what another recordset changes shows, a row deleted
// meanwhile reads as Nulls and cannot be changed, and the query's own changes go to the table.
TEST_F(QueryOrderTest, AQueryOfOneTableShowsAndChangesTheTablesRows) {
    makeTable(QStringLiteral("S"), {{QStringLiteral("Amount"), dbDouble}, {QStringLiteral("Name"), dbText}},
              true);
    for (int i = 0; i < 5; ++i)
        addRow(QStringLiteral("S"), {{QStringLiteral("Amount"), Variant(double(10 - i))},
                                     {QStringLiteral("Name"), Variant(QStringLiteral("n%1").arg(i))}});
    auto query = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [S] ORDER BY [Amount]"));
    ASSERT_TRUE(query->Updatable());
    EXPECT_EQ(column(query, QStringLiteral("Amount")),
              (std::vector<Variant>{Variant(6.0), Variant(7.0), Variant(8.0), Variant(9.0), Variant(10.0)}));
    EXPECT_EQ(query->Fields(QStringLiteral("Observation"))->info().isAutoIncrement(), true);

    auto table = db_->OpenRecordset(QStringLiteral("S"));
    table->Edit();
    table->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("first")));
    table->Update();
    EXPECT_EQ(query->ValueAt(4, 2), Variant(QStringLiteral("first")));

    query->SetAbsolutePosition(3);
    const QByteArray bookmark = query->Bookmark();
    table->MoveLast(); // Amount 6, the query's first row
    table->Delete();
    EXPECT_EQ(query->RecordCount(), 5);
    EXPECT_TRUE(query->ValueAt(0, 1).isNull());
    EXPECT_EQ(ErrorOf([&] { query->SetValueAt(0, 1, Variant(1.0)); }), 3167);
    query->MoveFirst();
    EXPECT_EQ(ErrorOf([&] { query->Delete(); }), 3167);
    query->SetBookmark(bookmark);
    EXPECT_EQ(query->Value(QStringLiteral("Amount")), Variant(9.0));

    query->SetValueAt(1, 1, Variant(70.0));
    query->AddNew();
    query->SetValue(QStringLiteral("Amount"), Variant(1.0));
    query->Update();
    EXPECT_EQ(query->RecordCount(), 6);
    EXPECT_EQ(query->ValueAt(5, 1), Variant(1.0));
    EXPECT_EQ(query->ValueAt(5, 0), Variant(int32_t(6)));
    query->SetAbsolutePosition(2);
    query->Delete();
    EXPECT_EQ(query->RecordCount(), 5);
    query->SetBookmark(bookmark);
    EXPECT_EQ(query->AbsolutePosition(), 2);
    query->Close();
    table->Close();
    reopen();
    EXPECT_EQ(column(db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [S] ORDER BY [Amount]")),
                     QStringLiteral("Amount")),
              (std::vector<Variant>{Variant(1.0), Variant(9.0), Variant(10.0), Variant(70.0)}));
}

// A table joined with itself by a comma is two sources, not one table's rows: its rows show each
// source's own values and cannot be changed (a change could not tell which row it is for).
TEST_F(QueryOrderTest, ATableJoinedWithItselfIsReadOnlyAndShowsBothSides) {
    raw("CREATE TABLE N (v LONG)");
    raw("INSERT INTO N VALUES (1), (2), (3)");
    for (const char* sql :
         {"SELECT [N].[v], [m].[v] AS [w] FROM [N], [N] AS [m] WHERE [m].[v] = [N].[v] + 1 "
          "ORDER BY [N].[v]",
          "SELECT [N].[v], [m].[v] AS [w] FROM [N],[N] AS [m] WHERE [m].[v] = [N].[v] + 1"}) {
        auto rs = db_->OpenRecordsetSql(QString::fromLatin1(sql));
        EXPECT_FALSE(rs->Updatable()) << sql;
        ASSERT_EQ(rs->RecordCount(), 2) << sql;
        EXPECT_EQ(rs->ValueAt(0, 1), Variant(int32_t(2))) << sql;
        EXPECT_EQ(rs->ValueAt(1, 1), Variant(int32_t(3))) << sql;
    }
    // Commas elsewhere leave a query of one table as it is.
    EXPECT_TRUE(
        db_->OpenRecordsetSql(QStringLiteral("SELECT [v], [v] * 2 AS [d] FROM [N] WHERE [v] IN (1, 2) "
                                             "ORDER BY [v], [d]"))
            ->Updatable());
}

// A field computed from other rows is no column of the row: it keeps its own value, and it cannot be
// written.
TEST_F(QueryOrderTest, AFieldComputedFromOtherRowsKeepsItsValue) {
    raw("CREATE TABLE N (v LONG)");
    raw("INSERT INTO N VALUES (3), (1), (2)");
    auto rs = db_->OpenRecordsetSql(
        QStringLiteral("SELECT (SELECT [v] FROM [N] WHERE [v] = 3) AS [three], [v] FROM [N] ORDER BY [v]"));
    ASSERT_EQ(rs->RecordCount(), 3);
    for (long long p = 0; p < 3; ++p) {
        EXPECT_EQ(rs->ValueAt(p, 0), Variant(int32_t(3))) << p;
        EXPECT_EQ(rs->ValueAt(p, 1), Variant(int32_t(p + 1))) << p;
    }
}

// Rows read one after the other are read a block at a time: every row of a long sorted query comes
// right, across the blocks, and a change made meanwhile shows in the rows read after it.
TEST_F(QueryOrderTest, ALongSortedQueryReadInOrderGivesEveryRow) {
    raw("CREATE TABLE L (id LONG, v DOUBLE)");
    raw("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000) "
        "INSERT INTO L SELECT i, (i * 7919) % 100003 FROM n");
    auto rs = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [L] ORDER BY [v] DESC"));
    std::vector<long long> expected;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(handle(), "SELECT id FROM L ORDER BY v DESC, rowid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) expected.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    ASSERT_EQ(rs->RecordCount(), (long long)(expected.size()));
    long long wrong = 0;
    rs->MoveFirst();
    for (long long p = 0; !rs->Eof(); ++p, rs->MoveNext()) {
        if ((long long)(rs->Value(0).toDouble()) != expected[size_t(p)]) ++wrong;
        if (p == 100000) rs->SetValueAt(100001, 1, Variant(-1.0));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rs->ValueAt(100001, 1), Variant(-1.0));
    EXPECT_EQ((long long)(rs->ValueAt(70000, 0).toDouble()), expected[70000]);
    EXPECT_EQ((long long)(rs->ValueAt(3, 0).toDouble()), expected[3]);
}

// A query opened inside a transaction that is then rolled back keeps its rows (no copy of them
// went with the transaction).
TEST_F(QueryOrderTest, AQueryOpenedInARolledBackTransactionStaysReadable) {
    makeTable(QStringLiteral("S"), {{QStringLiteral("Amount"), dbDouble}});
    for (int i = 0; i < 3; ++i) addRow(QStringLiteral("S"), {{QStringLiteral("Amount"), Variant(double(i))}});
    ws()->BeginTrans();
    auto query = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM [S] ORDER BY [Amount] DESC"));
    ws()->Rollback();
    EXPECT_EQ(column(query, QStringLiteral("Amount")),
              (std::vector<Variant>{Variant(2.0), Variant(1.0), Variant(0.0)}));
}
