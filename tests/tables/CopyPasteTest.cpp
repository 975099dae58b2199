// Copy and Paste of columns between tables, and the copies to the clipboard.
#include "tables/CopyPaste.h"
#include "GridEditFixture.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/frmDataGrid.h"
#include "data/frmDocument2.h"
#include "graphs/GraphForm.h"
#include "ui/Clipboard.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

namespace tables_test {
namespace {

// Runs Copy and Paste through the main window's menu handlers on a database built for each test,
// then reads the tables back with column() and fieldsOf(). Copied columns travel in the shared
// tables::CopyBuffer, one entry per row, while text and pictures go through the system clipboard;
// tables::CopyAsText is -1 after a grid's cell was copied as text. Both outlive a test, so they
// are reset before and after each one. The usual path is to open a table, select columns and copy,
// then open the target, select its first receiving column and paste.
class CopyPasteTest : public GridEditFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first, because dbPath and main used below belong to the
        // fixture.
        GridEditFixture::SetUp();
        tables::CopyBuffer().clear();
        tables::CopyAsText() = 0;
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Source] ([Observation] COUNTER, [N] LONG, [Name] TEXT, [Mixed] TEXT)");
        // The first arg fills both %1 places and the second fills %2, so i = 3 gives (3, 'r3',
        // 'three'). That one word among digits is what the conversion test stumbles on.
        for (int i = 0; i < 10; ++i)
            db->Execute(QStringLiteral("INSERT INTO [Source] ([N], [Name], [Mixed]) VALUES (%1, 'r%1', '%2')")
                            .arg(i)
                            .arg(i == 3 ? QStringLiteral("three") : QString::number(i)));
        db->Execute("CREATE TABLE [Target] ([Observation] COUNTER, [A] LONG, [B] TEXT, [C] DOUBLE)");
        // C runs from 0.5 to 5.5, so a row that keeps its value can be told from a pasted one,
        // which would be a whole number.
        for (int i = 0; i < 6; ++i)
            db->Execute(
                QStringLiteral("INSERT INTO [Target] ([A], [B], [C]) VALUES (-1, 'old', %1)").arg(i + 0.5));
        db->CreateQueryDef("Small N", "SELECT [N], [Name] FROM [Source] WHERE [N] < 4");
        db->Close();
        // The tables and the query were created through a separate connection, so both lists are
        // emptied and loaded again for the window to offer them.
        main->cmbTables().Clear();
        main->GetTables();
        main->cmbQry().Clear();
        main->LoadQry();
    }
    void TearDown() override {
        tables::CopyBuffer().clear();
        tables::CopyAsText() = 0;
        GridEditFixture::TearDown();
    }
    // Columns count from 0, with Observation at 0, and both ends are included: ("Source", 1, 2)
    // copies N and Name.
    void copyColumns(const QString& table, int first, int last) {
        openTable(table)->grdDataGrid().selectColumns(first, last);
        main->mnuEditCopy_Click();
    }
    // The one selected column receives the first copied column and the others follow to its right,
    // so two columns pasted at 1 fill A and B.
    void pasteInto(const QString& table, int column) {
        data::frmDataGrid* g = openTable(table);
        g->grdDataGrid().selectColumns(column, column);
        main->mnuEditPaste_Click();
    }
    const QString selectColumn =
        "To paste the copied column(s), select the first column to receive the copied data.";
};

TEST_F(CopyPasteTest, ColumnsPasteIntoAShorterTableWhichGetsRowsAppended) {
    copyColumns("Source", 1, 2);
    EXPECT_TRUE(main->menuItem("mnuEditPaste")->isEnabled());
    ASSERT_EQ(tables::CopyBuffer().size(), 10u);
    pasteInto("Target", 1);
    EXPECT_EQ(column("Target", "A"), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // These three rows straddle the old end of the table: rows 4 and 5 are overwritten, row 6 is
    // appended.
    EXPECT_EQ(column("Target", "B").mid(4, 3), QStringList({"r4", "r5", "r6"}));
    // The column beside the pasted ones keeps its values; the appended rows have none.
    EXPECT_EQ(column("Target", "C").mid(5, 2), QStringList({"5.5", ""}));
    // The same window shows the pasted rows, and a second Paste does nothing.
    EXPECT_EQ(grid()->Data1().Recordset()->RecordCount(), 10);
    // A paste that goes through empties the buffer, which is why the Paste below adds nothing.
    EXPECT_TRUE(tables::CopyBuffer().empty());
    main->mnuEditPaste_Click();
    EXPECT_EQ(column("Target", "A").size(), 10);
}

TEST_F(CopyPasteTest, IntoALongerTableOnlyTheFirstRowsChange) {
    // Setting the combo's text opens the query's grid. N < 4 leaves four of the ten rows.
    main->cmbQry().setText("Small N");
    grid()->grdDataGrid().selectColumns(0, 0);
    main->mnuEditCopy_Click();
    ASSERT_EQ(tables::CopyBuffer().size(), 4u) << "a query's grid copies the query's rows";
    pasteInto("Target", 3);
    EXPECT_EQ(column("Target", "C"), QStringList({"0", "1", "2", "3", "4.5", "5.5"}));
}

TEST_F(CopyPasteTest, WithoutASelectedColumnOrBeyondTheLastFieldNothingIsWrittenAndTheCopyStays) {
    copyColumns("Source", 1, 2);
    data::frmDataGrid* g = openTable("Target");
    g->grdDataGrid().clearSelections();
    // Each message is queued before the command, since it is answered while the menu handler is
    // still running.
    ui.expectMsgBox(selectColumn, ui::vbOK, "Select Column!");
    main->mnuEditPaste_Click();
    // Two columns from the last field on would run past the table's end.
    ui.expectMsgBox(selectColumn, ui::vbOK, "Select Column!");
    // Target's fields are numbered 0 to 3, so a second column starting from 3 would need a field
    // 4.
    pasteInto("Target", 3);
    ui.verify();
    EXPECT_EQ(column("Target", "A").size(), 6);
    EXPECT_EQ(tables::CopyBuffer().size(), 10u);
    // Both refusals kept the buffer, so the same copy can still be pasted without copying again.
    pasteInto("Target", 1);
    EXPECT_EQ(column("Target", "A").size(), 10);
}

TEST_F(CopyPasteTest, AValueTheFieldCannotTakeStopsThePasteAndSaysHowManyRowsWereWritten) {
    // Mixed is a text column: "0", "1" and "2" convert to a DOUBLE, "three" does not. The message
    // counts rows from 1, so index 3 is reported as row 4 with three rows before it.
    copyColumns("Source", 3, 3);
    ui.expectMsgBox("Error 3421: Row 4 could not be pasted into the field \"C\": Data type conversion error "
                    "(field 'C').\n\n"
                    "The 3 row(s) before it were pasted.",
                    ui::vbOK);
    pasteInto("Target", 3);
    ui.verify();
    // The rows before the failure stay written instead of being rolled back, and the failing row
    // keeps its old 3.5.
    EXPECT_EQ(column("Target", "C").mid(0, 4), QStringList({"0", "1", "2", "3.5"}));
    EXPECT_EQ(tables::CopyBuffer().size(), 10u);
}

TEST_F(CopyPasteTest, PasteIntoAQueryGridIsRefused) {
    copyColumns("Source", 1, 1);
    main->cmbQry().setText("Small N");
    // A column is selected so that the refusal comes from the grid being a query's, not from a
    // missing selection.
    grid()->grdDataGrid().selectColumns(0, 0);
    ui.expectMsgBox(
        "Table cannot be changed: only the rows of a table of the open database can be changed, not "
        "those of a query or a worksheet.",
        ui::vbOK, "Table cannot be changed");
    main->mnuEditPaste_Click();
    ui.verify();
    EXPECT_EQ(column("Source", "N").size(), 10);
}

TEST_F(CopyPasteTest, ACopyLeavesNoTableInUse) {
    copyColumns("Source", 2, 2);
    // Dropping a column of the copied table goes through at once.
    grid()->grdDataGrid().selectColumns(3, 3);
    // Column 3 is Mixed. Changing the table's structure needs it free, so a recordset left open by
    // the copy would show up here.
    main->mnuEditDeleteCol_Click();
    EXPECT_EQ(fieldsOf("Source"), QStringList({"Observation:4", "N:4", "Name:10"}));
}

TEST_F(CopyPasteTest, TextCopiesGoThroughTheClipboard) {
    // A grid without a selected column copies the current cell's text.
    data::frmDataGrid* g = openTable("Source");
    g->grdDataGrid().clearSelections();
    g->grdDataGrid().setCurrentRow(2);
    const QString cell = g->grdDataGrid().SelText();
    main->mnuEditCopy_Click();
    EXPECT_EQ(tables::CopyAsText(), -1);
    EXPECT_EQ(ui::Clipboard::GetText(), cell);
    // A text window copies its selection.
    data::frmDocument2* text = main->AddForm();
    text->txtDocument()->setPlainText("alpha beta");
    QTextCursor c = text->txtDocument()->textCursor();
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection from 6 to 10 takes effect only once the
    // cursor is set back.
    text->txtDocument()->setTextCursor(c);
    main->mnuEditCopy_Click();
    EXPECT_EQ(ui::Clipboard::GetText(), "beta");
    EXPECT_EQ(tables::CopyAsText(), 0);
}

TEST_F(CopyPasteTest, AGraphGoesOnTheClipboardAsItsMetafileBesideItsPicture) {
    main->AddGraph();
    main->mnuEditCopy_Click();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_FALSE(qvariant_cast<QImage>(mime->imageData()).isNull());
    // A placeable metafile, as the chart writes it.
    EXPECT_TRUE(mime->data("image/x-wmf").startsWith(QByteArray("\xd7\xcd\xc6\x9a", 4)));
    EXPECT_EQ(tables::CopyAsText(), 0);
    // Closing the graph asks nothing more.
    if (auto* graph = dynamic_cast<graphs::GraphForm*>(main->ActiveForm())) graph->SavedGraph();
}

TEST_F(CopyPasteTest, AHundredThousandRowsPasteIntoAnEmptyTable) {
    {
        auto ws = dao::DBEngine::Workspaces(0);
        auto db = ws->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Many] ([Observation] COUNTER, [V] DOUBLE)");
        db->Execute("CREATE TABLE [Empty] ([Observation] COUNTER, [W] DOUBLE)");
        auto rs = db->OpenRecordset("Many", dao::dbOpenTable);
        // One transaction spans all the inserts, so they are committed once instead of row by row.
        ws->BeginTrans();
        for (int i = 0; i < 100000; ++i) {
            rs->AddNew();
            rs->SetValue("V", vb::Variant(double(i)));
            rs->Update();
        }
        ws->CommitTrans();
        rs->Close();
        db->Close();
    }
    // Many and Empty were created after SetUp had loaded the list, so it is loaded again.
    main->cmbTables().Clear();
    main->GetTables();
    copyColumns("Many", 1, 1);
    ASSERT_EQ(tables::CopyBuffer().size(), 100000u);
    pasteInto("Empty", 1);
    const QStringList w = column("Empty", "W");
    // The size is asserted first because last() must not be called on an empty list.
    ASSERT_EQ(w.size(), 100000);
    EXPECT_EQ(w.last(), "99999");
}

} // namespace
} // namespace tables_test
