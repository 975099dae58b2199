// The stock, Gantt and box-whisker builders, on small tables made by each test and chosen in the
// main window as a user does.
#include "BuilderFixture.h"
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/BuilderSupport.h"
#include "graphs/GraphForm.h"
#include "graphs/KindBuilders.h"
#include "graphs/frmBoxwhisker.h"
#include "graphs/frmVariables.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using data::State;

// Runs the stock, Gantt and box-whisker builders against small known tables and checks the charts
// and message boxes that come out. The tables are filled by makeTables(); build() then chooses a
// source, an X name and Y list positions in the shared variables form, opens the record source for
// builders that expect it open, and runs the builder. The variables form and frmBoxwhisker are
// reached through Instance() and keep their choices between builds, so a case must set or clear
// what it relies on. Two later tests go round build(), one through the graph menu and one with a
// request taken beforehand.
class StockGanttBoxTest : public BuilderFixture {
protected:
    void makeTables(dao::Database& db) override {
        db.Execute("CREATE TABLE [Prices] ([Observation] COUNTER, [Day] TEXT, [Open] DOUBLE, [High] DOUBLE, "
                   "[Low] DOUBLE, [Close] DOUBLE)");
        // Row i holds Open 10+i, High 20+i, Low 5+i and Close 15+i, so row 2 is 12, 22, 7, 17 and
        // a value tells which field it came from. Row 4 gets an empty Day, which leaves three
        // drawable rows before it when Day is X.
        for (int i = 1; i <= 10; ++i)
            db.Execute(QStringLiteral("INSERT INTO [Prices] ([Day], [Open], [High], [Low], [Close]) "
                                      "VALUES (%1, %2, %3, %4, %5)")
                           .arg(i == 4 ? QStringLiteral("''") : QStringLiteral("'d%1'").arg(i))
                           .arg(10 + i)
                           .arg(20 + i)
                           .arg(5 + i)
                           .arg(15 + i));
        db.Execute("CREATE TABLE [Tasks] ([Observation] COUNTER, [Task] TEXT, [Start] DOUBLE, [Days] DOUBLE, "
                   "[Slack] DOUBLE)");
        db.Execute("INSERT INTO [Tasks] ([Task], [Start], [Days], [Slack]) VALUES ('plan', 0, 3, 1)");
        db.Execute("INSERT INTO [Tasks] ([Task], [Start], [Days], [Slack]) VALUES ('build', 3, 5, 2)");
        // Same fields as Tasks but no rows, so the same Y positions stay valid and only the lack
        // of data differs.
        db.Execute("CREATE TABLE [Empty] ([Observation] COUNTER, [Task] TEXT, [Start] DOUBLE, [Days] DOUBLE, "
                   "[Slack] DOUBLE)");
        db.Execute("CREATE TABLE [Samples] ([Observation] COUNTER, [A] DOUBLE, [B] DOUBLE)");
        for (int i = 1; i <= 9; ++i)
            db.Execute(QStringLiteral("INSERT INTO [Samples] ([A], [B]) VALUES (%1, %2)").arg(i).arg(i * 2));
        // Returns 4 of the 9 rows, so a count taken from the table instead of the query would
        // show.
        db.CreateQueryDef("Top samples", "SELECT TOP 4 * FROM [Samples] ORDER BY [A] DESC");
    }

    // Chooses the source and the variables (Y items by their list positions), opens the record
    // source unless the builder opens it, and runs the builder.
    void build(const QString& source, const QString& x, std::initializer_list<int> ys, const Builder& builder,
               bool opens = false, bool query = false) {
        if (query)
            main->cmbQry().setText(source);
        else
            main->cmbTables().setText(source);
        graphs::frmVariables& vars = graphs::frmVariables::Instance();
        vars.cmbX().setText(x);
        // Selections survive from the build before. Without this clearing, {2, 3, 4, 5} followed
        // by a shorter choice would still count four Ys.
        for (int i = 0; i < vars.cmbY().ListCount(); ++i) vars.cmbY().setSelected(i, false);
        for (int i : ys) vars.cmbY().setSelected(i, true);
        // Comes after the source is chosen, since that is what gets opened. A builder passed with
        // opens = true, such as GanttGraph, opens the record source itself.
        if (!opens) data::OpenRecordSource();
        run(builder);
    }
};

// Fields of Prices: 0 Observation, 1 Day, 2 Open, 3 High, 4 Low, 5 Close.

TEST_F(StockGanttBoxTest, StockGraphsStopAtTheFirstEmptyXAndFollowTheYList) {
    // The Candlesticks case selects its Ys in reverse, 5 down to 2, to show that the order of
    // choosing has no effect on the order of the sets.
    struct Case {
        const char* kind;
        std::initializer_list<int> ys;
        int type;
    } cases[] = {{"HLC", {3, 4, 5}, 11}, {"OHLC", {2, 3, 4, 5}, 18}, {"Candlesticks", {5, 4, 3, 2}, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        State().GraphKind = c.kind;
        build("Prices", "Day", c.ys, graphs::StockGraph);
        ASSERT_EQ(windowsAdded(), 1);
        chart::ChartControl& g = *chart();
        EXPECT_EQ(g.GraphType(), c.type);
        EXPECT_EQ(g.NumPoints(), 3) << "records after the first empty X are not drawn";
        EXPECT_EQ(g.NumSets(), int(c.ys.size()));
        EXPECT_EQ(g.Label(2), "d2");
        // Set 1 is the first field of the Y list, whatever order the user chose them in.
        g.setThisSet(1);
        // Row 2 of the lowest chosen field: High is 20 + 2 = 22 for HLC (type 11), and Open is 10
        // + 2 = 12 for the other two kinds.
        EXPECT_EQ(g.Data(2), c.type == 11 ? 22 : 12);
        EXPECT_EQ(g.LeftTitle(), "Price");
        EXPECT_EQ(g.BottomTitle(), "Day");
        EXPECT_EQ(g.GraphTitle(), main->cmbTables().Text());
        EXPECT_EQ(g.DrawMode(), 2);
        // build() opened the record source, so this shows that the builder closes it when done.
        EXPECT_FALSE(databaseOpen());
    }
}

// HLC is tried with one Y too few and one too many; the four-Y kinds are tried with three.
TEST_F(StockGanttBoxTest, AStockGraphWithTheWrongNumberOfYsSaysSoAndClosesWithoutAsking) {
    struct Case {
        const char* kind;
        std::initializer_list<int> ys;
        const char* message;
    } cases[] = {{"HLC", {2, 3}, "Select three Y variables for this graph type!"},
                 {"HLC", {2, 3, 4, 5}, "Select three Y variables for this graph type!"},
                 {"OHLC", {2, 3, 4}, "Select four Y variables for this graph type!"},
                 {"Candlesticks", {2, 3, 4}, "Select four Y variables for this graph type!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        State().GraphKind = c.kind;
        // The answer is scripted before build(), because the box comes up while the builder is
        // running.
        ui.expectMsgBox(c.message, ui::vbOK, "Select Y Variables");
        build("Prices", "Day", c.ys, graphs::StockGraph);
        // Checked within the loop so that a box that never came is reported under its own case;
        // the first two cases share the same text.
        ui.verify();
        EXPECT_EQ(windowsAdded(), 0);
    }
}

TEST_F(StockGanttBoxTest, AnEmptyStockSourceOpensNoWindow) {
    State().GraphKind = "HLC";
    // Three Ys is the right number for HLC, so it is the empty source and not the count check that
    // keeps the window from staying.
    build("Empty", "Task", {2, 3, 4}, graphs::StockGraph);
    EXPECT_EQ(windowsAdded(), 0);
}

// Fields of Tasks: 0 Observation, 1 Task, 2 Start, 3 Days, 4 Slack.

TEST_F(StockGanttBoxTest, AGanttGraphHasASetPerYAndARowPerRecord) {
    // Both answers are tried because the reply picks the graph style: Yes gives 1, No gives 0.
    for (int answer : {ui::vbYes, ui::vbNo}) {
        ui.expectMsgBox("Place a space between bars?", answer, "Space Bars");
        build("Tasks", "Task", {2, 3, 4}, graphs::GanttGraph, true);
        ASSERT_EQ(windowsAdded(), 1);
        chart::ChartControl& g = *chart();
        EXPECT_EQ(g.GraphType(), 5);
        EXPECT_EQ(g.GraphStyle(), answer == ui::vbYes ? 1 : 0);
        EXPECT_EQ(g.NumSets(), 3);
        EXPECT_EQ(g.NumPoints(), 2);
        EXPECT_EQ(g.Label(2), "build");
        EXPECT_EQ(g.Legend(3), "Slack");
        g.setThisSet(2);
        // Set 2 is the second chosen Y, Days, and point 2 is the 'build' row, hence 5.
        EXPECT_EQ(g.Data(2), 5);
        EXPECT_EQ(State().XVar, "Task");
        EXPECT_EQ(g.GraphTitle(), "Tessary Graph") << "the chart's own starting title";
        EXPECT_TRUE(g.Visible());
        EXPECT_FALSE(databaseOpen());
    }
}

TEST_F(StockGanttBoxTest, AnEmptyGanttSourceSaysSoAndClosesItsWindow) {
    ui.expectMsgBox("Table does't contain data!", ui::vbOK, "Data Not Found!");
    // The builder opens this source itself, so it has to both find it empty and close the database
    // again, as checked below.
    build("Empty", "Task", {2, 3}, graphs::GanttGraph, true);
    EXPECT_EQ(windowsAdded(), 0);
    EXPECT_FALSE(databaseOpen());
}

TEST_F(StockGanttBoxTest, AGanttWhoseSourceCannotOpenSaysWhy) {
    main->cmbTables().setText("Tasks");
    // Must follow the line above, because choosing a table in the main window sets CurrentSource
    // too. build() is not used here for the same reason: it would choose the table again.
    State().CurrentSource = "Gone";
    ui.expectMsgBox("Error number 3011 occured", ui::vbOK, "Error 3011");
    // The builder is called directly below, so the window count to compare with is taken by hand.
    before = main->host().children().size();
    graphs::GanttGraph(request());
    EXPECT_EQ(int(main->host().children().size()) - int(before), 0);
}

// --- box-whisker ---------------------------------------------------------------------------------------

TEST_F(StockGanttBoxTest, BoxWhiskerStyleIsTheDataOptionPlusEveryTickedWeight) {
    // The option index 0 to 2 is added to 4, 8, 16 and 32 for boxes 3, 4, 5 and 6. Option 2 with
    // boxes 4 and 6 gives 2 + 8 + 32 = 42. With no option chosen the result is -1, whatever is
    // ticked.
    graphs::frmBoxwhisker& d = graphs::frmBoxwhisker::Instance();
    struct Case {
        int option;
        std::vector<int> boxes;
        int style;
    } cases[] = {{2, {4, 6}, 42},    {0, {3, 4, 5, 6}, 60}, {0, {}, 0},
                 {1, {3}, 5},        {2, {5}, 18},          {1, {3, 4, 5}, 29},
                 {2, {3, 4, 6}, 46}, {0, {4, 5, 6}, 56},    {-1, {3, 4, 5, 6}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QButtonGroup* group = d.optData()[0]->group();
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while all are cleared. Otherwise the case with no option would keep the choice of
        // the case before.
        group->setExclusive(false);
        for (QRadioButton* b : d.optData()) b->setChecked(false);
        group->setExclusive(true);
        if (c.option >= 0) d.optData()[c.option]->setChecked(true);
        // Sets every box, ticked or not, so that no tick is left over from the previous case.
        for (int box = 3; box <= 6; ++box)
            d.chkOption(box)->setChecked(std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end());
        EXPECT_EQ(d.GraphStyle(), c.style);
    }
}

TEST_F(StockGanttBoxTest, ABoxWhiskerOfAQueryCountsTheQuerysRows) {
    // An option has to be chosen for GraphStyle() to be other than -1. The style itself is not
    // checked in this test.
    graphs::frmBoxwhisker::Instance().optData()[2]->setChecked(true);
    State().GraphKind = "Box-whisker";
    build("Top samples", "Observation", {1, 2}, graphs::BoxWhiskerGraph, false, true);
    ASSERT_EQ(windowsAdded(), 1);
    chart::ChartControl& g = *chart();
    // The query's TOP 4 rows, not the 9 rows of Samples beneath it.
    EXPECT_EQ(State().NumRecords, 4);
    EXPECT_EQ(g.GraphType(), 17);
    EXPECT_EQ(g.NumSets(), 2);
    EXPECT_EQ(g.NumPoints(), 4);
    EXPECT_EQ(g.LeftTitle(), "Percentile");
    EXPECT_EQ(g.BottomTitle(), "Observation");
    EXPECT_EQ(g.Legend(2), "B");
    EXPECT_EQ(g.DrawMode(), 2);
}

// Each kind as its window shows it, left in the build folder for a person to look at.
TEST_F(StockGanttBoxTest, PicturesOfEachKind) {
    graphs::frmBoxwhisker::Instance().optData()[0]->setChecked(true);
    struct Case {
        const char* file;
        const char* kind;
        const char* source;
        const char* x;
        std::initializer_list<int> ys;
        Builder builder;
        bool opens;
    } cases[] = {
        {"hlc.png", "HLC", "Prices", "Observation", {3, 4, 5}, graphs::StockGraph, false},
        {"ohlc.png", "OHLC", "Prices", "Observation", {2, 3, 4, 5}, graphs::StockGraph, false},
        {"candlesticks.png",
         "Candlesticks",
         "Prices",
         "Observation",
         {2, 3, 4, 5},
         graphs::StockGraph,
         false},
        {"gantt.png", "Bar", "Tasks", "Task", {2, 3, 4}, graphs::GanttGraph, true},
        {"boxwhisker.png", "Box-whisker", "Samples", "Observation", {1, 2}, graphs::BoxWhiskerGraph, false},
    };
    main->resize(1200, 800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        State().GraphKind = c.kind;
        // Only the Gantt builder asks about spacing, so the answer is scripted for that case
        // alone.
        if (QString(c.file) == "gantt.png")
            ui.expectMsgBox("Place a space between bars?", ui::vbYes, "Space Bars");
        build(c.source, c.x, c.ys, c.builder, c.opens);
        savePicture(c.file);
    }
}

} // namespace

namespace {
// Takes the whole route a user takes. The test sets no GraphKind, so the type 19 at the end has to
// come from the menu item's own handling.
TEST_F(StockGanttBoxTest, CandlesticksFromTheGraphMenu) {
    main->cmbTables().setText("Prices");
    // Scripted before the trigger, since the variables dialog opens and must be answered inside
    // that call. List index 1 is Day, and the Ys are Open, High, Low and Close.
    ui.expectModal("frmVariables", [](forms::Form& f) {
        auto& v = static_cast<graphs::frmVariables&>(f);
        v.cmbX().setListIndex(1);
        for (int i : {2, 3, 4, 5}) v.cmbY().setSelected(i, true);
        v.cmdNext()->click();
    });
    main->menuItem("mnuGraphCandlesticks")->trigger();
    chart::ChartControl* g = chart();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->NumSets(), 4);
    EXPECT_EQ(g->GraphType(), 19);
}
} // namespace

namespace {
// A build draws the variables of its request, whatever an activation has done to the lists since.
TEST_F(StockGanttBoxTest, TheRequestsVariablesAreDrawnAfterTheListsAreRefilled) {
    main->cmbTables().setText("Prices");
    graphs::frmVariables& v = graphs::frmVariables::Instance();
    v.cmbX().setListIndex(1);
    for (int i : {2, 4, 5}) v.cmbY().setSelected(i, true);
    State().GraphKind = "HLC";
    // Taken while Day and Open, Low, Close are still selected; everything after this must not
    // affect what is drawn.
    const graphs::GraphRequest chosen = request();
    QStringList names;
    // The names are copied out first because ClearLists() empties the list they are read from.
    for (int i = 0; i < v.cmbX().ListCount(); ++i) names.append(v.cmbX().List(i));
    v.ClearLists();
    for (const QString& n : names) v.AddFieldName(n);
    // Proves that the refill dropped the selection. If it had survived, a builder reading the form
    // instead of the request would pass as well.
    ASSERT_TRUE(v.SelectedY().isEmpty());
    data::OpenRecordSource();
    run(graphs::StockGraph, chosen);
    ASSERT_EQ(windowsAdded(), 1);
    chart::ChartControl* g = chart();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->BottomTitle(), "Day");
    // The Ys at positions 2, 4 and 5 become sets 1 to 3, so Open comes first and Close last, with
    // Low between them.
    EXPECT_EQ(g->Legend(1), "Open");
    EXPECT_EQ(g->Legend(3), "Close");
}
} // namespace
