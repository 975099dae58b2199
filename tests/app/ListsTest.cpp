// The tables and queries lists: what the fillers list and hide, a file that is no database, and
// what the two selection handlers do before a grid window opens.
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"

#include <QFile>
#include <gtest/gtest.h>

using app::frmMain;

namespace {

// Fills the tables and queries lists from a small database made afresh for each test, and then
// chooses entries to see how the shared program state changes. The handlers read their input from
// that state and from the main window's caption, so both are set before a choice is made. Setting
// a list's text plays the user's choice and runs its handler. The state outlives a test, so it is
// reset before and after each one.
class ListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::ProgramState::Reset();
        path = settings.path("Lists.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path);
        // The names come in pairs that differ in letter case: "Graphs_pic" and "MSysNotes" are to
        // be hidden, "Old_PIC" and "msysLetters" to be listed. "Sales" and "Costs" are ordinary
        // tables.
        for (const char* t : {"Sales", "Graphs_pic", "MSysNotes", "msysLetters", "Old_PIC", "Costs"})
            db->Execute(QStringLiteral("CREATE TABLE [%1] ([Observation] COUNTER, [x] DOUBLE)")
                            .arg(QString::fromLatin1(t)));
        db->CreateQueryDef("Big Sales", "SELECT * FROM [Sales] WHERE [x] > 10");
        db->CreateQueryDef("All Costs", "SELECT * FROM [Costs]");
        // The file is closed here so that the main window opens it by itself, through
        // DatabasePath.
        db->Close();
        data::State().DatabasePath = path;
        main = forms::Forms::create<frmMain>();
        // The caption is an input to the handlers: with a worksheet's path in it, choosing a table
        // no longer changes the current source.
        main->setWindowTitle("Tessary Graph - Current Open Database Is " + path);
    }
    void TearDown() override {
        forms::Forms::destroyAll();
        data::ProgramState::Reset();
    }
    static QStringList itemsOf(const forms::ListControl& list) {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i) out.append(list.List(i));
        return out;
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString path;
    frmMain* main = nullptr;
};

// A window standing in for a grid window of some source.
class GridStandIn : public forms::Form {
public:
    GridStandIn() : Form(QStringLiteral("frmDataGrid")) {}
};

} // namespace

TEST_F(ListsTest, TablesListHidesPictureAndEngineTablesByTheirExactLetters) {
    main->GetTables();
    const QStringList tables = itemsOf(main->cmbTables());
    EXPECT_TRUE(tables.contains("Sales"));
    EXPECT_TRUE(tables.contains("Costs"));
    EXPECT_TRUE(tables.contains("msysLetters")) << "only \"MSys\" as written is hidden";
    EXPECT_TRUE(tables.contains("Old_PIC")) << "only \"_pic\" as written is hidden";
    EXPECT_FALSE(tables.contains("Graphs_pic"));
    EXPECT_FALSE(tables.contains("MSysNotes"));
    // SQLite reserves the prefix sqlite_ for its own tables, which must not appear among the
    // user's.
    for (const QString& t : tables) EXPECT_FALSE(t.startsWith("sqlite_")) << t.toStdString();
    // The filler adds to what is there; the callers clear first.
    main->GetTables();
    EXPECT_EQ(main->cmbTables().ListCount(), 2 * tables.size());
    EXPECT_EQ(main->cmbTables().ListIndex(), -1) << "filling selects nothing";
}

TEST_F(ListsTest, QueriesListAndRefresh) {
    main->LoadQry();
    EXPECT_EQ(itemsOf(main->cmbQry()).size(), 2);
    EXPECT_TRUE(itemsOf(main->cmbQry()).contains("Big Sales"));
    // The made-up entry shows whether the refresh clears the list or merely adds to it.
    main->cmbTables().AddItem("stale");
    testing_support::AppDriver(main).trigger("mnuViewRefresh");
    EXPECT_FALSE(itemsOf(main->cmbTables()).contains("stale"));
    // LoadQry had already listed both queries, so without clearing there would now be four.
    EXPECT_EQ(itemsOf(main->cmbQry()).size(), 2);
    EXPECT_NE(main->MainDatabase, nullptr) << "the lists' database stays open";
}

TEST_F(ListsTest, AFileThatIsNoDatabaseIsReportedAndAMissingOneIsNot) {
    const QString junk = settings.path("Junk.mdb");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no database at all");
    f.close();
    data::State().DatabasePath = junk;
    // Only one box is queued, for GetTables; LoadQry meets the same file and must stay silent.
    ui.expectMsgBox("No database is currently open! Please open database from the file menu.", ui::vbOK,
                    "Open Database");
    main->GetTables();
    main->LoadQry(); // says nothing
    EXPECT_EQ(main->cmbTables().ListCount(), 0);
    // This file was never created. Neither filler may raise a message for it, and none is queued.
    data::State().DatabasePath = settings.path("Missing.mdb");
    main->GetTables();
    main->LoadQry();
    EXPECT_EQ(main->cmbQry().ListCount(), 0);
}

TEST_F(ListsTest, ChoosingATableWhoseGridIsOpenFocusesItAndRefillsTheQueries) {
    main->GetTables();
    auto* salesGrid = forms::Forms::create<GridStandIn>();
    salesGrid->setCaption("Sales");
    auto* other = forms::Forms::create<GridStandIn>();
    other->setCaption("Costs");
    main->host().addChild(salesGrid);
    main->host().addChild(other);
    // "Costs" was added last and is active, so a later switch to the "Sales" window can only come
    // from the choice.
    ASSERT_EQ(main->host().activeChild(), other);
    // The flags hold -1 for true and 0 for false. Starting from -1 lets the test see the handler
    // clear it.
    data::State().IsQuery = -1;
    data::State().CurrentSource = "Costs";
    main->cmbQry().AddItem("stale");
    main->cmbTables().setText("Sales");
    EXPECT_EQ(main->host().activeChild(), salesGrid);
    EXPECT_EQ(data::State().IsQuery, 0);
    QStringList queries = itemsOf(main->cmbQry());
    // Sorting keeps the check independent of the order in which the queries are listed. The exact
    // comparison also proves that "stale" is gone.
    queries.sort();
    EXPECT_EQ(queries, QStringList({"All Costs", "Big Sales"}));
    EXPECT_EQ(data::State().CurrentSource, "Costs") << "the open window is only focused";
}

TEST_F(ListsTest, ChoosingATableMakesItTheCurrentSourceButNotInExcelMode) {
    main->GetTables();
    // This caption puts the window in Excel mode, although DatabasePath still names the database
    // and "Sales" is in the list.
    main->setWindowTitle("/data/Book1.xls");
    main->cmbTables().setText("Sales");
    EXPECT_TRUE(data::State().CurrentSource.isEmpty()) << "a worksheet opens only through the import";
    // With the database caption back, the same kind of choice takes effect, so the caption alone
    // made the difference.
    main->setWindowTitle("Tessary Graph - Current Open Database Is " + path);
    main->cmbTables().setText("Costs");
    EXPECT_EQ(data::State().CurrentSource, "Costs");
    EXPECT_EQ(data::State().GridRecordSource, "Costs");
    EXPECT_EQ(data::State().IsQuery, 0);
    EXPECT_EQ(data::State().IsNewTable, -1);
}

TEST_F(ListsTest, ChoosingAQueryTakesItsSqlUnlessTheSourceWasAWorksheet) {
    main->LoadQry();
    // A source beginning with "Excel" counts as a worksheet. Choosing a query then still sets
    // IsQuery but leaves the SQL empty.
    data::State().CurrentSource = "Excel Sheet1";
    main->cmbQry().setText("Big Sales");
    EXPECT_TRUE(data::State().QuerySql.isEmpty());
    EXPECT_EQ(data::State().IsQuery, -1);
    // The test never fills the tables list itself, so whatever is in it came from the query
    // handler.
    EXPECT_GT(main->cmbTables().ListCount(), 0) << "the tables list is refilled first";
    data::State().CurrentSource = "Sales";
    main->cmbQry().setText("All Costs");
    EXPECT_EQ(data::State().QuerySql, "SELECT * FROM [Costs]");
    // For a query the grid is fed with the SQL text, while CurrentSource keeps the query's name.
    // For a table both hold the table's name.
    EXPECT_EQ(data::State().GridRecordSource, "SELECT * FROM [Costs]");
    EXPECT_EQ(data::State().CurrentSource, "All Costs");
    EXPECT_EQ(data::State().IsNewTable, -1);
}

// The saved queries of a genuine Access file: a SELECT query opens on its SQL, an action query says
// which query cannot be opened and why.
TEST_F(ListsTest, SavedQueriesOfAnAccessFile) {
    const QString access = testing_support::FixturePath("access/queryTestV2003.mdb");
    data::State().DatabasePath = access;
    main->setWindowTitle("Tessary Graph - Current Open Database Is " + access);
    main->LoadQry();
    EXPECT_EQ(main->cmbQry().ListCount(), 9);
    data::State().CurrentSource = "Table1";
    // The box is queued for the update query alone; choosing "SelectQuery" afterwards must raise
    // none.
    ui.expectMsgBox("The saved query \"UpdateQuery\" cannot be opened: it is an update query.", ui::vbOK,
                    "Query Not Opened");
    main->cmbQry().setText("UpdateQuery");
    main->cmbQry().setText("SelectQuery");
    EXPECT_TRUE(data::State().QuerySql.startsWith("SELECT DISTINCT "))
        << data::State().QuerySql.toStdString();
    EXPECT_EQ(data::State().CurrentSource, "SelectQuery");
}

TEST_F(ListsTest, LeavingAnEmptyListClosesAnUntitledChild) {
    auto* untitled = forms::Forms::create<GridStandIn>();
    main->host().addChild(untitled);
    // The caption is emptied after the window joins the host, so that it is untitled when the list
    // loses the focus.
    untitled->setCaption("");
    // Neither list was filled in this test, so both handlers run with an empty list.
    main->cmbTables_LostFocus();
    EXPECT_TRUE(untitled->isUnloading() || !forms::Forms::all().contains(untitled));
    auto* titled = forms::Forms::create<GridStandIn>();
    titled->setCaption("Sales");
    main->host().addChild(titled);
    main->cmbQry_LostFocus();
    // The window has a caption, so leaving the empty queries list must not close it.
    EXPECT_TRUE(forms::Forms::all().contains(titled));
}
