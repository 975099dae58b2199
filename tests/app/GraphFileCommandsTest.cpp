// The File menu's graph and picture commands: Open Graphics Server Template, Open Graph, Open Graph
// (Picture) and Save Equation As, run on the main window with a stand-in for the 2D graph window.
#include "StandInGraphTest.h"
#include "app/frmMain.h"
#include "chart/io/TemplateIO.h"
#include "chart/io/WmfPlayer.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "data/StdPicture.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "output/GraphFiles.h"
#include "script/ScriptedUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using data::State;

using testing_support::StandInGraph;

// Runs the main window's File menu handlers against scripted dialog answers, then inspects the
// window each one leaves active. The fixture's writers put a template or an image into the
// settings folder and return its full path; a test hands that path to the scripted Open dialog and
// later expects it back as the window's caption. An answer has to be queued before the handler is
// called, because the handler asks for it while it runs. An empty path plays the part of Cancel.
class GraphFileCommandsTest : public testing_support::StandInGraphTest {
protected:
    // Stores y = 2, 4, 6 at x = 10, 20, 30, so later tests know this file by the value 6 at point
    // 3.
    QString writeTemplate(const QString& leaf) {
        chart::ChartModel m;
        m.setGraphType(9);
        m.setNumPoints(3);
        for (int p = 1; p <= 3; ++p) {
            m.setData(p, p * 2.0);
            m.setXPos(p, p * 10.0);
        }
        m.setGraphTitle(QStringLiteral("Stored"));
        const QString path = settings.path(leaf);
        chart::TemplateIO::save(m, path);
        return path;
    }
    // The encoding comes from the format argument, not from the name. A folder inside leaf must
    // exist already, as QImage::save creates none. The check is an EXPECT because googletest's
    // ASSERT macros cannot be used in a function that returns a value.
    QString writeImage(const QString& leaf, const char* format) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = settings.path(leaf);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
};

} // namespace

TEST_F(GraphFileCommandsTest, OpenTemplateShowsItInANewGraphWindow) {
    const QString path = writeTemplate(QStringLiteral("stored.gsp"));
    ui.expectOpen(path);
    main->mnuFileGraphOpen_Click();
    auto* window = dynamic_cast<StandInGraph*>(active());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption(), path);
    EXPECT_EQ(window->chart->GraphFile(), path);
    EXPECT_EQ(window->chart->GraphName(), QStringLiteral("stored.gsp"));
    // The graph has to be drawn by the command itself, not just loaded: the drawn model is
    // optional and is checked for presence before its value is read.
    EXPECT_EQ(window->chart->DrawMode(), 2);
    ASSERT_TRUE(window->chart->drawnModel().has_value());
    EXPECT_EQ(window->chart->drawnModel()->value(1, 3), 6);
    EXPECT_EQ(window->chart->GraphTitle(), QStringLiteral("Stored"));
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuZoom"))->isEnabled());
    EXPECT_EQ(ui.lastDialog()->DialogTitle, QStringLiteral("Select Graphics Server Template To Open"));
    EXPECT_EQ(ui.lastDialog()->Filter, QStringLiteral("Graphics Server Templates (*.GSP)|*.GSP|"));

    // Cancelled this time: the count stays at 1, the window opened above.
    ui.expectOpen(QString());
    main->mnuFileGraphOpen_Click();
    EXPECT_EQ(children(), 1);
}

// The file announces two points but gives three values, 1~2~3, so the third has no valid point
// index and the load fails at SetValues(1).
TEST_F(GraphFileCommandsTest, ADamagedTemplateLeavesAnEmptyWindowAndSaysWhy) {
    const QString path = settings.path("bad.gsp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[bad\r\nVersion=1\r\nNumPoints=2\r\nSetValues(1)=1~2~3~\r\n");
    // Closed before the command runs, so that the buffered bytes are on disk when the template is
    // read.
    f.close();
    ui.expectOpen(path);
    ui.expectMsgBox(QStringLiteral("The graph template could not be opened: The graph template is damaged: "
                                   "SetValues(1) (Invalid property value (point index))"),
                    ui::vbOK, QStringLiteral("Open Graph"));
    main->mnuFileGraphOpen_Click();
    auto* window = dynamic_cast<StandInGraph*>(active());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption(), QStringLiteral("Graph 1"));
    // The file gives 1 for this point; 0 shows that values read before the failure do not stay in
    // the chart.
    EXPECT_EQ(window->chart->model().value(1, 1), 0);
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuZoom"))->isEnabled());
}

TEST_F(GraphFileCommandsTest, OpenGraphTellsTemplatesFromPictures) {
    const QString gsp = writeTemplate(QStringLiteral("lower.gsp"));
    ui.expectOpen(gsp);
    main->OpenGraph();
    EXPECT_NE(dynamic_cast<StandInGraph*>(active()), nullptr);
    EXPECT_EQ(ui.lastDialog()->DialogTitle, QStringLiteral("Open Graph"));

    const QString jpg = writeImage(QStringLiteral("photo.jpg"), "JPEG");
    ui.expectOpen(jpg);
    main->OpenGraph();
    auto* picture = dynamic_cast<data::frmPicture*>(active());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->caption(), jpg);
    // Only the size is compared, since JPEG is lossy and the pixels need not come back exactly.
    EXPECT_EQ(picture->Picture1()->Picture().image().size(), QSize(40, 30));

    // A damaged image: an empty picture window bearing the path, and no message.
    const QString bad = settings.path("damaged.bmp");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins with a bitmap's two signature letters, but what follows is no valid header, so
    // decoding fails.
    f.write("BM this is no bitmap");
    f.close();
    ui.expectOpen(bad);
    main->OpenGraph();
    picture = dynamic_cast<data::frmPicture*>(active());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->caption(), bad);
    EXPECT_TRUE(picture->Picture1()->Picture().isNull());

    ui.expectOpen(QString());
    // Windows from the earlier steps are still open, so the count is compared with itself rather
    // than with a fixed number.
    const int before = children();
    main->OpenGraph();
    EXPECT_EQ(children(), before);
}

// A template is a file whose name ends in ".gsp", in any case; ".gsp" elsewhere in the path makes
// no template of a picture.
TEST_F(GraphFileCommandsTest, OpenGraphTakesATemplateOnlyByTheNamesEnding) {
    // Has to come before the table of cases, whose initialisers write the files, one of them into
    // this folder.
    ASSERT_TRUE(QDir(settings.path("")).mkpath(QStringLiteral("old.gsp.d")));
    const struct {
        QString path;
        bool graph;
    } cases[] = {
        {writeTemplate(QStringLiteral("UPPER.GSP")), true},
        {writeTemplate(QStringLiteral("Mixed.Gsp")), true},
        {writeImage(QStringLiteral("old.gsp.d/photo.jpg"), "JPEG"), false},
        {writeImage(QStringLiteral("photo.gsp.png"), "PNG"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui.expectOpen(c.path);
        main->OpenGraph();
        if (c.graph) {
            auto* window = dynamic_cast<StandInGraph*>(active());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->chart->model().value(1, 3), 6);
        } else {
            auto* picture = dynamic_cast<data::frmPicture*>(active());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Picture1()->Picture().image().size(), QSize(40, 30));
        }
        // Both kinds of window carry the full path, with its letter case kept.
        EXPECT_EQ(active()->caption(), c.path);
    }
}

TEST_F(GraphFileCommandsTest, OpenPictureReadsEveryKindAndCancelRefreshesTheLists) {
    // A metafile the program wrote shows what it was written from.
    chart::ChartControl c;
    c.resize(120, 90);
    c.setGraphType(3);
    c.setNumPoints(3);
    for (int p = 1; p <= 3; ++p) c.setData(p, p);
    c.setDrawMode(2);
    const QString wmf = settings.path("graph.WMF");
    c.setImageFile(wmf);
    // Writes the metafile to the path set just before, so the path must come first; the file is
    // read back below.
    c.setDrawMode(6);
    QFile wmfFile(wmf);
    ASSERT_TRUE(wmfFile.open(QIODevice::ReadOnly));
    // Rendered from the file's own bytes, which lets the picture window's image be compared pixel
    // for pixel.
    const QImage expected = chart::WmfPlayer::render(wmfFile.readAll());
    // The metafile stands last on purpose: its window is still the active one after the loop,
    // where its format and image are checked.
    for (const QString& path :
         {writeImage(QStringLiteral("a.bmp"), "BMP"), writeImage(QStringLiteral("a.png"), "PNG"),
          writeImage(QStringLiteral("a.jpeg"), "JPEG"), wmf}) {
        SCOPED_TRACE(path.toStdString());
        ui.expectOpen(path);
        main->mnuFileOpenPicture_Click();
        auto* picture = dynamic_cast<data::frmPicture*>(active());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->caption(), path);
        EXPECT_FALSE(picture->Picture1()->Picture().isNull());
    }
    // Needs no null check, as the loop's last ASSERT_NE has passed for this same window.
    auto* shown = dynamic_cast<data::frmPicture*>(active());
    EXPECT_EQ(shown->Picture1()->Picture().format(), QByteArray("wmf"));
    EXPECT_EQ(shown->Picture1()->Picture().image(), expected);
    EXPECT_EQ(ui.lastDialog()->DialogTitle, QStringLiteral("Open Graph (Picture)"));
    EXPECT_EQ(ui.lastDialog()->DefaultExt, QStringLiteral(".jpg"));
    EXPECT_EQ(ui.lastDialog()->Flags, 6);

    // Cancel opens nothing and fills the tables list afresh.
    dao::DBEngine::Workspaces(0)
        ->OpenDatabase(State().DatabasePath)
        ->Execute(QStringLiteral("CREATE TABLE [Later] ([A] INTEGER)"));
    // The table was created straight through the database layer, not by a command of the main
    // window, so finding it listed shows that the cancelled command read the tables again.
    const int before = children();
    ui.expectOpen(QString());
    main->mnuFileOpenPicture_Click();
    EXPECT_EQ(children(), before);
    bool listed = false;
    for (int i = 0; i < main->cmbTables().ListCount(); ++i)
        listed = listed || main->cmbTables().List(i) == "Later";
    EXPECT_TRUE(listed);
}

TEST_F(GraphFileCommandsTest, SaveEquationAsWritesTheActiveTextWindow) {
    data::frmDocument2* doc = main->AddForm();
    doc->txtDocument()->setPlainText(QStringLiteral("y = 1\ny = 2\ny = 3"));
    const QString path = settings.path("equation.txt");
    ui.expectSave(path);
    main->mnuFileSaveEqu_Click();
    QFile f(path);
    // Opened without text translation, so the line ends are seen as written: the inner ones stay
    // bare line feeds and only the end of the text gains a CR LF.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("y = 1\ny = 2\ny = 3\r\n"));
}
