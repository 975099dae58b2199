// The general graph builder, the series loader and the date labels, on small tables made by each
// test and drawn into stand-in graph windows.
#include "PictureInk.h"
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/RowRangeState.h"
#include "data/frmDocument2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/AddTrendLines.h"
#include "graphs/BuildGraph.h"
#include "graphs/DateLabels.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "graphs/KindBuilders.h"
#include "graphs/ScatterGraph.h"
#include "graphs/SeriesLoader.h"
#include "graphs/StatisticsSteps.h"
#include "graphs/frmAreaOptions.h"
#include "graphs/frmLineOptions.h"
#include "graphs/frmScatter.h"
#include "graphs/frmScatter3D.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/DateSerial.h"
#include "vb/Variant.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using data::State;
using graphs::frmVariables;

// Kept in one place because several tests expect this question word for word.
const char* const DateQuestion =
    "The X axis variable can be treated as a date or string variable. If the data contains continuous dates "
    "(1/1,1/2,1/3) then click the 'Yes' button below and plot the X axis as a date variable. If the dates "
    "are "
    "discontinuous (1/1, 1/15, 3/14) then click the 'No' button below and treat the X axis variable as a "
    "string. Treat the X axis as a date variable?";

// Builds the table T, opens the main window on it and replaces the statistics steps with
// recorders. A test picks fields with choose(), draws with draw() and reads the chart back with
// data() and xs(). The program state, row ranges and series state are global, so SetUp resets
// them.
class GraphBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        graphs::SeriesState::Current() = {};
        dbPath = settings.path("build.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
        // Ten rows: X 1..10, Y1 = 2X, Y2 = X squared with row 5 empty, a date a day apart, a label.
        db->Execute("CREATE TABLE [T] ([Observation] COUNTER, [X] DOUBLE, [Y1] DOUBLE, [Y2] DOUBLE, "
                    "[Z] DOUBLE, [D] DATETIME, [Name] TEXT, [Num] TEXT, [Q] DOUBLE)");
        // Each arg() call fills every place that holds its marker, so %1 supplies X, the name, the
        // number text and all of Q. Row 3 becomes X 3, Y1 6, Y2 9, Z 0, 3 March, 'n3', '3.5' and Q
        // = 1 + 6 + 27 = 34.
        for (int i = 1; i <= 10; ++i)
            db->Execute(
                QStringLiteral("INSERT INTO [T] ([X], [Y1], [Y2], [Z], [D], [Name], [Num], [Q]) VALUES "
                               "(%1, %2, %3, %4, #2001-03-%5#, 'n%1', '%1.5', 1 + 2 * %1 + 3 * %1 * %1)")
                    .arg(i)
                    .arg(2 * i)
                    .arg(i == 5 ? QStringLiteral("NULL") : QString::number(i * i))
                    .arg(i % 3)
                    .arg(i, 2, 10, QLatin1Char('0')));
        db->Close();
        State().CurrentSource = "T";
        main = testing_support::OpenMainWindowOn(dbPath);
        // The table in its grid window, as a user opens it before drawing.
        main->cmbTables().setText("T");
        // Stands in for the options dialog. The caption is appended first, so size() - 1 is the
        // index of this call: cancelNext = {false, true} accepts the first and cancels the second.
        // Calls past the end of the list are accepted.
        graphs::StatisticsSteps::Current().ShowOptions =
            [this](const QString& caption) -> std::optional<graphs::StatisticsChoice> {
            captions.append(caption);
            if (cancelNext.value(captions.size() - 1, false)) return std::nullopt;
            return graphs::StatisticsChoice{};
        };
        // Draws no lines but notes which variable was current, so a test can tell for which sets
        // lines were requested, and in what order.
        graphs::StatisticsSteps::Current().AddTrendLines = [this](chart::ChartControl&,
                                                                  const graphs::StatisticsChoice&) {
            trendSets.append(graphs::SeriesState::Current().CurrentYVar);
        };
    }
    // The two recorders hold a pointer to this fixture, so they have to be replaced before the
    // fixture is destroyed; otherwise a later graph would call into a dead object.
    void TearDown() override {
        graphs::StatisticsSteps::Restore();
        for (auto kind : {data::GraphWindowMakers::Kind::Graph2D, data::GraphWindowMakers::Kind::Graph3D})
            data::GraphWindowMakers::Unregister(kind);
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    // The lists hold the table's fields; X, the Ys and Z are chosen as given.
    void choose(const QString& x, const QStringList& ys, const QString& z = {}) {
        frmVariables& v = frmVariables::Instance();
        // Clearing first also drops the selection left by an earlier choose(), so a test can call
        // this repeatedly.
        v.ClearLists();
        for (const char* f : {"Observation", "X", "Y1", "Y2", "Z", "D", "Name", "Num", "Q"})
            v.AddFieldName(f);
        // Looks the name up in the X list and uses the index for the Y and Z lists too, which
        // holds as long as AddFieldName keeps the lists in the same order. With the fields above,
        // X is 1, Y1 is 2 and Y2 is 3. An unknown name gives -1.
        auto index = [&v](const QString& name) {
            for (int i = 0; i < v.cmbX().ListCount(); ++i)
                if (v.cmbX().List(i) == name) return i;
            return -1;
        };
        v.cmbX().setListIndex(index(x));
        // The order of `ys` does not matter, because the Y list is a multiple selection: the sets
        // come out in list order, so {"Y2", "Y1"} plots Y1 as set 1.
        for (const QString& y : ys) v.cmbY().setSelected(index(y), true);
        v.cmbZ().setEnabled(!z.isEmpty());
        if (!z.isEmpty()) v.cmbZ().setListIndex(index(z));
    }
    // The request of the lists' choice for the kind, with the overlay and rows the test set up in
    // the program-wide state, as the dispatcher and the row pick hand it over.
    static graphs::GraphRequest request(const QString& kind, int style = -1) {
        // Takes the lists' choice as it stands now, so choose() has to come first. The row range
        // flags are numbers with -1 for true, and the comparisons turn them into plain booleans.
        graphs::GraphRequest q = frmVariables::Instance().Choice();
        q.kind = graphs::GraphKindOf(kind);
        const data::RowRangeState& r = data::RowRangeState::Current();
        q.overlay = r.OverlayMode == -1;
        q.overlayTarget = r.OverlayTarget;
        q.secondAxis = r.SecondYAxis == -1;
        q.limitRows = r.LimitRows == -1;
        q.separateYRows = r.SeparateYRows == -1;
        q.limitCount = r.LimitCount;
        q.firstXRow = r.FirstXRow;
        q.endXRow = r.EndXRow;
        q.firstYRow = r.FirstYRow;
        q.graphStyle = style;
        return q;
    }
    // Draws a graph of the kind as the Graph commands do after their dialogs, in the option dialog's
    // style; the chart it went into.
    chart::ChartControl* draw(const QString& kind, int style = -1) {
        // The kind is set and the records are opened before the build, which reads from the open
        // record source. The result is the chart of whichever child is active afterwards: after a
        // refused build that may be an earlier graph, or null when there is none. Tests of
        // refusals therefore count windows instead.
        State().GraphKind = kind;
        data::OpenRecordSource();
        graphs::BuildGraph(request(kind, style));
        forms::Form* active = main->host().activeChild();
        return active ? active->findChild<chart::ChartControl*>(QStringLiteral("graph")) : nullptr;
    }
    // Makes `set` the model's current set, and leaves it so, then reads the points from 1 up.
    // NumPoints is one count for the whole chart, so a set with fewer values shows missing ones at
    // its end.
    static std::vector<double> data(chart::ChartControl& c, int set) {
        c.model().setThisSet(set);
        std::vector<double> out;
        for (int p = 1; p <= c.NumPoints(); ++p) out.push_back(c.model().Data(p));
        return out;
    }
    // The same walk as data(), over the X positions.
    static std::vector<double> xs(chart::ChartControl& c, int set) {
        c.model().setThisSet(set);
        std::vector<double> out;
        for (int p = 1; p <= c.NumPoints(); ++p) out.push_back(c.model().XPos(p));
        return out;
    }
    int windows() const { return int(main->host().children().size()); }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString dbPath;
    app::frmMain* main = nullptr;
    QStringList captions;
    // One entry for each options dialog, by the order in which they open; true means the user
    // closes it without accepting.
    QList<bool> cancelNext;
    QStringList trendSets;
};

// Numbers compared as a list, a missing value as "-".
std::string text(const std::vector<double>& v) {
    // A space follows every number, so the expected texts end in a space as well. QString::number
    // writes six significant digits, so this is a rounded comparison; tests of exact values read
    // the model directly.
    std::string out;
    for (double d : v) out += (std::isnan(d) ? std::string("-") : QString::number(d).toStdString()) + " ";
    return out;
}

} // namespace

TEST(SeriesLoader, TheFirstXValueDecidesHowXIsPlaced) {
    using graphs::XTreatment;
    // Treatment and date likeness are separate answers. The text "2001-03-05" is date-like and
    // placed as a number, while the same date between # signs is date-like but placed as a label.
    // "12 kg" is a label, since the whole text has to be a number here.
    const struct {
        vb::Variant x;
        XTreatment treatment;
        bool dateLike;
    } rows[] = {
        {vb::Variant(3.5), XTreatment::Number, false},
        {vb::Variant("12.5"), XTreatment::Number, false},
        {vb::Variant("2001-03-05"), XTreatment::Number, true},
        {vb::Variant::date(36955), XTreatment::Number, true},
        {vb::Variant("#2001-03-05#"), XTreatment::Label, true},
        {vb::Variant("Monday"), XTreatment::Label, false},
        {vb::Variant("12 kg"), XTreatment::Label, false},
        {vb::Variant::null(), XTreatment::Label, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x.displayText().toStdString());
        EXPECT_EQ(graphs::TreatmentOf(r.x), r.treatment);
        EXPECT_EQ(graphs::IsDateLike(r.x), r.dateLike);
    }
    // Day 36955 is 5 March 2001, the same serial number the date row above uses, so the # signs do
    // not disturb the conversion.
    EXPECT_EQ(graphs::DateValueOf(vb::Variant("#2001-03-05#")), 36955);
}

TEST(DateLabels, TheStepChoosesIncrementAndFormat) {
    // The spans stand in pairs on either side of a limit: 30 and 31, 1825 and 1826, 3650 and 3651,
    // 36500 and 36501. Through 30 the step is the span itself. At 31 the step's number moves to
    // the middle field of the increment, and from 1826 to the first: 1826 days count as 5 years.
    const struct {
        double d;
        double step;
        const char* inc;
        const char* format;
    } rows[] = {
        {0, 0, "0000:00:00", "m/d"},          {1, 1, "0000:00:01", "m/d"},
        {7, 7, "0000:00:07", "m/d"},          {30, 30, "0000:00:30", "m/d"},
        {31, 1, "0000:01:00", "m/d"},         {365, 11, "0000:11:00", "m/d"},
        {400, 13, "0000:13:00", "m/d"},       {1825, 59, "0000:59:00", "m/d"},
        {1826, 5, "0005:00:00", "yy/mm/dd"},  {3650, 10, "00010:00:00", "yy/mm/dd"},
        {3651, 10, "0010:00:00", "yyyy/mm"},  {36500, 100, "00100:00:00", "yyyy/mm"},
        {36501, 36501, "0100:00:00", "yyyy"},
    };
    const double jan5 = vb::SerialFromDate(QDate(1999, 1, 5));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.d);
        const graphs::DateAxis a = graphs::DateAxisFor(jan5, r.d);
        EXPECT_EQ(a.start, "1999:01:05");
        EXPECT_EQ(a.step, r.step);
        EXPECT_EQ(a.increment, r.inc);
        EXPECT_EQ(a.format, r.format);
    }
    // The expected spacings follow n / 20 rounded up through 180, so 160 gives 8 and 161 gives 9.
    // Beyond that they follow n / 10 with halves going to the even number: 185 gives 18, but 195
    // gives 20.
    const std::pair<int, int> ticks[] = {{20, 1},  {21, 2},  {40, 2},   {41, 3},   {160, 8},
                                         {161, 9}, {180, 9}, {181, 18}, {185, 18}, {195, 20}};
    for (auto [n, v] : ticks) EXPECT_EQ(graphs::TickSpacingFor(n), v) << n;
}

// Runs every kind word through the general builder with the same data, so that the rows differ in
// window, chart type and preset view. The windows stay open from row to row, which is why the
// count is taken again before each draw.
TEST_F(GraphBuildTest, EachWordGetsItsWindowTypeAndView) {
    const struct {
        const char* kind;
        const char* form;
        int type;
        bool view; // Palette 6, Elevation 20, Perspective 15, Rotation 45 from the builder
    } rows[] = {
        {"Line", "frmGraph", 6, false},      {"Log/Lin", "frmGraph", 7, false},
        {"Lin/Log", "frmGraph", 16, false},  {"Log/Log", "frmGraph", 15, false},
        {"Polar", "frmGraph", 10, false},    {"Bar", "frmGraph", 3, false},
        {"Areas", "frmGraph", 8, false},     {"Tape", "frmgraph3d", 13, false},
        {"Area3D", "frmgraph3d", 14, false}, {"Scatter3D", "frmgraph3d", 21, true},
        {"Bar3D", "frmgraph3d", 4, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        const bool scatter3D = QLatin1String(r.kind) == QLatin1String("Scatter3D");
        // Type 3, the flat bar graph, belongs here because it offers statistics too. It is left
        // out of `line` below, since it takes no line style.
        choose("X", {"Y1"}, scatter3D ? "Z" : "");
        // Line kinds offer statistics: none asked for here.
        const bool lineKind = r.type == 6 || r.type == 7 || r.type == 15 || r.type == 16 || r.type == 3;
        if (lineKind) ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
        const int before = windows();
        // The styles of the options: line 4, area 1, 3D scatter 3.
        const bool line = r.type == 6 || r.type == 7 || r.type == 15 || r.type == 16;
        const bool area = r.type == 8 || r.type == 14;
        // Kinds without a style of their own pass -1, and their style is not checked afterwards.
        chart::ChartControl* c = draw(r.kind, line ? 4 : area ? 1 : scatter3D ? 3 : -1);
        ui.verify();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(windows(), before + 1);
        EXPECT_EQ(main->host().activeChild()->name(), r.form);
        EXPECT_EQ(c->GraphType(), r.type);
        EXPECT_EQ(c->NumPoints(), 10);
        EXPECT_EQ(c->GraphTitle(), "T");
        EXPECT_EQ(c->BottomTitle(), "X");
        EXPECT_EQ(c->LeftTitle(), "Y1");
        EXPECT_EQ(c->Legend(1), "Y1");
        EXPECT_TRUE(c->Visible());
        EXPECT_EQ(c->XAxisStyle(), 1);
        if (r.view) {
            EXPECT_EQ(c->Palette(), 6);
            EXPECT_EQ(c->Elevation(), 20);
            EXPECT_EQ(c->Perspective(), 15);
            EXPECT_EQ(c->Rotation(), 45);
        }
        if (r.type == 6 || r.type == 7 || r.type == 15 || r.type == 16) {
            EXPECT_EQ(c->GraphStyle(), 4);
        }
        if (r.type == 8 || r.type == 14) {
            EXPECT_EQ(c->GraphStyle(), 1);
        }
        if (scatter3D) {
            EXPECT_EQ(c->GraphStyle(), 3);
            EXPECT_EQ(c->ZAxisStyle(), 1);
            EXPECT_EQ(c->AutoInc(), 0);
            EXPECT_EQ(c->RightTitle(), "Z");
        }
        EXPECT_EQ(text(data(*c, 1)), "2 4 6 8 10 12 14 16 18 20 ");
        // A finished build leaves nothing behind for the next one: the list of Y variables is
        // empty and the records are closed.
        EXPECT_TRUE(State().YVars.isEmpty());
        EXPECT_FALSE(State().CurrentDatabase && State().CurrentRecordset &&
                     State().CurrentRecordset->IsOpen());
    }
}

TEST_F(GraphBuildTest, AnEmptyCellGivesNoPointAndNeverCutsTheNextSet) {
    // Y2 is empty in row 5: with numbers for X the row is passed over; the sets, in list order, each
    // keep their own count, and the shorter one has no value beyond it.
    choose("X", {"Y2", "Y1"});
    // The selection names Y2 first, yet set 1 is Y1, because sets follow the order of the list.
    chart::ChartControl* c = draw("Polar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NumPoints(), 10);
    EXPECT_EQ(text(data(*c, 1)), "2 4 6 8 10 12 14 16 18 20 ");
    EXPECT_EQ(text(data(*c, 2)), "1 4 9 16 36 49 64 81 100 - ");
    // Eighteen characters cover the nine real X positions and show that 5 was skipped. What stands
    // at the tenth place, where the set has no point, is left unchecked.
    EXPECT_EQ(text(xs(*c, 2)).substr(0, 18), "1 2 3 4 6 7 8 9 10");
    // With a row of Y1 empty too, Y2 is still read over every row (its 100 of row 10 is there).
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        // Both sets now have nine values, so no "-" is needed. Row 2 drops out of Y1 alone: Y2
        // keeps its 4 from that row, since emptiness is judged for each set by itself.
        db->Execute("UPDATE [T] SET [Y1] = NULL WHERE [X] = 2");
        db->Close();
    }
    choose("X", {"Y1", "Y2"});
    c = draw("Polar");
    EXPECT_EQ(text(data(*c, 1)), "2 6 8 10 12 14 16 18 20 ");
    EXPECT_EQ(text(data(*c, 2)), "1 4 9 16 36 49 64 81 100 ");
    // With labels for X the row keeps its place as a missing value, so later labels stay in line.
    choose("Name", {"Y2"});
    c = draw("Bar");
    ASSERT_NE(c, nullptr);
    // The gap holds the fifth place, so the value 36 stays sixth, under the label "n6". Had the
    // row been passed over, 36 would stand under "n5".
    EXPECT_EQ(text(data(*c, 1)), "1 4 9 16 - 36 49 64 81 100 ");
    EXPECT_EQ(c->model().Label(6), "n6");
}

TEST_F(GraphBuildTest, AnEmptyTableIsRefusedWithoutAWindow) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [None] ([X] DOUBLE, [Y1] DOUBLE)");
        db->Close();
    }
    State().CurrentSource = "None";
    const int before = windows();
    // One flat kind with statistics, one bar and two 3D kinds: the refusal comes before any
    // question about statistics, so the message about rows is the one dialog expected.
    for (const char* kind : {"Line", "Bar", "Tape", "Scatter3D"}) {
        SCOPED_TRACE(kind);
        choose("X", {"Y1"});
        ui.expectMsgBox("The data has no rows: there is nothing to draw a graph from.", ui::vbOK, "No Rows");
        draw(kind);
        ui.verify();
        EXPECT_EQ(windows(), before);
    }
    // A scatter graph says its X is not numeric: an empty table has no first X.
    choose("X", {"Y1"});
    ui.expectMsgBox("Data for the X axis must be numeric for a scatter graph. Try using a line graph.",
                    ui::vbOK, "Numeric Data For X");
    // Called directly, because scatter graphs have a builder of their own that draw() does not go
    // through.
    State().GraphKind = "Scatter";
    data::OpenRecordSource();
    graphs::ScatterGraph(request("Scatter"));
    ui.verify();
    EXPECT_EQ(windows(), before);
}

// 0.30000000000000004 is the double right next to 0.3. Passing it through a text of 15 digits
// would turn it into 0.3, so the exact comparisons below catch a value that took that way.
TEST_F(GraphBuildTest, ANumberIsPlottedAsItIsNotAsItsText) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [F] ([X] DOUBLE, [Y1] DOUBLE, [Y2] TEXT)");
        db->Execute("INSERT INTO [F] ([X], [Y1], [Y2]) VALUES (0.1, 1.0 / 3, '2.5kg')");
        db->Execute("INSERT INTO [F] ([X], [Y1], [Y2]) VALUES (0.30000000000000004, 2.0 / 3, '7')");
        db->Close();
    }
    State().CurrentSource = "F";
    choose("X", {"Y1", "Y2"});
    ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
    ui.expectMsgBox("Show line statistics for Y2", ui::vbNo, "Line Statistics?");
    chart::ChartControl* c = draw("Line");
    ui.verify();
    ASSERT_NE(c, nullptr);
    c->model().setThisSet(1);
    EXPECT_EQ(c->model().XPos(2), 0.30000000000000004);
    EXPECT_EQ(c->model().Data(1), 1.0 / 3);
    EXPECT_EQ(c->model().Data(2), 2.0 / 3);
    // A text holding a number plots its leading number.
    c->model().setThisSet(2);
    EXPECT_EQ(c->model().Data(1), 2.5);
    EXPECT_EQ(c->model().Data(2), 7);
}

// EndXRow is the row after the last one read: first row 3 and end row 7 give rows 3 to 6, four of
// them, as LimitCount says. X equals the row number and Y1 its double, so the values show which
// rows were read.
TEST_F(GraphBuildTest, RowRangesReadTheirRowsAndAreClearedAfterwards) {
    data::RowRangeState& r = data::RowRangeState::Current();
    // Same rows: 3 to 6.
    r.LimitRows = -1;
    r.FirstXRow = 3;
    r.EndXRow = 7;
    r.LimitCount = 4;
    choose("X", {"Y1"});
    chart::ChartControl* c = draw("Polar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NumPoints(), 4);
    EXPECT_EQ(text(data(*c, 1)), "6 8 10 12 ");
    EXPECT_EQ(text(xs(*c, 1)), "3 4 5 6 ");
    // The build switches the limit off itself, so a limit has to be set again for every draw that
    // should have one.
    EXPECT_EQ(r.LimitRows, 0);

    // Own Y rows: X rows 1 to 3 with the Y values of rows 6 to 8.
    const auto ownYRows = [&r](int firstX, int endX, int firstY, int count) {
        r.LimitRows = -1;
        r.SeparateYRows = -1;
        r.FirstXRow = firstX;
        r.EndXRow = endX;
        r.FirstYRow = firstY;
        r.LimitCount = count;
    };
    ownYRows(1, 4, 6, 3);
    c = draw("Polar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text(xs(*c, 1)), "1 2 3 ");
    EXPECT_EQ(text(data(*c, 1)), "12 14 16 ");
    EXPECT_EQ(r.LimitRows, 0);
    EXPECT_EQ(r.SeparateYRows, 0);

    // A Y range that would run past the last row stops at it.
    ownYRows(1, 6, 8, 5);
    c = draw("Polar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text(data(*c, 1)), "16 18 20 ");
}

// Draws Y1 as a normal line graph, then Y2 on top of it. The window count and the returned chart
// have to stay the same, which shows that the second build reused the first window.
TEST_F(GraphBuildTest, AnOverlayGoesIntoTheActiveGraphWithItsOwnAxis) {
    choose("X", {"Y1"});
    ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
    chart::ChartControl* target = draw("Line");
    ASSERT_NE(target, nullptr);
    const int before = windows();
    data::RowRangeState& r = data::RowRangeState::Current();
    r.OverlayMode = -1;
    r.SecondYAxis = -1;
    // The overlay finds its target by the window's own number. The cast to a reference throws if
    // the last graph is not a GraphWindow, so a wrong window cannot pass unnoticed.
    r.OverlayTarget = dynamic_cast<graphs::GraphWindow&>(*State().LastGraphForm).MyNumber();
    target->setOverlayGraph(1);
    choose("X", {"Y2"});
    // The list's current item is not what is plotted: the overlay names its own variable.
    frmVariables::Instance().cmbY().setListIndex(1);
    frmVariables::Instance().cmbY().setSelected(1, false);
    frmVariables::Instance().cmbY().setSelected(3, true);
    // The question counts the sets of this draw, so Y2, being the first and only set of the
    // overlay, is asked about as "Y1".
    ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
    chart::ChartControl* c = draw("Line");
    ui.verify();
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(c, target);
    EXPECT_EQ(c->OverlayGraph(), 2);
    EXPECT_EQ(c->YAxisUse(), 1);
    EXPECT_EQ(c->YAxisPos(), 2);
    EXPECT_EQ(c->YAxisMinorTicks(), 1);
    EXPECT_EQ(c->RightTitle(), "Y2");
    // The target already has one set, so the overlay's name goes to legend 2. Point 4 of Y2 is 4
    // squared, 16.
    EXPECT_EQ(c->Legend(2), "Y2");
    EXPECT_EQ(c->model().OverlayData(4), 16);
    // The second axis is a request for one build and is cleared by it. The overlay mode is
    // switched off by hand for the next graph.
    EXPECT_EQ(r.SecondYAxis, 0);
    // The next graph starts without a second axis.
    r.OverlayMode = 0;
    choose("X", {"Y1"});
    c = draw("Polar");
    EXPECT_EQ(c->OverlayGraph(), 0);
    EXPECT_EQ(c->YAxisUse(), 0);
}

TEST_F(GraphBuildTest, TheStatisticsQuestionIsAskedUntilLinesAreAccepted) {
    // Yes for Y1, the options closed: no lines, and Y2 is asked about again; Yes and Next for Y2.
    choose("X", {"Y1", "Y2"});
    // The first dialog is cancelled and the second accepted. After a cancel the next set gets its
    // own question; after an accepted dialog the remaining sets go straight to the options, as the
    // second half of this test shows.
    cancelNext = {true, false};
    ui.expectMsgBox("Show line statistics for Y1", ui::vbYes, "Line Statistics?");
    ui.expectMsgBox("Show line statistics for Y2", ui::vbYes, "Line Statistics?");
    draw("Line");
    ui.verify();
    EXPECT_EQ(captions, (QStringList{"Options For Variable Y1", "Options For Variable Y2"}));
    EXPECT_EQ(trendSets, QStringList{"Y2"});

    // Yes and Next for Y1: Y2 gets the options without a question, captioned by its number.
    captions.clear();
    trendSets.clear();
    cancelNext = {false, false};
    choose("X", {"Y1", "Y2"});
    ui.expectMsgBox("Show line statistics for Y1", ui::vbYes, "Line Statistics?");
    draw("Log/Lin");
    ui.verify();
    EXPECT_EQ(captions, (QStringList{"Options For Variable Y1", "Options For Variable Y2"}));
    EXPECT_EQ(trendSets, (QStringList{"Y1", "Y2"}));

    // A text X in the first row, and a date axis, get no question.
    choose("Name", {"Y1"});
    draw("Line");
    choose("D", {"Y1"});
    ui.expectMsgBox(DateQuestion, ui::vbYes, "Plot X Axis As A Date Variable?");
    chart::ChartControl* c = draw("Line");
    ui.verify();
    EXPECT_EQ(c->LabelXType(), 1);
    EXPECT_EQ(c->LabelXDateStart(), "2001:03:01");
    // The ten dates lie one day apart, from 1 to 10 March, and the axis steps by one day.
    EXPECT_EQ(c->LabelXDateInc(), "0000:00:01");
    EXPECT_EQ(graphs::SeriesState::Current().PointCounter, 10);
}

TEST_F(GraphBuildTest, EveryDateLabelNamesItsOwnPointsDate) {
    // Monthly over ten years (as a date column), monthly over 62 years (as texts), and irregular dates
    // within one year and across two.
    const struct {
        // The format depends on the years covered: dates within 2001 alone are written as 1/3,
        // while data crossing a new year carries the year, as in 11/3/01. The long series leave
        // `dates` empty, because monthly() fills them in below.
        const char* table;
        const char* type;
        std::vector<QDate> dates;
        const char* format;
    } cases[] = {
        {"Msft", "DATETIME", {}, "M/d/yy"},
        {"Co2", "TEXT", {}, "M/d/yy"},
        {"Odd", "DATETIME", {{2001, 1, 3}, {2001, 1, 20}, {2001, 2, 27}, {2001, 7, 4}, {2001, 7, 5}}, "M/d"},
        {"Across", "TEXT", {{2001, 11, 3}, {2001, 12, 30}, {2002, 1, 2}, {2002, 2, 14}}, "M/d/yy"},
    };
    // Every date is counted from the start, not from the one before. The first day exists in all
    // months, so no date is shortened.
    auto monthly = [](QDate from, int n) {
        std::vector<QDate> out;
        for (int k = 0; k < n; ++k) out.push_back(from.addMonths(k));
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::vector<QDate> dates =
            QLatin1String(c.table) == QLatin1String("Msft")  ? monthly({2000, 1, 1}, 123)
            : QLatin1String(c.table) == QLatin1String("Co2") ? monthly({1958, 3, 1}, 741)
                                                             : c.dates;
        {
            auto ws = dao::DBEngine::Workspaces(0);
            auto db = ws->OpenDatabase(dbPath);
            db->Execute(QStringLiteral("CREATE TABLE [%1] ([D] %2, [Y1] DOUBLE)").arg(c.table, c.type));
            // One transaction around all inserts saves a commit for each of the several hundred
            // rows. It has to be committed before the database is closed, or the graph would find
            // no rows.
            ws->BeginTrans();
            for (size_t k = 0; k < dates.size(); ++k)
                db->Execute(QStringLiteral("INSERT INTO [%1] ([D], [Y1]) VALUES (%2, %3)")
                                .arg(c.table, QLatin1String(c.type) == QLatin1String("TEXT")
                                                  ? "'" + dates[k].toString(Qt::ISODate) + "'"
                                                  : "#" + dates[k].toString(Qt::ISODate) + "#")
                                .arg(k));
            ws->CommitTrans();
            db->Close();
        }
        State().CurrentSource = c.table;
        choose("D", {"Y1"});
        ui.expectMsgBox(DateQuestion, ui::vbYes, "Plot X Axis As A Date Variable?");
        chart::ChartControl* chart = draw("Line");
        ui.verify();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->LabelXType(), 1);
        // Labels count from 1 and the vector from 0. The assertion stops at the first wrong date,
        // so one shift does not produce hundreds of failures.
        for (size_t k = 0; k < dates.size(); ++k)
            ASSERT_EQ(chart->model().Label(int(k) + 1), dates[k].toString(QLatin1String(c.format))) << k;
        // What the axis shows is those labels, each under its own point.
        int shown = 0;
        // The axis may leave labels out, so each shown tick is checked by its own position: a tick
        // at value 13 has to carry dates[12]. Ticks of the other axes are passed over.
        for (const chart::ScenePrimitive* t : chart->drawnScene().withRole(chart::PrimitiveRole::TickLabel)) {
            if (t->axis != chart::AxisId::X) continue;
            ++shown;
            EXPECT_EQ(t->text, dates[size_t(t->value) - 1].toString(QLatin1String(c.format)));
        }
        // Without this the loop could succeed by finding no labels to compare.
        EXPECT_GT(shown, 2);
    }
}

// First row 1 with end row 3 leaves two dates one day apart. The whole span is then the step, so
// the second label lands on the second point.
TEST_F(GraphBuildTest, ADateSpanOfTwoPointsStepsByTheWholeSpan) {
    data::RowRangeState& r = data::RowRangeState::Current();
    r.LimitRows = -1;
    r.FirstXRow = 1;
    r.EndXRow = 3;
    r.LimitCount = 2;
    choose("D", {"Y1"});
    ui.expectMsgBox(DateQuestion, ui::vbYes, "Plot X Axis As A Date Variable?");
    chart::ChartControl* c = draw("Bar");
    ui.verify();
    // 1 and 2 March: the second label is 2 March.
    EXPECT_EQ(c->LabelXDateInc(), "0000:00:01");
    // No to the date question: the dates are labels.
    choose("D", {"Y1"});
    ui.expectMsgBox(DateQuestion, ui::vbNo, "Plot X Axis As A Date Variable?");
    c = draw("Bar");
    ui.verify();
    // Type 0 goes with plain labels and type 1 with a date axis. The row limit ended with the
    // first draw, so this graph covers the whole table again.
    EXPECT_EQ(c->LabelXType(), 0);
    EXPECT_EQ(c->model().Label(1), "2001-03-01");
}

// Walks through the steps of the scatter builder by hand, so that the window is at hand when its
// second options dialog is cancelled. Y1 has had its lines by then; the cancel still ends the
// whole graph, closes the records and unloads the window.
TEST_F(GraphBuildTest, AScatterGraphClosedInItsStatisticsLosesItsWindow) {
    choose("X", {"Y1", "Y2"});
    cancelNext = {false, true};
    State().GraphKind = "Scatter";
    State().SuppressListRefresh = -1; // as a builder holds the lists while its window opens
    main->AddGraph();
    data::OpenRecordSource();
    forms::Form* w = main->host().activeChild();
    const graphs::GraphRequest q = request("Scatter");
    graphs::SetYSets(q, graphs::ChartOf(*w));
    graphs::ChartOf(*w).setNumPoints(10);
    // PlotDataSets is called without the builder that normally prepares it, so the number of
    // points and the X variable have to be supplied here.
    State().XVar = "X";
    graphs::PlotDataSets(q, *w);
    EXPECT_EQ(captions, (QStringList{"Options For Variable Y1", "Options For Variable Y2"}));
    EXPECT_EQ(trendSets, QStringList{"Y1"});
    // The window is asked whether it is on its way out, as the test still holds a pointer to it at
    // this moment.
    EXPECT_TRUE(w->isUnloading());
    EXPECT_FALSE(State().CurrentRecordset->IsOpen());
}

TEST_F(GraphBuildTest, TooManyRecordsEndTheBuildBeforeAnyWindowAndAMissingFieldSaysSo) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Big] ([X] DOUBLE, [Y1] DOUBLE)");
        auto rs = db->OpenRecordset("Big");
        // 32768 rows is one more than the 32767 a graph accepts, so this is the smallest table
        // that is refused.
        for (int i = 1; i <= 32768; ++i) {
            rs->AddNew();
            rs->SetValue(0, double(i));
            rs->SetValue(1, double(i));
            rs->Update();
        }
        rs->Close();
        db->Close();
    }
    // Each builder that counts the rows says why no graph comes, before any window opens.
    const int before = windows();
    // The builders share one signature, so a single loop can hold them all to the same message and
    // to opening no window.
    const struct {
        const char* kind;
        void (*build)(const graphs::GraphRequest&);
    } builders[] = {{"Polar", graphs::BuildGraph}, {"Scatter", graphs::ScatterGraph},
                    {"Pie", graphs::PieGraph},     {"HLC", graphs::StockGraph},
                    {"Bar", graphs::GanttGraph},   {"Bubble", graphs::BubbleGraph}};
    for (const auto& b : builders) {
        State().CurrentSource = "Big";
        State().GraphKind = b.kind;
        choose("X", {"Y1"});
        data::OpenRecordSource();
        ui.expectMsgBox(
            QStringLiteral("The data has %1 rows; a graph can be drawn from at most %2.\r\nUse Data > "
                           "Query > Limit to choose fewer rows for the graph.")
                .arg(QLocale().toString(32768), QLocale().toString(32767)),
            ui::vbOK, "Too Many Rows");
        b.build(request(b.kind));
        ui.verify();
        EXPECT_EQ(windows(), before) << b.kind;
    }

    // A field that is gone: one message, and the window stays open without data.
    State().CurrentSource = "T";
    choose("X", {"Y1"});
    State().GraphKind = "Polar";
    data::OpenRecordSource();
    // The name goes into the X list alone and to its end, so its index is the count less one. The
    // table has no such field, so the failure appears when the data is read, after the window has
    // opened.
    frmVariables::Instance().cmbX().AddItem("Gone");
    frmVariables::Instance().cmbX().setListIndex(frmVariables::Instance().cmbX().ListCount() - 1);
    ui.expectMsgBox("An error occured. Please select or open the data table for graph.", ui::vbOK,
                    "Can't Find Table");
    graphs::BuildGraph(request("Polar"));
    ui.verify();
    // One more than at the start of the test: none of the refused builds above left a window, and
    // this one did.
    EXPECT_EQ(windows(), before + 1);
}

// A failure no builder expects (here the records are gone from under it) is told, never passed off
// as a graph that simply did not come.
TEST_F(GraphBuildTest, AnUnexpectedFailureOfABuildIsShown) {
    // The records are opened normally and then closed behind the builder's back, so its first use
    // of them fails with an error that it has no message of its own for.
    const struct {
        const char* kind;
        void (*build)(const graphs::GraphRequest&);
    } builders[] = {
        {"Polar", graphs::BuildGraph}, {"Scatter", graphs::ScatterGraph}, {"HLC", graphs::StockGraph}};
    for (const auto& b : builders) {
        SCOPED_TRACE(b.kind);
        State().CurrentSource = "T";
        State().GraphKind = b.kind;
        choose("X", {"Y1"});
        data::OpenRecordSource();
        State().CurrentRecordset->Close();
        ui.expectMsgBox("Error 3420: Object invalid or no longer set.");
        b.build(request(b.kind));
        ui.verify();
        // The mask keeps the part of the button value that chooses the icon and drops the choice
        // of buttons, so the check is for the critical icon alone.
        EXPECT_EQ(ui.lastMsgBoxButtons() & 0x70, ui::vbCritical);
    }
}

// Each kind of the builder drawn from the small table, written to build/test-output/graphs/ for a
// person to look at; the test checks that something was drawn in the data's colours' place.
TEST_F(GraphBuildTest, PicturesOfEachKindAreWritten) {
    const QString dir = testing_support::BuildOutputPath(QStringLiteral("graphs/"));
    QDir().mkpath(dir);
    const struct {
        const char* kind;
        const char* x;
        const char* file;
    } rows[] = {
        {"Line", "X", "line"},           {"Log/Lin", "X", "loglin"}, {"Lin/Log", "X", "linlog"},
        {"Log/Log", "X", "loglog"},      {"Polar", "X", "polar"},    {"Bar", "Name", "bar_labels"},
        {"Areas", "X", "areas"},         {"Tape", "Name", "tape"},   {"Area3D", "X", "area3d"},
        {"Scatter3D", "X", "scatter3d"}, {"Bar3D", "Name", "bar3d"}, {"Line", "D", "line_dates"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        // Only the 3D scatter takes a third variable.
        const bool z = QLatin1String(r.kind) == QLatin1String("Scatter3D");
        choose(r.x, {"Y1", "Y2"}, z ? "Z" : "");
        const QString kind = QLatin1String(r.kind);
        // Dialogs depend on the kind and on X. A date X brings the date question in place of those
        // about statistics; a line or logarithmic graph over numbers asks once for each of the two
        // sets; the other kinds, and bars over names, ask nothing. The expectations have to be
        // queued before the draw that uses them.
        if (QLatin1String(r.x) == QLatin1String("D")) {
            ui.expectMsgBox(DateQuestion, ui::vbYes, "Plot X Axis As A Date Variable?");
        } else if (kind == "Line" || kind.contains(u'/')) {
            ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
            ui.expectMsgBox("Show line statistics for Y2", ui::vbNo, "Line Statistics?");
        }
        chart::ChartControl* c = draw(r.kind);
        ui.verify();
        ASSERT_NE(c, nullptr);
        const QImage image = c->renderToImage(QSize(800, 560));
        ASSERT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(r.file) + QStringLiteral(".png")));
        // Looks at every fourth pixel both ways, 200 by 140 samples. Black, white and grey have no
        // saturation, so axes and text in those shades do not count, and a frame without data
        // stays below the limit.
        int coloured = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                const QColor px = image.pixelColor(x, y);
                if (px.saturation() > 80) ++coloured;
            }
        EXPECT_GT(coloured, 50) << "no data drawn";
    }
}

// Fills the lists itself, since choose() offers the fields of T. Counting from 0, entry 2 makes C
// the X variable and entry 3 makes D the Y variable. The file's two rows give the points (0, 0)
// and (2, 222).
TEST_F(GraphBuildTest, AnAccessTableDraws) {
    State().DatabasePath = testing_support::FixturePath("access/testV1997.mdb");
    State().CurrentSource = "Table1";
    frmVariables& v = frmVariables::Instance();
    v.ClearLists();
    for (const char* f : {"A", "B", "C", "D"}) v.AddFieldName(f);
    v.cmbX().setListIndex(2);
    v.cmbY().setSelected(3, true);
    ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
    chart::ChartControl* c = draw("Line");
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text(data(*c, 1)), "0 222 ");
    EXPECT_EQ(text(xs(*c, 1)), "0 2 ");
}

// --- statistical lines, curve fits and the regression equation -----------------------------------

TEST(RegressionEquation, EveryFormWritesItsWindowAndLegend) {
    // The linear and polynomial rows are chosen by `choice`, the rest by `curveType`. In the
    // legends of those first forms the sign is always written and the numbers have three digits,
    // so -0.456 becomes -4.56E-01. The polynomial of order 6 lists all its terms in the window but
    // leaves the bare name as its legend.
    const struct {
        int choice, curveType, order;
        std::vector<double> c;
        const char* window; // after "Equation for Sales\r\n"
        const char* legend;
    } rows[] = {
        {1,
         0,
         1,
         {123, -0.456},
         "Intercept = 123\r\nSlope 1\t-0.456*X",
         "Sales = 1.23E+02 -4.56E-01x r = -0.987"},
        {1,
         0,
         1,
         {123, 0.456},
         "Intercept = 123\r\nSlope 1\t0.456*X",
         "Sales = 1.23E+02 +4.56E-01x r = -0.987"},
        {2,
         0,
         2,
         {1, 2, 3},
         "Intercept = 1\r\nSlope 1\t2*X\r\nSlope 2\t3*X^2",
         "Sales = 1.00E+00 +2.00E+00x +3.00E+00x^2"},
        {2,
         0,
         6,
         {1, 1, 1, 1, 1, 1, 1},
         "Intercept = 1\r\nSlope 1\t1*X\r\nSlope 2\t1*X^2\r\nSlope 3\t1*X^3\r\nSlope 4\t1*X^4"
         "\r\nSlope 5\t1*X^5\r\nSlope 6\t1*X^6",
         "Sales"},
        {3,
         1,
         0,
         {123.456, 0.0012345},
         "Intercept\t123.456\r\nSlope\t0.0012345*Log(x)",
         "Sales = 123 + 0.00123*Log(x)"},
        {4, 2, 0, {2, 0.5}, "= 2*Exp(0.5*x)", "Sales = 2 *Exp(0.5*x)"},
        {5, 3, 0, {2, 0.5}, "= 2*x*Exp(-0.5*x)", "Sales = 2*x*Exp(-0.5*x)"},
        {6, 4, 0, {2, 1.5}, "= 2*x^1.5", "Sales = 2*x^1.5"},
        {7, 5, 0, {2, 3}, "= 2 + 3/x", "Sales = 2 + 3/x"},
        {8, 6, 0, {2, 3}, "= 2 / ( 3 + x)", "Sales = 2 / ( 3 + x)"},
        {9, 7, 0, {2, 3}, "= 1/(2 + 3 * x)", "Sales = 1/(2 + 3 * x)"},
        {10, 8, 0, {2, 3}, "= x/(2 *x + 3)", "Sales = x/(2 *x + 3)"},
        {11, 9, 0, {2, 3}, "= 1/(2+3*x)^2", "Sales = 1/(2+3*x)^2"},
        {12, 10, 0, {}, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.window);
        // Choices from 3 up are passed as 0, so for them the curve type alone has to select the
        // form.
        const graphs::RegressionEquation e = graphs::EquationFor(r.choice < 3 ? r.choice : 0, r.curveType,
                                                                 r.order, "Sales", -0.987, r.c, 1.0, 1.0);
        // An empty expectation means that the whole window text is empty, heading included. That
        // is the case of a curve that has no equation.
        EXPECT_EQ(e.window, *r.window ? QStringLiteral("Equation for Sales\r\n") + r.window : QString());
        EXPECT_EQ(e.legend, r.legend);
    }
}

// The order stays between 2 and 9 and below the number of points: 12 becomes 9, 1 becomes 2, and 8
// with six points becomes 5. Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4.
TEST(RegressionEquation, ThePolynomialOrderIsClamped) {
    const struct {
        double typed;
        int points, order;
    } rows[] = {{12, 100, 9}, {1, 100, 2}, {8, 6, 5}, {2.5, 100, 2}, {3.5, 100, 4}, {0, 100, 2}, {9, 3, 2}};
    for (const auto& r : rows) EXPECT_EQ(graphs::ClampedCurveOrder(r.typed, r.points), r.order) << r.typed;
}

namespace {
// Uses the same table and helpers, but with the real statistics dialog and trend lines. The base
// class has just installed its recorders, so SetUp has to undo them after calling it; `captions`
// and `trendSets` stay empty in these tests.
class StatisticsTest : public GraphBuildTest {
protected:
    void SetUp() override {
        GraphBuildTest::SetUp();
        graphs::StatisticsSteps::Restore(); // the program's own dialog and lines
    }
    // The statistics dialog answered: lines `type`, a curve option (0: none), an order typed.
    void expectOptions(const QString& caption, int type, int curve = 0, const QString& order = "2") {
        // Queues the answer; it is carried out when the dialog opens, after this function has
        // returned, so everything is captured by value.
        ui.expectModal("frmScatter", [caption, type, curve, order](forms::Form& f) {
            auto& d = static_cast<graphs::frmScatter&>(f);
            EXPECT_EQ(d.caption(), caption);
            d.optType()[type]->setChecked(true);
            // The dialog is one lasting instance and may keep the tick from an earlier graph. A
            // click toggles it, so it is clicked only when the state differs from the one wanted.
            if (d.chkCurve()->isChecked() != (curve > 0)) d.chkCurve()->click();
            if (curve > 0) {
                d.optBestFit(curve)->click();
                // The order belongs to the polynomial, option 2, and its box shows for that one
                // alone. isVisibleTo asks whether the box would show along with the dialog,
                // whether or not the dialog itself is on screen.
                EXPECT_EQ(d.txtOrder()->isVisibleTo(&d), curve == 2);
                d.txtOrder()->setText(order);
            }
            d.cmdNext()->click();
        });
    }
    // Like draw(), but through the scatter builder. After a refusal it gives the chart of an
    // earlier graph, or null, so tests of refusals do not use the result.
    chart::ChartControl* scatter() {
        State().GraphKind = "Scatter";
        data::OpenRecordSource();
        graphs::ScatterGraph(request("Scatter"));
        // The graph window made last (the equation window, when one opened, is the active child).
        QWidget* graph = State().LastGraphForm;
        return graph ? graph->findChild<chart::ChartControl*>(QStringLiteral("graph")) : nullptr;
    }
    // Gives the first text window among the children, or null. One left open by an earlier graph
    // of the same test would be found as well.
    data::frmDocument2* equationWindow() const {
        for (forms::Form* f : main->host().children())
            if (auto* d = qobject_cast<data::frmDocument2*>(f)) return d;
        return nullptr;
    }
    // The numbers of the equation window's lines, after the first.
    static std::vector<double> numbers(const QString& text) {
        std::vector<double> out;
        // The number has to be followed by * or by the end of the text, so an exponent such as the
        // 2 in X^2 is not taken for the coefficient. From "Slope 2\t3*X^2" the part after the tab
        // is "3*X^2", which gives 3; "Intercept = 1" gives the 1 after its last space.
        static const QRegularExpression number(QStringLiteral("[-+]?[0-9.]+(E[-+][0-9]+)?(?=\\*|$)"));
        for (const QString& line : text.split(QStringLiteral("\r\n")).mid(1)) {
            const QRegularExpressionMatch m = number.match(line.section(u'\t', -1).section(u' ', -1));
            if (m.hasMatch()) out.push_back(m.captured().toDouble());
        }
        return out;
    }
};
} // namespace

TEST_F(StatisticsTest, AScatterGraphWithALinearFitShowsItsTrueCoefficients) {
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 8, 1);
    ui.expectMsgBox("Display regression equation?", ui::vbYes, "Regression Equation");
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GraphType(), 9);
    // The lines chosen count 8 and the curve adds 16. The same 16 stands alone when a curve is
    // fitted without lines, and 15 with a curve makes 31.
    EXPECT_EQ(c->model().TrendSets(), 24);
    EXPECT_EQ(c->CurveType(), 0);
    EXPECT_EQ(c->CurveOrder(), 1);
    // Y1 is exactly twice X, so slope and correlation are certain. The intercept may be a tiny
    // rounding remainder instead of 0, so the start of the legend is not compared.
    EXPECT_TRUE(c->Legend(1).endsWith(" +2.00E+00x r = 1.000")) << c->Legend(1).toStdString();
    data::frmDocument2* eq = equationWindow();
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->caption(), "Equation for Y1");
    const QString text = eq->txtDocument()->toPlainText();
    EXPECT_TRUE(text.startsWith("Equation for Y1\nIntercept = ")) << text.toStdString();
    // The text box returns plain line feeds, while numbers() splits at carriage return and line
    // feed, so the line ends are converted back first.
    const std::vector<double> n =
        numbers(eq->txtDocument()->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    ASSERT_EQ(n.size(), 2u);
    EXPECT_NEAR(n[0], 0, 1e-9);
    EXPECT_NEAR(n[1], 2, 1e-9);
    // Minimized, a quarter of the main window.
    ASSERT_NE(eq->subWindow(), nullptr);
    EXPECT_TRUE(eq->subWindow()->isMinimized());
    // The size has to be read after restoring, since a minimized window reports the size of its
    // minimized form.
    eq->subWindow()->showNormal();
    EXPECT_EQ(eq->subWindow()->size(), QSize(main->width() / 4, main->height() / 4));
    EXPECT_FALSE(State().CurrentRecordset->IsOpen());
}

// Q is 1 + 2X + 3X^2, but a cubic is fitted. Four terms therefore have to be listed, with the last
// one zero within rounding: the window follows the order fitted, not the shape of the data.
TEST_F(StatisticsTest, APolynomialListsTheTermsOfTheOrderFitted) {
    choose("X", {"Q"});
    expectOptions("Options For Variable Y1", 0, 2, "3");
    ui.expectMsgBox("Display regression equation?", ui::vbYes, "Regression Equation");
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->model().TrendSets(), 16);
    EXPECT_EQ(c->CurveOrder(), 3);
    data::frmDocument2* eq = equationWindow();
    ASSERT_NE(eq, nullptr);
    const std::vector<double> n =
        numbers(eq->txtDocument()->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    ASSERT_EQ(n.size(), 4u);
    EXPECT_NEAR(n[0], 1, 1e-7);
    EXPECT_NEAR(n[1], 2, 1e-7);
    EXPECT_NEAR(n[2], 3, 1e-7);
    EXPECT_NEAR(n[3], 0, 1e-7);
    EXPECT_TRUE(c->Legend(1).startsWith("Q = 1.00E+00 +2.00E+00x +3.00E+00x^2"))
        << c->Legend(1).toStdString();
}

TEST_F(StatisticsTest, PointsOnlyNoToTheEquationAndTheCurvesWithoutOne) {
    // Points only: code 0, drawn at once, nothing asked.
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 0);
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->model().TrendSets(), 0);
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->Legend(1), "Y1");
    // All lines with a curve, and No to the equation: the set keeps its legend, no window opens.
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 15, 1);
    ui.expectMsgBox("Display regression equation?", ui::vbNo, "Regression Equation");
    c = scatter();
    ui.verify();
    // Declining the equation does not cancel the curve, which is still part of the 31.
    EXPECT_EQ(c->model().TrendSets(), 31);
    EXPECT_EQ(c->Legend(1), "Y1");
    EXPECT_EQ(equationWindow(), nullptr);
    // Spline and both moving averages ask nothing and leave the legend.
    for (int curve : {12, 13, 14}) {
        choose("X", {"Y1"});
        expectOptions("Options For Variable Y1", 0, curve);
        c = scatter();
        ui.verify();
        // From option 3 on, the chart's curve type is the option less 2, so 12, 13 and 14 become
        // 10, 11 and 12. Options 1 and 2 share type 0 and differ by order.
        EXPECT_EQ(c->CurveType(), curve - 2);
        EXPECT_EQ(c->Legend(1), "Y1");
    }
    EXPECT_EQ(c->CurveOrder(), 2);
    EXPECT_EQ(equationWindow(), nullptr);
}

// Both refusals have to come before a window is made, so the count is compared once, after the two
// attempts. The second attempt uses names, which are neither dates nor numbers.
TEST_F(StatisticsTest, TheScatterBuilderRefusesADateOrATextX) {
    const int before = windows();
    choose("D", {"Y1"});
    ui.expectMsgBox(
        "Date data types are not available for scatter graphs. Convert\r\ndates to time intervals such "
        "as days, years, etc. or use a\r\nline graph.",
        ui::vbOK, "Can't Use Dates For Scatter Graphs");
    scatter();
    choose("Name", {"Y1"});
    ui.expectMsgBox("Data for the X axis must be numeric for a scatter graph. Try using a line graph.",
                    ui::vbOK, "Numeric Data For X");
    scatter();
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(windows(), before);
}

TEST_F(StatisticsTest, AFitOfOnePointIsRefusedAndItsLinesStay) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [One] ([X] DOUBLE, [Y1] DOUBLE)");
        db->Execute("INSERT INTO [One] ([X], [Y1]) VALUES (1, 5)");
        db->Close();
    }
    State().CurrentSource = "One";
    choose("X", {"Y1"});
    // Every line, and a polynomial of order 2 with its equation.
    expectOptions("Options For Variable Y1", 15, 2, "2");
    // The equation is offered before the fit is tried, so the question comes first and the refusal
    // follows it. One point cannot fix the three coefficients of a second-order polynomial.
    ui.expectMsgBox("Display regression equation?", ui::vbYes, "Regression Equation");
    ui.expectMsgBox("The points cannot determine the curve chosen: it needs more points with different X "
                    "values.\r\nNo curve or equation is shown for it.",
                    ui::vbOK, "Curve Not Fitted");
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(equationWindow(), nullptr);
    EXPECT_EQ(c->Legend(1), "Y1");
    // The mean of the one value is still drawn.
    EXPECT_FALSE(c->drawnScene().withRole(chart::PrimitiveRole::StatLine).empty());
}

TEST_F(StatisticsTest, TheLinesOfATextColumnAreThoseOfTheValuesDrawn) {
    {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute("CREATE TABLE [Txt] ([X] DOUBLE, [Y1] TEXT)");
        // A text without a leading number plots as 0, and '3.5kg' as 3.5. The null and the empty
        // text give no point, so five of the seven rows are drawn.
        const char* ys[] = {"'12'", "'abc'", "'3.5kg'", "NULL", "'7'", "''", "'8'"};
        for (int i = 0; i < 7; ++i)
            db->Execute(
                QStringLiteral("INSERT INTO [Txt] ([X], [Y1]) VALUES (%1, %2)").arg(i + 1).arg(ys[i]));
        db->Close();
    }
    State().CurrentSource = "Txt";
    // The line and the scatter graph reach the statistics by different builders, and both have to
    // base the lines on the values drawn. The line graph asks first; the scatter graph opens its
    // options straight away.
    for (const char* kind : {"Line", "Scatter"}) {
        SCOPED_TRACE(kind);
        choose("X", {"Y1"});
        const bool line = QLatin1String(kind) == QLatin1String("Line");
        if (line) ui.expectMsgBox("Show line statistics for Y1", ui::vbYes, "Line Statistics?");
        expectOptions("Options For Variable Y1", 15);
        chart::ChartControl* c = line ? draw(kind) : scatter();
        ui.verify();
        ASSERT_NE(c, nullptr);
        // Drawn: 12, 0, 3.5, 7 and 8 at X 1, 2, 3, 5 and 7.
        c->model().setThisSet(1);
        EXPECT_EQ(c->model().Data(3), 3.5);
        const auto lines = c->drawnScene().withRole(chart::PrimitiveRole::StatLine);
        EXPECT_GE(lines.size(), 5u); // mean, min, max, mean +/- SD, best fit
    }
}

TEST_F(StatisticsTest, AScatterOverlayJoinsTheActiveGraph) {
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 0);
    chart::ChartControl* target = scatter();
    ASSERT_NE(target, nullptr);
    const int before = windows();
    data::RowRangeState& r = data::RowRangeState::Current();
    r.OverlayMode = -1;
    // The overlay is addressed to the graph just made, by its number, and no second window may
    // appear.
    r.OverlayTarget = dynamic_cast<graphs::GraphWindow&>(*State().LastGraphForm).MyNumber();
    target->setOverlayGraph(1);
    choose("X", {"Q"});
    expectOptions("Options For Variable Y1", 1);
    chart::ChartControl* c = scatter();
    ui.verify();
    EXPECT_EQ(c, target);
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(c->OverlayGraphStyle(), 1);
    EXPECT_EQ(c->OverlayPattern(), 4);
    EXPECT_EQ(c->Legend(2), "Q");
    EXPECT_EQ(c->Legend(1), "Y1");
    // The lines chosen for the overlay are kept apart from those of the graph beneath it. Point 3
    // of Q is 1 + 6 + 27 = 34.
    EXPECT_EQ(c->OverlayTrendSets(), 1);
    EXPECT_EQ(c->model().OverlayData(3), 34);
}

TEST_F(StatisticsTest, APictureOfAFittedScatterIsWritten) {
    choose("X", {"Q", "Y2"});
    // The dialogs are queued in the order in which they come: options and equation question for
    // the first set, then both for the second. Field Q is called Y1 in the caption because it is
    // the first set.
    expectOptions("Options For Variable Y1", 15, 2, "2");
    ui.expectMsgBox("Display regression equation?", ui::vbNo, "Regression Equation");
    expectOptions("Options For Variable Y2", 1, 1);
    ui.expectMsgBox("Display regression equation?", ui::vbYes, "Regression Equation");
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    const QImage image = c->renderToImage(QSize(800, 560));
    EXPECT_TRUE(image.save(testing_support::BuildOutputPath(QStringLiteral("graphs/scatter_fits.png"))));
    // Points, two fitted curves and their labels: a blank or background-only picture fails.
    const testing_support::PictureInk ink = testing_support::InkOf(image);
    // A fiftieth of the 800 by 560 picture is 8960 pixels. The number of colours is checked as
    // well, because one large plain area could reach that amount by itself.
    EXPECT_GT(ink.pixels, 800 * 560 / 50);
    EXPECT_GE(ink.colours, 4);
}

TEST_F(StatisticsTest, APointClickOffersTheEquationOfTheGraphAsDrawn) {
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 8, 1);
    ui.expectMsgBox("Display regression equation?", ui::vbNo, "Regression Equation");
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    // The trend lines are added to the active graph, so the graph window has to be made active
    // before the call.
    main->host().setActive(qobject_cast<forms::Form*>(State().LastGraphForm.data()));
    // Yes on a click: the equation of the linear fit, and the chart's settings untouched.
    State().EquationOnly = -1;
    ui.expectMsgBox("Display regression equation?", ui::vbYes, "Regression Equation");
    graphs::AddTrendLines();
    ui.verify();
    EXPECT_EQ(c->model().TrendSets(), 24);
    EXPECT_TRUE(c->Legend(1).endsWith(" +2.00E+00x r = 1.000")) << c->Legend(1).toStdString();
    ASSERT_NE(equationWindow(), nullptr);
    // Without a curve in the dialog a click asks nothing and writes nothing.
    graphs::frmScatter::Instance().chkCurve()->click();
    // The equation window opened by the first click has become the active child, so the graph is
    // brought forward again. The legend is then set back, so that any new writing of it would
    // show.
    main->host().setActive(qobject_cast<forms::Form*>(State().LastGraphForm.data()));
    c->setLegend(1, "Y1");
    graphs::AddTrendLines();
    EXPECT_EQ(c->Legend(1), "Y1");
    State().EquationOnly = 0;
}

// Reads the same two rows as the line graph of this file, through the scatter builder. The lists
// are filled by hand, since the table has other fields than T.
TEST_F(StatisticsTest, AScatterOfAnAccessTableDraws) {
    State().DatabasePath = testing_support::FixturePath("access/testV1997.mdb");
    State().CurrentSource = "Table1";
    frmVariables& v = frmVariables::Instance();
    v.ClearLists();
    for (const char* f : {"A", "B", "C", "D"}) v.AddFieldName(f);
    v.cmbX().setListIndex(2);
    v.cmbY().setSelected(3, true);
    expectOptions("Options For Variable Y1", 0);
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(text(data(*c, 1)), "0 222 ");
}

TEST_F(StatisticsTest, TheChoicesAreReadBeforeTheNewWindowCanRefillTheLists) {
    // Under a window manager the new window is activated once more, after the build has let the
    // lists go; that activation empties and refills them, losing the selection.
    QObject::connect(&main->host(), &forms::MdiHost::activeChildChanged, main, [](forms::Form* f) {
        if (!f || f->name() != QStringLiteral("frmGraph")) return;
        frmVariables& v = frmVariables::Instance();
        QStringList names;
        // The names are copied out first, because clearing the lists would destroy the source they
        // are read from.
        for (int i = 0; i < v.cmbX().ListCount(); ++i) names.append(v.cmbX().List(i));
        v.ClearLists();
        for (const QString& n : names) v.AddFieldName(n);
    });
    // The graph still comes out right because the request is copied from the lists before the
    // builder opens its window. The handler has emptied the selection by the end, so it is chosen
    // anew before the line graph.
    choose("X", {"Y1"});
    expectOptions("Options For Variable Y1", 0);
    chart::ChartControl* c = scatter();
    ui.verify();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Legend(1), "Y1");
    EXPECT_EQ(text(data(*c, 1)), "2 4 6 8 10 12 14 16 18 20 ");
    choose("X", {"Y1"});
    ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
    c = draw("Line");
    ui.verify();
    EXPECT_EQ(text(data(*c, 1)), "2 4 6 8 10 12 14 16 18 20 ");
}
