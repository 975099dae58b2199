// The splash window of the start: its demo graph, the rotation over its ticks, and the three ways it
// shows the main window (the 21st tick, a click on its background, a key) besides the main window's
// own activation.
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "chart/widget/ChartControl.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/Timer.h"
#include "program/ProgramTest.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using app::frmSplash;

namespace {

// Program state is shared by the whole process, so it is reset on both sides of a test: nothing
// comes in from an earlier one and nothing is left for the next.
class SplashTest : public testing_support::ProgramTest {
protected:
    SplashTest() { data::ProgramState::Reset(); }
    ~SplashTest() override { data::ProgramState::Reset(); }
    // The start finds no database and creates one, so its message has to be scripted before
    // start(). The result is null when no splash is up, which callers that use the pointer assert
    // against.
    frmSplash* startWithSplash() {
        ui.expectMsgBox("Database Created");
        start();
        return qobject_cast<frmSplash*>(forms::Forms::findByName("frmSplash"));
    }
    // A form that is unloading may still be found by name until its events are processed, so it
    // counts as gone already.
    bool splashGone() const {
        forms::Form* f = forms::Forms::findByName("frmSplash");
        return f == nullptr || f->isUnloading();
    }
};

} // namespace

TEST_F(SplashTest, LoadBuildsTheDemoGraph) {
    frmSplash* splash = startWithSplash();
    ASSERT_NE(splash, nullptr);
    const chart::ChartControl& g = splash->graph();
    EXPECT_EQ(g.GraphType(), 4);
    EXPECT_EQ(g.GraphStyle(), 6);
    EXPECT_EQ(g.Palette(), 6);
    EXPECT_EQ(g.SurfaceColorMin(), 32);
    EXPECT_EQ(g.SurfaceColorMax(), 79);
    EXPECT_EQ(g.Elevation(), 20);
    EXPECT_EQ(g.Perspective(), 15);
    EXPECT_EQ(g.Rotation(), 45);
    EXPECT_EQ(g.AutoInc(), 0);
    EXPECT_EQ(g.NumSets(), 3);
    EXPECT_EQ(g.NumPoints(), 3);
    EXPECT_EQ(g.ZAxisTicks(), 3);
    EXPECT_TRUE(g.Visible());
    EXPECT_EQ(g.DrawMode(), 3);
    ASSERT_TRUE(g.drawnModel().has_value()) << "the graph is drawn at load";
    // Rows are sets and columns are points, both counted from 1 in the chart: set 2, point 3 is
    // values[1][2], which is 20.
    const double values[3][3] = {{95, 75, 35}, {85, 50, 20}, {75, 35, 15}};
    const char* const zLabels[] = {"5", "10", "15"};
    const char* const labels[] = {"0.25", "0.5", "1"};
    // A copy, because setThisSet moves the selection that Data reads from; the splash's own chart
    // stays as it was loaded.
    chart::ChartModel m = g.model();
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(m.ZLabel(s).toStdString(), zLabels[s - 1]);
        m.setThisSet(s);
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(m.Data(p), values[s - 1][p - 1]) << s << "," << p;
    }
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(m.Label(p).toStdString(), labels[p - 1]);
    EXPECT_EQ(splash->findChild<QLabel*>("lblVersion")->text(), "Version 1.0.0");
    EXPECT_EQ(splash->findChild<QLabel*>("lblProductName")->text(), "Tessary Graph");
    EXPECT_EQ(splash->findChild<QLabel*>("lblPlatform")->text(), "32 Bit Data Graphics Software for Windows");
    EXPECT_EQ(splash->Timer1().Interval(), 500);
    EXPECT_TRUE(splash->Timer1().Enabled());
}

TEST_F(SplashTest, RotationOverItsTicksAndTheTwentyFirstShowsTheMainWindow) {
    frmSplash* splash = startWithSplash();
    ASSERT_NE(splash, nullptr);
    // From the 45 degrees of Load: up to 115, then 0 where 125 would come, up to 110, then 0 again.
    const int expected[20] = {55, 65, 75, 85, 95, 105, 115, 0,   10,  20,
                              30, 40, 50, 60, 70, 80,  90,  100, 110, 0};
    // The turn restarts at 0 and carries no remainder: 115 + 10 and 110 + 10 both give 0, so the
    // first round runs on fives and the second on tens. Calling tick() directly spares the wait
    // for the real interval.
    for (int tick = 1; tick <= 20; ++tick) {
        splash->Timer1().tick();
        EXPECT_EQ(splash->SplashTickCount(), tick);
        EXPECT_EQ(splash->graph().Rotation(), expected[tick - 1]) << "tick " << tick;
        EXPECT_EQ(splash->graph().DrawMode(), 7);
        EXPECT_FALSE(app::MainForm()->isVisible()) << "tick " << tick;
    }
    splash->Timer1().tick();
    EXPECT_TRUE(app::MainForm()->isVisible());
    EXPECT_TRUE(splashGone());
    // Another turn would have made this 10. The form is read after its unload, so no events may be
    // processed between the tick and this line, as that could delete it.
    EXPECT_EQ(splash->graph().Rotation(), 0) << "the 21st tick turns nothing";
}

TEST_F(SplashTest, AClickOnTheBackgroundShowsTheMainWindowAtOnce) {
    frmSplash* splash = startWithSplash();
    ASSERT_NE(splash, nullptr);
    // A click on the picture or the chart is not one on the background.
    QTest::mouseClick(splash->findChild<QLabel*>("Picture1"), Qt::LeftButton, {}, QPoint(5, 5));
    // The clicks that must do nothing come first, since a closed splash could no longer show that
    // they are ignored.
    QTest::mouseClick(&splash->graph(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(app::MainForm()->isVisible());
    EXPECT_FALSE(splashGone());
    dismissSplash();
    EXPECT_TRUE(app::MainForm()->isVisible());
    EXPECT_TRUE(splashGone());
}

TEST_F(SplashTest, AKeyThatTypesACharacterShowsTheMainWindow) {
    frmSplash* splash = startWithSplash();
    ASSERT_NE(splash, nullptr);
    // Shift and Left produce no text, so they leave the splash up; Q does produce some and ends
    // it.
    QTest::keyClick(splash, Qt::Key_Shift);
    QTest::keyClick(splash, Qt::Key_Left);
    EXPECT_FALSE(app::MainForm()->isVisible());
    QTest::keyClick(splash, Qt::Key_Q);
    EXPECT_TRUE(app::MainForm()->isVisible());
    EXPECT_TRUE(splashGone());
}

TEST_F(SplashTest, TheMainWindowClosesTheSplashWhenItBecomesActive) {
    // The pointer is not kept, because processing events below may delete the splash; splashGone
    // looks it up by name instead.
    startWithSplash();
    app::frmMain* main = app::MainForm();
    main->show();
    main->activateWindow();
    QApplication::setActiveWindow(main);
    QApplication::processEvents();
    // Without a real activation the path under test never runs, so the test is skipped and not
    // failed.
    if (!main->isActiveWindow()) GTEST_SKIP() << "this platform gives no window the activation";
    EXPECT_TRUE(splashGone());
}
