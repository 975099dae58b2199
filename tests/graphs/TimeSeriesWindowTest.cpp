// The data-bound time-series window, on a small table made by each test and chosen in the main
// window: what it binds, its caption, the timer's refreshes, rows another connection adds, a refresh
// that fails, the lists it keeps in step, and closing without a question.
#include "OtherProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "chart/fit/GsContext.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Timer.h"
#include "graphs/GraphForm.h"
#include "graphs/frmGraph2.h"
#include "graphs/frmTimeSeries.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

// Each test starts from a fresh five-row Readings table in a temporary database, with the main
// window opened on it and the field and time-series dialogs already filled in. The open() helper
// then asks the main window for a frmGraph2, and the tests check its chart, caption, menus and
// shared program state. Time is simulated: the timer's interval is zero and tests call tick()
// themselves, while a counter on the data control's refreshed signal shows when the table was
// read. Dialog settings must be in place before open(). The program state is global, so it is
// reset both before and after each test.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using data::State;
using graphs::frmGraph2;

class TimeSeriesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = settings.path("live.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
            db->Execute("CREATE TABLE [Readings] ([Observation] COUNTER, [Time] DOUBLE, [Temp] DOUBLE, "
                        "[Pressure] DOUBLE, [Flow] DOUBLE, [Note] TEXT)");
            for (int i = 1; i <= 5; ++i)
                db->Execute(
                    QStringLiteral("INSERT INTO [Readings] ([Time], [Temp], [Pressure], [Flow], [Note]) "
                                   "VALUES (%1, %2, %3, %4, 'n%1')")
                        .arg(i)
                        .arg(20 + i)
                        .arg(1000 + i)
                        .arg(i * 0.5));
            db->Execute("CREATE TABLE [Other] ([Observation] COUNTER, [Amount] DOUBLE)");
            db->Close();
        }
        // X: Observation; Y: the second, fourth and fifth items (Time, Pressure, Flow).
        openMain("Readings", {1, 3, 4});
        setSettings("100", "-5", "10");
    }
    // The main window on dbPath with a grid of the table, the first field X and these items Y.
    void openMain(const QString& table, std::initializer_list<int> ys) {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        main = testing_support::OpenMainWindowOn(dbPath);
        main->cmbTables().setText(table);
        grid = main->host().activeChild();
        graphs::frmVariables& vars = graphs::frmVariables::Instance();
        vars.cmbX().setListIndex(0);
        for (int i : ys) vars.cmbY().setSelected(i, true);
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    // Fills the shared dialog's text boxes. A test wanting other values than those from SetUp
    // calls this before open(); a window opened earlier is not what it is meant for.
    static void setSettings(const QString& yMax, const QString& yMin, const QString& seconds) {
        graphs::frmTimeSeries& d = graphs::frmTimeSeries::Instance();
        d.txtYMax()->setText(yMax);
        d.txtYMin()->setText(yMin);
        d.txtTime()->setText(seconds);
    }
    // A new window, its timer held so that only the test's ticks count; refreshes are counted.
    frmGraph2* open() {
        // The cast gives null when Addgraph2 returns null, and open() passes that on.
        auto* w = qobject_cast<frmGraph2*>(main->Addgraph2());
        if (!w) return nullptr;
        w->Timer1().setInterval(0); // still on, but only tick() drives it
        // Connected after the window is built, so reads made while opening are not counted. Using
        // main as the context object ends the connection when the main window is destroyed.
        QObject::connect(&w->Data1(), &data::DataControl::refreshed, main, [this] { ++refreshes; });
        return w;
    }
    // Opens and closes a connection of its own, which makes the row an outside change for the
    // graph window. Temp, Pressure and Flow get 1, 2 and 3, and Note stays null.
    void addRow(double time) {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(dbPath);
        db->Execute(QStringLiteral("INSERT INTO [Readings] ([Time], [Temp], [Pressure], [Flow]) "
                                   "VALUES (%1, 1, 2, 3)")
                        .arg(time));
        db->Close();
    }
    QString status() const { return main->sbStatusBar()->PanelText(1); }
    bool enabled(const char* item) const { return main->menuItem(QString::fromLatin1(item))->isEnabled(); }

    // Declared first and so destroyed last; the database file lives at a path it supplies.
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString dbPath;
    // Not owned here: the forms' own destroyAll() in TearDown deletes it.
    app::frmMain* main = nullptr;
    forms::Form* grid = nullptr;
    // Adds up over all windows a test opens, so tests either compare it with an earlier value or
    // set it back to zero.
    int refreshes = 0;
};

TEST_F(TimeSeriesWindowTest, BindsTheChosenFieldsAndTakesTheLastYsName) {
    // A leftover graph number and the metric setting are planted before opening. The window must
    // neither take the number nor use it up, and its placement must not change with the unit.
    State().CurrentGraphNumber = " 4";
    State().UseMetric = -1;
    frmGraph2* w = open();
    ASSERT_NE(w, nullptr);
    chart::ChartControl& g = w->graph();
    EXPECT_EQ(w->caption(), "Flow");
    EXPECT_EQ(w->BoundTable(), "Readings");
    EXPECT_EQ(w->BoundDatabasePath(), dbPath);
    EXPECT_EQ(w->RefreshSeconds(), 10);
    EXPECT_EQ(g.BoundXField(), "Observation");
    EXPECT_EQ(g.XFieldName(), "Observation");
    EXPECT_EQ(g.FirstYFieldName(), "Time");
    const char* names[] = {"Time", "Pressure", "Flow"};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(g.BoundYField(n), names[n - 1]);
        EXPECT_EQ(g.YFieldName(n), names[n - 1]);
    }
    EXPECT_EQ(g.BoundYField(4), "");
    EXPECT_EQ(g.BoundSettingA(), 2);
    EXPECT_EQ(g.BoundSettingB(), 4);
    EXPECT_EQ(g.BoundSettingC(), 10);
    EXPECT_EQ(g.YAxisMax(), 100);
    EXPECT_EQ(g.YAxisMin(), -5);
    EXPECT_EQ(g.NewWindowOption(16), 2);

    // The chart draws the table: a set per Y field, a point per row, X from the X field.
    ASSERT_TRUE(g.drawnModel().has_value());
    EXPECT_EQ(g.NumSets(), 3);
    EXPECT_EQ(g.NumPoints(), 5);
    // Data and XPos read the current set. Set 2 is Pressure, so its third point is 1000 + 3 =
    // 1003, while X is the third Observation.
    g.setThisSet(2);
    EXPECT_EQ(g.Data(3), 1003);
    EXPECT_EQ(g.XPos(3), 3);
    EXPECT_EQ(g.Legend(3), "Flow");

    // Its place: 120 twips from the left, to the right edge, in inches whatever the sizes are shown in.
    EXPECT_EQ(g.x(), int(120 * w->logicalDpiX() / 1440.0 + 0.5));
    // QRect's right() is the last column inside the rectangle, hence the minus one.
    EXPECT_EQ(g.geometry().right(), w->width() - 1);
    EXPECT_EQ(g.height(), w->height());
    // The two quote marks are the inch sign, shown although UseMetric is on.
    EXPECT_TRUE(status().endsWith("''")) << status().toStdString();
    EXPECT_TRUE(status().startsWith("Graph Readings dimensions: "));

    // No number, no saved state.
    EXPECT_EQ(w->MyNumber(), "");
    EXPECT_EQ(State().CurrentGraphNumber, " 4");
    // Reading PowerSize changes it: the first call answers 0 and the next -1, so the order of
    // these two checks matters.
    EXPECT_EQ(w->PowerSize(), 0);
    EXPECT_EQ(w->PowerSize(), -1);
    for (const char* item : {"mnuFileClose", "mnuFileSaveAs", "mnuEdit", "mnuEditCopy", "mnuZoom"})
        EXPECT_TRUE(enabled(item)) << item;
    EXPECT_FALSE(enabled("mnuEditInsert"));
}

TEST_F(TimeSeriesWindowTest, TheTimerReadsTheTableEveryFewSeconds) {
    // An empty tick list stands for a refresh on each tick, which is what both 0 and 1 seconds
    // give. With 3 seconds the last refresh within twenty ticks is at 18.
    struct Case {
        const char* seconds;
        std::vector<int> refreshTicks;
    } cases[] = {{"10", {10, 20}}, {"0", {}}, {"1", {}}, {"3", {3, 6, 9, 12, 15, 18}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        setSettings("100", "0", c.seconds);
        // A new window per case, so that it takes the new seconds and starts counting from zero.
        frmGraph2* w = open();
        ASSERT_NE(w, nullptr);
        std::vector<int> seen;
        for (int tick = 1; tick <= 20; ++tick) {
            const int before = refreshes;
            w->Timer1().tick();
            if (refreshes != before) seen.push_back(tick);
        }
        std::vector<int> expected = c.refreshTicks;
        if (expected.empty())
            for (int tick = 1; tick <= 20; ++tick) expected.push_back(tick); // every tick
        EXPECT_EQ(seen, expected);
        w->unload();
        // Deletes the closed window before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Six ticks pass, then a resize reads once, and the timed read still comes at tick 10. Had the
// resize restarted the count it would come at tick 16; had it counted as a tick, at the ninth.
TEST_F(TimeSeriesWindowTest, AResizeReadsAtOnceWithoutShorteningTheNextTimedRead) {
    frmGraph2* w = open();
    for (int i = 0; i < 6; ++i) w->Timer1().tick();
    refreshes = 0;
    QMdiSubWindow* sub = w->subWindow();
    sub->resize(sub->size() + QSize(50, 20));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(w->graph().geometry().right(), w->width() - 1);
    for (int i = 0; i < 3; ++i) w->Timer1().tick();
    EXPECT_EQ(refreshes, 1);
    w->Timer1().tick(); // the tenth
    EXPECT_EQ(refreshes, 2);
}

TEST_F(TimeSeriesWindowTest, ARowAddedByAnotherConnectionShowsAfterTheNextRefresh) {
    // With two seconds the first tick after the insert must still show five points and the second
    // must show six.
    setSettings("100", "0", "2");
    frmGraph2* w = open();
    ASSERT_EQ(w->graph().NumPoints(), 5);
    addRow(6);
    w->Timer1().tick();
    EXPECT_EQ(w->graph().NumPoints(), 5);
    w->Timer1().tick();
    EXPECT_EQ(w->graph().NumPoints(), 6);
    // Set 1 is Time, the column addRow() fills from its argument, so point 6 must be 6.
    w->graph().setThisSet(1);
    EXPECT_EQ(w->graph().drawnModel()->Data(6), 6);
}

// Another program (a process of its own) writes the table while the live line and a grid of it are
// open, on a file in WAL mode and on one with a rollback journal: its writes wait at most a moment,
// and within its interval the line draws every row the other program changed, added or deleted,
// with the grid open and after it closed.
class LiveLineTest : public TimeSeriesWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        dbPath = settings.path("live.db");
        testing_support::OtherProgram(dbPath).run(
            QStringLiteral("PRAGMA journal_mode=%1; CREATE TABLE live (X DOUBLE, Y DOUBLE); WITH RECURSIVE "
                           "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) INSERT INTO live "
                           "SELECT i, i * 10 FROM n;")
                .arg(QString::fromLatin1(GetParam())));
        openMain("live", {1});
        setSettings("1000", "0", "2");
    }
    // The drawn points as (X, Y).
    static std::vector<std::pair<double, double>> points(chart::ChartControl& g) {
        std::vector<std::pair<double, double>> out;
        g.setThisSet(1);
        for (int p = 1; p <= g.NumPoints(); ++p) out.emplace_back(g.XPos(p), g.Data(p));
        return out;
    }
    // The points of the rows X = 1 to n as they were made.
    static std::vector<std::pair<double, double>> rows(int n) {
        std::vector<std::pair<double, double>> out;
        for (int x = 1; x <= n; ++x) out.emplace_back(x, x * 10);
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(JournalModes, LiveLineTest, ::testing::Values("wal", "delete"));

TEST_P(LiveLineTest, TheLineDrawsWhatAnotherProgramWritesWithinItsInterval) {
    frmGraph2* w = open();
    ASSERT_NE(w, nullptr);
    chart::ChartControl& g = w->graph();
    ASSERT_EQ(g.NumPoints(), 20);
    QCoreApplication::processEvents();
    testing_support::OtherProgram other(dbPath, 1000);
    const auto change = [&](const char* sql) {
        EXPECT_EQ(other.run(QString::fromLatin1(sql)), QString()) << sql;
        for (int i = 0; i < 2; ++i) {
            w->Timer1().tick();
            QCoreApplication::processEvents();
        }
    };

    change("UPDATE live SET Y = -Y WHERE X <= 5; INSERT INTO live VALUES (21, 210);");
    auto expected = rows(21);
    for (int i = 0; i < 5; ++i) expected[size_t(i)].second = -expected[size_t(i)].second;
    EXPECT_EQ(points(g), expected);

    change("UPDATE live SET Y = 0 WHERE X BETWEEN 7 AND 9;");
    for (int i = 6; i < 9; ++i) expected[size_t(i)].second = 0;
    EXPECT_EQ(points(g), expected);

    change("DELETE FROM live WHERE X IN (2, 21);");
    expected.erase(expected.begin() + 20);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(points(g), expected);

    grid->unload(forms::vbFormCode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    change("INSERT INTO live VALUES (22, 220), (23, 230);");
    expected.emplace_back(22, 220);
    expected.emplace_back(23, 230);
    EXPECT_EQ(points(g), expected);
}

TEST_F(TimeSeriesWindowTest, ARefreshThatFailsKeepsTheDrawingStopsAndSaysWhyOnce) {
    // One second means a read on each tick, so a single tick meets the missing file.
    setSettings("100", "0", "1");
    frmGraph2* w = open();
    ASSERT_EQ(w->graph().NumPoints(), 5);
    // The database goes away under the window (another program renamed it).
    ASSERT_TRUE(QFile::rename(dbPath, dbPath + ".moved"));
    // The answer is queued before the tick because the message box opens inside it.
    ui.expectMsgBox(QStringLiteral("The graph can no longer be refreshed from the table \"Readings\": "
                                   "Could not find file '%1'.\n\nIt keeps its last drawing.")
                        .arg(dbPath),
                    ui::vbOK, "Time Series Graph");
    w->Timer1().tick();
    ui.verify();
    EXPECT_FALSE(w->Timer1().Enabled());
    EXPECT_EQ(w->graph().drawnModel()->NumPoints(), 5) << "the last drawing stays";
    // Said once: neither a tick nor a resize asks again.
    w->Timer1().tick();
    QMdiSubWindow* sub = w->subWindow();
    sub->resize(sub->size() + QSize(30, 30));
    EXPECT_EQ(w->graph().drawnModel()->NumPoints(), 5);
    // Puts the file back under its old name before TearDown unloads the window.
    ASSERT_TRUE(QFile::rename(dbPath + ".moved", dbPath));
}

TEST_F(TimeSeriesWindowTest, ClosingAsksNothing) {
    frmGraph2* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->unload());
    // The object can still be asked after unload() because its deletion waits for an event this
    // test has not sent.
    EXPECT_FALSE(w->Timer1().Enabled());
    EXPECT_FALSE(enabled("mnuZoom")) << "the grid window that takes over has no Zoom";
}

TEST_F(TimeSeriesWindowTest, ADoubleClickOnTheCloseBoxOfAnInactiveWindowClosesItWithoutAQuestion) {
    testing_support::WindowManager wm(main);
    frmGraph2* w = open();
    ASSERT_NE(w, nullptr);
    QPointer<frmGraph2> alive(w);
    main->host().setActive(grid);
    ASSERT_EQ(main->host().activeChild(), grid);
    wm.doubleClickCloseBox(w->subWindow());
    wm.letEventsRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(main->host().activeChild(), grid);
}

// The caption is Flow while the bound table is Readings, so a lookup by caption would find no such
// table.
TEST_F(TimeSeriesWindowTest, ActivationFollowsTheBoundTableNotTheCaption) {
    frmGraph2* w = open();
    main->cmbTables().setText("Other");
    ASSERT_EQ(State().CurrentSource, "Other");
    main->host().setActive(w);
    EXPECT_EQ(State().CurrentSource, "Readings");
    EXPECT_EQ(main->cmbTables().Text(), "Readings");
    // Other has two columns, so a third entry named Temp proves the lists were filled again from
    // Readings.
    EXPECT_EQ(graphs::frmVariables::Instance().cmbX().List(2), "Temp");

    // While a build holds the lists the activation leaves them, once.
    main->cmbTables().setText("Other");
    // The flag works for one activation: it is cleared on the way, and the source stays at Other
    // although a Readings window came to the front.
    State().SuppressListRefresh = -1;
    main->host().setActive(w);
    EXPECT_EQ(State().SuppressListRefresh, 0);
    EXPECT_EQ(State().CurrentSource, "Other");
}

TEST_F(TimeSeriesWindowTest, AClickLabelsTheClickedPointAlsoDuringAnOverlay) {
    frmGraph2* w = open();
    chart::ChartControl& g = w->graph();
    data::RowRangeState::Current().OverlayMode = -1;
    // The current set is deliberately not the clicked one, so the handler has to go by its
    // arguments.
    g.setThisSet(1);
    {
        gs::Context::ClickScope scope(&g.model());
        w->graph_PointClick(2, 3); // Pressure of the third row
    }
    // Labels are read from the current set, so it must be the clicked set. The text is Pressure of
    // row 3, 1003, with two decimals.
    g.setThisSet(2);
    EXPECT_EQ(g.PointLabel(3), "1003.00");
    EXPECT_EQ(g.DrawMode(), 3);
    EXPECT_EQ(g.ClickStartMode(), 3);
    EXPECT_EQ(g.PointLabelMode(), 2);
}

TEST_F(TimeSeriesWindowTest, ATableThatCannotBeReadOpensNoWindow) {
    State().CurrentSource = "Missing";
    EXPECT_EQ(main->Addgraph2(), nullptr);
    // A window given up while opening may still await deletion, so that is carried out before the
    // forms are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (forms::Form* f : forms::Forms::all()) EXPECT_NE(f->name(), "frmGraph2");
    EXPECT_EQ(main->host().activeChild(), grid);
}

} // namespace
