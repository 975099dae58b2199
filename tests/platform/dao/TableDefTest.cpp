/*
 * Changes table and query definitions through the DAO objects and checks that the changes last.
 * Each test works on the fixture's db_, looks at the live collections first, then calls reopen()
 * and fetches its objects again to see what was really stored. ErrorOf turns an expected failure
 * into its error number, so refused changes are checked beside the accepted ones.
 */
#include "DaoTestSupport.h"

#include <QCoreApplication>
#include <sqlite3.h>

using namespace dao;
using vb::Variant;

TEST_F(DaoTest, FieldsOfAnExistingTableChangeTheTableAtOnce) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    for (double v : {1.0, 2.0, 3.0}) addRow(QStringLiteral("T"), {{QStringLiteral("x"), Variant(v)}});
    // Lower-case "t" finds the table made as "T": the lookup ignores case, and Name() gives back
    // the spelling used at creation.
    auto td = db_->TableDefs().Item(QStringLiteral("t"));
    EXPECT_EQ(td->Name(), QStringLiteral("T"));
    auto text = td->CreateField(QStringLiteral("Label"), dbText);
    text->SetAllowZeroLength(true);
    td->Fields().Append(text);
    auto counter = td->CreateField(QStringLiteral("Item"), dbLong);
    counter->SetAttributes(dbAutoIncrField);
    td->Fields().Append(counter);
    // The type differs and only the case of the name does too, yet the field is refused:
    // duplicates are judged by name without regard to case. The count of 3 after reopening (x,
    // Label, Item) shows that nothing of it was kept.
    EXPECT_EQ(ErrorOf([&] { td->Fields().Append(td->CreateField(QStringLiteral("LABEL"), dbDouble)); }),
              3191);
    reopen();
    td = db_->TableDefs().Item(QStringLiteral("T"));
    ASSERT_EQ(td->Fields().Count(), 3);
    EXPECT_EQ(td->Fields().Item(2)->Name(), QStringLiteral("Item"));
    EXPECT_TRUE(td->Fields().Item(QStringLiteral("Label"))->AllowZeroLength());
    // The new counter numbered the rows there were, and goes on from there.
    addRow(QStringLiteral("T"), {{QStringLiteral("x"), Variant(4.0)}});
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    EXPECT_EQ(column(rs, QStringLiteral("Item")),
              (std::vector<Variant>{Variant(int32_t(1)), Variant(int32_t(2)), Variant(int32_t(3)),
                                    Variant(int32_t(4))}));
    rs->Close();
    td->Fields().Item(QStringLiteral("Label"))->SetAllowZeroLength(false);
    td->Fields().Delete(QStringLiteral("x"));
    // The same td already knows that x is gone, without being fetched again.
    EXPECT_EQ(ErrorOf([&] { td->Fields().Delete(QStringLiteral("x")); }), 3265);
    reopen();
    td = db_->TableDefs().Item(QStringLiteral("T"));
    EXPECT_EQ(td->Fields().Count(), 2);
    EXPECT_FALSE(td->Fields().Item(QStringLiteral("Label"))->AllowZeroLength());
    // Once stored, a field's type is fixed, though AllowZeroLength could still change above.
    EXPECT_EQ(ErrorOf([&] { td->Fields().Item(QStringLiteral("Label"))->SetType(dbMemo); }), 3219);
    EXPECT_EQ(ErrorOf([&] { td->Fields().Item(QStringLiteral("Label"))->Value(); }), 3219);
}

TEST_F(DaoTest, TableDefsAndQueryDefsFollowTheDatabase) {
    makeTable(QStringLiteral("b"), {{QStringLiteral("x"), dbDouble}});
    makeTable(QStringLiteral("A"), {{QStringLiteral("x"), dbDouble}});
    db_->Execute(QStringLiteral("CREATE TABLE [c] ([x] DOUBLE)"));
    QStringList names;
    // The collection can list MSys tables as well, so they are skipped and the expected list holds
    // only the test's own.
    for (int i = 0; i < db_->TableDefs().Count(); ++i)
        if (!db_->TableDefs().Item(i)->Name().startsWith(QLatin1String("MSys")))
            names << db_->TableDefs().Item(i)->Name();
    // The order is by name, not by creation: b was made before A. The table made with plain SQL
    // shows up too.
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
    db_->TableDefs().Delete(QStringLiteral("B"));
    db_->TableDefs().Refresh();
    EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("b")));
    EXPECT_EQ(ErrorOf([&] { db_->TableDefs().Delete(QStringLiteral("b")); }), 3265);
    EXPECT_EQ(ErrorOf([&] { db_->TableDefs().Item(QStringLiteral("b")); }), 3265);
    // A position past the end gives the same error as an unknown name.
    EXPECT_EQ(ErrorOf([&] { db_->TableDefs().Item(99); }), 3265);

    db_->CreateQueryDef(QStringLiteral("Zed"), QStringLiteral("SELECT * FROM [A]"));
    // Without a name the query stays out of the collection, so the count is still 1; it joins only
    // when named and appended.
    auto temp = db_->CreateQueryDef(QString(), QStringLiteral("SELECT [x] FROM [c]"));
    EXPECT_EQ(db_->QueryDefs().Count(), 1);
    temp->SetName(QStringLiteral("Alpha"));
    db_->QueryDefs().Append(temp);
    db_->QueryDefs().Refresh();
    ASSERT_EQ(db_->QueryDefs().Count(), 2);
    // Alpha was appended last but comes first, which puts Zed at position 1.
    EXPECT_EQ(db_->QueryDefs().Item(0)->Name(), QStringLiteral("Alpha"));
    EXPECT_EQ(db_->QueryDefs()[1]->SQL(), QStringLiteral("SELECT * FROM [A]"));
    db_->QueryDefs().Item(QStringLiteral("zed"))->SetSQL(QStringLiteral("SELECT * FROM [c]"));
    reopen();
    EXPECT_EQ(db_->QueryDefs().Item(QStringLiteral("Zed"))->SQL(), QStringLiteral("SELECT * FROM [c]"));
    // The unclosed bracket is found when the query is created, not when it is first run.
    EXPECT_EQ(
        ErrorOf([&] { db_->CreateQueryDef(QStringLiteral("Bad"), QStringLiteral("SELECT * FROM [c")); }),
        3075);
    EXPECT_EQ(ErrorOf([&] { db_->CreateQueryDef(QStringLiteral("a.b"), QStringLiteral("SELECT 1")); }), 3125);
    db_->QueryDefs().Delete(QStringLiteral("alpha"));
    // Only Zed is left, so neither refused query was stored.
    EXPECT_EQ(db_->QueryDefs().Count(), 1);
}
