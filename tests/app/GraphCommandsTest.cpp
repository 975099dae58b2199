// The Graph commands from the variables dialog to the builder: the table of commands, the cancel
// handshake, the Z list, the dispatcher's overlay offer and row range, the row-range dialog and the
// option dialogs, on a small database made by each test. The builders are stood in for by recorders.
#include "app/GraphCommands.h"
#include "TempSettings.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/CancelHandshake.h"
#include "data/DataGrid.h"
#include "data/MousePointer.h"
#include "data/ProgramState.h"
#include "data/RowRangeDialog.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"
#include "graphs/GraphBuilders.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "graphs/LineGraphs.h"
#include "graphs/RequestSteps.h"
#include "graphs/frmAreaOptions.h"
#include "graphs/frmBoxwhisker.h"
#include "graphs/frmLimit.h"
#include "graphs/frmLineOptions.h"
#include "graphs/frmScatter3D.h"
#include "graphs/frmSurface.h"
#include "graphs/frmTimeSeries.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using data::State;
using graphs::frmVariables;
using testing_support::ScriptedUi;

// A 2D graph window as the dispatcher sees one: its number and its chart named "graph".
class FakeGraphWindow : public forms::Form, public graphs::GraphWindow {
public:
    // The window and its chart carry fixed object names because they are looked up by name: the
    // tests that draw a real graph find the chart with findChild("graph") too. Creating the
    // QVBoxLayout with this window as parent installs it, which is why layout() can be used on the
    // next line without a null check.
    explicit FakeGraphWindow(QString number) : Form(QStringLiteral("frmGraph")), number_(std::move(number)) {
        chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
        new QVBoxLayout(this);
        layout()->addWidget(chart);
    }
    // Asking for the number also writes it to CurrentGraphNumber, so a call is not a plain read.
    // The accepted-overlay test uses this side effect to make the stored number name a window
    // other than the active one.
    QString MyNumber() override {
        State().CurrentGraphNumber = number_;
        return number_;
    }
    // Owned by the window through Qt's parent link. The tests set its title, type and overlay
    // count directly to shape what the dispatcher sees.
    chart::ChartControl* chart;

private:
    QString number_;
};

// What a builder saw when it ran.
struct BuilderCall {
    QString builder;
    QString kind;
    // Taken while the builder runs: true when the current recordset exists and is open at that
    // moment, whatever happens to it afterwards.
    bool sourceOpen;
    // For the builders that take a request this is its withZ flag. OpenTimeSeriesWindow takes
    // none, so there it is the state of the Z list itself.
    bool zEnabled;
};

class GraphCommandsTest : public ::testing::Test {
protected:
    // Program state, row range and handshake are global, so they are cleared before anything else
    // and one test's leftovers cannot reach the next. The database must exist before the main
    // window is opened on it, and the recorders go in last, over whatever builders are current by
    // then.
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        data::CancelHandshake::Current() = {};
        dbPath = settings.path("graphs.mdb");
        {
            // The inner block lets go of the database handle after Close, before the main window
            // opens the same file.
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
            db->Execute(
                "CREATE TABLE [Sales] ([Observation] COUNTER, [Time] DOUBLE, [Value] DOUBLE, [Cost] DOUBLE)");
            // Twelve rows: Time runs 1 to 12, Value 1.5 to 18 and Cost 19 down to 8, while the
            // COUNTER column fills itself. The row-range messages ("between 1 and 12") and the
            // point count of the real scatter graph depend on this number, so change them
            // together.
            for (int i = 1; i <= 12; ++i)
                db->Execute(
                    QStringLiteral("INSERT INTO [Sales] ([Time], [Value], [Cost]) VALUES (%1, %2, %3)")
                        .arg(i)
                        .arg(i * 1.5)
                        .arg(20 - i));
            db->Close();
        }
        main = testing_support::OpenMainWindowOn(dbPath);
        graphs::GraphBuilders& b = graphs::GraphBuilders::Current();
        using Builder = std::function<void(const graphs::GraphRequest&)>;
        // Pairs the address of each slot with the name to record, so that one loop can install the
        // same kind of recorder in all nine. A new builder that takes a request needs a line here,
        // or its calls are not recorded.
        const std::pair<Builder*, const char*> builders[] = {
            {&b.BuildGraph, "BuildGraph"},
            {&b.ScatterGraph, "ScatterGraph"},
            {&b.PieGraph, "PieGraph"},
            {&b.StockGraph, "StockGraph"},
            {&b.BubbleGraph, "BubbleGraph"},
            {&b.Bar3DClusterGraph, "Bar3DClusterGraph"},
            {&b.BoxWhiskerGraph, "BoxWhiskerGraph"},
            {&b.SurfaceGraph, "SurfaceGraph"},
            {&b.GanttGraph, "GanttGraph"},
        };
        // The name is copied into a QString that the lambda holds by value. The lambda also holds
        // the fixture's address, so it must not stay installed after the test; TearDown takes it
        // out.
        for (const auto& [slot, name] : builders) {
            const QString n = QString::fromLatin1(name);
            *slot = [this, n](const graphs::GraphRequest& request) {
                // The recordset is looked up inside the recorder, not when it is installed,
                // because each command may replace it.
                const auto& rs = State().CurrentRecordset;
                // Checked on each recorded call: the kind carried in the request and the word in
                // GraphKind must agree. A command that changed one without the other fails here,
                // whichever test runs it.
                EXPECT_EQ(graphs::GraphKindWord(request.kind), State().GraphKind);
                calls.push_back({n, graphs::GraphKindWord(request.kind), rs && rs->IsOpen(), request.withZ});
            };
        }
        b.OpenTimeSeriesWindow = [this] {
            const auto& rs = State().CurrentRecordset;
            calls.push_back({"OpenTimeSeriesWindow", State().GraphKind, rs && rs->IsOpen(),
                             frmVariables::Instance().cmbZ().Enabled()});
        };
    }
    // The builders are restored first, since the recorders point into this fixture. The main
    // window is closed before the program state is cleared, so that closing still finds the state
    // it worked with.
    void TearDown() override {
        graphs::GraphBuilders::Restore();
        data::RowRangeDialog::setProvider(nullptr);
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    // Opens the table in a grid window, which fills the variable lists.
    data::frmDataGrid* openSales() {
        // Setting the combo's text is what opens the table. The result is the active child window,
        // or null if that is not a data grid; the callers that go on to double-click rely on it
        // being one.
        main->cmbTables().setText("Sales");
        return qobject_cast<data::frmDataGrid*>(main->host().activeChild());
    }
    static frmVariables& vars() { return frmVariables::Instance(); }
    // The dispatcher on the lists' choice as it stands, for GraphKind.
    static void lineGraphs() {
        // Skips the command and its variables dialog: the X, Y and Z come from the lists as the
        // test left them and the kind from GraphKind, so both must be set before the call.
        graphs::GraphRequest request = vars().Choice();
        request.kind = graphs::GraphKindOf(State().GraphKind);
        graphs::LineGraphs(request);
    }
    // Compares whole names, case included. The result for an unknown name, -1, is also the index
    // the tests use for "nothing chosen", so a misspelt variable shows up as a missing selection
    // and not as an error in this function.
    static int indexOf(const forms::ListControl& list, const QString& name) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == name) return i;
        return -1;
    }
    // The variables dialog answered with X, the Ys and Z ("" for none), then Next.
    void expectVariables(const QString& x, const QStringList& ys, const QString& z = {}) {
        // Only queues the answer; the lambda runs later, when the dialog is shown, and therefore
        // holds its arguments by value. Each Y row is set to true or false, which also removes a
        // selection left from an earlier request, as the dialog instance and its lists are shared.
        ui.expectModal("frmVariables", [x, ys, z](forms::Form&) {
            frmVariables& v = vars();
            v.cmbX().setListIndex(indexOf(v.cmbX(), x));
            for (int i = 0; i < v.cmbY().ListCount(); ++i)
                v.cmbY().setSelected(i, ys.contains(v.cmbY().List(i)));
            // A disabled Z list is left alone, so a test can pass a Z to a command that does not
            // use one. When the list is enabled and z is empty, the choice is cleared explicitly,
            // which is what the missing-Z test needs.
            if (v.cmbZ().Enabled()) v.cmbZ().setListIndex(z.isEmpty() ? -1 : indexOf(v.cmbZ(), z));
            v.cmdNext_Click();
        });
    }
    void expectVariablesExit() {
        ui.expectModal("frmVariables", [](forms::Form&) { vars().cmdExit_Click(); });
    }
    // vbNo goes on to draw the whole table. vbYes makes the command return without a graph, and
    // the drawing then waits for the double-clicks on the grid.
    void expectLimitQuestion(int answer) {
        ui.expectMsgBox("Limit row range for graph?", answer, "Limit Range?");
    }
    // An option dialog left with its Next button.
    void expectNext(const QString& formName) {
        // Looks the button up by object name and clicks it without a null check, so it suits only
        // dialogs that have a cmdNext.
        ui.expectModal(formName, [](forms::Form& f) { f.findChild<QPushButton*>("cmdNext")->click(); });
    }
    // Menu item names are matched with their case, and the table mixes "mnuGraph..." with
    // "mnugraph...", so copy the spelling exactly. The return leaves as soon as the command has
    // run; FAIL is reached only when no entry matched.
    void run(const char* item) {
        for (const app::GraphCommand& c : app::GraphCommands())
            if (qstrcmp(c.menuItem, item) == 0) return main->RunGraphCommand(c);
        FAIL() << "no command " << item;
    }
    // The names in the order of the calls, counted from the start of the test or the last
    // calls.clear(). Tests with several requests therefore compare against a growing list.
    QStringList builders() const {
        QStringList out;
        for (const BuilderCall& c : calls) out.append(c.builder);
        return out;
    }

    // Declared first and so destroyed last: the database file lies under its path and must outlast
    // the members below it.
    testing_support::TempSettings settings;
    // Holds the queue of expected dialogs and message boxes. It serves as the modal runner as
    // well, which is why the event-loop test has to put it back after taking it out.
    ScriptedUi ui;
    QString dbPath;
    // Not owned as a member: TearDown closes it with CloseMainWindow.
    app::frmMain* main = nullptr;
    std::vector<BuilderCall> calls;
};

} // namespace

// One row for each command, run one after the other in the same window, so the test also shows
// that no command leaves something behind that upsets the next one.
TEST_F(GraphCommandsTest, EachCommandStoresItsWordAndDrawsThroughItsRoute) {
    // The word GraphKind holds before each command: a kind's, which a request carries on.
    constexpr const char* Previous = "Polar";
    // RangeQuestion marks the commands that ask whether to limit the rows; the others go from the
    // variables straight to their own dialog or builder.
    enum Ask { NoQuestion, RangeQuestion };
    const struct {
        const char* item;
        const char* kind; // GraphKind afterwards; Previous when the command leaves it
        // An empty string means that no option dialog comes between the questions and the builder.
        const char* dialog;
        Ask ask;
        const char* builder;
        // Decides two things: whether the variables dialog is answered with Cost as Z, and whether
        // the builder must be told that there is a Z.
        bool z;
    } rows[] = {
        {"mnuGraphScatter", "Scatter", "", RangeQuestion, "ScatterGraph", false},
        {"mnuGraphLine", "Line", "frmLineOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphTape", "Tape", "", RangeQuestion, "BuildGraph", false},
        {"mnuGraphLogLin", "Log/Lin", "frmLineOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphLogLog", "Log/Log", "frmLineOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphLinLog", "Lin/Log", "frmLineOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphPolar", "Polar", "", RangeQuestion, "BuildGraph", false},
        {"mnuGraphArea", "Areas", "frmAreaOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphArea3D", "Area3D", "frmAreaOptions", RangeQuestion, "BuildGraph", false},
        {"mnuGraphBubble", "Bubble", "", NoQuestion, "BubbleGraph", true},
        {"mnugraphbar", "Bar", "", RangeQuestion, "BuildGraph", false},
        {"mnugraphbar3d", "Bar3D", "", RangeQuestion, "BuildGraph", false},
        {"mnugraphbar3dcluster", "Bar3dC", "", NoQuestion, "Bar3DClusterGraph", true},
        {"mnuGraphBoxWhisker", "Box-whisker", "frmBoxwhisker", RangeQuestion, "BoxWhiskerGraph", false},
        {"mnuGraphPie", "Pie 2D", "", NoQuestion, "PieGraph", false},
        {"mnuGraphPie3D", "Pie 3D", "", NoQuestion, "PieGraph", false},
        {"mnuGraphOHLC", "OHLC", "", NoQuestion, "StockGraph", false},
        {"mnuGraphCandlesticks", "Candlesticks", "", NoQuestion, "StockGraph", false},
        {"mnuGraphHLC", "HLC", "", NoQuestion, "StockGraph", false},
        {"mnuGraphGantt", Previous, "", NoQuestion, "GanttGraph", false},
        {"mnuGraphScatter3D", "Scatter3D", "frmScatter3D", RangeQuestion, "BuildGraph", true},
        {"mnugraphSurface3D", Previous, "frmSurface", NoQuestion, "SurfaceGraph", true},
    };
    // Keeps the table complete: 22 rows and the data-bound line make 23 commands. A command added
    // to the program without a row here stops the test before anything runs.
    ASSERT_EQ(app::GraphCommands().size(), std::size(rows) + 1); // and the data-bound line below
    openSales();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        // The word and the recordset are put back on each turn. Without that, a command that
        // failed to store its word or open its source could pass on what the previous row left.
        // Gantt and the 3D surface keep "Polar", which shows that they do not touch the word.
        State().GraphKind = Previous;
        State().CurrentRecordset.reset();
        calls.clear();
        expectVariables("Time", {"Value"}, r.z ? "Cost" : "");
        // The expectations are queued in the order the command asks: variables, row range, option
        // dialog.
        if (r.ask == RangeQuestion) expectLimitQuestion(ui::vbNo);
        if (*r.dialog) expectNext(r.dialog);
        run(r.item);
        ui.verify();
        // An ASSERT, because the lines below read calls[0] and would run off an empty vector if
        // nothing had been drawn.
        ASSERT_EQ(builders(), QStringList{r.builder});
        EXPECT_EQ(calls[0].kind, r.kind);
        // Every builder but Gantt's finds its source opened for it.
        EXPECT_EQ(calls[0].sourceOpen, qstrcmp(r.builder, "GanttGraph") != 0);
        // The Z list is enabled while a Z command draws (and for the 3D scatter's dialog), never after.
        EXPECT_EQ(calls[0].zEnabled, r.z);
        EXPECT_FALSE(vars().cmbZ().Enabled());
        EXPECT_EQ(data::CancelHandshake::Current().ExitCount, 0);
    }
    // The sorted commands sorted their source by Z, then X.
    EXPECT_EQ(State().SortByZX, 0);
}

// The fixture opens the main window but no table, so leaving out openSales() is all it takes to
// have no source. The check comes before the dialog and before the word is stored, hence the empty
// GraphKind.
TEST_F(GraphCommandsTest, WithNoSourceOpenACommandSaysSoAndShowsNoDialog) {
    ui.expectMsgBox("Open or select a data table before plotting.", ui::vbOK, "Open Data Table First");
    run("mnuGraphScatter");
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(State().GraphKind, "");
}

// Several requests run in one test on purpose. An exit count left at 1 by a cancelled request
// would make the next Next look like an Exit, so the count has to be back at 0 after each of them.
TEST_F(GraphCommandsTest, TheHandshakeTellsExitFromNextAndIsCompleteBetweenRequests) {
    openSales();
    // Exit: nothing drawn, nothing stored, the count back at 0.
    expectVariablesExit();
    run("mnuGraphScatter");
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(State().GraphKind, "");
    EXPECT_EQ(data::CancelHandshake::Current().ExitCount, 0);
    EXPECT_EQ(data::CancelHandshake::Current().DialogClosed, 0);

    // Next without a Y keeps the dialog open; the next Next goes on.
    ui.expectModal("frmVariables", [this](forms::Form&) {
        // X is chosen and all Ys are cleared, so the first Next fails for the missing Y alone. The
        // second Next comes from inside the same lambda, which works only because the refusal
        // leaves the dialog open.
        vars().cmbX().setListIndex(indexOf(vars().cmbX(), "Time"));
        for (int i = 0; i < vars().cmbY().ListCount(); ++i) vars().cmbY().setSelected(i, false);
        vars().cmdNext_Click();
        EXPECT_FALSE(vars().isHidden());
        vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
        vars().cmdNext_Click();
    });
    ui.expectMsgBox("Select both X and Y variables for plot.", ui::vbOK, "Select X and Y Variables!");
    expectLimitQuestion(ui::vbNo);
    run("mnuGraphScatter");
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"ScatterGraph"});

    // Exit in the data-bound line's dialog, then a data-bound line drawn: its Y alone is enough.
    expectVariablesExit();
    run("mnuGraphTimeSeries");
    ui.verify();
    ui.expectModal("frmVariables", [this](forms::Form&) {
        // With X cleared, a scatter request would be refused. The data-bound line needs just the
        // Y.
        vars().cmbX().setListIndex(-1);
        vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
        vars().cmdNext_Click();
        // These state flags hold -1 for true and 0 for false. The mode is on while this dialog is
        // answered and must be off again once the window has been opened, as checked below.
        EXPECT_EQ(State().DataBoundMode, -1);
    });
    ui.expectModal("frmTimeSeries", [](forms::Form& f) {
        auto& t = static_cast<graphs::frmTimeSeries&>(f);
        // The dialog starts with 0 for both limits and refuses a maximum that is not above the
        // minimum, so Next needs a larger value here.
        t.txtYMax()->setText("100");
        t.cmdNext_Click();
    });
    run("mnuGraphTimeSeries");
    ui.verify();
    EXPECT_EQ(builders(), (QStringList{"ScatterGraph", "OpenTimeSeriesWindow"}));
    EXPECT_EQ(State().DataBoundMode, 0);
    EXPECT_EQ(State().GraphKind, "Scatter"); // the data-bound line keeps the word
    EXPECT_EQ(data::CancelHandshake::Current().ExitCount, 0);
}

// Drives the handshake by hand, without dialogs. DialogClosed at -1 marks the command's own raise.
// ExitSub returns -1 only if the dialog's raise was counted before it, and both fields are back at
// 0 after the command's raise either way.
TEST_F(GraphCommandsTest, ExitSubCountsTwoRaisesAsCancelled) {
    data::CancelHandshake& h = data::CancelHandshake::Current();
    // Next: the command's raise alone.
    h.DialogClosed = -1;
    EXPECT_EQ(data::ExitSub(), 0);
    EXPECT_EQ(h.ExitCount, 0);
    EXPECT_EQ(h.DialogClosed, 0);
    // Exit: the dialog's raise, then the command's.
    EXPECT_EQ(data::ExitSub(), 0);
    // The dialog's raise reports 0, not a cancel, and is just remembered: count 0 becomes 1. The
    // command's raise then finds the 1, returns -1 and clears it.
    EXPECT_EQ(h.ExitCount, 1);
    h.DialogClosed = -1;
    EXPECT_EQ(data::ExitSub(), -1);
    EXPECT_EQ(h.ExitCount, 0);
    EXPECT_EQ(h.DialogClosed, 0);
}

// The Z list is enabled only for the length of a Z command, so each way out has to disable it
// again: a refusal, an Exit and a finished drawing.
TEST_F(GraphCommandsTest, ZCommandsRefuseAMissingZAndLeaveTheZListDisabled) {
    openSales();
    for (const char* item : {"mnugraphbar3dcluster", "mnuGraphScatter3D", "mnugraphSurface3D"}) {
        SCOPED_TRACE(item);
        // A known word before each turn shows which commands have stored theirs by the time they
        // refuse.
        State().GraphKind = "Line";
        expectVariables("Time", {"Value"});
        ui.expectMsgBox("Select a variable for the z axis!", ui::vbOK, "Select Z");
        run(item);
        ui.verify();
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(vars().cmbZ().Enabled());
        // The cluster command stored its word before the dialog.
        EXPECT_EQ(State().GraphKind, qstrcmp(item, "mnugraphbar3dcluster") == 0 ? "Bar3dC" : "Line");
    }
    // Cancelled with Exit, the Z list is disabled too, and "Bar3dC" stays.
    State().GraphKind = "Line";
    expectVariablesExit();
    run("mnugraphbar3dcluster");
    ui.verify();
    EXPECT_FALSE(vars().cmbZ().Enabled());
    EXPECT_EQ(State().GraphKind, "Bar3dC");
    // Bubble goes on without a Z.
    expectVariables("Time", {"Value"});
    // No message is queued here: a missing Z stops the three commands above but not this one.
    run("mnuGraphBubble");
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"BubbleGraph"});
}

// Each row varies one or more of the conditions. The overlay is offered for Scatter and Line when
// the active graph has the X variable as its bottom title, case included, a graph type from the
// accepted ones and no overlay yet. Types 3 and 6 pass for Scatter and Line but not for Bar and
// Polar, so the requested kind counts as well as the graph on screen.
TEST_F(GraphCommandsTest, TheOverlayIsOfferedOnlyForAGraphItCanJoin) {
    openSales();
    const struct {
        const char* kind;
        const char* bottomTitle;
        int graphType;
        int overlayGraph;
        bool offered;
    } rows[] = {
        {"Scatter", "Time", 9, 0, true},  {"Line", "Time", 6, 0, true},      {"Scatter", "Time", 3, 0, true},
        {"Scatter", "Time", 8, 0, true},  {"Scatter", "Time", 11, 0, true},  {"Scatter", "Time", 18, 0, true},
        {"Scatter", "Time", 19, 0, true}, {"Scatter", "Time", 4, 0, false},  {"Scatter", "Time", 1, 0, false},
        {"Scatter", "time", 9, 0, false}, {"Scatter", "Value", 9, 0, false}, {"Scatter", "Time", 9, 1, false},
        {"Bar", "Time", 3, 0, false},     {"Polar", "Time", 6, 0, false},
    };
    int number = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(r.kind, r.bottomTitle)
                         .arg(r.graphType)
                         .arg(r.overlayGraph)
                         .toStdString());
        auto* w = forms::Forms::create<FakeGraphWindow>(QStringLiteral(" %1").arg(++number));
        // The dispatcher looks at the active window, so the graph has to be a child of the host
        // before the request is made.
        main->host().addChild(w);
        w->chart->setBottomTitle(r.bottomTitle);
        w->chart->setGraphType(r.graphType);
        w->chart->setOverlayGraph(r.overlayGraph);
        // The grid window's activation refilled the lists when the last graph window closed.
        vars().cmbX().setListIndex(indexOf(vars().cmbX(), "Time"));
        vars().cmbY().setSelected(indexOf(vars().cmbY(), "Cost"), true);
        State().GraphKind = r.kind;
        if (r.offered) ui.expectMsgBox("Overlay Graph?", ui::vbNo, "Graph Overlay");
        expectLimitQuestion(ui::vbNo);
        // Among the kinds in this table, Line is the one with an option dialog.
        if (QLatin1String(r.kind) == QLatin1String("Line")) expectNext("frmLineOptions");
        lineGraphs();
        ui.verify();
        // The offers are answered with No, so the chart must keep the overlay count it was given,
        // whether the question came or not.
        EXPECT_EQ(w->chart->OverlayGraph(), r.overlayGraph);
        // Unloaded so that the next turn's window is the one graph the dispatcher can find.
        w->unload();
    }
}

// Two graph windows are open and the stored number names the first, while the second is active.
// The overlay must go to " 2", so the target has to come from the active window itself and not
// from CurrentGraphNumber.
TEST_F(GraphCommandsTest, AnAcceptedOverlayTargetsTheActiveWindowByItsOwnNumber) {
    openSales();
    auto* first = forms::Forms::create<FakeGraphWindow>(" 1");
    main->host().addChild(first);
    auto* w = forms::Forms::create<FakeGraphWindow>(" 2");
    main->host().addChild(w);
    w->chart->setBottomTitle("Time");
    w->chart->setGraphType(9);
    first->MyNumber(); // CurrentGraphNumber names another window
    State().GraphKind = "Scatter";
    vars().cmbX().setListIndex(indexOf(vars().cmbX(), "Time"));

    // Two Y variables: refused, nothing drawn, the window still free for an overlay.
    vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
    // The number of Ys is checked after the overlay has been accepted, so the refusal must leave
    // nothing marked: the chart's overlay count and OverlayMode both stay 0.
    vars().cmbY().setSelected(indexOf(vars().cmbY(), "Cost"), true);
    ui.expectMsgBox("Overlay Graph?", ui::vbYes, "Graph Overlay");
    ui.expectMsgBox("Only one Y variable can be used for an overlay graph", ui::vbOK,
                    "Select One Y Variable");
    lineGraphs();
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w->chart->OverlayGraph(), 0);
    EXPECT_EQ(data::RowRangeState::Current().OverlayMode, 0);

    // One Y: accepted with a second axis, drawn into that window.
    vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), false);
    // With Value taken out, Cost is the single Y left, and the same window is offered again
    // because the refusal did not mark it.
    ui.expectMsgBox("Overlay Graph?", ui::vbYes, "Graph Overlay");
    ui.expectMsgBox("Add second Y axis for overlay", ui::vbYes, "Second Y Axis?");
    expectLimitQuestion(ui::vbNo);
    lineGraphs();
    ui.verify();
    const data::RowRangeState& r = data::RowRangeState::Current();
    EXPECT_EQ(w->chart->OverlayGraph(), 1);
    EXPECT_EQ(r.OverlayMode, -1);
    EXPECT_EQ(r.OverlayTarget, " 2");
    EXPECT_EQ(r.SecondYAxis, -1);
    EXPECT_EQ(builders(), QStringList{"ScatterGraph"});
    // A second overlay onto the same window is never offered.
    expectLimitQuestion(ui::vbNo);
    // The chart's overlay count is now 1, which rules the offer out, so the row range is the only
    // question queued.
    lineGraphs();
    ui.verify();
}

// The target is marked as soon as the overlay is accepted, but the Line dialog comes later and can
// still be left with Exit. The mark and the second axis must then be undone; a count left at 1
// would keep this window from being offered again.
TEST_F(GraphCommandsTest, AnOverlayGivenUpInItsDialogFreesItsTarget) {
    openSales();
    auto* w = forms::Forms::create<FakeGraphWindow>(" 1");
    main->host().addChild(w);
    w->chart->setBottomTitle("Time");
    w->chart->setGraphType(6);
    State().GraphKind = "Line";
    vars().cmbX().setListIndex(indexOf(vars().cmbX(), "Time"));
    vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
    ui.expectMsgBox("Overlay Graph?", ui::vbYes, "Graph Overlay");
    ui.expectMsgBox("Add second Y axis for overlay", ui::vbYes, "Second Y Axis?");
    expectLimitQuestion(ui::vbNo);
    ui.expectModal("frmLineOptions",
                   [](forms::Form& f) { static_cast<graphs::frmLineOptions&>(f).cmdExit_Click(); });
    lineGraphs();
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w->chart->OverlayGraph(), 0);
    EXPECT_EQ(data::RowRangeState::Current().SecondYAxis, 0);
}

// --- the row range -----------------------------------------------------------------------------------

namespace {
// The row-range tests need two stages: the command, which returns without drawing, and the
// double-clicks on the grid, which finish the request. The helpers cover one stage each.
class RowRangeTest : public GraphCommandsTest {
protected:
    // Starts a Scatter request with a row range on the grid window.
    data::frmDataGrid* startPick() {
        // Returns with the pick under way and no click made yet. The grid must stay open until the
        // rows are chosen, since its double-clicks carry the request on.
        data::frmDataGrid* g = openSales();
        expectVariables("Time", {"Value"});
        expectLimitQuestion(ui::vbYes);
        ui.expectMsgBox("Select and then double click on first X variable row.", ui::vbOK,
                        "Select First Row");
        run("mnuGraphScatter");
        ui.verify();
        return g;
    }
    // Rows are counted from 1 here, as in the messages and the dialog, and from 0 in the grid: row
    // 5 becomes setCurrentRow(4). The handler is called directly, so no mouse event is involved.
    void doubleClick(data::frmDataGrid* g, int row) {
        g->grdDataGrid().setCurrentRow(row - 1);
        g->grdDataGrid_DblClick();
    }
    // The dialog after the second double-click, answered by pressing Yes with these rows typed.
    void expectLimit(const QString& low, const QString& last) {
        // The rows typed replace those that were double-clicked, so a test can reach values that
        // no click on the grid could give, such as 0 or 13.
        ui.expectModal("frmLimit", [low, last](forms::Form& f) {
            auto& d = static_cast<graphs::frmLimit&>(f);
            d.txtLow()->setText(low);
            d.txtLast()->setText(last);
            d.cmdYes_Click();
        });
    }
};
} // namespace

TEST_F(RowRangeTest, TheSameRowsForYDrawOnceFromTheDialog) {
    data::frmDataGrid* g = startPick();
    // A reference to the live state, so the checks further down see what the later clicks have
    // changed.
    const data::RowRangeState& r = data::RowRangeState::Current();
    EXPECT_EQ(r.LimitRows, -1);
    EXPECT_EQ(r.PickingRows, -1);
    EXPECT_EQ(r.PickGridCaption, "Sales");
    // While this is -1 the variable lists are not refilled, which would otherwise lose the X and Y
    // chosen for the graph that is still to be drawn.
    EXPECT_EQ(State().SuppressListRefresh, -1);
    EXPECT_TRUE(calls.empty()); // the command returned without a graph

    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    // First click: the row is noted and the last row asked for. The dialog appears after the
    // second click and opens with the two rows filled in.
    doubleClick(g, 5);
    ui.expectModal("frmLimit", [](forms::Form& f) {
        auto& d = static_cast<graphs::frmLimit&>(f);
        EXPECT_EQ(d.txtLow()->text(), "5");
        EXPECT_EQ(d.txtLast()->text(), "5");
        d.cmdYes_Click();
    });
    ui.expectMsgBox("Use same rows for Y variable?", ui::vbYes, "Use Same Rows For Y?");
    doubleClick(g, 5);
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"ScatterGraph"});
    EXPECT_EQ(r.LimitCount, 1);
    EXPECT_EQ(r.FirstXRow, 5);
    // The end is one past the last row: rows 5 to 5 give FirstXRow 5, EndXRow 6 and a count of 6 -
    // 5 = 1.
    EXPECT_EQ(r.EndXRow, 6);
    // Taking the same rows for Y ends the pick after the X pass; a second pass would show as 1.
    EXPECT_EQ(graphs::frmLimit::Instance().LimitPass, 0);
}

// The limits come from the table's 12 records. 9 to 5 lies inside them and fails on the order
// alone, -3 to -1 is in order but outside, and the last pair checks a number far beyond the table.
TEST_F(RowRangeTest, AReversedOrOutOfRangeRangeIsAskedForAgain) {
    const struct {
        const char* low;
        const char* last;
        const char* message;
    } bad[] = {
        {"9", "5", "First row can not be larger than last row!"},
        {"0", "5", "The rows must lie between 1 and 12."},
        {"5", "13", "The rows must lie between 1 and 12."},
        {"-3", "-1", "The rows must lie between 1 and 12."},
        {"5", "99999999", "The rows must lie between 1 and 12."},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.low);
        data::frmDataGrid* g = startPick();
        ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK,
                        "Select Last X Row");
        // Clicks on 5 and then 9 would be a valid range. The bad values come from what is typed in
        // the dialog, so it is the dialog's own check that is tested.
        doubleClick(g, 5);
        expectLimit(b.low, b.last);
        ui.expectMsgBox(b.message, ui::vbOK, "User Error!");
        // The dialog comes back for the same pass; corrected, exactly one graph is drawn.
        expectLimit("4", "8");
        ui.expectMsgBox("Use same rows for Y variable?", ui::vbYes, "Use Same Rows For Y?");
        doubleClick(g, 9);
        ui.verify();
        // The dialog was answered twice, but the refused answer must not have drawn anything: one
        // call in all.
        EXPECT_EQ(builders(), QStringList{"ScatterGraph"});
        const data::RowRangeState& r = data::RowRangeState::Current();
        EXPECT_EQ(r.FirstXRow, 4);
        EXPECT_EQ(r.EndXRow, 9);
        // Rows 4 to 8, both included: 9 - 4 = 5.
        EXPECT_EQ(r.LimitCount, 5);
        calls.clear();
        // The next turn opens the table again and starts its pick on a new grid window.
        g->unload();
    }
}

// X is picked with rows 2 and 4 and Y with rows 7 and 9, three rows each. The graph may be drawn
// only after the second pass, so calls stays empty between the two.
TEST_F(RowRangeTest, SeparateYRowsArePickedInASecondPass) {
    data::frmDataGrid* g = startPick();
    const data::RowRangeState& r = data::RowRangeState::Current();
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    doubleClick(g, 2);
    ui.expectModal("frmLimit", [](forms::Form& f) { static_cast<graphs::frmLimit&>(f).cmdYes_Click(); });
    ui.expectMsgBox("Use same rows for Y variable?", ui::vbNo, "Use Same Rows For Y?");
    ui.expectMsgBox("Select first row for Y variable.", ui::vbOK, "Select First Y Row");
    doubleClick(g, 4);
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(r.SeparateYRows, -1);
    EXPECT_EQ(r.PickingRows, -1);
    // LimitPass 1 tells the dialog that the rows it gets next belong to Y.
    EXPECT_EQ(graphs::frmLimit::Instance().LimitPass, 1);

    ui.expectMsgBox("Select and then double click on last Y variable row.", ui::vbOK, "Select Last Y Row");
    doubleClick(g, 7);
    ui.expectModal("frmLimit", [](forms::Form& f) { static_cast<graphs::frmLimit&>(f).cmdYes_Click(); });
    // No "same rows" question is queued for this pass: after the Y rows the request goes straight
    // to the builder.
    doubleClick(g, 9);
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"ScatterGraph"});
    EXPECT_EQ(r.FirstXRow, 2);
    EXPECT_EQ(r.EndXRow, 5);
    // X rows 2 to 4 end at 5, so the count is 5 - 2 = 3.
    EXPECT_EQ(r.LimitCount, 3);
    EXPECT_EQ(r.FirstYRow, 7);
    // The second pass unloaded the dialog, which let the lists go.
    EXPECT_EQ(r.PickingRows, 0);
    EXPECT_EQ(r.PickGridCaption, "");
    EXPECT_EQ(State().SuppressListRefresh, 0);
}

// Exit ends this pick but not the wish for a row range. The lists are released and LimitCancelled
// is back at 0, so the next click cannot be mistaken for a second one or for a cancelled pick.
TEST_F(RowRangeTest, ExitAbandonsThePickAndTheNextDoubleClickStartsAgain) {
    data::frmDataGrid* g = startPick();
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    doubleClick(g, 3);
    ui.expectModal("frmLimit", [](forms::Form& f) { static_cast<graphs::frmLimit&>(f).cmdExit_Click(); });
    doubleClick(g, 6);
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(State().SuppressListRefresh, 0);
    EXPECT_EQ(data::RowRangeState::Current().LimitCancelled, 0);
    // LimitRows is still set: the next double-click is a first X row again.
    ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK, "Select Last X Row");
    doubleClick(g, 4);
    ui.verify();
    // The click on row 4 was counted as the first of a new pair, not as a third.
    EXPECT_EQ(g->rowPick().PickClicks, 1);
}

// Between the command and the drawing, other code has run and the command has cleaned up after
// itself. What the kind needs must therefore be kept with the request or set up again when the
// drawing starts.
TEST_F(RowRangeTest, TheDeferredDrawingKeepsWhatItsKindNeeds) {
    // A 3D scatter drawn after its rows has its Z list; a 3D area's dialog offers two styles only.
    data::frmDataGrid* g = openSales();
    for (const char* item : {"mnuGraphScatter3D", "mnuGraphArea3D"}) {
        SCOPED_TRACE(item);
        const bool scatter = qstrcmp(item, "mnuGraphScatter3D") == 0;
        calls.clear();
        expectVariables("Time", {"Value"}, "Cost");
        expectLimitQuestion(ui::vbYes);
        ui.expectMsgBox("Select and then double click on first X variable row.", ui::vbOK,
                        "Select First Row");
        run(item);
        // The command has returned, so its Z list is disabled although its graph is still to come.
        // The check after the drawing shows that the builder got its Z all the same.
        EXPECT_FALSE(vars().cmbZ().Enabled());
        ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK,
                        "Select Last X Row");
        doubleClick(g, 1);
        expectLimit("1", "6");
        ui.expectMsgBox("Use same rows for Y variable?", ui::vbYes, "Use Same Rows For Y?");
        // When a row range is picked, the option dialog comes after the rows and not before the
        // command returns.
        ui.expectModal(scatter ? "frmScatter3D" : "frmAreaOptions", [scatter](forms::Form& f) {
            if (!scatter) {
                const auto& opts = static_cast<graphs::frmAreaOptions&>(f).optGraphStyle();
                EXPECT_TRUE(opts[1]->isEnabled());
                for (int i = 2; i <= 4; ++i) EXPECT_FALSE(opts[i]->isEnabled());
            }
            f.findChild<QPushButton*>("cmdNext")->click();
        });
        doubleClick(g, 6);
        ui.verify();
        ASSERT_EQ(builders(), QStringList{"BuildGraph"});
        EXPECT_EQ(calls[0].zEnabled, scatter);
        EXPECT_FALSE(vars().cmbZ().Enabled());
    }
    // The limit to two styles belongs to the 3D area request alone. The dialog instance is shared,
    // so the other styles must be enabled again for a flat area graph.
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(graphs::frmAreaOptions::Instance().optGraphStyle()[i]->isEnabled());
}

TEST_F(GraphCommandsTest, ThePickingGridIsFoundByExactCaptionFirst) {
    // Grid windows stood in for by forms of that name; the one whose caption only contains the
    // caption comes first.
    auto grid = [](const char* caption) {
        // The object name is what makes a plain form count as a grid window in this search, so no
        // real grid or table is needed.
        auto* f = forms::Forms::create<forms::Form>(QStringLiteral("frmDataGrid"));
        f->setCaption(caption);
        return f;
    };
    forms::Form* old = grid("Old Sales");
    forms::Form* sales = grid("Sales");
    EXPECT_EQ(graphs::FindPickingGrid("Sales"), sales);
    // No caption equals "ales", so the search falls back on captions that contain it and takes the
    // first window created. "Sales" above is found exactly, although "Old Sales" contains it and
    // comes earlier.
    EXPECT_EQ(graphs::FindPickingGrid("ales"), old);
    EXPECT_EQ(graphs::FindPickingGrid("Costs"), nullptr);
}

// --- the option dialogs ------------------------------------------------------------------------------

TEST_F(GraphCommandsTest, OptionDialogsOfferTheirDefaultsAndKeepOrForgetTheLastChoice) {
    using namespace graphs;
    // Set before the dialog is first made, since the caption is built from this word.
    // Form_Activate builds it again, which is how the kept dialog takes on "Line" further down.
    State().GraphKind = "Log/Lin";
    frmLineOptions& line = frmLineOptions::Instance();
    EXPECT_EQ(line.caption(), "Log/Lin Options");
    EXPECT_EQ(line.GraphStyle(), 0);
    EXPECT_EQ(line.ThickLines(), 0);
    EXPECT_EQ(line.optGraphStyle()[2]->text(), "Sticks betweeb points and Y origin");
    line.optGraphStyle()[5]->setChecked(true);
    line.optThick()->setChecked(true);
    line.cmdExit_Click(); // Exit hides: the choice stays
    State().GraphKind = "Line";
    line.Form_Activate();
    EXPECT_EQ(frmLineOptions::Instance().caption(), "Line Options");
    EXPECT_EQ(frmLineOptions::Instance().GraphStyle(), 5);
    EXPECT_EQ(frmLineOptions::Instance().ThickLines(), 1);

    frmAreaOptions& area = frmAreaOptions::Instance();
    EXPECT_EQ(area.caption(), "Area Graph Options");
    EXPECT_EQ(area.GraphStyle(), 0);
    area.optGraphStyle()[3]->setChecked(true);
    area.cmdExit_Click(); // Exit unloads: "Stacked" comes back
    // Unloading only posts the deletion. With no event loop running here, the posted event has to
    // be delivered by hand before Instance() can give a new dialog with its defaults.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmAreaOptions::Instance().GraphStyle(), 0);

    frmBoxwhisker& box = frmBoxwhisker::Instance();
    EXPECT_EQ(box.DataOption(), -1); // no data option chosen at first
    for (int i = 3; i <= 6; ++i) EXPECT_FALSE(box.chkOption(i)->isChecked());
    EXPECT_EQ(box.chkOption(4)->text(), "No whisker");
    EXPECT_EQ(box.findChild<QPushButton*>("cmdExit"), nullptr);
    EXPECT_FALSE(box.cmdNext()->isDefault());

    frmScatter3D& s3 = frmScatter3D::Instance();
    EXPECT_EQ(s3.GraphStyle(), 0);
    // Like the line dialog and unlike the area dialog, this one is hidden on Exit, so style 2 is
    // still chosen when it is asked for again.
    s3.optStyle()[2]->setChecked(true);
    s3.cmdExit_Click(); // hides and draws nothing; the choice stays
    EXPECT_TRUE(s3.isHidden());
    EXPECT_EQ(frmScatter3D::Instance().GraphStyle(), 2);
    EXPECT_TRUE(calls.empty());

    frmSurface& surface = frmSurface::Instance();
    EXPECT_EQ(surface.caption(), "Surface Graph Options");
    EXPECT_EQ(surface.GraphStyle(), 0);
    EXPECT_EQ(surface.optStyle().size(), 6);
    EXPECT_EQ(surface.findChild<QPushButton*>("cmdExit"), nullptr);
}

TEST_F(GraphCommandsTest, TheSurfaceOptionsClosedWithTheWindowsXDrawNothing) {
    openSales();
    // Closed with the title bar's X: no surface, and no later graph is sorted for it.
    expectVariables("Time", {"Value"}, "Cost");
    // The dialog has no Exit button, so closing the window is the way to give up. It must count as
    // a cancel and not as Next, and SortByZX must go back to 0 or the next graph would have its
    // source sorted by Z and X.
    ui.expectModal("frmSurface", [](forms::Form& f) { f.close(); });
    run("mnugraphSurface3D");
    ui.verify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(State().SortByZX, 0);
    // Next draws in the style chosen.
    expectVariables("Time", {"Value"}, "Cost");
    ui.expectModal("frmSurface", [](forms::Form& f) {
        auto& d = static_cast<graphs::frmSurface&>(f);
        d.optStyle()[4]->setChecked(true);
        d.cmdNext()->click();
    });
    // Takes the place of the fixture's recorder for this slot, to look at the request itself: the
    // index of the chosen option must arrive as graphStyle. TearDown removes it with the others.
    graphs::GraphBuilders::Current().SurfaceGraph = [this](const graphs::GraphRequest& request) {
        EXPECT_EQ(request.graphStyle, 4);
        EXPECT_EQ(request.z, "Cost");
        calls.push_back({"SurfaceGraph", graphs::GraphKindWord(request.kind), true, request.withZ});
    };
    run("mnugraphSurface3D");
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"SurfaceGraph"});
}

// Empty fields are looked for first, in the order maximum, minimum, sample time; the comparison
// comes last. With all three empty the maximum is named, and with only the minimum filled in as
// well as the maximum, the time is.
TEST_F(GraphCommandsTest, TheDataBoundSettingsAreCheckedInOrder) {
    using graphs::frmTimeSeries;
    frmTimeSeries& t = frmTimeSeries::Instance();
    EXPECT_EQ(t.txtYMin()->text(), "0");
    EXPECT_EQ(t.txtYMax()->text(), "0");
    EXPECT_EQ(t.txtTime()->text(), "10");
    const struct {
        const char* min;
        const char* max;
        const char* time;
        const char* message;
        const char* title;
    } rows[] = {
        {"0", "0", "10", "Y maximum must be larger than Y minimum.", "Y Max <= Y Min"},
        {"5", "5", "10", "Y maximum must be larger than Y minimum.", "Y Max <= Y Min"},
        {"", "", "", "Enter a value for Y axis maximum.", "Y Max"},
        {"", "3", "", "Enter a value for Y axis minimum.", "Y Min"},
        {"1", "3", "", "Enter a value for time sample (s).", "Sample Time"},
        {"9", "3", "10", "Y maximum must be larger than Y minimum.", "Y Max <= Y Min"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        t.txtYMin()->setText(r.min);
        t.txtYMax()->setText(r.max);
        t.txtTime()->setText(r.time);
        ui.expectMsgBox(r.message, ui::vbOK, r.title);
        // Called on the dialog directly, outside any request, so a refusal can be checked without
        // running a command for each row.
        t.cmdNext_Click();
        ui.verify();
        EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly | ui::vbCritical);
        EXPECT_TRUE(calls.empty());
    }
    // A negative minimum is allowed. The values are typed before the command runs and the expected
    // dialog below just presses Next, so the request must use this same instance and not reset its
    // fields.
    t.txtYMin()->setText("-1.5");
    t.txtYMax()->setText("2");
    t.txtTime()->setText("3");
    openSales();
    ui.expectModal("frmVariables", [](forms::Form&) {
        vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
        vars().cmdNext_Click();
    });
    ui.expectModal("frmTimeSeries", [](forms::Form& f) { static_cast<frmTimeSeries&>(f).cmdNext_Click(); });
    run("mnuGraphTimeSeries");
    ui.verify();
    EXPECT_EQ(builders(), QStringList{"OpenTimeSeriesWindow"});
    // Exit unloads it: the defaults come back.
    frmTimeSeries::Instance().cmdExit_Click();
    // The unloaded dialog is deleted by a posted event, which has to be delivered before the next
    // Instance().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmTimeSeries::Instance().txtYMax()->text(), "0");
}

TEST_F(GraphCommandsTest, EscapePressesExitWhereThereIsOneAndNothingElsewhere) {
    using namespace graphs;
    frmScatter3D& s3 = frmScatter3D::Instance();
    s3.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key event goes straight to the form, so the test does not depend on which window has the
    // focus.
    QCoreApplication::sendEvent(&s3, &esc);
    EXPECT_TRUE(s3.isHidden());
    frmSurface& surface = frmSurface::Instance();
    surface.show();
    QCoreApplication::sendEvent(&surface, &esc);
    // The surface dialog has no Exit button for Escape to press, so the key must leave it open.
    EXPECT_TRUE(surface.isVisible());
    surface.hide();
}

TEST_F(GraphCommandsTest, AMissingTableOrFieldSaysSoAndOtherErrorsAreShown) {
    openSales();
    // 3265 and 3011 are reported as a table that cannot be found; 5 stands for all errors the
    // request does not expect and is shown with its own text.
    for (int number : {3265, 3011, 5}) {
        SCOPED_TRACE(number);
        graphs::GraphBuilders::Current().ScatterGraph = [number](const graphs::GraphRequest&) {
            // The builder fails with the busy pointer already set, the worst moment for it. The
            // pointer must be restored on the error path, not just after a finished drawing.
            data::BusyMousePointer();
            throw vb::AppError(number);
        };
        expectVariables("Time", {"Value"});
        expectLimitQuestion(ui::vbNo);
        if (number != 5)
            ui.expectMsgBox("An error occured. Please select or open the data table for graph.", ui::vbOK,
                            "Can't Find Table");
        else // nothing the request expects: the user is told, not left with nothing drawn
            ui.expectMsgBox("Error 5: Invalid procedure call or argument");
        run("mnuGraphScatter");
        ui.verify();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the pointer is back
        EXPECT_EQ(data::CancelHandshake::Current().ExitCount, 0);
    }
}

// Any exception, not only the program's errors: the menu item's handler fails, the user is told, and
// the program runs on to the next command.
TEST_F(GraphCommandsTest, AFailureOfAnyKindBehindAMenuItemIsShownAndTheProgramRunsOn) {
    openSales();
    // Hides the fixture's vector of the same name inside this test, where only the number of calls
    // matters.
    int calls = 0;
    graphs::GraphBuilders::Current().ScatterGraph = [&calls](const graphs::GraphRequest&) {
        ++calls;
        throw std::runtime_error("the builder failed");
    };
    // The menu item is triggered instead of calling run(), because the handler behind the item is
    // what has to catch the exception; run() calls the command directly.
    QAction* item = main->menuItem("mnuGraphScatter");
    ASSERT_NE(item, nullptr);
    // The second attempt shows that the first failure left no state behind that blocks the same
    // command.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        expectVariables("Time", {"Value"});
        expectLimitQuestion(ui::vbNo);
        ui.expectMsgBox("the builder failed");
        item->trigger();
        ui.verify();
        // The mask keeps the bits in which vbCritical lies, so the comparison does not depend on
        // which buttons the box has.
        EXPECT_EQ(ui.lastMsgBoxButtons() & 0x70, ui::vbCritical);
        EXPECT_EQ(calls, attempt);
    }
}

TEST_F(GraphCommandsTest, AScatterCommandDrawsThroughTheProgramsOwnBuilder) {
    // Takes the recorders out again, so that the command reaches the real builder. The second
    // Restore in TearDown then has nothing left to undo.
    graphs::GraphBuilders::Restore();
    openSales();
    expectVariables("Time", {"Value"});
    expectLimitQuestion(ui::vbNo);
    ui.expectModal("frmScatter", [](forms::Form& f) { f.findChild<QPushButton*>("cmdNext")->click(); });
    run("mnuGraphScatter");
    ui.verify();
    QWidget* graph = State().LastGraphForm;
    ASSERT_NE(graph, nullptr);
    auto* chart = graph->findChild<chart::ChartControl*>("graph");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->Visible());
    // One point for each row of the table, as the range question was answered with No.
    EXPECT_EQ(chart->NumPoints(), 12);
    if (auto* g = dynamic_cast<graphs::GraphForm*>(graph)) g->SavedGraph();
}

TEST_F(GraphCommandsTest, AScatterThroughTheEventLoopShowsItsStatistics) {
    graphs::GraphBuilders::Restore();
    openSales();
    // The lists are set directly and lineGraphs() is called instead of the command: without the
    // scripted runner nobody would answer the variables dialog.
    vars().cmbX().setListIndex(indexOf(vars().cmbX(), "Time"));
    vars().cmbY().setSelected(indexOf(vars().cmbY(), "Value"), true);
    State().GraphKind = "Scatter";
    forms::setModalRunner(nullptr); // the real modal loop
    bool shown = false;
    QTimer poll;
    // lineGraphs() does not return while the dialog is open, so the click has to come from a timer
    // that the modal loop itself serves. The visibility check keeps it from pressing Next on a
    // dialog that is not yet shown or already hidden.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (forms::Form* f = forms::Forms::findByName("frmScatter"); f && f->isVisible()) {
            shown = true;
            f->findChild<QPushButton*>("cmdNext")->click();
        }
    });
    poll.start(20);
    // A way out if the click never comes: after three seconds the dialog is hidden and the modal
    // loop can end, so the test goes on to its checks instead of hanging.
    QTimer::singleShot(3000, [] {
        if (forms::Form* f = forms::Forms::findByName("frmScatter")) f->hideForm();
    });
    expectLimitQuestion(ui::vbNo);
    lineGraphs();
    // Stopped before the checks: the timer's lambda refers to local variables of this test and has
    // nothing more to do once the graph is drawn.
    poll.stop();
    EXPECT_TRUE(shown);
    QWidget* graph = State().LastGraphForm;
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->findChild<chart::ChartControl*>("graph")->Visible());
    if (auto* g = dynamic_cast<graphs::GraphForm*>(graph)) g->SavedGraph();
    forms::setModalRunner(&ui);
}
