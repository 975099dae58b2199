// Import Access Table: tables of another database (the program's own or a genuine Access file)
// copied into the open one, with Replace, Rename and Skip, all or nothing.
#include "TablesFixture.h"
#include "TestPaths.h"
#include "dao/FieldCollection.h"
#include "dao/TableDefCollection.h"
#include "data/GridTableModel.h"
#include "tables/ImportTables.h"
#include "tables/frmImportTable.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace tables;
using namespace tables_test;
using vb::Variant;

namespace {

// Runs imports into the fixture's database at dbPath and then reads source and target through dao
// to compare them. The import runs inside the menu trigger, so a test queues its prompts first:
// the file to open, the tables to choose, then the questions about name clashes.
class AccessImportTest : public TablesFixture {
protected:
    // A database of the program's own to import from.
    QString sourceDatabase() {
        const QString path = settings.path("source.mdb");
        // Built once per test. Later calls return the same file, so a test can name it for the
        // dialog, for the comparison and for a second import.
        if (QFileInfo::exists(path)) return path;
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path);
        db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Units] LONG, [Note] MEMO)");
        db->Execute("INSERT INTO [Sales] ([Units], [Note]) VALUES (7, 'imported')");
        db->Execute("INSERT INTO [Sales] ([Units], [Note]) VALUES (8, NULL)");
        db->Execute("INSERT INTO [Sales] ([Units], [Note]) VALUES (9, 'gap before')");
        // An import that numbered the rows afresh would give 1 and 2, so the gap tells copied
        // counter values from new ones.
        db->Execute("DELETE FROM [Sales] WHERE [Units] = 7"); // the counter's values: 2, 3
        db->Execute("CREATE TABLE [Costs] ([When] DATETIME, [Price] CURRENCY)");
        // The price uses all four decimals that a currency value holds, so any rounding on the way
        // would show.
        db->Execute("INSERT INTO [Costs] VALUES (#2024-03-01 12:30:00#, 1234567.8901)");
        db->Execute("CREATE TABLE [Empty] ([A] DOUBLE)");
        auto td = db->CreateTableDef("Texts");
        auto f = td->CreateField("T", dao::dbText);
        // Set before the field is appended, so that the row added below may hold an empty text,
        // which must arrive as such and not as Null.
        f->SetAllowZeroLength(true);
        td->Fields().Append(f);
        db->TableDefs().Append(td);
        auto rs = db->OpenRecordset("Texts");
        rs->AddNew();
        rs->SetValue(0, Variant(QString()));
        rs->Update();
        rs->Close();
        db->Close();
        return path;
    }
    // Queues the answer to the table list, so it comes after expectOpen. The names are captured by
    // value because the script runs later, when the form is shown.
    void choose(const QStringList& tables) {
        ui.expectModal("frmImportTable", [tables](forms::Form& f) {
            auto& d = static_cast<frmImportTable&>(f);
            EXPECT_EQ(d.caption(), QStringLiteral("Select Database Table"));
            // Sets each row on or off, which also clears a row that was selected beforehand. A
            // name that the list lacks selects nothing.
            for (int i = 0; i < d.lstTables()->count(); ++i)
                d.lstTables()->item(i)->setSelected(tables.contains(d.lstTables()->item(i)->text()));
            d.cmdNext()->click();
        });
    }
    // Compares two tables by position: fields first, then rows. The counts are asserted because
    // the loops index both tables by the first one's counts; a failed ASSERT leaves this helper
    // only, and the calling test goes on.
    static void expectSameRows(dao::Database& a, const QString& ta, dao::Database& b, const QString& tb) {
        auto x = a.OpenRecordset(ta);
        auto y = b.OpenRecordset(tb);
        ASSERT_EQ(x->Fields().Count(), y->Fields().Count()) << tb.toStdString();
        for (int f = 0; f < x->Fields().Count(); ++f) {
            EXPECT_EQ(x->Fields(f)->Name(), y->Fields(f)->Name());
            EXPECT_EQ(x->Fields(f)->Type(), y->Fields(f)->Type()) << tb.toStdString() << " " << f;
            EXPECT_EQ(x->Fields(f)->Size(), y->Fields(f)->Size()) << tb.toStdString() << " " << f;
            // Only the auto-increment bit is compared; the other attribute bits may differ between
            // the two databases.
            EXPECT_EQ(x->Fields(f)->Attributes() & dao::dbAutoIncrField,
                      y->Fields(f)->Attributes() & dao::dbAutoIncrField)
                << tb.toStdString() << " " << f;
        }
        ASSERT_EQ(x->RecordCount(), y->RecordCount()) << tb.toStdString();
        for (long long r = 0; r < x->RecordCount(); ++r)
            for (int f = 0; f < x->Fields().Count(); ++f)
                EXPECT_EQ(x->ValueAt(r, f), y->ValueAt(r, f))
                    << tb.toStdString() << " row " << r << " field " << f;
    }
};

QString damagedAccessFile(const QString& path) {
    QFile f(testing_support::FixturePath("access/testV1997.mdb"));
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    // XOR with a nonzero value changes the byte whatever it held. The change goes into a copy, so
    // the fixture file stays intact for the other tests.
    bytes[63488] = char(bytes[63488] ^ 0x5a); // Table1's rows can no longer be read
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
}

} // namespace

// Every table of a genuine Access file, with every value as the file holds it.
TEST_F(AccessImportTest, EveryTableOfAnAccessFileArrivesWhole) {
    const QString access = testing_support::FixturePath("access/testV1997.mdb");
    ui.expectOpen(access);
    choose({"Table1", "Table2", "Table3", "Table4"});
    ASSERT_TRUE(driver->trigger("mnuFileImportTable"));
    auto source = dao::DBEngine::Workspaces(0)->OpenDatabase(access);
    auto target = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    for (const char* t : {"Table1", "Table2", "Table3", "Table4"}) expectSameRows(*source, t, *target, t);
    // The window's own table list must show the new table without the database being opened again,
    // while the query list below keeps its single entry.
    EXPECT_TRUE(listItems(main->cmbTables()).contains("Table4"));
    EXPECT_EQ(listItems(main->cmbQry()), (QStringList{"Big"}));
}

// Decimal columns arrive as exact decimals, stored so in the program's database, digit for digit.
TEST_F(AccessImportTest, DecimalColumnsArriveExactly) {
    const QString access = testing_support::FixturePath("access/fixedNumericTestV2000.mdb");
    ui.expectOpen(access);
    choose({"test"});
    ASSERT_TRUE(driver->trigger("mnuFileImportTable"));
    auto source = dao::DBEngine::Workspaces(0)->OpenDatabase(access);
    auto target = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    expectSameRows(*source, "test", *target, "test");
    auto rs = target->OpenRecordset("test");
    const char* digits[] = {"1", "0", "0", "4", "-1", "1"};
    // Field 0 is left out, hence the shift by one: field 5 is compared with digits[4], which is
    // -1.
    for (int f = 1; f <= 6; ++f) {
        EXPECT_EQ(rs->Fields(f)->Type(), dao::dbDecimal);
        EXPECT_EQ(rs->ValueAt(0, f), Variant::decimal(digits[f - 1]));
    }
    // The grid shows a decimal's own digits, where a double would show 15.
    EXPECT_EQ(data::GridTableModel::CellText(Variant::decimal("-123456789012345678.25")),
              QStringLiteral("-123456789012345678.25"));
}

// Replace, Rename and Skip; an empty source table and zero-length texts arrive; types keep their
// values; an auto-increment field stays one, with its values, and goes on above them.
TEST_F(AccessImportTest, ReplaceRenameAndSkip) {
    ui.expectOpen(sourceDatabase());
    choose({"Sales", "Costs", "Empty", "Texts"});
    // In the source's order: Costs, then Sales.
    ui.expectMsgBox("Database already contains a table named Costs. Do you wish to replace \r\n"
                    "the current table with the imported table?",
                    ui::vbNo, "Replace Table?");
    // No to replacing leads to the offer to rename, and Yes there to the input box. Empty and
    // Texts clash with nothing and bring no prompt.
    ui.expectMsgBox("Do you wish to rename the imported table?", ui::vbYes, "Rename Table?");
    ui.expectInputBox("Enter a new name for the imported table.", "Costs2", "Rename Table");
    // Yes to replacing settles the clash, so no further question follows for Sales.
    ui.expectMsgBox("Database already contains a table named Sales. Do you wish to replace \r\n"
                    "the current table with the imported table?",
                    ui::vbYes, "Replace Table?");
    driver->trigger("mnuFileImportTable");
    auto source = dao::DBEngine::Workspaces(0)->OpenDatabase(sourceDatabase());
    auto target = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    expectSameRows(*source, "Sales", *target, "Sales");
    expectSameRows(*source, "Costs", *target, "Costs2");
    expectSameRows(*source, "Empty", *target, "Empty");
    expectSameRows(*source, "Texts", *target, "Texts");
    // The imported Costs has one row and the fixture's has none, so a count of 0 shows that the
    // old table was not overwritten.
    EXPECT_EQ(target->OpenRecordset("Costs")->RecordCount(), 0) << "the old Costs stays";
    EXPECT_EQ(target->OpenRecordset("Sales")->ValueAt(0, 0), Variant(int32_t(2)));
    auto sales = target->OpenRecordset("Sales");
    // The imported counter values are 2 and 3, so the next must be 4. The new row is then
    // cancelled, which keeps Sales equal to its source for the comparison at the end.
    sales->AddNew();
    EXPECT_EQ(sales->Value(0), Variant(int32_t(4)));
    sales->CancelUpdate();
    sales->Close();
    EXPECT_TRUE(target->TableDefs()["Texts"]->Fields()["T"]->AllowZeroLength());
    EXPECT_EQ(target->OpenRecordset("Texts")->ValueAt(0, 0), Variant(QString()));
    target->Close();

    // Skip: No and No leave the table as it is and go on with the next.
    ui.expectOpen(sourceDatabase());
    choose({"Sales"});
    ui.expectMsgBox("Database already contains a table named Sales. Do you wish to replace \r\n"
                    "the current table with the imported table?",
                    ui::vbNo, "Replace Table?");
    ui.expectMsgBox("Do you wish to rename the imported table?", ui::vbNo, "Rename Table?");
    driver->trigger("mnuFileImportTable");
    auto again = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    expectSameRows(*source, "Sales", *again, "Sales");
}

// A refused new name, or a source that fails halfway: the open database stays exactly as it was,
// the replaced table included.
TEST_F(AccessImportTest, AFailedImportLeavesTheDatabaseAsItWas) {
    const QStringList before = tables();
    ui.expectOpen(sourceDatabase());
    // Empty clashes with nothing and could be imported alone. It is chosen so that the unchanged
    // table list shows that the refused name for Costs held it back too.
    choose({"Empty", "Costs"});
    ui.expectMsgBox("Database already contains a table named Costs. Do you wish to replace \r\n"
                    "the current table with the imported table?",
                    ui::vbNo, "Replace Table?");
    ui.expectMsgBox("Do you wish to rename the imported table?", ui::vbYes, "Rename Table?");
    ui.expectInputBox("Enter a new name for the imported table.", "Bad[Name", "Rename Table");
    ui.expectMsgBox("An error occured during table import. Check imported tables\r\n\r\n"
                    "32765 The name 'Bad[Name' holds one of the characters [].!'.",
                    ui::vbOK, "Import Error");
    driver->trigger("mnuFileImportTable");
    EXPECT_EQ(tables(), before);

    QTemporaryDir dir;
    auto ws = dao::DBEngine::Workspaces(0);
    // Opened shared and read-only. From here the import function is called directly, so no prompts
    // are queued.
    auto from = ws->OpenDatabase(damagedAccessFile(dir.filePath("damaged.mdb")), false, true);
    auto to = ws->OpenDatabase(dbPath);
    // Each entry gives the source table, the name in the target and whether to replace. The
    // damaged Table1 stands last, behind a new table and a replacement of Sales, so its failure
    // puts both of those to the test.
    const std::vector<TableImport> plan = {
        {"Table2", "Table2", false}, {"Table3", "Sales", true}, {"Table1", "Table1", false}};
    try {
        ImportTables(*ws, *from, *to, plan);
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and fails the test through the test framework.
        ADD_FAILURE() << "a damaged table was imported";
    } catch (const vb::AppError& e) {
        EXPECT_EQ(e.number(), 3343);
    }
    to->Close();
    EXPECT_EQ(tables(), before);
    // The table names alone would not reveal a Sales replaced by Table3, so the fields are checked
    // as well, each as its name and dao type number: 4 is a long, 7 a double, 10 a text.
    EXPECT_EQ(fieldsOf("Sales"), (QStringList{"Observation:4", "Amount:7", "Region:10"}));
}

// A copy of an Access file that reads as fewer rows than its table holds is refused: Replace leaves
// the user's table as it was.
TEST_F(AccessImportTest, ReplaceFromADamagedCopyKeepsTheUsersTable) {
    {
        // The user's table bears the same name as the one in the file, so the import must ask. The
        // block releases this handle before the import starts.
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [test] ([Id] LONG, [Name] TEXT)");
        db->Execute("INSERT INTO [test] VALUES (1, 'one')");
        db->Execute("INSERT INTO [test] VALUES (2, 'two')");
    }
    QFile f(testing_support::FixturePath("access/fixedNumericTestV2000.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // This is byte 106512, offset 16 in the 4096-byte page 26. The stored row itself is untouched,
    // so the import can notice the damage only by comparing the count with the rows it reads.
    bytes[26 * 4096 + 16] = 2; // the definition of "test" counts two rows, the file holds one
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.mdb");
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing writes out buffered bytes, so the import finds the whole copy on disk.
    out.close();
    ui.expectOpen(copy);
    choose({"test"});
    // The user agrees to the replacement, so it is the failed read alone that must keep the old
    // table in place.
    ui.expectMsgBox("Database already contains a table named test. Do you wish to replace \r\n"
                    "the current table with the imported table?",
                    ui::vbYes, "Replace Table?");
    ui.expectMsgBox("An error occured during table import. Check imported tables\r\n\r\n"
                    "3343 Unrecognized database format '" +
                        copy +
                        "': the Access file is damaged (a table holds fewer rows than its definition "
                        "counts).",
                    ui::vbOK, "Import Error");
    driver->trigger("mnuFileImportTable");
    // These are the fields and, below, the rows made at the top of this test, not those of the
    // file's table.
    EXPECT_EQ(fieldsOf("test"), (QStringList{"Id:4", "Name:10"}));
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto rs = db->OpenRecordset("test");
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->ValueAt(1, 1), Variant(QStringLiteral("two")));
}

// Neither refusal gets as far as the table list. No choose() is queued, so a form that opened
// anyway would fail the test as an unexpected prompt.
TEST_F(AccessImportTest, RefusalsBeforeAnythingIsRead) {
    ui.expectOpen(dbPath);
    ui.expectMsgBox("Can't import table from the same database!", ui::vbOK, "Import Error!");
    driver->trigger("mnuFileImportTable");
    // Only the caption is changed here, and that is enough to bring the refusal for an open
    // workbook.
    main->setCaption("/data/book.xls");
    ui.expectMsgBox("Can't import table when Excell file is open!", ui::vbOK, "Can't Import");
    // Calls the handler directly instead of going through the menu. No expectOpen precedes it, so
    // the refusal must come before the file dialog.
    main->mnuFileImportTable_Click();
}
