// The tables and queries lists, the grid window and the variable lists, with the main window loaded
// on a small database made by each test.
#include "LogCapture.h"
#include "OtherProgram.h"
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/GridTableModel.h"
#include "data/LoadNewDoc.h"
#include "data/ProgramState.h"
#include "data/RowRangeDialog.h"
#include "data/RowRangeState.h"
#include "data/VariableLists.h"
#include "data/frmDataGrid.h"
#include "data/frmDocument2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

using data::frmDataGrid;
using data::State;
using testing_support::LogCapture;

// Reads the entries through ListCount() and List(i) in list order. Checks that care only about
// membership use contains() on the result, so they do not depend on where an entry stands.
QStringList itemList(const forms::ListControl& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out.append(list.List(i));
    return out;
}
// The items joined by commas, so that a failure shows them readably.
std::string items(const forms::ListControl& list) {
    // An empty list and a list with one empty entry both join to "", so the checks for emptiness
    // read ListCount() instead.
    return itemList(list).join(u',').toStdString();
}

// A graph window stands in for any child window that is not a grid.
class FakeGraphWindow : public forms::Form {
public:
    // The class is no frmDataGrid, so grids() skips it and active() gives null while it is the
    // active child.
    FakeGraphWindow() : Form(QStringLiteral("frmGraph")) {}
};

// Records what the grid window tells the dialog and shows nothing. ShowModal() returns at once, so
// a double click handler that opens the dialog comes straight back to the test, which then reads
// the texts and counters.
class FakeRowRangeDialog : public data::RowRangeDialog {
public:
    void setFirstRowText(const QString& t) override { low = t; }
    void setLastRowText(const QString& t) override { last = t; }
    void ShowModal() override { ++shown; }
    void Abandon() override { ++abandoned; }
    QString low, last;
    int shown = 0, abandoned = 0;
};

// ProgramState and RowRangeState are shared by the whole process, so each test starts from fresh
// values and puts them back at the end. The database file is new for each test, and the main
// window is opened on it only once it is complete.
class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        dbPath = settings.path("grid.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
            db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Time] DOUBLE, [Value] DOUBLE)");
            // Value is 1.5 times the row number, which gives the expected numbers in the tests:
            // row 2 holds 3, row 4 holds 6 and row 12 holds 18. "Big sales" asks for more than 12,
            // so it starts at row 9 (13.5) and has four rows.
            for (int i = 1; i <= 12; ++i)
                db->Execute(QStringLiteral("INSERT INTO [Sales] ([Time], [Value]) VALUES (%1, %2)")
                                .arg(i)
                                .arg(i * 1.5));
            db->Execute("CREATE TABLE [Costs] ([Observation] COUNTER, [Item] TEXT, [Amount] DOUBLE)");
            db->Execute("INSERT INTO [Costs] ([Item], [Amount]) VALUES ('rent', 500)");
            db->Execute("CREATE TABLE [Photos_pic] ([Item] LONG)");
            db->Execute("CREATE TABLE [Album_PIC] ([Item] LONG)");
            db->Execute("CREATE TABLE [msysNotes] ([Item] LONG)");
            db->CreateQueryDef("Big sales", "SELECT [Time], [Value] FROM [Sales] WHERE [Value] > 12");
            db->CreateQueryDef("All costs", "SELECT * FROM [Costs]");
            // Closed before the main window opens the same file, so the tables and queries lists
            // are read from finished contents.
            db->Close();
        }
        main = testing_support::OpenMainWindowOn(dbPath);
        data::RowRangeDialog::setProvider([this] { return &rowDialog; });
    }
    void TearDown() override {
        // The provider hands out a pointer to a member of this fixture. It has to go before the
        // fixture is destroyed, or a later pick would reach a dialog that no longer exists.
        data::RowRangeDialog::setProvider(nullptr);
        testing_support::CloseMainWindow(main);
        // Reset after the windows are closed, because unloading a grid writes to the state itself,
        // GridJustClosed for one.
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }
    // Leaves out windows whose unload has begun, so a count taken right after unload() is not
    // disturbed by a form that has yet to be deleted. The result is a list of its own, which lets
    // a caller unload windows while looping over it.
    QList<frmDataGrid*> grids() const {
        QList<frmDataGrid*> out;
        for (forms::Form* f : forms::Forms::all())
            if (auto* g = qobject_cast<frmDataGrid*>(f); g && !g->isUnloading()) out.append(g);
        return out;
    }
    // Null when no child is active or the active child is another kind of window, so tests assert
    // it before use where that is in question.
    frmDataGrid* active() const { return qobject_cast<frmDataGrid*>(main->host().activeChild()); }
    // The name must be that of an existing menu item, since the pointer found is used directly.
    bool enabled(const char* item) const { return main->menuItem(QString::fromLatin1(item))->isEnabled(); }
    graphs::frmVariables& lists() { return graphs::frmVariables::Instance(); }
    // Setting the text acts as the user's choice: the grid is loaded and active when the call
    // returns, so a test can ask for active() on the next line.
    void chooseTable(const QString& name) { main->cmbTables().setText(name); }
    void chooseQuery(const QString& name) { main->cmbQry().setText(name); }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    FakeRowRangeDialog rowDialog;
    QString dbPath;
    app::frmMain* main = nullptr;
};

// The fixture's table names come in near pairs: "Photos_pic" is hidden while "Album_PIC" is
// listed, which holds only if the suffix is compared with its case.
TEST_F(GridWindowTest, PictureAndEngineTablesAreHiddenByTheirExactLetters) {
    const QStringList tables = itemList(main->cmbTables());
    EXPECT_TRUE(tables.contains("Sales"));
    EXPECT_TRUE(tables.contains("Costs"));
    EXPECT_FALSE(tables.contains("Photos_pic"));
    // The same letters in another case are an ordinary table's name.
    EXPECT_TRUE(tables.contains("Album_PIC"));
    EXPECT_TRUE(tables.contains("msysNotes"));
    // QString::contains() minds the case by default, so "msysNotes" passes here while a table of
    // the engine's own, spelled with "MSys", would fail.
    for (const QString& t : tables) EXPECT_FALSE(t.contains("MSys")) << t.toStdString();
    // The queries were created in the opposite order, so this also pins that the list is sorted by
    // name.
    EXPECT_EQ(items(main->cmbQry()), "All costs,Big sales");
}

TEST_F(GridWindowTest, ChoosingATableOpensItsGridAndFillsTheVariableLists) {
    chooseTable("Sales");
    ASSERT_EQ(grids().size(), 1);
    frmDataGrid* g = active();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->caption(), "Sales");
    EXPECT_EQ(g->Data1().Recordset()->RecordCount(), 12);
    EXPECT_EQ(g->grdDataGrid().model()->rowCount(), 13); // and the line that adds a record
    // Rows and columns count from zero: row 1 is the second record and column 2 is Value, so the
    // cell holds 2 * 1.5 = 3.
    EXPECT_EQ(g->grdDataGrid().model()->index(1, 2).data().toString(), "3");
    const std::string fields = "Observation,Time,Value";
    EXPECT_EQ(items(lists().cmbX()), fields);
    EXPECT_EQ(items(lists().cmbY()), fields);
    EXPECT_EQ(items(lists().cmbZ()), fields);
    EXPECT_EQ(State().CurrentSource, "Sales");
    // The state's flags follow Visual Basic: -1 is true and 0 is false. Comparing them with 1
    // would never match.
    EXPECT_EQ(State().IsQuery, 0);
    EXPECT_EQ(State().IsNewTable, -1);
    EXPECT_EQ(g->subWindow()->pos(), QPoint(0, 0));
}

// Rows another program (a process of its own) added while the table's grid was closed are in the grid
// when the table is chosen again.
TEST_F(GridWindowTest, ATableChosenAgainShowsTheRowsAnotherProgramAdded) {
    chooseTable("Costs");
    ASSERT_EQ(active()->grdDataGrid().model()->rowCount(), 2);
    active()->unload();
    // Carries out any deleteLater() still pending from the unload, since no event loop runs here
    // to do it. The closed window is then really gone before the other process writes to the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    testing_support::OtherProgram other(dbPath, 1000);
    EXPECT_EQ(other.run("INSERT INTO Costs (Item, Amount) VALUES ('light', 40), ('heat', 60);"), "");
    chooseTable("Costs");
    ASSERT_NE(active(), nullptr);
    // One record from the fixture and two from the other program make 3; the grid has one line
    // more for a new record. Row 2 below is therefore the last one added, "heat".
    EXPECT_EQ(active()->Data1().Recordset()->RecordCount(), 3);
    EXPECT_EQ(active()->grdDataGrid().model()->rowCount(), 4);
    EXPECT_EQ(active()->grdDataGrid().model()->index(2, 1).data().toString(), "heat");
}

TEST_F(GridWindowTest, ChoosingATableWhoseGridIsOpenFocusesItWhateverIsActive) {
    chooseTable("Sales");
    frmDataGrid* sales = active();
    chooseTable("Costs");
    auto* graph = forms::Forms::create<FakeGraphWindow>();
    // The active window bears the caption of one table while another is chosen, so neither being
    // active nor being a child with a table's name may decide which window gets the focus.
    graph->setCaption("Costs");
    main->host().addChild(graph);
    ASSERT_EQ(main->host().activeChild(), graph);
    // The queries list is emptied and the state set to a query on purpose. Choosing a table whose
    // grid is already open loads nothing, yet it still has to refill that list and set IsQuery
    // back to 0.
    main->cmbQry().Clear();
    State().IsQuery = -1;

    chooseTable("Sales");
    EXPECT_EQ(grids().size(), 2); // no second window on Sales
    EXPECT_EQ(main->host().activeChild(), sales);
    EXPECT_EQ(State().IsQuery, 0);
    EXPECT_EQ(items(main->cmbQry()), "All costs,Big sales");
}

TEST_F(GridWindowTest, TheListsFollowTheActiveGridWindow) {
    chooseTable("Sales");
    frmDataGrid* sales = active();
    chooseTable("Costs");
    frmDataGrid* costs = active();
    EXPECT_EQ(items(lists().cmbX()), "Observation,Item,Amount");

    // Activation alone, with no choice in the lists, must bring the table's name, the variable
    // lists and CurrentSource back to this window's.
    main->host().setActive(sales);
    EXPECT_EQ(main->cmbTables().Text(), "Sales");
    EXPECT_EQ(items(lists().cmbY()), "Observation,Time,Value");
    EXPECT_EQ(State().CurrentSource, "Sales");

    // While a command holds the lists, activations leave them alone.
    State().SuppressListRefresh = -1;
    main->host().setActive(costs);
    EXPECT_EQ(items(lists().cmbY()), "Observation,Time,Value");
    // SuppressListRefresh holds only the lists: the current source still moves to the window just
    // activated.
    EXPECT_EQ(State().CurrentSource, "Costs");
}

TEST_F(GridWindowTest, MenuStatesFollowEachEventOfTableAndQueryWindows) {
    struct Expect {
        const char* item;
        // One column for each stage, in the order they are checked: a table grid active, a query
        // grid active, a window that is no grid active, and no child window left. mnuTrans, for
        // example, is on for a table, off for a query and a graph, and on again once all windows
        // are closed.
        bool table, query, afterDeactivate, afterUnload;
    } expects[] = {
        {"mnuFileTableToNew", true, true, false, false},
        {"mnuFileClose", true, true, false, false},
        {"mnuEditInsert", true, false, false, false},
        {"mnuEditDeleteCol", true, false, false, false},
        {"mnuEditDeleteRow", true, false, false, false},
        {"mnuEditDeleteRows", true, false, false, false},
        {"mnuTransSimple", true, true, false, false},
        {"mnuTrans", true, false, false, true},
        {"mnuFileSaveText", true, true, false, false},
        {"mnuFileExportExcel", true, true, false, false},
        {"mnuEdit", true, true, false, true},
        {"mnuDataQuery", true, true, false, false},
        {"mnuFileNewDB", true, true, true, true},
    };
    chooseTable("Sales");
    for (const Expect& e : expects) EXPECT_EQ(enabled(e.item), e.table) << "table window: " << e.item;
    chooseQuery("Big sales");
    frmDataGrid* q = active();
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->caption(), "Big sales");
    for (const Expect& e : expects) EXPECT_EQ(enabled(e.item), e.query) << "query window: " << e.item;

    auto* graph = forms::Forms::create<FakeGraphWindow>();
    // Adding a child also activates it, and that is what deactivates the query window here.
    main->host().addChild(graph);
    for (const Expect& e : expects)
        EXPECT_EQ(enabled(e.item), e.afterDeactivate) << "after deactivation: " << e.item;
    graph->unload();
    // Unloading the graph gives the focus back to the query window, so the unload that follows is
    // that of an active grid.
    ASSERT_EQ(main->host().activeChild(), q);
    // Closing a window from the queries list asks nothing.
    q->unload();
    for (forms::Form* g : main->host().children()) g->unload();
    for (const Expect& e : expects) EXPECT_EQ(enabled(e.item), e.afterUnload) << "after unload: " << e.item;
}

TEST_F(GridWindowTest, ASavedQueryOpensTheRowsOfItsStatementUnderItsName) {
    chooseQuery("Big sales");
    ASSERT_EQ(grids().size(), 1);
    frmDataGrid* q = active();
    EXPECT_EQ(q->caption(), "Big sales");
    EXPECT_EQ(q->IsQueryGrid(), -1);
    EXPECT_EQ(q->QuerySaved(), -1);
    EXPECT_EQ(q->Data1().Recordset()->RecordCount(), 4); // values 13.5 to 18
    // The statement selects only Time and Value, so Value is column 1 here and not column 2 as in
    // the table's grid. The first row is the ninth record, 9 * 1.5 = 13.5.
    EXPECT_EQ(q->grdDataGrid().model()->index(0, 1).data().toString(), "13.5");
    EXPECT_EQ(items(lists().cmbX()), "Time,Value");
    EXPECT_EQ(State().IsQuery, -1);
    EXPECT_EQ(State().QuerySql, "SELECT [Time], [Value] FROM [Sales] WHERE [Value] > 12");
    // The list order is not relied on: the second name in the list gets its own statement.
    chooseQuery("All costs");
    EXPECT_EQ(active()->caption(), "All costs");
    EXPECT_EQ(active()->Data1().Recordset()->RecordCount(), 1);
}

TEST_F(GridWindowTest, AQueryThatIsGoneIsReportedAndNoOtherWindowCloses) {
    chooseTable("Sales");
    {
        // The query is deleted through a second opening of the file, so the main window's list
        // still offers a name that the database no longer has.
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->QueryDefs().Delete("Big sales");
        db->Close();
    }
    // Expected boxes are queued before the action that raises them. The text has two parts: the
    // program's own sentence with the query's name, then the message of the failed lookup in the
    // collection.
    ui.expectMsgBox(
        "The saved query \"Big sales\" could not be found in the open database.\n\nItem 'Big sales' "
        "not found in this collection.",
        ui::vbOK, "Query Not Found");
    chooseQuery("Big sales");
    ui.verify();
    // The failed choice leaves no empty window behind, and the Sales grid that was open before it
    // is still there.
    ASSERT_EQ(grids().size(), 1);
    EXPECT_EQ(grids().front()->caption(), "Sales");
}

TEST_F(GridWindowTest, AQueryWindowOfADialogAsksToBeSavedAndCancelKeepsIt) {
    QString saved;
    int saves = 0;
    // The callback captures locals by reference, so it must be taken out again before the test
    // returns.
    frmDataGrid::setSaveQueryAs([&] {
        ++saves;
        saved = State().QuerySql;
    });
    // A query window without a saved query is opened by filling the state first and then calling
    // LoadNewDoc(), which takes the statement and the window's name from there.
    State().IsQuery = -1;
    State().QuerySql = "SELECT * FROM [Sales] ORDER BY [Value] DESC";
    State().CurrentSource = "Sales Sorted";
    data::LoadNewDoc();
    frmDataGrid* q = active();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->QuerySaved(), 0);
    // In descending order the largest value comes first: 12 * 1.5 = 18, in column 2 because all
    // fields are selected.
    EXPECT_EQ(q->grdDataGrid().model()->index(0, 2).data().toString(), "18");
    State().QuerySql = "something else"; // another window was active meanwhile

    ui.expectMsgBox("Save query before closing?", ui::vbCancel, "Save Query?");
    // Cancel makes unload() return false and the window stays open with its query still unsaved,
    // so the next attempt asks again.
    EXPECT_FALSE(q->unload());
    EXPECT_EQ(grids().size(), 1);
    ui.expectMsgBox("Save query before closing?", ui::vbYes, "Save Query?");
    EXPECT_TRUE(q->unload());
    EXPECT_EQ(saves, 1);
    // The window puts its own statement back into the state before it calls the save routine;
    // otherwise the text written above would have been saved under this query.
    EXPECT_EQ(saved, "SELECT * FROM [Sales] ORDER BY [Value] DESC");
    EXPECT_TRUE(grids().isEmpty());
    frmDataGrid::setSaveQueryAs(nullptr);
}

TEST_F(GridWindowTest, AnUnsavedQueryWindowBecomesTheCurrentSourceWhenActivatedAgain) {
    chooseTable("Sales");
    frmDataGrid* sales = active();
    State().IsQuery = -1;
    State().QuerySql = "SELECT * FROM [Sales] ORDER BY [Value] DESC";
    State().CurrentSource = "Sales - Sort Query";
    data::LoadNewDoc();
    frmDataGrid* q = active();
    ASSERT_NE(q, sales);

    // The query window is already active after loading, so another window has to come forward
    // first for its activation to be a real change.
    main->host().setActive(sales);
    ASSERT_EQ(State().CurrentSource, "Sales");
    // No saved query bears the window's name, so the queries list has nothing to show for it.
    main->host().setActive(q);
    EXPECT_EQ(State().CurrentSource, "Sales - Sort Query");
    EXPECT_EQ(State().QuerySql, "SELECT * FROM [Sales] ORDER BY [Value] DESC");
    EXPECT_EQ(main->cmbQry().Text(), "");
    // An unsaved query asks on closing even after it was only activated again. Answering here
    // keeps the question out of the closing of the main window.
    ui.expectMsgBox("Save query before closing?", ui::vbNo, "Save Query?");
    EXPECT_TRUE(q->unload());
}

TEST_F(GridWindowTest, ASourceTheEngineRefusesLeavesAnEmptyWindowThatSaysWhy) {
    State().CurrentSource = "Missing";
    State().GridRecordSource = "Missing";
    ui.expectMsgBox(
        "Error:3011 The database engine could not find the object 'Missing'. Make sure the object "
        "exists and that you spell its name correctly.");
    // Capturing starts before the load, so errors logged while the window opens and activates are
    // counted too.
    LogCapture log;
    data::LoadNewDoc();
    ui.verify();
    ASSERT_EQ(grids().size(), 1);
    EXPECT_EQ(active()->caption(), "Missing");
    // Without a recordset there is not even the line for a new record, so the count is 0 and not
    // 1.
    EXPECT_EQ(active()->grdDataGrid().model()->rowCount(), 0);
    // The window without data is no failure of the lists or of its activation.
    EXPECT_EQ(log.errors(), QStringList());
}

TEST_F(GridWindowTest, TheNewRecordLineIsNoRecordSoTheCurrentRecordStays) {
    chooseTable("Sales");
    frmDataGrid* g = active();
    data::DataGrid& grid = g->grdDataGrid();
    ASSERT_EQ(grid.model()->rowCount(), 13); // twelve records and the "*" line
    LogCapture log;
    grid.setCurrentRow(5);
    EXPECT_EQ(g->Data1().Recordset()->AbsolutePosition(), 5);
    // Row 12 is the "*" line, past the last record at position 11. The recordset stays at position
    // 5, and the tool tip, which counts from one, still says "Row 6".
    grid.setCurrentRow(12);
    EXPECT_EQ(g->Data1().Recordset()->AbsolutePosition(), 5);
    EXPECT_EQ(grid.toolTip(), "Row 6");
    EXPECT_EQ(log.errors(), QStringList());
}

TEST_F(GridWindowTest, AGraphWhoseSourceTheTablesListLacksLeavesTheListsQuietly) {
    chooseTable("Sales");
    auto* graph = forms::Forms::create<FakeGraphWindow>();
    graph->setCaption("Gone");
    main->host().addChild(graph);
    LogCapture log;
    // The source is given by name here. Since it is not in the tables list, the choice and the
    // current source both stay at the grid opened before.
    data::SyncGraphVariables("Gone");
    EXPECT_EQ(main->cmbTables().Text(), "Sales");
    EXPECT_EQ(State().CurrentSource, "Sales");
    EXPECT_EQ(log.errors(), QStringList());
}

TEST_F(GridWindowTest, AFailedEditSaysWhyAndTheCellShowsWhatIsStored) {
    chooseTable("Sales");
    data::DataGrid& grid = active()->grdDataGrid();
    // Row 3 is the fourth record, whose Value is 4 * 1.5 = 6.
    const QModelIndex cell = grid.model()->index(3, 2);
    ASSERT_EQ(cell.data().toString(), "6");
    ui.expectMsgBox(
        "The change to the field \"Value\" could not be saved.\n\nData type conversion error (field "
        "'Value'). (error 3421)",
        ui::vbOK, "Edit Not Saved");
    // The edit is refused with a message box and a false result, not an exception, and the model
    // goes back to the stored value.
    EXPECT_FALSE(grid.model()->setData(cell, "not a number"));
    ui.verify();
    EXPECT_EQ(cell.data().toString(), "6");
    EXPECT_TRUE(grid.model()->setData(cell, "7.25"));
    // Read through a recordset of its own, so the check is on what reached the file and not on
    // what the grid holds. Move(3) goes from the first record to the fourth, the one edited.
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
    auto rs = db->OpenRecordset("Sales");
    rs->Move(3);
    EXPECT_EQ(rs->Value("Value").toDouble(), 7.25);
}

TEST_F(GridWindowTest, RowDoubleClicksFeedTheRowRangeDialog) {
    chooseTable("Sales");
    frmDataGrid* g = active();
    data::DataGrid& grid = g->grdDataGrid();
    // The dispatcher starts a pick on this window.
    data::RowRangeState& rr = data::RowRangeState::Current();
    rr.LimitRows = -1;
    State().SuppressListRefresh = -1;
    g->ResetCount();
    rr.PickingRows = -1;
    // The pick belongs to the grid with this caption, so it must equal the caption of the window
    // that gets the double clicks.
    rr.PickGridCaption = "Sales";

    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    grid.setCurrentRow(4);
    // A real mouse event, sent to the viewport because that is the widget of an item view that
    // receives them. It covers the way from the click to the handler, while the second pick below
    // calls the handler directly.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.visualRect(grid.model()->index(4, 1)).center());
    // The dialog gets row numbers counted from one: grid row 4 is "5" here, and row 8 becomes "9"
    // for the last row.
    EXPECT_EQ(rowDialog.low, "5");
    EXPECT_EQ(g->Data1().Recordset()->AbsolutePosition(), 4);
    EXPECT_EQ(grid.toolTip(), "Row 5");

    // Another window cannot take the focus while rows are still to be picked.
    ui.expectMsgBox("Select row for limit.", ui::vbOK, "Select Row!");
    auto* graph = forms::Forms::create<FakeGraphWindow>();
    main->host().addChild(graph);
    // Delivers what the activation has posted, so the check sees where the focus settles and not a
    // state in between.
    QCoreApplication::processEvents();
    EXPECT_EQ(main->host().activeChild(), g);
    ui.verify();

    grid.setCurrentRow(8);
    g->grdDataGrid_DblClick();
    EXPECT_EQ(rowDialog.last, "9");
    // The dialog comes up only after the second pick, when both the first and the last row are
    // known.
    EXPECT_EQ(rowDialog.shown, 1);
    EXPECT_EQ(g->rowPick().XRowsPicked, -1);
}

TEST_F(GridWindowTest, ClosingThePickingGridMidPickCancelsThePick) {
    chooseTable("Sales");
    frmDataGrid* g = active();
    data::RowRangeState& rr = data::RowRangeState::Current();
    rr.LimitRows = -1;
    State().SuppressListRefresh = -1;
    g->ResetCount();
    rr.PickingRows = -1;
    rr.PickGridCaption = "Sales";
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // Only the first of the two rows is picked, so the grid is closed while the last one is still
    // awaited.
    g->grdDataGrid_DblClick();

    // Emptied beforehand, so that names found in the list after the unload can only come from a
    // refill.
    main->cmbTables().Clear();
    g->unload();
    EXPECT_EQ(rr.LimitRows, 0);
    EXPECT_EQ(rr.PickingRows, 0);
    EXPECT_EQ(rr.PickGridCaption, "");
    EXPECT_EQ(rowDialog.abandoned, 1);
    // Closing the grid has to release the hold as well: left at -1, the lists would no longer
    // follow any window.
    EXPECT_EQ(State().SuppressListRefresh, 0);
    EXPECT_EQ(State().GridJustClosed, -1);
    // The lists are free again and were refilled.
    EXPECT_TRUE(itemList(main->cmbTables()).contains("Sales"));
    // The refill selects nothing. Putting a name back would count as a choice and open a grid
    // again.
    EXPECT_EQ(main->cmbTables().Text(), "");
    EXPECT_EQ(lists().cmbX().ListCount(), 0);
}

TEST_F(GridWindowTest, ExcelModeOpensNoTableAndTurnsAWorksheetIntoATableAtOnce) {
    // Nothing but the caption changes here: a main window whose caption is a workbook's path
    // counts as being in Excel mode, and choosing a table then opens no window.
    main->setCaption("C:/data/book.xls");
    chooseTable("Sales");
    EXPECT_TRUE(grids().isEmpty());

    // A worksheet window: its load opens the workbook and Excel mode begins; its first activation
    // hands the sheet to Save Data To New Table and closes the window.
    main->setCaption("Tessary Graph - Current Open Database Is " + dbPath);
    const QString book = testing_support::FixturePath("excel/profiles.xls");
    {
        // The workbook is opened briefly just to learn the name of its first sheet. HDR=NO makes
        // the first line data, not field names.
        auto wb = dao::DBEngine::Workspaces(0)->OpenDatabase(book, false, false, "Excel 8.0;HDR=NO;");
        State().GridRecordSource = wb->TableDefs().Item(0)->Name();
        wb->Close();
    }
    // The path of the database open before is kept here while DatabasePath points to the workbook;
    // the cancelled save has to bring it back.
    main->SavedDatabasePath = dbPath;
    State().DatabasePath = book;
    State().ExcelConnect = "Excel 8.0;HDR=NO;";
    State().ExcelVersion = "Excel 8.0;";
    State().CurrentSource.clear();
    // Save Data To New Table runs; here the user cancels the choice of a database, so the window
    // closes with nothing saved and the database of before is the open one again, its lists refilled.
    ui.expectMsgBox("Create new table for Excel sheet in current database?", ui::vbNo, "Current Database");
    ui.expectMsgBox("Select a database for new table.", ui::vbOK, "Database");
    // An empty path stands for a file dialog that the user cancelled.
    ui.expectOpen(QString());
    LogCapture log; // a workbook has no saved queries to list, and that is no failure
    data::LoadNewDoc();
    ui.verify();
    EXPECT_EQ(log.errors(), QStringList());
    EXPECT_EQ(main->caption(), "Tessary Graph - Current Open Database Is " + dbPath);
    EXPECT_EQ(State().DatabasePath, dbPath);
    EXPECT_TRUE(itemList(main->cmbTables()).contains("Sales"));
    EXPECT_TRUE(grids().isEmpty());
    // CurrentSource was cleared before the load, so the load itself has set it to the name of the
    // sheet.
    EXPECT_EQ(State().CurrentSource, State().GridRecordSource);
}

TEST_F(GridWindowTest, AGraphWindowMakesItsSourceCurrentAndTheListsFollowIt) {
    chooseTable("Sales");
    chooseTable("Costs");
    auto* graph = forms::Forms::create<FakeGraphWindow>();
    graph->setCaption("Sales");
    main->host().addChild(graph);
    // Without an argument the source comes from the graph window, whose caption is the only thing
    // here that names Sales; Costs was the table chosen last.
    data::SyncGraphVariables();
    // Choosing the graph's source focused its grid window; the lists hold its fields.
    EXPECT_EQ(main->cmbTables().Text(), "Sales");
    EXPECT_EQ(active()->caption(), "Sales");
    EXPECT_EQ(items(lists().cmbX()), "Observation,Time,Value");

    // A graph of a table whose grid window was closed empties the lists.
    for (frmDataGrid* g : grids()) g->unload();
    auto* orphan = forms::Forms::create<FakeGraphWindow>();
    orphan->setCaption("Costs");
    main->host().addChild(orphan);
    EXPECT_EQ(State().GridJustClosed, -1);
    data::SyncGraphVariables();
    EXPECT_EQ(lists().cmbX().ListCount(), 0);
    // The graph's source becomes current even though no grid is open to supply its fields.
    EXPECT_EQ(State().CurrentSource, "Costs");
    EXPECT_EQ(main->cmbTables().Text(), ""); // left alone right after a grid window closed
}

TEST_F(GridWindowTest, AnOverlayOnSeparateYRowsHoldsTheLists) {
    chooseTable("Sales");
    // Both flags together hold the lists: the fields of Sales stay, although opening Costs would
    // otherwise replace them.
    data::RowRangeState::Current().OverlayMode = -1;
    data::RowRangeState::Current().SeparateYRows = -1;
    chooseTable("Costs");
    EXPECT_EQ(items(lists().cmbX()), "Observation,Time,Value");
    // With a graph window active, filling adds nothing and says nothing, to the user or to the log.
    data::RowRangeState::Reset();
    // Emptied first, so that a count of 0 after FillVariableLists() shows that the call added
    // nothing.
    data::ClearVariableLists();
    main->host().addChild(forms::Forms::create<FakeGraphWindow>());
    LogCapture log;
    data::FillVariableLists();
    EXPECT_EQ(lists().cmbX().ListCount(), 0);
    EXPECT_EQ(log.errors(), QStringList());
}

} // namespace

namespace {

TEST_F(GridWindowTest, TilingAndCascadeKeepGridAndTextWindowsWhereTheyAreArranged) {
    main->resize(900, 700);
    chooseTable("Sales");
    chooseTable("Costs");
    chooseQuery("All costs");
    data::frmDocument2* text = main->AddForm();
    ASSERT_EQ(grids().size(), 3);
    ASSERT_NE(text, nullptr);
    QApplication::processEvents();
    // Collects the distinct top edges. With four windows, a set of four means that no two share
    // one, while windows moved back to a common corner would make it smaller.
    const auto tops = [&] {
        QSet<int> seen;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) seen.insert(s->geometry().top());
        return seen;
    };
    const auto lefts = [&] {
        QSet<int> seen;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) seen.insert(s->geometry().left());
        return seen;
    };
    main->mnuWindowTileHorizontal_Click();
    // Lets any late placing of the windows happen before they are measured, so a grid that moves
    // itself after the arrangement is caught.
    QApplication::processEvents();
    EXPECT_EQ(tops().size(), 4) << "each window in a band of its own";
    main->mnuWindowTileVertical_Click();
    QApplication::processEvents();
    EXPECT_EQ(lefts().size(), 4) << "each window in a column of its own";
    main->mnuWindowCascade_Click();
    QApplication::processEvents();
    EXPECT_EQ(tops().size(), 4);
    EXPECT_EQ(lefts().size(), 4);
    // A window the user resizes stays where it is.
    QMdiSubWindow* sub = nullptr;
    // Takes the window furthest to the right. One at the origin could not show the failure, since
    // jumping back to (0, 0) would leave it where it was.
    for (frmDataGrid* g : grids())
        if (!sub || g->subWindow()->x() > sub->x()) sub = g->subWindow();
    const QPoint at = sub->pos();
    sub->resize(sub->width() - 20, sub->height() - 20);
    QApplication::processEvents();
    EXPECT_EQ(sub->pos(), at);
    EXPECT_NE(at, QPoint(0, 0));
}

} // namespace

namespace {

// A grid window whose activation hands the focus on to another window and then fails with error 9,
// as a walk over a collection that changed under it does.
class FailingGridWindow : public forms::Form {
public:
    // Bears the form name of a grid window, so with a table's caption it passes for that table's
    // open grid without having any data.
    FailingGridWindow() : Form(QStringLiteral("frmDataGrid")) {}
    forms::Form* handOver = nullptr;

protected:
    void Form_Activate() override {
        if (!handOver) return;
        // Cleared before the focus is handed on, so an activation that comes back during
        // setActive() returns at once and the failure happens just once.
        forms::Form* to = std::exchange(handOver, nullptr);
        host()->setActive(to);
        // Thrown after the focus has moved, so whoever handles the error finds another window
        // active than the one that failed.
        throw vb::AppError(vb::err::SubscriptOutOfRange);
    }
};

TEST_F(GridWindowTest, ErrorNineWhileChoosingATableClosesOnlyThatTablesWindow) {
    auto* sales = forms::Forms::create<FailingGridWindow>();
    sales->setCaption("Sales");
    main->host().addChild(sales);
    data::frmDocument2* text = main->AddForm();
    // QPointer turns null when its object is deleted, which tells the closed window from the
    // surviving one without touching freed memory.
    QPointer<forms::Form> salesAlive(sales), textAlive(text);
    // Set only now, so the activations caused by adding the two windows pass without an error and
    // the first failing one comes from choosing the table.
    sales->handOver = text;
    chooseTable("Sales");
    // The closed window may be waiting for deleteLater(); carrying that out here is what lets its
    // QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(salesAlive.isNull()) << "the window of the chosen table closes";
    EXPECT_FALSE(textAlive.isNull()) << "the text window that was active meanwhile stays";
}

} // namespace

namespace {

TEST_F(GridWindowTest, ColumnsAreAsWideAsTheirValuesWhenTheGridFirstShows) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Dates] ([N] LONG, [When] DATETIME)");
        db->Execute("INSERT INTO [Dates] ([N], [When]) VALUES (1, #2000-01-01 01:02:03#)");
        db->Close();
    }
    // The table was created after the main window had read its list, so the list is emptied and
    // read again before the name can be chosen.
    main->cmbTables().Clear();
    main->GetTables();
    chooseTable("Dates");
    frmDataGrid* g = active();
    ASSERT_NE(g, nullptr);
    QApplication::processEvents();
    data::DataGrid& grid = g->grdDataGrid();
    const QString when = grid.model()->index(0, 1).data().toString();
    ASSERT_TRUE(when.contains("01:02:03")) << when.toStdString();
    // The text is measured in the grid's own font, so the check holds whatever font the platform
    // gives.
    EXPECT_GE(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(when));
    // A width the user gives a column afterwards is kept when the data are read again.
    grid.setColumnWidth(1, 30);
    g->Data1().Refresh();
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(1), 30);
}

} // namespace
