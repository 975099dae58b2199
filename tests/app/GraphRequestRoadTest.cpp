// The road from a table to a graph as a user walks it, with the program's own windows, builders and
// dialogs, and the window manager re-activating windows as it does on a real screen: the request
// taken at the variables dialog's Next is what is drawn, whatever the activations do to the lists.
#include "TempSettings.h"
#include "WindowManager.h"
#include "app/GraphCommands.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/CancelHandshake.h"
#include "data/DataGrid.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "graphs/SeriesLoader.h"
#include "graphs/frmLimit.h"
#include "graphs/frmScatter.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using data::State;
using graphs::frmVariables;

class GraphRequestRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        data::CancelHandshake::Current() = {};
        graphs::SeriesState::Current() = {};
        const QString path = settings.path("road.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path);
            db->Execute("CREATE TABLE [T] ([X] DOUBLE, [Y1] DOUBLE, [Y2] DOUBLE)");
            for (int i = 1; i <= 10; ++i)
                db->Execute(QStringLiteral("INSERT INTO [T] ([X], [Y1], [Y2]) VALUES (%1, %2, %3)")
                                .arg(i)
                                .arg(i * 10)
                                .arg(i * 100));
            db->Close();
        }
        main = testing_support::OpenMainWindowOn(path);
        wm = std::make_unique<testing_support::WindowManager>(main);
        wm->activateMainWindow();
        main->cmbTables().setText("T");
        grid = qobject_cast<data::frmDataGrid*>(main->host().activeChild());
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    void run(const char* item) {
        for (const app::GraphCommand& c : app::GraphCommands())
            if (qstrcmp(c.menuItem, item) == 0) return main->RunGraphCommand(c);
        FAIL() << "no command " << item;
    }
    static int indexOf(forms::ListControl& list, const QString& name) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == name) return i;
        return -1;
    }
    // The variables dialog answered with X and the Ys, then Next.
    void expectVariables(const QString& x, const QStringList& ys) {
        ui.expectModal("frmVariables", [x, ys](forms::Form&) {
            frmVariables& v = frmVariables::Instance();
            v.cmbX().setListIndex(indexOf(v.cmbX(), x));
            for (int i = 0; i < v.cmbY().ListCount(); ++i)
                v.cmbY().setSelected(i, ys.contains(v.cmbY().List(i)));
            v.cmdNext_Click();
        });
    }
    // The line options left with Next, after the window manager has given the activation back to
    // the main window once more, as it does when a dialog closes.
    void expectLineOptionsNext() {
        ui.expectModal("frmLineOptions", [this](forms::Form& f) {
            wm->modalDialogClosed();
            f.findChild<QPushButton*>("cmdNext")->click();
        });
    }
    void doubleClick(int row) {
        grid->grdDataGrid().setCurrentRow(row - 1);
        grid->grdDataGrid_DblClick();
    }
    // A line graph of X and Y1 over the whole table.
    forms::Form* drawLine() {
        expectVariables("X", {"Y1"});
        ui.expectMsgBox("Limit row range for graph?", ui::vbNo, "Limit Range?");
        expectLineOptionsNext();
        ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
        run("mnuGraphLine");
        ui.verify();
        return main->host().activeChild();
    }
    // The overlay of X and Y2 onto the active line graph, over rows 3 to 8 picked in the grid.
    void startOverlayPick(int secondAxis) {
        expectVariables("X", {"Y2"});
        ui.expectMsgBox("Overlay Graph?", ui::vbYes, "Graph Overlay");
        ui.expectMsgBox("Add second Y axis for overlay", secondAxis, "Second Y Axis?");
        ui.expectMsgBox("Limit row range for graph?", ui::vbYes, "Limit Range?");
        ui.expectMsgBox("Select and then double click on first X variable row.", ui::vbOK,
                        "Select First Row");
        run("mnuGraphLine");
        ui.verify();
        ui.expectMsgBox("Select and then double click on last X variable row.", ui::vbOK,
                        "Select Last X Row");
        doubleClick(3);
        ui.verify();
    }
    void expectLimitYes() {
        ui.expectModal("frmLimit", [](forms::Form& f) {
            auto& d = static_cast<graphs::frmLimit&>(f);
            EXPECT_EQ(d.txtLow()->text(), "3");
            EXPECT_EQ(d.txtLast()->text(), "8");
            d.cmdYes_Click();
        });
    }
    static std::string overlayText(chart::ChartControl& c) {
        std::string out;
        for (int p = 1; p <= c.NumPoints(); ++p) {
            const double v = c.model().OverlayData(p);
            out += (std::isnan(v) ? std::string("-") : QString::number(v).toStdString()) + " ";
        }
        return out;
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
    std::unique_ptr<testing_support::WindowManager> wm;
    data::frmDataGrid* grid = nullptr;
};

} // namespace

TEST_F(GraphRequestRoadTest, AnOverlayOverAPickedRowRangeDraws) {
    for (int secondAxis : {ui::vbNo, ui::vbYes}) {
        SCOPED_TRACE(secondAxis);
        forms::Form* target = drawLine();
        ASSERT_NE(target, nullptr);
        chart::ChartControl& c = graphs::ChartOf(*target);
        const int windows = int(main->host().children().size());
        startOverlayPick(secondAxis);
        expectLimitYes();
        ui.expectMsgBox("Use same rows for Y variable?", ui::vbYes, "Use Same Rows For Y?");
        ui.whileShown([this] { wm->modalDialogClosed(); });
        expectLineOptionsNext();
        ui.expectMsgBox("Show line statistics for Y1", ui::vbNo, "Line Statistics?");
        doubleClick(8);
        ui.verify();
        EXPECT_EQ(int(main->host().children().size()), windows);
        EXPECT_EQ(c.OverlayGraph(), secondAxis == ui::vbYes ? 2 : 1);
        EXPECT_EQ(c.Legend(2), "Y2");
        // Rows 3 to 8 of Y2, as the overlay's first six points.
        EXPECT_EQ(overlayText(c).substr(0, 24), "300 400 500 600 700 800 ");
        EXPECT_EQ(State().SuppressListRefresh, 0);
        EXPECT_EQ(data::RowRangeState::Current().LimitRows, 0);
        EXPECT_EQ(data::RowRangeState::Current().SecondYAxis, 0);
        // The target holds its overlay: the next request over it is not offered another.
        qobject_cast<graphs::GraphForm*>(target)->SavedGraph();
        target->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        graphs::FocusWindow(*grid);
    }
}

TEST_F(GraphRequestRoadTest, AnOverlayGivenUpInTheRowPickOrFailingFreesItsTarget) {
    forms::Form* target = drawLine();
    ASSERT_NE(target, nullptr);
    chart::ChartControl& c = graphs::ChartOf(*target);

    // Exit in the row-range dialog.
    startOverlayPick(ui::vbNo);
    ui.expectModal("frmLimit", [](forms::Form& f) { static_cast<graphs::frmLimit&>(f).cmdExit_Click(); });
    doubleClick(8);
    ui.verify();
    EXPECT_EQ(c.OverlayGraph(), 0);

    // A new Graph command while the rows are still being picked gives the overlay up too.
    graphs::FocusWindow(*target);
    startOverlayPick(ui::vbNo);
    EXPECT_EQ(c.OverlayGraph(), 1);
    ui.expectModal("frmVariables", [](forms::Form&) { frmVariables::Instance().cmdExit_Click(); });
    run("mnugraphbar");
    ui.verify();
    EXPECT_EQ(c.OverlayGraph(), 0);

    // The user clicks the graph window again; the table loses its Y2 column meanwhile: the overlay
    // fails, says why, and frees the target.
    graphs::FocusWindow(*target);
    startOverlayPick(ui::vbYes);
    expectLimitYes();
    ui.expectMsgBox("Use same rows for Y variable?", ui::vbYes, "Use Same Rows For Y?");
    ui.expectModal("frmLineOptions", [this](forms::Form& f) {
        grid->unload();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(State().DatabasePath);
        db->Execute("ALTER TABLE [T] DROP COLUMN [Y2]");
        db->Close();
        f.findChild<QPushButton*>("cmdNext")->click();
    });
    ui.expectMsgBox("An error occured. Please select or open the data table for graph.", ui::vbOK,
                    "Can't Find Table");
    doubleClick(8);
    ui.verify();
    EXPECT_EQ(c.OverlayGraph(), 0);
    EXPECT_EQ(data::RowRangeState::Current().SecondYAxis, 0);
}

TEST_F(GraphRequestRoadTest, StatisticalLinesGoToTheirGraphWhereverTheFocusWent) {
    // While the statistics options are up, the window manager hands the activation to the grid.
    expectVariables("X", {"Y1"});
    ui.expectMsgBox("Limit row range for graph?", ui::vbNo, "Limit Range?");
    expectLineOptionsNext();
    ui.expectMsgBox("Show line statistics for Y1", ui::vbYes, "Line Statistics?");
    ui.expectModal("frmScatter", [this](forms::Form& f) {
        graphs::FocusWindow(*grid);
        wm->modalDialogClosed();
        auto& d = static_cast<graphs::frmScatter&>(f);
        d.optType()[15]->setChecked(true);
        d.cmdNext()->click();
    });
    run("mnuGraphLine");
    ui.verify();
    QWidget* graph = State().LastGraphForm;
    ASSERT_NE(graph, nullptr);
    chart::ChartControl& c = graphs::ChartOf(*qobject_cast<forms::Form*>(graph));
    EXPECT_EQ(c.model().TrendSets(), 15);
    EXPECT_GE(c.drawnScene().withRole(chart::PrimitiveRole::StatLine).size(), 5u);
    // The load went on to its end: the database is closed.
    EXPECT_FALSE(State().CurrentDatabase && State().CurrentDatabase->IsOpen());
}
