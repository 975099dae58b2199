// The 2D and 3D graph windows with the main window loaded on a small database made by each test:
// numbers, the status text, the save question, the lists kept in step on activation, point clicks
// and the 3D view animation.
#include "BuilderFixture.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "chart/fit/GsContext.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Timer.h"
#include "graphs/GraphForm.h"
#include "graphs/frmGraph.h"
#include "graphs/frmVariables.h"
#include "graphs/frmgraph3d.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using data::State;
using graphs::ClickedValueText;
using graphs::frmGraph;
using graphs::frmgraph3d;
using graphs::GraphForm;
using graphs::GraphSizeText;
using graphs::SizeTextForm;

// The closing question in full, shared by the tests that script an answer to it.
const QString SaveQuestion = QStringLiteral("Save graph before closing?");

// Puts recorders in place of two calls the graph windows make, saving and trend lines, so a test
// sees which window was handed over without a file being written. Tests that need a real file put
// the main window's SaveGraphAs back in.
class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        dbPath = settings.path("graphs.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
            db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Month] DOUBLE, [Value] DOUBLE)");
            // The one row, with a Value above 1, is also what the query Big sales finds.
            db->Execute("INSERT INTO [Sales] ([Month], [Value]) VALUES (1, 12.345)");
            db->Execute("CREATE TABLE [Costs] ([Observation] COUNTER, [Item] TEXT, [Amount] DOUBLE)");
            db->CreateQueryDef("Big sales", "SELECT [Month], [Value] FROM [Sales] WHERE [Value] > 1");
            db->Close();
        }
        State().CurrentSource = "Sales";
        main = testing_support::OpenMainWindowOn(dbPath);
        // Graphs are drawn from the table's grid window, as the Graph commands require.
        main->cmbTables().setText("Sales");
        // Choosing the table opened its grid window and made it active. The tests go back to it to
        // take the activation away from a graph.
        grid = main->host().activeChild();
        // True tells the closing window that its graph was saved, so it goes on closing. Both
        // recorders capture this fixture, so TearDown has to take them out before it is destroyed.
        GraphForm::calls().SaveGraphAs = [this](forms::Form& w) {
            saved.append(&w);
            return true;
        };
        GraphForm::calls().AddTrendLines = [this] {
            ++trendLineCalls;
            // Read inside the call because the flag is back at 0 once the click has been handled.
            equationOnlyDuringCall = State().EquationOnly;
        };
    }
    void TearDown() override {
        GraphForm::calls().SaveGraphAs = nullptr;
        GraphForm::calls().AddTrendLines = nullptr;
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    // The new window is the active one after AddGraph, which is how it is found. The result is
    // null if the active window is of another kind.
    frmGraph* addGraph() {
        main->AddGraph();
        return qobject_cast<frmGraph*>(main->host().activeChild());
    }
    frmgraph3d* addGraph3D() {
        main->AddGraph3D();
        return qobject_cast<frmgraph3d*>(main->host().activeChild());
    }
    QString status() const { return main->sbStatusBar()->PanelText(1); }
    bool enabled(const char* item) const { return main->menuItem(QString::fromLatin1(item))->isEnabled(); }
    void activate(forms::Form* w) { main->host().setActive(w); }
    // Resizes the window's sub-window so that the window's own size changes.
    static void grow(GraphForm* w) {
        QMdiSubWindow* sub = w->subWindow();
        // Adds to the present size, so calling it again is a real resize each time and not a
        // repeat of the same size.
        sub->resize(sub->size() + QSize(40, 30));
    }
    // Fills a chart with sets of points and draws it, so that it can be clicked.
    static void fill(chart::ChartControl& g, int type, const std::vector<std::vector<double>>& sets) {
        // The first set gives the number of points for the whole chart, so there must be at least
        // one set and all of them should be equally long. {{1, 2}, {3, 4}} gives two sets of two
        // points.
        g.setGraphType(type);
        g.setNumSets(int(sets.size()));
        g.setNumPoints(int(sets[0].size()));
        for (size_t s = 0; s < sets.size(); ++s) {
            // The chart counts sets and points from 1, the vectors from 0.
            g.setThisSet(int(s + 1));
            for (size_t p = 0; p < sets[s].size(); ++p) {
                g.setThisPoint(int(p + 1));
                g.setGraphData(sets[s][p]);
            }
        }
        // Leaves set 1 as the current set, whatever the number of sets; the click tests rely on
        // knowing it.
        g.setThisSet(1);
        g.setVisible(true);
        g.setDrawMode(2);
    }
    // A click on the point, as the chart reports it.
    static void click(GraphForm* w, short set, short point) {
        // Has to live until the handler on the next line returns, so it is a named local: a
        // temporary would end before the call.
        gs::Context::ClickScope scope(&w->graph().model());
        w->graph_PointClick(set, point);
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString dbPath;
    app::frmMain* main = nullptr;
    // The grid window of Sales, owned by the main window. A test that unloads it must not use the
    // pointer after the deferred delete has run.
    forms::Form* grid = nullptr;
    // The windows handed to the save recorder, in the order of the calls. Tests compare the
    // addresses alone.
    QList<forms::Form*> saved;
    int trendLineCalls = 0;
    int16_t equationOnlyDuringCall = 0;
};

// --- texts ---------------------------------------------------------------------------------------------

TEST(GraphWindowTexts, SizeTextInItsThreeForms) {
    // Height comes before width, in the values and in the text. Numbers have two decimals and at
    // least two digits before the point: 3.256 reads 03.26, 123.456 reads 123.46 and 0.004 reads
    // 00.00. The two centimetre forms differ just in the blank before cm, which later tests use to
    // tell which event wrote the text.
    struct Case {
        double height, width;
        SizeTextForm form;
        const char* expected;
    } cases[] = {
        {3.256, 5.256, SizeTextForm::Inch, "Graph Sales dimensions: 03.26'' x 05.26''"},
        {12.5, 0.004, SizeTextForm::Inch, "Graph Sales dimensions: 12.50'' x 00.00''"},
        {8.276, 13.36, SizeTextForm::CentimetreActivation, "Graph Sales dimensions: 08.28 x 13.36 cm"},
        {8.28, 13.364, SizeTextForm::CentimetreResize, "Graph Sales dimensions: 08.28 x 13.36cm"},
        {123.456, 9.999, SizeTextForm::CentimetreResize, "Graph Sales dimensions: 123.46 x 10.00cm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphSizeText("Sales", c.height, c.width, c.form), c.expected) << c.expected;
}

TEST(GraphWindowTexts, ClickedValues) {
    // From 0.01 upwards a value has two decimals; 0.005, zero and negative values take the
    // exponent form. So 0.01 stays 0.01, while -3 becomes -3.00E+00 although it is not small.
    struct Case {
        double value;
        const char* expected;
    } cases[] = {{12.345, "12.35"}, {0.005, "5.00E-03"}, {-3, "-3.00E+00"},    {0.01, "0.01"},
                 {0, "0.00E+00"},   {1234.5, "1234.50"}, {0.00123, "1.23E-03"}};
    for (const Case& c : cases) EXPECT_EQ(ClickedValueText(c.value), c.expected) << c.value;
}

// --- numbers and public methods --------------------------------------------------------------------------

TEST_F(GraphWindowTest, A3DWindowSharesTheNumberOfThe2DWindowMadeBeforeIt) {
    // Made first on purpose: with no 2D window yet there is no number to share.
    frmgraph3d* before = addGraph3D();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GraphNumber(), "") << "no 2D window was made yet";
    frmGraph* first = addGraph();
    frmGraph* second = addGraph();
    frmgraph3d* after = addGraph3D();
    ASSERT_TRUE(first && second && after);
    EXPECT_EQ(first->GraphNumber(), " 1");
    EXPECT_EQ(second->GraphNumber(), " 2");
    // A 3D window takes over the latest number without counting on, so it has the number of the
    // second 2D window.
    EXPECT_EQ(after->GraphNumber(), " 2");
    EXPECT_EQ(State().CurrentGraphNumber, " 2");
    // MyNumber is more than a getter: it also makes the window's number the current one, which
    // goes from 2 to 1 here.
    EXPECT_EQ(first->MyNumber(), " 1");
    EXPECT_EQ(State().CurrentGraphNumber, " 1");
    EXPECT_EQ(first->MyNumber(), " 1");
    // Deactivating a window makes it the current graph.
    activate(first);
    // Activating the 3D window deactivates the first one, and that leaves 1 as the current number
    // although the 3D window itself has 2.
    activate(after);
    EXPECT_EQ(State().CurrentGraphNumber, " 1");
    EXPECT_EQ(after->caption(), "Sales");
    EXPECT_EQ(after->graph().NewWindowOption(16), 2);
}

// The call itself changes the answer from 0 to -1. Each window keeps its own state: the 3D window
// still answers 0 first, after the 2D window has been asked three times.
TEST_F(GraphWindowTest, PowerSizeAnswersNoOnlyOnTheFirstCall) {
    frmGraph* g = addGraph();
    frmgraph3d* g3 = addGraph3D();
    for (GraphForm* w : {static_cast<GraphForm*>(g), static_cast<GraphForm*>(g3)}) {
        EXPECT_EQ(w->PowerSize(), 0);
        EXPECT_EQ(w->PowerSize(), -1);
        EXPECT_EQ(w->PowerSize(), -1);
    }
}

TEST_F(GraphWindowTest, AQueryGraphWithoutCaptionKeepsTheDesignCaptionAndItsMark) {
    // With the grid gone no child window is active, so the new graph gets no caption from one.
    grid->unload();
    State().IsQuery = -1;
    frmGraph* g = addGraph(); // no child window is active: no caption is given
    ASSERT_NE(g, nullptr);
    // The design caption Form1 with the mark for a query added.
    EXPECT_EQ(g->caption(), "Form1 Query");
    EXPECT_EQ(g->IsQueryGraph(), -1);
    EXPECT_EQ(g->GraphDatabasePath(), dbPath);
}

// --- the status panel and the menus -------------------------------------------------------------------

TEST_F(GraphWindowTest, StatusPanelShowsTheGraphSizeInTheUnitsOfTheWindow) {
    frmGraph* g = addGraph();
    ASSERT_NE(g, nullptr);
    // Reads the chart's size at each call, so the same expectation works before and after a
    // resize.
    const auto text = [g](SizeTextForm form) {
        return GraphSizeText("Sales", g->graph().Height(), g->graph().Width(), form);
    };
    EXPECT_EQ(status(), text(SizeTextForm::Inch));
    EXPECT_TRUE(status().endsWith("''"));
    grow(g);
    EXPECT_EQ(status(), text(SizeTextForm::Inch));

    // With sizes in centimetres the new window measures in centimetres.
    State().UseMetric = -1;
    frmGraph* metric = addGraph();
    // The scale modes are 7 for centimetres and 5 for inches. A window takes its unit when it is
    // made: the first window stays in inches after the setting has changed.
    EXPECT_EQ(metric->ScaleMode(), 7);
    EXPECT_EQ(g->ScaleMode(), 5);
    const QString cm = status();
    // The blank before cm shows that the activation wrote this text; after the resize below it is
    // gone.
    EXPECT_TRUE(cm.endsWith(" cm")) << cm.toStdString();
    EXPECT_EQ(cm, GraphSizeText("Sales", metric->graph().Height(), metric->graph().Width(),
                                SizeTextForm::CentimetreActivation));
    grow(metric);
    EXPECT_TRUE(status().endsWith("cm"));
    EXPECT_FALSE(status().endsWith(" cm"));
    // 2.54 centimetres to the inch.
    EXPECT_NEAR(metric->graph().Width(), metric->width() / double(metric->logicalDpiX()) * 2.54, 0.01);

    activate(g); // the 3D window's resize writes the same forms
    frmgraph3d* g3 = addGraph3D();
    grow(g3);
    EXPECT_TRUE(status().endsWith("cm") && !status().endsWith(" cm"));
}

TEST_F(GraphWindowTest, MenusFollowTheWindowFromLoadToUnload) {
    // Switched on by hand first, so that finding them off afterwards shows the new graph window
    // did it.
    for (const char* item : {"mnuEditInsert", "mnuTransSimple", "mnuEditDeleteCol", "mnuFileSaveText"})
        main->menuItem(QString::fromLatin1(item))->setEnabled(true);
    frmgraph3d* g3 = addGraph3D();
    EXPECT_FALSE(enabled("mnuEditInsert"));
    EXPECT_FALSE(enabled("mnuTransSimple"));
    EXPECT_FALSE(enabled("mnuFileSaveText"));
    // Activation switches the graph commands on, Zoom included.
    for (const char* item : {"mnuFileWriteMap", "mnuFileClose", "mnuFileSaveAs", "mnuEdit", "mnuEditCopy",
                             "mnuZoom", "mnuEditPasteSpecial"})
        EXPECT_TRUE(enabled(item)) << item;
    // The grid window takes the graph commands away again and resets the panel.
    activate(grid);
    EXPECT_FALSE(enabled("mnuFileWriteMap"));
    EXPECT_FALSE(enabled("mnuZoom"));
    EXPECT_EQ(status(), "Status");

    // What a closing window switches off, seen as the last of its items goes off.
    QStringList onAtUnload;
    QString statusAtUnload;
    // The items have to be read while the window closes, because the window activated next sets
    // the menus its own way. The list is made anew at each change of the item named last, so the
    // final change counts; that item has to be the last one the closing window switches off.
    auto watch = [&](const char* last, const QStringList& items) {
        return QObject::connect(main->menuItem(QString::fromLatin1(last)), &QAction::changed, main,
                                [this, last, items, &onAtUnload] {
                                    onAtUnload.clear();
                                    for (const QString& item : items)
                                        if (main->menuItem(item)->isEnabled()) onAtUnload.append(item);
                                });
    };
    frmGraph* g = addGraph();
    const QStringList twoD = {"mnuZoom",       "mnuFileClose",   "mnuEditCopy", "mnuEditPasteSpecial",
                              "mnuFileSaveAs", "mnuFileWriteMap"};
    auto c2 = watch("mnuFileWriteMap", twoD);
    QObject::connect(g, &forms::Form::unloaded, main, [&] { statusAtUnload = status(); });
    // Marked saved, so that the unload asks no question.
    g->SavedGraph();
    g->unload();
    // The handler writes to locals of this test and hangs on the main window, which outlives them.
    // Left connected, it would run in TearDown on variables that are gone.
    QObject::disconnect(c2);
    EXPECT_TRUE(onAtUnload.isEmpty()) << onAtUnload.join(",").toStdString();

    // An unsaved 3D window switches Save Graph As and Paste Special off while it asks, and Zoom,
    // Close, Copy and the rest when it closes.
    activate(g3);
    bool offWhileAsked = false;
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    // Stays true once the state has been seen. Zoom still on is what tells the moment of the
    // question from the closing itself, where Zoom goes off as well.
    auto c3 = QObject::connect(main->menuItem("mnuFileSaveAs"), &QAction::changed, main, [&] {
        offWhileAsked = offWhileAsked ||
                        (!enabled("mnuFileSaveAs") && !enabled("mnuEditPasteSpecial") && enabled("mnuZoom"));
    });
    auto c4 = watch("mnuFileWriteMap", {"mnuZoom", "mnuFileClose", "mnuEditCopy", "mnuEditPasteSpecial",
                                        "mnuFileSaveAs", "mnuFileWriteMap"});
    g3->unload();
    QObject::disconnect(c3);
    QObject::disconnect(c4);
    EXPECT_TRUE(offWhileAsked);
    EXPECT_TRUE(onAtUnload.isEmpty()) << onAtUnload.join(",").toStdString();
    EXPECT_TRUE(saved.isEmpty());
}

// The last graph window gone, the grid window that comes back has no map to write.
TEST_F(GraphWindowTest, WriteHtmlMapFileGoesOffWithTheLastGraphWindow) {
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "3D" : "2D");
        GraphForm* g = threeD ? static_cast<GraphForm*>(addGraph3D()) : addGraph();
        ASSERT_TRUE(enabled("mnuFileWriteMap"));
        // Without this the unload would ask, and no answer is scripted.
        g->SavedGraph();
        ASSERT_TRUE(g->unload());
        // The grid is the one window left, so it gets the activation and sets the menus.
        EXPECT_EQ(main->host().activeChild(), grid);
        EXPECT_FALSE(enabled("mnuFileWriteMap"));
        EXPECT_FALSE(enabled("mnuFileSaveAs"));
    }
}

// --- the save question ---------------------------------------------------------------------------------

TEST_F(GraphWindowTest, TheSaveQuestionFollowsTheSavedFlag) {
    frmGraph* g = addGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GraphSaved(), 0);
    g->SavedGraph();
    EXPECT_EQ(g->GraphSaved(), -1);
    grow(g);
    EXPECT_EQ(g->GraphSaved(), 0) << "a resize makes a 2D graph unsaved";
    g->SavedGraph();
    // Sent by hand in place of an edit to the chart; the window listens to the signal and drops
    // its saved flag.
    Q_EMIT g->graph().Changed();
    EXPECT_EQ(g->GraphSaved(), 0);

    frmgraph3d* g3 = addGraph3D();
    g3->SavedGraph();
    grow(g3);
    // The difference from the 2D window, where the same resize drops the flag.
    EXPECT_EQ(g3->GraphSaved(), -1) << "a resize keeps a 3D graph saved";
    Q_EMIT g3->graph().Changed();
    EXPECT_EQ(g3->GraphSaved(), 0);

    // Answered No, nothing is saved and the window closes all the same.
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    EXPECT_TRUE(g3->unload());
    // The scripted answer says nothing about the look of the box, so its buttons and icon are
    // checked here.
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbYesNo | ui::vbQuestion);
    // Saved, a window closes without asking.
    g->SavedGraph();
    EXPECT_TRUE(g->unload());
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(GraphWindowTest, YesSavesTheClosingWindowsOwnGraph) {
    // The window to be closed is not the active one, so the recorder shows whether the question
    // saves the window that asked or the one in front.
    frmGraph* g = addGraph();
    frmGraph* other = addGraph(); // the active one
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    EXPECT_TRUE(g->unload());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0], g);
    EXPECT_NE(saved[0], other);
}

TEST_F(GraphWindowTest, YesWritesTheClosingWindowsGraphThroughSaveGraphAs) {
    // Puts the main window's own save in place of the recorder, so a file is really written.
    // TearDown clears the call.
    GraphForm::calls().SaveGraphAs = [](forms::Form& w) { return app::MainForm()->SaveGraphAs(w); };
    frmGraph* pie = addGraph();
    fill(pie->graph(), 1, {{1, 2, 3}});
    frmGraph* bars = addGraph(); // the active window, never drawn
    ASSERT_EQ(main->host().activeChild(), bars);
    const QString file = settings.path("closing.png");
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    ui.expectSave(file);
    EXPECT_TRUE(pie->unload());
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    // The closed window can still be read: its delete is deferred and no events have run since.
    EXPECT_EQ(written.size(), pie->graph().size());
}

// A Yes whose save is cancelled or cannot be written keeps the window, its graph and the question
// for the next close: the user was just told the graph is not on disk.
TEST_F(GraphWindowTest, ACancelledOrFailedSaveKeepsTheClosingWindow) {
    GraphForm::calls().SaveGraphAs = [](forms::Form& w) { return app::MainForm()->SaveGraphAs(w); };
    // The folder is never made, so writing there must fail with a path that is not found.
    const QString missing = settings.path("missing/closing.png");
    // Closed from the window's title bar, and by the program.
    const struct {
        // answerSave scripts what follows the Yes, and close returns whether the window went. Each
        // case pairs one kind of failure with one way of closing, so both the title bar and the
        // program's unload are tried.
        const char* what;
        std::function<void()> answerSave;
        std::function<bool(GraphForm*)> close;
    } cases[] = {
        {"cancelled", [this] { ui.expectSave(QString()); },
         [](GraphForm* g) { return g->subWindow()->close(); }},
        {"not written",
         [&] {
             // The order is that of the dialogs: a file name first, then the message that it could
             // not be written.
             ui.expectSave(missing);
             ui.expectMsgBox(QStringLiteral("The file could not be written: Path not found: %1").arg(missing),
                             ui::vbOK, "Save Graph As");
         },
         [](GraphForm* g) { return g->unload(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmGraph* g = addGraph();
        fill(g->graph(), 1, {{1, 2, 3}});
        ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
        c.answerSave();
        EXPECT_FALSE(c.close(g));
        ui.verify();
        // The failed close must leave no trace: a window still marked as unloading would ignore
        // later activations and closes.
        EXPECT_FALSE(g->isUnloading());
        EXPECT_TRUE(main->host().children().contains(g));
        EXPECT_TRUE(g->subWindow()->isVisible());
        // Still unsaved, which is what makes the next close ask again.
        EXPECT_EQ(g->GraphSaved(), 0);
        EXPECT_TRUE(enabled("mnuFileSaveAs") && enabled("mnuFileWriteMap")) << "the window is still active";
        // The next close asks again; No lets it go.
        ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
        EXPECT_TRUE(g->unload());
        ui.verify();
    }
    // The 3D window holds Save Graph As and Paste Special off only while it asks.
    frmgraph3d* g3 = addGraph3D();
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    ui.expectSave(QString());
    // The cancelled save refuses the close here too, and the two commands the window switched off
    // for the question must come back on.
    EXPECT_FALSE(g3->unload());
    EXPECT_TRUE(enabled("mnuFileSaveAs") && enabled("mnuEditPasteSpecial"));
}

// The main window closes only when every graph is saved or let go: one graph whose save is
// cancelled stops the whole close, and every window stays.
TEST_F(GraphWindowTest, ACancelledSaveStopsTheMainWindowsClose) {
    GraphForm::calls().SaveGraphAs = [](forms::Form& w) { return app::MainForm()->SaveGraphAs(w); };
    frmGraph* first = addGraph();
    frmGraph* second = addGraph();
    // The first graph is let go with No and the second one's save is cancelled. The first must
    // stay all the same, so it may not be closed as soon as its own question is answered.
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    ui.expectSave(QString());
    EXPECT_FALSE(main->unload(forms::vbFormControlMenu));
    ui.verify();
    // The main window must not be left half closed, or it could not be used or closed again.
    EXPECT_TRUE(main->isLoaded() && !main->isUnloading());
    for (frmGraph* g : {first, second}) {
        EXPECT_FALSE(g->isUnloading());
        EXPECT_TRUE(main->host().children().contains(g));
    }
    // Asked again, both windows ask again.
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    // This time both are let go, and the main window may close.
    EXPECT_TRUE(main->queryUnload(forms::vbFormMDIForm));
    ui.verify();
}

TEST_F(GraphWindowTest, ClosingTheMainWindowSavesEachGraphItsOwnWay) {
    frmGraph* first = addGraph();
    frmgraph3d* second = addGraph3D();
    frmGraph* third = addGraph();
    // Saved beforehand, so three windows give two questions. It is also the active window, so a
    // save of the active window would show up as the third one in the list.
    third->SavedGraph();
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    ui.expectMsgBox(SaveQuestion, ui::vbYes, "Save Graph?");
    // The main window asks every child before it closes any, and then closes them; the saved third
    // window is active all along.
    EXPECT_TRUE(main->queryUnload(forms::vbFormMDIForm));
    // The windows are asked in the order they were made, the 3D window through the same call as
    // the 2D one.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0], first);
    EXPECT_EQ(saved[1], second);
    // The flags can still be read because the windows are deleted later, when the deferred deletes
    // run.
    EXPECT_TRUE(first->isUnloading() && second->isUnloading() && third->isUnloading());
}

// A double-click on the title-bar X of an inactive window: the first press activates it, and its
// activation lets the second click through to the X while it still runs.
TEST_F(GraphWindowTest, ADoubleClickOnTheCloseBoxOfAnInactiveGraphAsksOnceAndClosesOnlyIt) {
    testing_support::WindowManager wm(main);
    frmGraph* first = addGraph();
    frmGraph* second = addGraph();
    ASSERT_EQ(main->host().activeChild(), second);
    // Becomes null when the window is deleted, which the plain pointer cannot show.
    QPointer<frmGraph> firstAlive(first);
    // One answer for the whole double-click: the second click may not bring up the question again.
    ui.expectMsgBox(SaveQuestion, ui::vbNo, "Save Graph?");
    wm.doubleClickCloseBox(first->subWindow());
    wm.letEventsRun();
    // Without a running event loop the deferred deletes have to be sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    // The window is deleted by now, so first serves as an address to compare and is not followed.
    EXPECT_FALSE(main->host().children().contains(first));
    EXPECT_TRUE(main->host().children().contains(second));
    EXPECT_NE(main->host().activeChild(), nullptr);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(GraphWindowTest, AGraphClosedFromInsideItsActivationIsLeftAlone) {
    testing_support::WindowManager wm(main);
    frmGraph* first = addGraph();
    frmGraph* second = addGraph();
    // Saved, so that the close inside the activation runs through without a question.
    first->SavedGraph();
    QPointer<frmGraph> firstAlive(first);
    // Sets the close up to happen when events run, which is during the activation on the next line
    // and before that call returns.
    wm.closeWhenEventsRun(first->subWindow());
    activate(first);
    // The activation came back to a window already closing, and must not make it the active one
    // after all.
    EXPECT_TRUE(first->isUnloading());
    EXPECT_NE(main->host().activeChild(), first);
    EXPECT_NE(status(), GraphSizeText("Sales", first->graph().Height(), first->graph().Width(),
                                      SizeTextForm::CentimetreActivation))
        << "the closed window wrote no size";
    // A stale switch to the closed window changes nothing.
    forms::Form* before = main->host().activeChild();
    // The pointer is still good here, as the delete is sent further down; the switch must see that
    // the window is unloading.
    activate(first);
    EXPECT_EQ(main->host().activeChild(), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    (void)second;
}

// --- activation -----------------------------------------------------------------------------------------

TEST_F(GraphWindowTest, TheWindowManagerGivingTheActivationBackAfterADialogIsNoNewActivation) {
    testing_support::WindowManager wm(main);
    frmGraph* g = addGraph();
    wm.activateMainWindow();
    ASSERT_EQ(main->host().activeChild(), g);
    // A build holds the lists through its dialogs: an activation would take the hold away.
    State().SuppressListRefresh = -1;
    // Taken for a new activation, this would set the hold back to 0, as a real activation of a
    // graph does.
    wm.modalDialogClosed();
    EXPECT_EQ(State().SuppressListRefresh, -1);
    EXPECT_EQ(main->host().activeChild(), g);
    // Nothing used the hold up, so the test takes it away itself.
    State().SuppressListRefresh = 0;
}

TEST_F(GraphWindowTest, AGraphOfAnotherDatabaseClearsOnlyTheXAndYLists) {
    frmGraph* g = addGraph();
    ASSERT_NE(g, nullptr);
    graphs::frmVariables& lists = graphs::frmVariables::Instance();
    activate(grid);
    // The graph remembers the database it was made on, so changing the current path turns it into
    // a graph of another database.
    State().DatabasePath = settings.path("other.mdb");
    // The Z list must hold something first, or finding it untouched afterwards would prove
    // nothing.
    ASSERT_GT(lists.cmbZ().ListCount(), 0);
    State().IsQuery = -1;
    activate(g);
    EXPECT_EQ(lists.cmbX().ListCount(), 0);
    EXPECT_EQ(lists.cmbY().ListCount(), 0);
    EXPECT_GT(lists.cmbZ().ListCount(), 0);
    // The activation leaves this flag alone as well, since the graph's own source is not brought
    // back.
    EXPECT_EQ(State().IsQuery, -1);
}

TEST_F(GraphWindowTest, AStoredGraphLeavesTheVariableListsEmpty) {
    // The flag is needed just while the window is made: the window keeps it as
    // FromPictureDatabase, so it can be reset before the activation under test.
    State().OpeningStoredGraph = -1;
    frmGraph* g = addGraph();
    State().OpeningStoredGraph = 0;
    ASSERT_EQ(g->FromPictureDatabase(), -1);
    // Back to the grid, so that the variable lists are filled and the next activation has
    // something to empty.
    activate(grid);
    graphs::frmVariables& lists = graphs::frmVariables::Instance();
    ASSERT_GT(lists.cmbX().ListCount(), 0);
    activate(g);
    EXPECT_EQ(lists.cmbX().ListCount(), 0);
    EXPECT_EQ(lists.cmbZ().ListCount(), 0);
    EXPECT_TRUE(main->cmbTables().ListCount() > 0) << "the lists are filled again";
    EXPECT_TRUE(main->cmbQry().ListCount() > 0);
}

TEST_F(GraphWindowTest, ActivatingAGraphBringsItsTableBackIntoTheLists) {
    frmGraph* g = addGraph();
    ASSERT_EQ(g->caption(), "Sales");
    // Choosing another table moves the current source away from the one the graph was drawn from.
    main->cmbTables().setText("Costs");
    ASSERT_EQ(State().CurrentSource, "Costs");
    activate(g);
    EXPECT_EQ(State().CurrentSource, "Sales");
    EXPECT_EQ(main->cmbTables().Text(), "Sales");
    // The list counts from 0, with Observation first, so entry 1 is Month.
    EXPECT_EQ(graphs::frmVariables::Instance().cmbX().List(1), "Month");
    EXPECT_EQ(main->host().activeChild(), grid) << "choosing the table focuses its grid window";
    // While a build holds the lists, the activation leaves them this once.
    main->cmbTables().setText("Costs");
    State().SuppressListRefresh = -1;
    activate(g);
    // The activation uses the hold up: it skips the lists once and sets the flag back to 0, so the
    // next activation would refresh them again.
    EXPECT_EQ(State().SuppressListRefresh, 0);
    EXPECT_EQ(State().CurrentSource, "Costs");
}

// A query graph hands the focus to its query's grid on every other activation that finds the
// query, and never while it is being made.
TEST_F(GraphWindowTest, AQueryGraphAlternatesBetweenFocusingItsQueryAndKeepingTheFocus) {
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "3D" : "2D");
        main->cmbQry().setText("Big sales");
        // Hides the fixture's grid: here it is the window of the query, opened by the choice
        // above.
        forms::Form* grid = main->host().activeChild();
        ASSERT_EQ(grid->caption(), "Big sales");
        ASSERT_EQ(grid->name(), "frmDataGrid");
        State().CurrentSource = "Big sales";
        // Entry 1 is Value, the second column of the query. A refresh of the lists while the
        // window is made would lose this choice.
        graphs::frmVariables::Instance().cmbY().setSelected(1, true);
        State().SuppressListRefresh = -1; // as a build holds the lists
        GraphForm* g = threeD ? static_cast<GraphForm*>(addGraph3D()) : addGraph();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(main->host().activeChild(), g) << "the new window stays active for its graph";
        EXPECT_EQ(graphs::frmVariables::Instance().SelectedY(), QStringList{"Value"})
            << "the variables of the graph being drawn stay chosen";
        EXPECT_EQ(g->QueryRefocusCount(), 0);

        const char* expected[] = {"grid", "graph", "grid", "graph"};
        // Each round leaves the graph and comes back. The first return passes the focus on to the
        // query's grid, the second keeps it, and so on.
        for (const char* who : expected) {
            activate(grid);
            activate(g);
            EXPECT_EQ(main->host().activeChild(),
                      QString(who) == "grid" ? grid : static_cast<forms::Form*>(g))
                << who;
        }
        // After an even number of rounds the count is back at 0, so the next return would pass the
        // focus on again. The row range check below starts from that state.
        EXPECT_EQ(g->QueryRefocusCount(), 0);

        // While a row range is picked the 2D window keeps the focus; the 3D window does not wait.
        data::RowRangeState::Current().LimitRows = -1;
        activate(grid);
        activate(g);
        // It is the turn to pass the focus on: the 3D window does so, while the 2D window keeps it
        // because of the row range.
        EXPECT_EQ(main->host().activeChild(), threeD ? grid : static_cast<forms::Form*>(g));
        // Reset before the next round, or the 3D window would be made and tested with a row range
        // still being picked.
        data::RowRangeState::Current().LimitRows = 0;
        g->SavedGraph();
        g->unload();
        grid->unload();
        // Deletes both windows now, so that the 3D round starts without the windows of the 2D
        // round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- point clicks ---------------------------------------------------------------------------------------

TEST_F(GraphWindowTest, PointClicksByKindOfGraph) {
    frmGraph* g = addGraph();
    ASSERT_NE(g, nullptr);
    chart::ChartControl& c = g->graph();

    // A pie slice is pulled out, without a label.
    fill(c, 1, {{1, 2, 3}});
    // Set 1, point 2 of the pie.
    click(g, 1, 2);
    EXPECT_EQ(c.PointExplode(2), 1);
    EXPECT_EQ(c.DrawMode(), 2);
    EXPECT_EQ(c.PointLabel(2), "");
    EXPECT_EQ(c.ClickStartMode(), 3);

    // A bar writes the clicked value at its point, on the set that was clicked.
    struct Case {
        // The chart type, the value at the clicked point and the label it must get, which has the
        // form of ClickedValueText.
        int type;
        double value;
        const char* label;
    } cases[] = {{3, 12.345, "12.35"}, {3, 0.005, "5.00E-03"}, {3, -3, "-3.00E+00"},
                 {6, 7.5, "7.50"},     {8, 100, "100.00"},     {9, 0.25, "0.25"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The value stands at set 2, point 2, and every other point is 1. A label taken from a
        // wrong set or point would read 1.00.
        fill(c, k.type, {{1, 1, 1}, {1, k.value, 1}});
        // The current set is deliberately not the clicked one, so the handler has to go by the set
        // it is given.
        c.setThisSet(1);
        click(g, 2, 2);
        // PointLabel reads from the current set, so the clicked set is chosen before looking, and
        // set 1 again for the check that it got no label.
        c.setThisSet(2);
        EXPECT_EQ(c.PointLabel(2), k.label);
        EXPECT_EQ(c.PointLabelMode(), 2);
        EXPECT_EQ(c.DrawMode(), 3);
        c.setThisSet(1);
        EXPECT_EQ(c.PointLabel(2), "") << "the chart's current set gets no label";
        // Clears the label on both sets, so that the next case cannot pass on one left over.
        c.setPointLabel(2, "");
        c.setThisSet(2);
        c.setPointLabel(2, "");
    }
    EXPECT_EQ(trendLineCalls, 0);

    // A line whose chart asks for the equation offers it again, without a label.
    fill(c, 6, {{1, 2, 3}});
    // Makes the chart ask for the equation on a click. The setting stays in force for the bar
    // graph below, which must ignore it.
    c.setClickAction(3);
    click(g, 1, 3);
    EXPECT_EQ(trendLineCalls, 1);
    // -1 during the call and 0 after it: the flag is raised for this one call, so a later trend
    // line request does not see it.
    EXPECT_EQ(equationOnlyDuringCall, -1);
    EXPECT_EQ(State().EquationOnly, 0);
    EXPECT_EQ(c.PointExplode(3), 1);
    EXPECT_EQ(c.DrawMode(), 3);
    EXPECT_EQ(c.PointLabel(3), "");
    // A bar graph asks for no equation whatever the chart's click action.
    fill(c, 3, {{1, 2, 3}});
    click(g, 1, 1);
    // Still 1: the bar click made no further call and wrote its label instead.
    EXPECT_EQ(trendLineCalls, 1);
    EXPECT_EQ(c.PointLabel(1), "1.00");

    // While an overlay is being chosen, clicks do nothing.
    fill(c, 1, {{1, 2, 3}});
    data::RowRangeState::Current().OverlayMode = -1;
    // Set to 3 because a click on a pie would leave 2, as above. If 3 is still there afterwards,
    // the click drew nothing.
    c.setDrawMode(3);
    click(g, 1, 1);
    EXPECT_EQ(c.PointExplode(1), 0);
    EXPECT_EQ(c.DrawMode(), 3);
}

// Sends a real mouse press, where the other click tests call the handler directly. This covers the
// way from the pixel through the chart's hit test to the window.
TEST_F(GraphWindowTest, AClickOnTheDrawnChartReachesTheWindow) {
    frmGraph* g = addGraph();
    chart::ChartControl& c = g->graph();
    fill(c, 3, {{1, 12.345, 3}});
    // The point's place is known after the chart has been drawn, and is empty if the point has
    // none. It is checked before use for that reason.
    const auto centre = c.hitCentre(1, 2);
    ASSERT_TRUE(centre.has_value());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(*centre), c.mapToGlobal(QPointF(*centre)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &press);
    EXPECT_EQ(c.PointLabel(2), "12.35");
}

TEST_F(GraphWindowTest, A3DClickShowsTheValueAlsoDuringAnOverlay) {
    frmgraph3d* g = addGraph3D();
    // Three values, of which the second and third are clicked: one in the plain form and one in
    // the exponent form.
    fill(g->graph(), 21, {{1, 12.345, 0.005}});
    ui.expectMsgBox("Value = 12.35", ui::vbOK, "Tessary Graph");
    click(g, 1, 2);
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbInformation);
    // The same state makes a 2D window ignore clicks; the 3D window writes nothing into the chart
    // and goes on answering.
    data::RowRangeState::Current().OverlayMode = -1;
    ui.expectMsgBox("Value = 5.00E-03", ui::vbOK, "Tessary Graph");
    click(g, 1, 3);
    // The value goes to the message box and no label is left on the chart.
    EXPECT_EQ(g->graph().PointLabel(2), "");
}

TEST_F(GraphWindowTest, TheChartsAboutRequestShowsTheAboutBox) {
    frmGraph* g = addGraph();
    frmgraph3d* g3 = addGraph3D();
    int shown = 0;
    for (GraphForm* w : {static_cast<GraphForm*>(g), static_cast<GraphForm*>(g3)}) {
        // Hides the box from inside its own showing, so that the modal call can return and the
        // loop can go on.
        ui.expectModal("frmAbout", [&shown](forms::Form& about) {
            ++shown;
            about.hideForm();
        });
        // Sent by hand in place of the chart's own request. Both kinds of window have to be
        // connected to it.
        Q_EMIT w->graph().AboutRequest(0);
    }
    EXPECT_EQ(shown, 2);
}

// --- the 3D view animation ---------------------------------------------------------------------------

TEST_F(GraphWindowTest, TheAnimationTicksAsDesigned) {
    frmgraph3d* g = addGraph3D();
    chart::ChartControl& c = g->graph();
    fill(c, 4, {{1, 2}, {3, 4}}); // a 3D bar graph
    struct Case {
        const char* button;
        // Each tick adds 5 and falls back to 0 at the limit. Elevate goes from 85 to 0, not 90;
        // Revolve goes from 170 to 175 and then to 0, not 180; Perspective drops to 0 from 90.
        // Revolve also starts again at 0 from -140, but runs on from -135 to -130.
        int start;
        std::vector<int> ticks;
    } cases[] = {
        {"cmdElevate", 20, {25, 30, 35}}, {"cmdElevate", 85, {0, 5}},     {"cmdElevate", -90, {-85}},
        {"cmdPerspective", 15, {20, 25}}, {"cmdPerspective", 90, {0, 5}}, {"cmdPerspective", 95, {0}},
        {"cmdPerspective", 100, {0}},     {"cmdRevolve", -140, {0}},      {"cmdRevolve", -135, {-130, -125}},
        {"cmdRevolve", 170, {175, 0, 5}}, {"cmdRevolve", 360, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.button) + " from " + std::to_string(k.start));
        const QString name = QString::fromLatin1(k.button);
        auto* button = g->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        // Reads the property that the pressed button animates, chosen by the button's name.
        auto property = [&c, &name] {
            return name == "cmdRevolve"   ? c.Rotation()
                   : name == "cmdElevate" ? c.Elevation()
                                          : c.Perspective();
        };
        if (name == "cmdRevolve")
            c.setRotation(k.start);
        else if (name == "cmdElevate")
            c.setElevation(k.start);
        else
            c.setPerspective(k.start);
        // The first click starts the timer and the second one, after the ticks, stops it, so each
        // case begins with the animation off.
        button->click();
        ASSERT_TRUE(g->Timer1().Enabled());
        for (int expected : k.ticks) {
            // Set to another mode before each tick, so that the 7 found afterwards comes from this
            // tick and not the one before.
            c.setDrawMode(2);
            // Ticks by hand, so the test does not wait for the timer's interval.
            g->Timer1().tick();
            EXPECT_EQ(property(), expected);
            EXPECT_EQ(c.DrawMode(), 7);
        }
        button->click();
        ASSERT_FALSE(g->Timer1().Enabled());
    }
}

TEST_F(GraphWindowTest, RevolvingFrom45RunsRoundThroughZero) {
    frmgraph3d* g = addGraph3D();
    chart::ChartControl& c = g->graph();
    fill(c, 4, {{1, 2}});
    // The run below is worked out from this starting angle.
    ASSERT_EQ(c.Rotation(), 45);
    g->cmdRevolve()->click();
    std::vector<int> seen;
    // The angle after tick i is 45 + 5 * (i + 1): 50 at index 0 and 175 at index 25. At index 26
    // it would be 180, which becomes 0, and then the count goes on with 5 and 10.
    for (int i = 0; i < 29; ++i) {
        g->Timer1().tick();
        seen.push_back(c.Rotation());
    }
    EXPECT_EQ(seen[0], 50);
    EXPECT_EQ(seen[25], 175);
    EXPECT_EQ(seen[26], 0);
    EXPECT_EQ(seen[27], 5);
    EXPECT_EQ(seen[28], 10);
}

TEST_F(GraphWindowTest, TheRunningButtonReadsStopAndTheOthersWait) {
    frmgraph3d* g = addGraph3D();
    EXPECT_FALSE(g->Timer1().Enabled());
    EXPECT_EQ(g->Timer1().Interval(), 500);
    EXPECT_FALSE(g->graph().isVisibleTo(g)) << "hidden until a graph is drawn";
    struct Buttons {
        // The flags expected while each button runs. Perspective has no flag of its own: it is the
        // animation that runs when rotation and elevation are both 0.
        QPushButton* pressed;
        const char* caption;
        int16_t rotation, elevation;
    } cases[] = {{g->cmdRevolve(), "Revolve", -1, 0},
                 {g->cmdElevate(), "Elevate", 0, -1},
                 {g->cmdPerspective(), "Perspective", 0, 0}};
    for (const Buttons& b : cases) {
        SCOPED_TRACE(b.caption);
        b.pressed->click();
        EXPECT_TRUE(g->Timer1().Enabled());
        EXPECT_EQ(b.pressed->text(), "Stop");
        EXPECT_EQ(g->AnimateRotation(), b.rotation);
        EXPECT_EQ(g->AnimateElevation(), b.elevation);
        for (QPushButton* other : {g->cmdRevolve(), g->cmdElevate(), g->cmdPerspective()})
            if (other != b.pressed) {
                // One animation at a time: the other two buttons wait until the running one is
                // stopped.
                EXPECT_FALSE(other->isEnabled());
            }
        b.pressed->click();
        EXPECT_FALSE(g->Timer1().Enabled());
        EXPECT_EQ(b.pressed->text(), b.caption);
        for (QPushButton* other : {g->cmdRevolve(), g->cmdElevate(), g->cmdPerspective()})
            EXPECT_TRUE(other->isEnabled());
    }
    // After a rotation was stopped, Perspective animates the perspective.
    fill(g->graph(), 4, {{1, 2}});
    // Started and stopped without a tick, so the angle stays at 45. A rotation flag left on by the
    // stop would make the tick below turn the graph instead of changing its perspective.
    g->cmdRevolve()->click();
    g->cmdRevolve()->click();
    g->cmdPerspective()->click();
    g->Timer1().tick();
    EXPECT_EQ(g->graph().Rotation(), 45);
    // One step of 5 up from 15.
    EXPECT_EQ(g->graph().Perspective(), 20);
    // Closing the window ends the animation.
    g->SavedGraph();
    g->unload();
    // The window is unloaded but not yet deleted, so its timer can still be asked. Left running,
    // it would tick for a closed window.
    EXPECT_FALSE(g->Timer1().Enabled());
}

TEST_F(GraphWindowTest, The3DButtonsSitOnTheChartsLowerEdge) {
    frmgraph3d* g = addGraph3D();
    // From the first showing on, and after every resize.
    for (bool grown : {false, true}) {
        SCOPED_TRACE(grown ? "resized" : "new");
        // The second round grows the same window, so the buttons have to move along with the
        // chart's edge.
        if (grown) grow(g);
        const chart::ChartControl& c = g->graph();
        EXPECT_EQ(c.size(), g->size());
        // The corner of a QRect is the last pixel inside it, so it lies at the width and height
        // less 1.
        EXPECT_EQ(g->cmdRevolve()->geometry().bottomRight(), QPoint(c.width() - 1, c.height() - 1));
        EXPECT_EQ(g->cmdElevate()->geometry().bottomLeft(), QPoint(0, c.height() - 1));
        EXPECT_EQ(g->cmdPerspective()->y(), c.height() - g->cmdPerspective()->height());
        // The place is designed in twips, 1440 to the inch: 4920 twips are 328 pixels at 96 dots
        // to the inch. Adding 0.5 before the cut to int rounds to the nearest pixel.
        EXPECT_EQ(g->cmdPerspective()->x(), int(4920 * g->logicalDpiX() / 1440.0 + 0.5));
    }
}

} // namespace
