// Save Graph As on the real graph windows: the menu command on the active window, the closing
// question on the closing window (whichever is active), the 3D refusal, and a template opened into a
// new 2D graph window that then asks to be saved.
#include "BuilderFixture.h"
#include "TempSettings.h"
#include "app/StatusBar.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmPicture.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"
#include "graphs/frmGraph.h"
#include "graphs/frmgraph3d.h"
#include "screen/ScreenMetrics.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using data::State;

// Each test runs in a fresh main window on a database whose one table, Sales, has columns but no
// rows. The graphs get their points from drawn(), not from the table.
class GraphFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        // Fixes the screen size, so that the saved pictures do not depend on the machine's own
        // screen. The wide-screen test sets 16000 instead and gets pictures 1.15 times as wide;
        // TearDown gives the fixed size up again.
        screen::ScreenMetrics::setSizeTwips(11000);
        State().DatabasePath = settings.path("graphs.mdb");
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(State().DatabasePath);
            db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Month] DOUBLE, [Value] DOUBLE)");
            db->Close();
        }
        State().CurrentSource = "Sales";
        main = testing_support::OpenMainWindowOn(State().DatabasePath);
        // Graphs are drawn from a table's grid window, as the Graph commands require.
        main->cmbTables().setText("Sales");
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        screen::ScreenMetrics::setSizeTwips(std::nullopt);
    }
    // Makes a graph window and draws two points, value and value + 1, so drawn(false, 10) holds 10
    // and 11. W has to match threeD: for the other kind of window the cast gives null, and the
    // next line uses it unchecked.
    template <typename W> W* drawn(bool threeD, double value) {
        threeD ? main->AddGraph3D() : main->AddGraph();
        auto* w = qobject_cast<W*>(main->host().activeChild());
        chart::ChartControl& g = w->graph();
        g.setVisible(true);
        g.setNumPoints(2);
        g.setData(1, value);
        g.setData(2, value + 1);
        g.setDrawMode(2);
        return w;
    }

    // Declared first and so destroyed last, after the scripted answers, which may name paths in
    // it.
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
};

} // namespace

TEST_F(GraphFileSaveTest, TheClosingQuestionSavesTheClosingWindowsOwnGraph) {
    auto* first = drawn<graphs::frmGraph>(false, 10);
    auto* second = drawn<graphs::frmGraph>(false, 20);
    ASSERT_EQ(main->host().activeChild(), second);
    const QString path = settings.path("first.gsp");
    ui.expectMsgBox(QStringLiteral("Save graph before closing?"), ui::vbYes, QStringLiteral("Save Graph?"));
    ui.expectSave(path);
    // Closed while the second window is active, so a save that took the active window would write
    // the wrong graph.
    first->unload();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 10 and 11 are the first window's points; the second window would have written 20 and 21.
    EXPECT_TRUE(f.readAll().contains("GraphData=10~11~"));
    EXPECT_EQ(second->graph().GraphFile(), QString());

    // The menu command works on the active window and marks it saved: it closes without asking.
    ui.expectSave(settings.path("second.png"));
    main->mnuFileSaveAs_Click();
    EXPECT_TRUE(QFileInfo::exists(settings.path("second.png")));
    EXPECT_EQ(second->GraphSaved(), -1);
    second->unload();
}

// On a wide screen every image is enlarged, and the window goes on showing the whole graph: its
// chart still fills it, and the status panel shows the graph's own size.
TEST_F(GraphFileSaveTest, SavingImagesLeavesTheGraphFillingItsWindow) {
    screen::ScreenMetrics::setSizeTwips(16000);
    auto* window = drawn<graphs::frmGraph>(false, 10);
    const QSize own = window->graph().size();
    // The checks in the loop compare the chart with the window, which says something only if the
    // two sizes agree before the first save.
    ASSERT_EQ(own, window->size());
    const QString status = main->sbStatusBar()->PanelText(1);
    QList<QImage> images;
    for (const char* leaf : {"a.jpg", "b.bmp", "c.png", "d.png"}) {
        SCOPED_TRACE(leaf);
        ui.expectSave(settings.path(leaf));
        main->mnuFileSaveAs_Click();
        images.append(QImage(settings.path(leaf)));
        // A chart 400 pixels wide gives a picture of 460.
        EXPECT_EQ(images.back().width(), qRound(own.width() * 1.15));
        // Checked after each save, because an enlargement left in place would add up: two saves
        // would make the chart 1.15 * 1.15 = 1.3225 times as wide.
        EXPECT_EQ(window->graph().size(), window->size());
    }
    // The same graph saved twice as PNG gives the same pixels, so the first of the two saves
    // changed nothing in the chart.
    EXPECT_EQ(images[2], images[3]);
    EXPECT_EQ(main->sbStatusBar()->PanelText(1), status);
}

// The refusal comes after the file name is chosen, so the save dialog is scripted before the
// message. The capital .GSP shows that the letter case of the ending does not get a template past
// the check.
TEST_F(GraphFileSaveTest, A3DWindowIsRefusedATemplateAndStaysUnsaved) {
    auto* window = drawn<graphs::frmgraph3d>(true, 5);
    ui.expectSave(settings.path("three.GSP"));
    ui.expectMsgBox(QStringLiteral("Can't save 3D graph in *.gsp format, use *.bmp,*.jpg *.wmf or *.png."),
                    ui::vbOK, QStringLiteral("3D Graph"));
    main->mnuFileSaveAs_Click();
    EXPECT_FALSE(QFileInfo::exists(settings.path("three.GSP")));
    // A refused save must leave the flag at 0, or the window would later close without asking.
    EXPECT_EQ(window->GraphSaved(), 0);
    ui.expectSave(settings.path("three.wmf"));
    main->mnuFileSaveAs_Click();
    EXPECT_TRUE(QFileInfo::exists(settings.path("three.wmf")));
    EXPECT_EQ(window->GraphSaved(), -1);
}

TEST_F(GraphFileSaveTest, AnOpenedTemplateIsANewUnsavedGraphWindow) {
    drawn<graphs::frmGraph>(false, 7);
    const QString path = settings.path("seven.gsp");
    ui.expectSave(path);
    main->mnuFileSaveAs_Click();
    ui.expectOpen(path);
    main->mnuFileGraphOpen_Click();
    auto* opened = qobject_cast<graphs::frmGraph*>(main->host().activeChild());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->caption(), path);
    // Set 1, point 2: drawn() was given 7, so its second point is 8.
    EXPECT_EQ(opened->graph().model().value(1, 2), 8);
    EXPECT_TRUE(opened->graph().Visible());
    // The graph comes from a file, but the new window counts as unsaved.
    EXPECT_EQ(opened->GraphSaved(), 0);
}

TEST_F(GraphFileSaveTest, AScatterSavedInEveryFormatOpensAsTheSameGraph) {
    main->AddGraph();
    auto* window = qobject_cast<graphs::frmGraph*>(main->host().activeChild());
    chart::ChartControl& g = window->graph();
    g.setVisible(true);
    g.resize(360, 240);
    g.setGraphType(9);
    g.setNumSets(2);
    g.setNumPoints(12);
    // The set is chosen before its points, since setXPos and setData name just a point. The first
    // set runs through 3 to 7 and the second through 6 to 10, over x from 1.5 to 18.
    for (int s = 1; s <= 2; ++s) {
        g.setThisSet(s);
        for (int p = 1; p <= 12; ++p) {
            g.setXPos(p, p * 1.5);
            g.setData(p, s * 3 + (p % 5));
        }
    }
    g.setGraphTitle(QStringLiteral("Scatter"));
    g.setDrawMode(2);
    const QImage shown = g.renderToImage(g.size()).convertToFormat(QImage::Format_RGB32);
    // The mean difference of a colour channel, from 0 for equal pictures to 255 for black against
    // white. It walks the size of a, so b must be as large; the size check in the loop comes first
    // for that reason.
    const auto difference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * a.width() * a.height());
    };
    for (const char* leaf : {"s.png", "s.bmp", "s.jpg", "s.wmf", "s.gsp"}) {
        SCOPED_TRACE(leaf);
        const QString path = settings.path(QString::fromLatin1(leaf));
        ui.expectSave(path);
        // Names the window instead of using the menu command: from the second round on, the active
        // window is the one opened in the round before.
        main->SaveGraphAs(*window);
        ui.expectOpen(path);
        main->OpenGraph();
        forms::Form* opened = main->host().activeChild();
        QImage picture;
        // A template comes back as a graph window and is drawn again at the first chart's size; a
        // picture file comes back as a picture window. With neither, the picture stays null and
        // the size check fails.
        if (auto* graph = qobject_cast<graphs::frmGraph*>(opened)) {
            graph->graph().resize(g.size());
            picture = graph->graph().renderToImage(g.size());
        } else if (auto* file = dynamic_cast<data::frmPicture*>(opened)) {
            picture = file->Picture1()->Picture().image();
        }
        ASSERT_EQ(picture.size(), shown.size());
        // Some difference is allowed, as JPEG does not keep pixels exactly; 3 is little more than
        // one percent of a channel's range.
        EXPECT_LT(difference(picture.convertToFormat(QImage::Format_RGB32), shown), 3.0);
    }
}
