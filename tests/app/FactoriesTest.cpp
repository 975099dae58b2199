// The child-window factories: the numbers of the 2D graph windows, the caption each window takes
// and when its load runs, the chart option every graph window gets, centimetres, and where the text
// and picture windows appear.
#include "AppErrorOf.h"
#include "TempSettings.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <gtest/gtest.h>

namespace {

using data::GraphWindowMakers;
using data::State;

// Stands in for the graph windows, which come with the graphs folder: a chart named "graph", and
// what its load saw.
class TestGraphWindow : public forms::Form {
public:
    // The caption set here is a marker: a test that still reads "design caption" later knows that
    // the factory left the caption alone. The chart is a child of the window and dies with it.
    explicit TestGraphWindow(const QString& name) : Form(name) {
        setWindowTitle("design caption");
        chart = new chart::ChartControl(this);
        chart->setObjectName("graph");
    }
    chart::ChartControl* chart;
    // Filled in Form_Load, so a test can tell what the factory had set before the load from what
    // it set afterwards.
    QString numberAtLoad;
    QString captionAtLoad;
    // Starts as true so that a check for false passes only when the load really ran and found the
    // window hidden.
    bool visibleAtLoad = true;
    bool centimetres = false;

protected:
    // Copies the values instead of checking them here, because the expected number and caption
    // differ from test to test.
    void Form_Load() override {
        numberAtLoad = State().NewGraphNumber;
        captionAtLoad = caption();
        visibleAtLoad = isVisible();
    }
};

// A child window the graph is drawn from.
class SourceWindow : public forms::Form {
public:
    SourceWindow() : Form(QStringLiteral("frmDataGrid")) {}
};

class FactoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        for (auto [kind, name] : {std::pair{GraphWindowMakers::Kind::Graph2D, "frmGraph"},
                                  std::pair{GraphWindowMakers::Kind::Graph3D, "frmgraph3d"},
                                  std::pair{GraphWindowMakers::Kind::TimeSeries, "frmGraph2"}}) {
            // The maker runs long after this loop step has ended, so it captures its own copy of
            // the name. The cast in the second function relies on the first one having made a
            // TestGraphWindow.
            const QString formName = QString::fromLatin1(name);
            GraphWindowMakers::Register(
                kind, {[formName] { return forms::Forms::create<TestGraphWindow>(formName); },
                       [](forms::Form& w) { static_cast<TestGraphWindow&>(w).centimetres = true; }});
        }
        State().DatabasePath = settings.path("graphs.mdb");
        // The database is created and closed again at once, so that the file exists when the main
        // window is opened on it in the next step.
        dao::DBEngine::Workspaces(0)->CreateDatabase(State().DatabasePath)->Close();
        main = testing_support::OpenMainWindowOn(State().DatabasePath);
    }
    void TearDown() override {
        for (auto kind : {GraphWindowMakers::Kind::Graph2D, GraphWindowMakers::Kind::Graph3D,
                          GraphWindowMakers::Kind::TimeSeries})
            GraphWindowMakers::Unregister(kind);
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
    }

    // Gives null when no child is active and also when the active child is of another class, such
    // as a SourceWindow. That is why tests check the result before using it.
    TestGraphWindow* active() const { return dynamic_cast<TestGraphWindow*>(main->host().activeChild()); }
    TestGraphWindow* addGraph() {
        main->AddGraph();
        return active();
    }
    // The caption is in place before the window joins the host, so a graph made next can take it
    // from the active child.
    SourceWindow* addSource(const QString& caption) {
        auto* w = forms::Forms::create<SourceWindow>();
        w->setCaption(caption);
        main->host().addChild(w);
        return w;
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
};

// The numbers are texts with a leading space. Graph 2 is closed in the loop step where i is 1, yet
// the next graph is " 3" and GraphCount ends at 4: the count follows windows made, not windows
// open.
TEST_F(FactoriesTest, GraphWindowsAreNumberedForTheWholeRun) {
    addSource("Sales");
    const char* expected[] = {" 1", " 2", " 3", " 4"};
    for (int i = 0; i < 4; ++i) {
        TestGraphWindow* g = addGraph();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(State().NewGraphNumber, expected[i]);
        // The window's load took the number before the caption was set.
        EXPECT_EQ(g->numberAtLoad, expected[i]);
        EXPECT_EQ(g->captionAtLoad, "design caption");
        EXPECT_EQ(State().LastGraphForm, g);
        // Closing windows never gives a number back.
        if (i == 1) g->unload();
    }
    EXPECT_EQ(main->GraphCount, 4);
}

// The load sees a hidden window that is visible once AddGraph returns, so loading comes before
// showing.
TEST_F(FactoriesTest, A2DGraphIsCaptionedAfterTheWindowItIsDrawnFrom) {
    addSource("Sales");
    TestGraphWindow* g = addGraph();
    EXPECT_EQ(g->caption(), "Sales");
    EXPECT_TRUE(g->isMdiChild());
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->visibleAtLoad);
    EXPECT_EQ(g->chart->NewWindowOption(16), 2);
    // A second graph drawn while the first is active takes the first one's caption.
    EXPECT_EQ(addGraph()->caption(), "Sales");
}

TEST_F(FactoriesTest, A2DGraphMadeWithNoActiveWindowKeepsItsCaptionAndIsShown) {
    TestGraphWindow* g = addGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->caption(), "design caption");
    EXPECT_EQ(g->numberAtLoad, " 1");
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->chart->NewWindowOption(16), 2);
}

// Two 2D graphs bring the number to " 2". The 3D window loads with that same " 2" and leaves it,
// so the next 2D graph gets " 3". Its caption comes from CurrentSource, "Costs", not from the
// active window.
TEST_F(FactoriesTest, A3DGraphSharesTheNumberOfTheLast2DGraph) {
    addSource("Sales");
    addGraph();
    addGraph();
    State().CurrentSource = "Costs";
    main->AddGraph3D();
    TestGraphWindow* g3 = active();
    ASSERT_NE(g3, nullptr);
    EXPECT_EQ(g3->name(), "frmgraph3d");
    EXPECT_EQ(g3->numberAtLoad, " 2");
    EXPECT_EQ(State().NewGraphNumber, " 2");
    EXPECT_EQ(g3->caption(), "Costs");
    EXPECT_EQ(State().Last3DGraphForm, g3);
    EXPECT_EQ(g3->chart->NewWindowOption(16), 2);
    EXPECT_EQ(addGraph()->numberAtLoad, " 3");
}

TEST_F(FactoriesTest, TheTimeSeriesWindowIsReturnedShownWithItsChartOption) {
    addSource("Sales");
    forms::Form* w = main->Addgraph2();
    auto* g = dynamic_cast<TestGraphWindow*>(w);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "frmGraph2");
    EXPECT_EQ(active(), g);
    EXPECT_EQ(g->caption(), "design caption"); // its caption is its own business
    EXPECT_EQ(g->chart->NewWindowOption(16), 2);
    // Still the empty text of a fresh state: this factory takes no number.
    EXPECT_EQ(State().NewGraphNumber, "");
}

// The flag is 0 for off and -1 for on. Each window is fetched right after it is made, because the
// next factory call makes another one active. The time series window is expected to ignore the
// flag in both passes.
TEST_F(FactoriesTest, MetricGraphWindowsMeasureInCentimetres) {
    for (int16_t metric : {int16_t(0), int16_t(-1)}) {
        State().UseMetric = metric;
        main->AddGraph();
        TestGraphWindow* g2 = active();
        main->AddGraph3D();
        TestGraphWindow* g3 = active();
        auto* ts = dynamic_cast<TestGraphWindow*>(main->Addgraph2());
        EXPECT_EQ(g2->centimetres, metric == -1);
        EXPECT_EQ(g3->centimetres, metric == -1);
        EXPECT_FALSE(ts->centimetres);
    }
}

TEST_F(FactoriesTest, WithoutAGraphWindowClassTheFactoriesMakeNothing) {
    for (auto kind : {GraphWindowMakers::Kind::Graph2D, GraphWindowMakers::Kind::Graph3D,
                      GraphWindowMakers::Kind::TimeSeries})
        GraphWindowMakers::Unregister(kind);
    // AddGraph ends silently, having counted the window.
    main->AddGraph();
    // The number moves on to " 1" although no window follows, so it is taken before the missing
    // maker is noticed.
    EXPECT_EQ(State().NewGraphNumber, " 1");
    EXPECT_EQ(main->host().activeChild(), nullptr);
    // The others hand their error to the caller.
    EXPECT_APP_ERROR(main->AddGraph3D(), 429);
    EXPECT_THROW(main->Addgraph2(), vb::AppError);
    EXPECT_TRUE(main->host().children().isEmpty());
}

TEST_F(FactoriesTest, TextAndPictureWindowsAreShownAsChildWindows) {
    data::frmDocument2* doc = main->AddForm();
    EXPECT_TRUE(doc->isMdiChild());
    EXPECT_TRUE(doc->isVisible());
    EXPECT_EQ(main->host().activeChild(), doc);
    EXPECT_EQ(doc->caption(), "Text File");

    data::frmPicture* pic = main->AddPicture();
    EXPECT_TRUE(pic->isMdiChild());
    EXPECT_EQ(main->host().activeChild(), pic);
    EXPECT_EQ(pic->caption(), "Form1");
    // Neither touches the graph numbers.
    EXPECT_EQ(main->GraphCount, 0);
}

// Open forms are indexed from 0, so with `before` forms open the new one sits at index `before`.
// The window is neither visible nor a child until Show is called, and the active child stays the
// source window meanwhile.
TEST_F(FactoriesTest, ThePictureRecordWindowIsLoadedHiddenAtTheEndOfTheOpenForms) {
    const QString db = settings.path("pics.mdb");
    {
        auto d = dao::DBEngine::Workspaces(0)->CreateDatabase(db);
        d->Execute("CREATE TABLE [A_pic] ([Item] COUNTER, [Name] TEXT, [Picture] LONGBINARY)");
        // The counter column gives this row the number 1, which PicRecordID asks for below. Its
        // picture is left null.
        d->Execute("INSERT INTO [A_pic] ([Name]) VALUES ('empty')");
        d->Close();
    }
    graphs::frmVariables::Instance(); // a hidden dialog counts among the open forms
    addSource("Sales");
    State().PicDbPath = db;
    State().PicTable = "A_pic";
    State().PicRecordID = 1;
    const int before = forms::Forms::count();
    data::frmPicture2* w = main->AddPicture2();
    EXPECT_EQ(forms::Forms::count(), before + 1);
    EXPECT_EQ(State().PicFormIndex, before);
    EXPECT_EQ(forms::Forms::at(State().PicFormIndex), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isMdiChild());
    EXPECT_EQ(main->host().activeChild()->caption(), "Sales");

    w->setCaption("Stored picture");
    w->Show();
    EXPECT_TRUE(w->isMdiChild());
    EXPECT_EQ(main->host().activeChild(), w);
}

} // namespace
