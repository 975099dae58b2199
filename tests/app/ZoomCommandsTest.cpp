// The Zoom menu, Size Graph with its size dialog, and the status bar's unit switch.
#include "AppErrorOf.h"
#include "TempSettings.h"
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "chart/widget/IChartHost.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "output/frmWord.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A graph window in inches, as the graph windows are designed.
class SizedGraph : public forms::Form, public chart::IChartHost {
public:
    explicit SizedGraph(const QString& name) : Form(name) {
        setWindowTitle(QStringLiteral("Graph 1"));
        chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
        chart->setHost(this);
        // The host reports inches, so the chart's Width() and Height() read 4 and 3 here, not
        // pixels.
        chart->resize(384, 288); // 4 x 3 in at 96 dpi
    }
    ScaleUnit scaleUnit() const override { return ScaleUnit::Inch; }
    chart::ChartControl* chart;
};

class ZoomCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::State() = data::ProgramState{};
        data::State().DatabasePath = settings.path("zoom.mdb");
        dao::DBEngine::Workspaces(0)->CreateDatabase(data::State().DatabasePath)->Close();
        main = testing_support::OpenMainWindowOn(data::State().DatabasePath);
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        data::State() = data::ProgramState{};
    }
    SizedGraph* open(const QString& name) {
        auto* w = forms::Forms::create<SizedGraph>(name);
        main->host().addChild(w);
        w->showForm();
        main->host().setActive(w);
        if (w->subWindow()) w->subWindow()->resize(500, 400);
        w->chart->resize(384, 288);
        return w;
    }
    void chooseSize(int widthIndex, int heightIndex) {
        ui.expectModal("frmWord", [=](forms::Form& f) {
            auto& d = static_cast<output::frmWord&>(f);
            d.cmbWidth()->setCurrentIndex(widthIndex);
            d.cmbHeight()->setCurrentIndex(heightIndex);
            d.cmbNext()->click();
        });
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
};

} // namespace

TEST_F(ZoomCommandsTest, EachItemScalesTheGraphAndItsWindowByItsFactor) {
    struct Case {
        void (app::frmMain::*item)();
        double factor;
    };
    const Case cases[] = {{&app::frmMain::mnuZoom25_Click, 0.25}, {&app::frmMain::mnuZoom50_Click, 0.5},
                          {&app::frmMain::mnuZoom75_Click, 0.75}, {&app::frmMain::mnuZoom125_Click, 1.25},
                          {&app::frmMain::mnuZoom150_Click, 1.5}, {&app::frmMain::mnuZoom175_Click, 1.75},
                          {&app::frmMain::mnuZoom200_Click, 2.0}, {&app::frmMain::mnuZoom300_Click, 3.0}};
    for (const Case& c : cases) {
        SizedGraph* g = open("frmGraph");
        const double w = g->chart->Width(), h = g->chart->Height();
        const QSize frame = g->subWindow()->size();
        // Through a local reference: GCC 12's -fsanitize=undefined checks a wrong address when the
        // object of a member-function-pointer call is itself a member reached through this (it
        // reports a misaligned or foreign object and, at -O0, the instrumented call crashes).
        app::frmMain& window = *main;
        (window.*c.item)();
        EXPECT_NEAR(g->chart->Width(), w * c.factor, 0.02) << c.factor;
        EXPECT_NEAR(g->chart->Height(), h * c.factor, 0.02) << c.factor;
        EXPECT_NEAR(g->subWindow()->width(), frame.width() * c.factor, 1.0) << c.factor;
        EXPECT_NEAR(g->subWindow()->height(), frame.height() * c.factor, 1.0) << c.factor;
        g->unload();
    }
    // The time-series window is only brought back to its normal state.
    SizedGraph* series = open("frmGraph2");
    series->subWindow()->showMaximized();
    const double w = series->chart->Width();
    main->mnuZoom50_Click();
    EXPECT_FALSE(series->subWindow()->isMaximized());
    EXPECT_DOUBLE_EQ(series->chart->Width(), w);
}

TEST_F(ZoomCommandsTest, TheSizeListsRunFromAQuarterInchTo24InchesInTheCurrentUnit) {
    const QStringList inches = output::frmWord::sizes(false);
    // Quarter-inch steps up to 24 in make 24 x 4 = 96 entries, so index 3 is 1 in.
    ASSERT_EQ(inches.size(), 96);
    EXPECT_EQ(inches.front(), QStringLiteral(" .25"));
    EXPECT_EQ(inches[3], QStringLiteral(" 1"));
    EXPECT_EQ(inches.back(), QStringLiteral(" 24"));
    const QStringList cm = output::frmWord::sizes(true);
    // The metric list keeps the same positions and converts each one: 1 in is 2.54 cm and 24 in is
    // 60.96 cm.
    EXPECT_EQ(cm[3], QStringLiteral("002.54"));
    EXPECT_EQ(cm.back(), QStringLiteral("060.96"));
    // The handler is called without showing the dialog. Width is checked before height, so each
    // call brings up one message.
    output::frmWord& d = output::frmWord::Instance();
    ui.expectMsgBox("Select graph width!", ui::vbOK, "Width!");
    d.cmbNext_Click();
    d.cmbWidth()->setCurrentIndex(2);
    ui.expectMsgBox("Select graph height!", ui::vbOK, "Height!");
    d.cmbNext_Click();
    ui.verify();
}

TEST_F(ZoomCommandsTest, SizeGraphGivesTheChosenSizeAndAsksBeforeChangingItAgain) {
    SizedGraph* g = open("frmGraph");
    chooseSize(7, 5); // 2 x 1.5 in
    main->mnuZoomSize_Click();
    ui.verify();
    EXPECT_NEAR(g->chart->Width(), 2.0, 0.02);
    EXPECT_NEAR(g->chart->Height(), 1.5, 0.02);
    // Again at the recorded size: the question; No leaves the size.
    ui.expectMsgBox("Change graph height and width settings?", ui::vbNo, "Change Graph Size");
    // Set exactly, because the size reached through the dialog may be off by a pixel's rounding.
    g->chart->setWidth(2.0);
    g->chart->setHeight(1.5);
    // No second answer for frmWord is scripted, so a No has to end the command before the size
    // dialog opens.
    main->mnuZoomSize_Click();
    ui.verify();
    EXPECT_NEAR(g->chart->Width(), 2.0, 0.02);
}

// The size dialog closed from its title bar is a cancel: the graph and its window keep their size,
// and the next Size Graph gives the size chosen then.
TEST_F(ZoomCommandsTest, ClosingTheSizeDialogFromItsTitleBarLeavesTheGraphsSize) {
    SizedGraph* g = open("frmGraph");
    const QSize chart = g->chart->size(), window = g->subWindow()->size();
    ui.expectModal("frmWord", [](forms::Form& f) { f.close(); });
    main->mnuZoomSize_Click();
    ui.verify();
    EXPECT_EQ(g->chart->size(), chart);
    EXPECT_EQ(g->subWindow()->size(), window);
    chooseSize(23, 15); // 6 x 4 in
    main->mnuZoomSize_Click();
    ui.verify();
    EXPECT_NEAR(g->chart->Width(), 6.0, 0.02);
    EXPECT_NEAR(g->chart->Height(), 4.0, 0.02);
}

// A chart without height gives no ratio for it: the size is refused before either side is written.
TEST_F(ZoomCommandsTest, ASizeTheChartCannotTakeIsNeverWritten) {
    SizedGraph* g = open("frmGraph");
    g->chart->resize(384, 0);
    const QSize window = g->subWindow()->size();
    chooseSize(11, 7); // 3 x 2 in
    EXPECT_APP_ERROR(main->mnuZoomSize_Click(), vb::err::InvalidPropertyValue);
    ui.verify();
    EXPECT_EQ(g->chart->size(), QSize(384, 0));
    EXPECT_EQ(g->subWindow()->size(), window);
}

TEST_F(ZoomCommandsTest, TheStatusBarSwitchesGraphUnitsBothWays) {
    SizedGraph* g = open("frmGraph");
    g->chart->setWidth(4);
    g->chart->setHeight(3);
    main->sbStatusBar_MouseMove();
    EXPECT_EQ(main->sbStatusBar()->toolTip(), QStringLiteral("Double click to change graph units!"));
    ui.expectMsgBox("Change dimensions to centimeters?", ui::vbYes, "Use Metric?");
    main->sbStatusBar_PanelDblClick(1);
    // Yes/no settings in ProgramState use -1 for true.
    EXPECT_EQ(data::State().UseMetric, -1);
    // Height comes first: 3 in x 2.54 = 7.62 cm, padded to two whole digits, then 4 in x 2.54 =
    // 10.16 cm.
    EXPECT_EQ(main->sbStatusBar()->PanelText(1),
              QStringLiteral("Graph Graph 1 dimensions: 07.62 x 10.16 cm"));
    ui.expectMsgBox("Change dimensions to inches?", ui::vbNo, "Use English?");
    main->sbStatusBar_PanelDblClick(1);
    // The question now offers the way back to inches, and No leaves the metric setting on.
    EXPECT_EQ(data::State().UseMetric, -1);
    ui.verify();
    // A grid or other window: nothing is offered.
    auto* other = forms::Forms::create<SizedGraph>("frmDataGrid");
    main->host().addChild(other);
    other->showForm();
    main->host().setActive(other);
    // The script holds no message box for this call, and the window differs from the graph above
    // in its name alone.
    main->sbStatusBar_PanelDblClick(1);
}
