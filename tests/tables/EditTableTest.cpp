// Insert Column(s), Delete Column(s), Delete Row and Delete Multiple Rows on a table's grid window.
#include "GridEditFixture.h"
#include "TestPaths.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/DatabaseFile.h"
#include "data/frmDataGrid.h"
#include "tables/CopyPaste.h"
#include "ui/Prompter.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace tables_test {
namespace {

// Each test scripts the expected dialogs on ui, calls a menu handler of main directly, then reads
// the result back from the database with fieldsOf and column as well as from the open grid. The
// order matters: an answer has to be scripted before the command that asks for it.
class EditTableTest : public GridEditFixture {
protected:
    // The base SetUp runs first because dbPath and main are used right after it.
    void SetUp() override {
        GridEditFixture::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        // N starts out equal to the zero-based grid row, so the N values left after a deletion
        // tell which rows went. When is never filled.
        db->Execute("CREATE TABLE [Rows] ([Observation] COUNTER, [N] LONG, [Name] TEXT, [When] DATETIME)");
        // Both %1 take the same number: i = 3 inserts 3 and 'r3'.
        for (int i = 0; i < 10; ++i)
            db->Execute(QStringLiteral("INSERT INTO [Rows] ([N], [Name]) VALUES (%1, 'r%1')").arg(i));
        db->Close();
        // The list is emptied and read again once the new table exists, so that it takes in Rows.
        main->cmbTables().Clear();
        main->GetTables();
    }
    // The commands that change a table, Paste included.
    std::vector<std::function<void()>> commands() {
        // Each entry captures this, so the list must not outlive the fixture. Callers script one
        // message before each call.
        return {[this] { main->mnuEditInsert_Click(); }, [this] { main->mnuEditDeleteCol_Click(); },
                [this] { main->mnuEditDeleteRow_Click(); }, [this] { main->mnuEditDeleteRows_Click(); },
                [this] { main->mnuEditPaste_Click(); }};
    }
    // Both flags sit in the shared data::State(), so one left raised would carry over into the
    // next command. They have to be down however a command ends: done, refused or broken off.
    void flagsAreDown() {
        EXPECT_EQ(data::State().EditInProgress, 0);
        EXPECT_EQ(data::State().SuppressListRefresh, 0);
    }
};

TEST_F(EditTableTest, InsertColumnsAddsTextAndDoubleFieldsAtTheEndAndReopensTheTable) {
    openTable("Sales");
    // A count with a fraction is cut, not rounded: 2.7 asks for two names, where rounding would
    // ask for three.
    ui.expectInputBox("Enter number of new columns", "2.7", "New Columns")
        .expectInputBox("Enter name for new column 1", "Comment", "Name For Column 1")
        .expectMsgBox("Is Comment numeric?", ui::vbNo, "Numeric Data?")
        .expectInputBox("Enter name for new column 2", "Price", "Name For Column 2")
        .expectMsgBox("Is Price numeric?", ui::vbYes, "Numeric Data?");
    main->mnuEditInsert_Click();
    ui.verify();
    // The number after each name is the DAO field type: 4 Long, 7 Double, 8 Date, 10 Text.
    // Answering No to the numeric question gives 10, Yes gives 7.
    EXPECT_EQ(fieldsOf("Sales"),
              QStringList({"Observation:4", "Amount:7", "Region:10", "Comment:10", "Price:7"}));
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->caption(), "Sales");
    EXPECT_EQ(grid()->Data1().Recordset()->Fields().Count(), 5);
    // The reopened grid takes the place of the old one: 3 + 2 fields, still one window.
    EXPECT_EQ(open("frmDataGrid").size(), 1);
    flagsAreDown();
}

TEST_F(EditTableTest, InsertColumnsAsksAgainForARefusedNameAndEndsOnAnEmptyOne) {
    openTable("Sales");
    // A refused name repeats the prompt with the same column number, and the numeric question
    // comes only after a name is accepted. Unit Cost is refused for column 2 because column 1 has
    // just taken it. The empty name then ends the command, so columns 3 to 6 are never asked for.
    ui.expectInputBox("Enter number of new columns", "6", "New Columns")
        .expectInputBox("Enter name for new column 1", "Amount", "Name For Column 1")
        .expectMsgBox("Field name in use! Select another name", ui::vbOK, "Use A New Name!")
        .expectInputBox("Enter name for new column 1", "a.b", "Name For Column 1")
        .expectMsgBox("Illegal characters were used for the field name!\r\nDont use characters [].!'.",
                      ui::vbOK, "Field Name Error")
        .expectInputBox("Enter name for new column 1", "Sales", "Name For Column 1")
        .expectMsgBox("The table name and new field name are the same.\r\nChange the field name.", ui::vbOK,
                      "Change Name")
        .expectInputBox("Enter name for new column 1", "Unit Cost", "Name For Column 1")
        .expectMsgBox("Is Unit Cost numeric?", ui::vbYes, "Numeric Data?")
        .expectInputBox("Enter name for new column 2", "Unit Cost", "Name For Column 2")
        .expectMsgBox("Field name in use! Select another name", ui::vbOK, "Use A New Name!")
        .expectInputBox("Enter name for new column 2", "", "Name For Column 2");
    main->mnuEditInsert_Click();
    ui.verify();
    // Ending early keeps the columns already made.
    EXPECT_EQ(fieldsOf("Sales").last(), "Unit Cost:7");
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->caption(), "Sales");
    flagsAreDown();
}

TEST_F(EditTableTest, InsertColumnsWithoutACountOrWithALeadingBlankChangesNothingMore) {
    openTable("Sales");
    // A zero, empty, non-numeric or negative count ends the command after the first prompt, with
    // no message.
    for (const char* count : {"0", "", "none", "-1"}) {
        ui.expectInputBox("Enter number of new columns", count, "New Columns");
        main->mnuEditInsert_Click();
        flagsAreDown();
    }
    // A leading blank is reported as an unknown error, not as illegal characters, and no numeric
    // question follows.
    ui.expectInputBox("Enter number of new columns", "1", "New Columns")
        .expectInputBox("Enter name for new column 1", " Lead", "Name For Column 1")
        .expectMsgBox("An unknown error occured. The error number is 32766.\r\nThe field, was not created.",
                      ui::vbOK, "Unknown Error");
    main->mnuEditInsert_Click();
    ui.verify();
    EXPECT_EQ(fieldsOf("Sales").size(), 3);
    EXPECT_EQ(open("frmDataGrid").size(), 1);
    flagsAreDown();
}

TEST_F(EditTableTest, DeleteColumnsDropsTheSelectedOnesAndRefusesTheLastColumn) {
    data::frmDataGrid* g = openTable("Rows");
    // Nothing selected: nothing happens and the window stays.
    main->mnuEditDeleteCol_Click();
    EXPECT_EQ(grid(), g);
    // Columns count from 0 and both ends are included: 1 to 2 covers N and Name, leaving
    // Observation and When.
    g->grdDataGrid().selectColumns(1, 2);
    main->mnuEditDeleteCol_Click();
    EXPECT_EQ(fieldsOf("Rows"), QStringList({"Observation:4", "When:8"}));
    // The window is fetched again through grid() from here on, since g may no longer be the open
    // one after the table changed.
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->caption(), "Rows");
    EXPECT_EQ(grid()->Data1().Recordset()->Fields().Count(), 2);
    // Every column at once is refused: a table keeps one.
    grid()->grdDataGrid().selectColumns(0, 1);
    ui.expectMsgBox("A table keeps at least one column: select fewer columns to delete.", ui::vbOK,
                    "Can't Delete Column");
    main->mnuEditDeleteCol_Click();
    ui.verify();
    EXPECT_EQ(fieldsOf("Rows").size(), 2);
    EXPECT_EQ(data::State().EditInProgress, 0);
}

TEST_F(EditTableTest, DeleteRowDeletesTheCurrentRowFirstMiddleAndLast) {
    data::frmDataGrid* g = openTable("Rows");
    QPointer<data::frmDataGrid> same(g);
    // Each index refers to the rows left by the deletion before. Row 0 is N = 0; row 4 of 1 to 9
    // is N = 5; row 7 of the remaining eight is N = 9, the last.
    for (int row : {0, 4, 7}) {
        g->grdDataGrid().setCurrentRow(row);
        main->mnuEditDeleteRow_Click();
    }
    EXPECT_EQ(column("Rows", "N"), QStringList({"1", "2", "3", "4", "6", "7", "8"}));
    // The same window shows the rows that are left.
    ASSERT_FALSE(same.isNull());
    EXPECT_EQ(g->Data1().Recordset()->RecordCount(), 7);
    // The new-row line is no row.
    g->grdDataGrid().setCurrentRow(7);
    // Seven rows are left at indexes 0 to 6, so index 7 is the new-row line.
    ui.expectMsgBox("Select row to delete.", ui::vbOK, "Select Row");
    main->mnuEditDeleteRow_Click();
    ui.verify();
    EXPECT_EQ(column("Rows", "N").size(), 7);
    EXPECT_EQ(data::State().EditInProgress, 0);
}

TEST_F(EditTableTest, DeleteMultipleRowsDeletesTheRangeOfTheTwoPickedRows) {
    data::frmDataGrid* g = openTable("Rows");
    const QString range =
        "Select the first and last row to delete. Select the first row by clicking mouse on row "
        "then\r\nselect the last row by holding down 'Control' button and clicking the last row.";
    // A single row, or two rows apart picked from the bottom up, gets the instruction and deletes
    // nothing.
    for (const QList<int>& picked : {QList<int>{3}, QList<int>{6, 2}}) {
        g->grdDataGrid().selectRows(picked);
        ui.expectMsgBox(range, ui::vbOK, "Select Delete Range");
        main->mnuEditDeleteRows_Click();
    }
    ui.verify();
    EXPECT_EQ(column("Rows", "N").size(), 10);
    // Two picks apart in downward order mean the whole range: 2 and 6 also remove rows 3, 4 and 5.
    g->grdDataGrid().selectRows({2, 6});
    main->mnuEditDeleteRows_Click();
    EXPECT_EQ(column("Rows", "N"), QStringList({"0", "1", "7", "8", "9"}));
    EXPECT_EQ(g->Data1().Recordset()->RecordCount(), 5);
    // A range that ends on the last row.
    g->grdDataGrid().selectRows({3, 4});
    main->mnuEditDeleteRows_Click();
    EXPECT_EQ(column("Rows", "N"), QStringList({"0", "1", "7"}));
}

// Rows highlighted otherwise than by two picks apart (a run chosen with Shift, rows added with Ctrl)
// are deleted exactly, and no row besides them.
TEST_F(EditTableTest, DeleteMultipleRowsDeletesExactlyTheHighlightedRows) {
    data::frmDataGrid* g = openTable("Rows");
    struct Case {
        QList<int> picked;
        QStringList left;
    } cases[] = {
        {{4, 5, 6}, {"0", "1", "2", "3", "7", "8", "9"}}, // Shift from the fifth row to the seventh
        {{5, 4}, {"0", "1", "2", "3", "9"}},              // Shift upwards over two rows
        {{4, 1, 3}, {"0", "2"}},                          // Ctrl-clicks of three rows apart
    };
    // The cases build on each other in the same table. After the first, rows 5 and 4 hold N = 8
    // and 7; after the second, rows 4, 1 and 3 hold 9, 1 and 3. Two adjacent rows are accepted
    // upwards, unlike two rows apart.
    for (const Case& c : cases) {
        g->grdDataGrid().selectRows(c.picked);
        main->mnuEditDeleteRows_Click();
        EXPECT_EQ(column("Rows", "N"), c.left) << c.picked.size();
        EXPECT_EQ(g->Data1().Recordset()->RecordCount(), c.left.size());
    }
}

TEST_F(EditTableTest, DeleteColumnsIsNotAvailableForAWorksheet) {
    data::frmDataGrid* g = openTable("Sales");
    g->grdDataGrid().selectColumns(1, 1);
    // Only the path changes, while the grid still shows Sales: the .xls name alone brings the
    // refusal. The path is put back before the table is read again.
    data::State().DatabasePath = QStringLiteral("/data/book.xls");
    ui.expectMsgBox("Delete column not available for Excel files", ui::vbOK, "Can't Delete Column");
    main->mnuEditDeleteCol_Click();
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    data::State().DatabasePath = dbPath;
    EXPECT_EQ(fieldsOf("Sales").size(), 3);
    EXPECT_EQ(grid(), g);
    EXPECT_EQ(data::State().EditInProgress, 0);
}

TEST_F(EditTableTest, AQueryGridGetsOneMessageAndNothingChanges) {
    main->cmbQry().setText("Big");
    ASSERT_NE(grid(), nullptr);
    // A selected column and a filled copy buffer give Delete Column and Paste something to work
    // on. Without a selection Delete Column ends silently, and the expected message would not
    // come.
    grid()->grdDataGrid().selectColumns(0, 0);
    tables::CopyBuffer() = {{vb::Variant(1.0)}};
    for (const std::function<void()>& command : commands()) {
        ui.expectMsgBox(
            "Table cannot be changed: only the rows of a table of the open database can be changed, "
            "not those of a query or a worksheet.",
            ui::vbOK, "Table cannot be changed");
        command();
    }
    ui.verify();
    // The buffer is shared, so it is emptied to keep the value out of later tests.
    tables::CopyBuffer().clear();
    EXPECT_EQ(fieldsOf("Sales").size(), 3);
    EXPECT_EQ(column("Sales", "Amount").size(), 1);
}

TEST_F(EditTableTest, AGenuineAccessFileIsOnlyReadAndEachCommandSaysSoOnce) {
    openTable("Sales");
    const QString access = testing_support::FixturePath("access/fixedNumericTestV2000.mdb");
    // The path is switched after Sales is open, so the commands meet a read-only database with a
    // grid already showing. No column is selected here, yet Delete Column still gives the message:
    // the read-only check comes before the one for a selection.
    data::State().DatabasePath = access;
    tables::CopyBuffer() = {{vb::Variant(1.0)}};
    for (const std::function<void()>& command : commands()) {
        ui.expectMsgBox(data::DatabaseFile::ReadOnlyText(access), ui::vbOK,
                        data::DatabaseFile::ReadOnlyTitle());
        command();
    }
    ui.verify();
    tables::CopyBuffer().clear();
    // The path has to point to the test database again before the fields of Sales are checked.
    data::State().DatabasePath = dbPath;
    EXPECT_EQ(fieldsOf("Sales").size(), 3);
}

} // namespace
} // namespace tables_test
