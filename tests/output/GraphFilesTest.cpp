// Save Graph As (templates and images), the program's data lines in a template, the enlargement on
// wide screens, loading a template into a chart, and Save Equation As.
#include "output/GraphFiles.h"
#include "chart/io/WmfPlayer.h"
#include "chart/widget/ChartControl.h"
#include "screen/ScreenMetrics.h"
#include "script/ScriptedUi.h"
#include "ui/CommonDialog.h"
#include "vb/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty bytes, so a check for its first bytes fails instead
// of passing by accident.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion ends only this helper when the file cannot be opened; the calling test runs on and
// fails at its own checks.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Two sets of three points holding 1, 2, 3 and 4, 5, 6 at X positions 10, 20, 30.
void fill(chart::ChartControl& c) {
    c.setGraphType(9);
    c.setAutoInc(0);
    c.setNumSets(2);
    c.setNumPoints(3);
    for (int s = 1; s <= 2; ++s) {
        // The loop leaves ThisSet at 2, and the data line test relies on that when it checks that
        // building the lines moves nothing.
        c.setThisSet(s);
        for (int p = 1; p <= 3; ++p) {
            // Gives each cell a value of its own, so swapped sets or points show up: set 2, point
            // 3 holds (2 - 1) * 3 + 3 = 6.
            c.setData(p, (s - 1) * 3 + p);
            c.setXPos(p, p * 10);
        }
    }
    c.setGraphTitle(QStringLiteral("Two sets"));
    c.setBottomTitle(QStringLiteral("X"));
    c.setDrawMode(2);
}

class GraphFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        graph.resize(400, 300);
        fill(graph);
        window.formName = QStringLiteral("frmGraph");
        window.graph = &graph;
        // Counts how often a save marks the window saved. Tests that save more than once compare
        // with an earlier count or the running total.
        window.SavedGraph = [this] { ++saved; };
        // Below the 12000 limit, so images come out at the chart's own 400 by 300 unless a test
        // sets a wider screen.
        screen::ScreenMetrics::setSizeTwips(11000);
    }
    // The screen size is static and would outlive the fixture, so it is cleared here before
    // another test can meet it.
    void TearDown() override { screen::ScreenMetrics::setSizeTwips(std::nullopt); }
    QString path(const QString& leaf) const { return dir.filePath(leaf); }
    // Save Graph As choosing the file; a message the save should show is answered OK.
    void save(const QString& file, const QString& message = QString(), const QString& title = QString()) {
        // The answers are queued before the call because SaveGraphAs asks for them while it runs.
        // The message box is queued only when a message is given, so a plain save expects none.
        ui.expectSave(file);
        if (!message.isEmpty()) ui.expectMsgBox(message, ui::vbOK, title);
        output::SaveGraphAs(dialog, window);
    }

    QTemporaryDir dir;
    testing_support::ScriptedUi ui;
    ui::CommonDialog dialog{QStringLiteral("dlgCommonDialog")};
    chart::ChartControl graph;
    // Holds a pointer to graph and a callback into the fixture, so it is declared after graph and
    // destroyed before it.
    output::GraphWindowRef window;
    int saved = 0;
};

} // namespace

TEST_F(GraphFilesTest, EveryEndingIsWrittenInItsFormatAndMarksTheWindowSaved) {
    const struct {
        const char* leaf;
        // The bytes the file must start with. A template opens with its own file name in brackets,
        // in the case it was typed: b.Gsp gives [b.Gsp].
        QByteArray magic;
    } cases[] = {
        {"a.gsp", "[a.gsp]\r\nVersion=1"},
        {"b.Gsp", "[b.Gsp]"},
        {"c.JPG", "\xFF\xD8"},
        {"d.jpeg", "\xFF\xD8"}, // "PEG": an image of the extension's own format
        {"e.bmp", "BM"},
        {"f.PNG", "\x89PNG"},
        {"g.wmf", "\xD7\xCD\xC6\x9A"},
        {"h.WMF", "\xD7\xCD\xC6\x9A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const int before = saved;
        save(path(c.leaf));
        EXPECT_TRUE(readAll(path(c.leaf)).startsWith(c.magic));
        EXPECT_EQ(saved, before + 1);
        // Images change the chart's file and name just as templates do: the full path in one, the
        // bare file name in the other.
        EXPECT_EQ(graph.GraphFile(), path(c.leaf));
        EXPECT_EQ(graph.GraphName(), QString::fromLatin1(c.leaf));
    }
    const ui::CommonDialog* d = ui.lastDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DialogTitle, QStringLiteral("Save Graph As"));
    EXPECT_EQ(d->DefaultExt, QStringLiteral(".gsp"));
    EXPECT_EQ(d->Flags, 6);
    EXPECT_TRUE(d->CancelError);
    EXPECT_EQ(d->Filter, QStringLiteral("Graphics Server Template (*.gsp)|*.gsp|JPEG (*.jpg)|*.jpg|BitMap "
                                        "(*.bmp)|*.bmp|Metafile (*.wmf)|*.wmf|Portable Network Graphic "
                                        "(*.png)|*.png|"));
    // The template and the metafile show the graph again.
    chart::ChartControl other;
    // A fresh chart that never went through fill(), so the values below can only come from the
    // template.
    other.resize(400, 300);
    output::LoadTemplate(other, path("a.gsp"), QStringLiteral("a.gsp"));
    EXPECT_EQ(other.model().value(2, 3), 6);
    EXPECT_EQ(other.model().xPosition(1, 2), 20);
    EXPECT_EQ(other.GraphTitle(), QStringLiteral("Two sets"));
    EXPECT_TRUE(other.isVisibleTo(nullptr) || other.Visible());
    EXPECT_EQ(chart::WmfPlayer::render(readAll(path("g.wmf"))).size(), QSize(400, 300));
}

// A name typed without an extension is written in the file type chosen in the dialog, never as a
// template the user did not ask for.
TEST_F(GraphFilesTest, ANameWithoutExtensionIsWrittenInTheChosenFileType) {
    const struct {
        // Counts from 1 in the order of the dialog's filter: template, JPEG, bitmap, metafile,
        // PNG.
        int fileType;
        const char* leaf;
        QByteArray magic;
    } cases[] = {
        {1, "t.gsp", "[t.gsp]"},          {2, "t.jpg", "\xFF\xD8"}, {3, "t.bmp", "BM"},
        {4, "t.wmf", "\xD7\xCD\xC6\x9A"}, {5, "t.png", "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        // Queued directly because the save() helper has no way to pass a file type.
        ui.expectSave(path(QStringLiteral("t")), c.fileType);
        output::SaveGraphAs(dialog, window);
        // The dialog itself carries the completed name after the save, so with type 2 the typed t
        // reads back as t.jpg.
        EXPECT_EQ(dialog.FileName, path(QString::fromLatin1(c.leaf)));
        EXPECT_TRUE(readAll(path(QString::fromLatin1(c.leaf))).startsWith(c.magic));
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("t"))));
}

TEST_F(GraphFilesTest, CancelWritesNothingYetMarksTheWindowSaved) {
    save(QString());
    // The callback runs on Cancel too, so a saved window does not prove that a file exists. A
    // refused or failed save, by contrast, leaves the count alone.
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(GraphFilesTest, A3DWindowRefusesTemplatesButSavesImages) {
    // The chart is the same as in the other tests; the window's form name alone brings on the
    // refusal.
    window.formName = QStringLiteral("frmgraph3d");
    save(path("three.gsp"),
         QStringLiteral("Can't save 3D graph in *.gsp format, use *.bmp,*.jpg *.wmf or *.png."),
         QStringLiteral("3D Graph"));
    EXPECT_FALSE(QFileInfo::exists(path("three.gsp")));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    save(path("three.bmp"));
    EXPECT_TRUE(QFileInfo::exists(path("three.bmp")));
    EXPECT_EQ(saved, 1);
}

TEST_F(GraphFilesTest, AFailedWriteSaysWhyAndLeavesTheWindowUnsaved) {
    // The folder is never created, and an image and a template must both report it with the same
    // message.
    for (const QString& leaf : {QStringLiteral("gone/x.png"), QStringLiteral("gone/x.gsp")}) {
        save(path(leaf), QStringLiteral("The file could not be written: Path not found: %1").arg(path(leaf)),
             QStringLiteral("Save Graph As"));
    }
    // A folder where the file should go: the folder stays, no temporary file is left beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.gsp")));
    save(path("taken.gsp"),
         QStringLiteral("The file could not be written: Path/File access error: %1").arg(path("taken.gsp")),
         QStringLiteral("Save Graph As"));
    EXPECT_TRUE(QFileInfo(path("taken.gsp")).isDir());
    // Hidden entries are listed as well, so a leftover temporary file would be seen even if its
    // name hid it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("taken.gsp")});
    EXPECT_EQ(saved, 0);
}

// The enlargement on wide screens is the image's alone: the chart keeps its size, whatever the
// format, so that the same graph saved twice gives the same image.
TEST_F(GraphFilesTest, ImagesOnWideScreensAreEnlargedAndTheChartKeepsItsSize) {
    const QSize own = graph.size();
    screen::ScreenMetrics::setSizeTwips(12000); // exactly 12000: not wider
    save(path("a.png"));
    EXPECT_EQ(QImage(path("a.png")).size(), own);
    screen::ScreenMetrics::setSizeTwips(16000);
    save(path("b.gsp")); // templates never enlarge
    EXPECT_EQ(graph.size(), own);
    // 400 * 1.15 is 460 and 300 * 1.15 is 345. The products are rounded because 1.15 has no exact
    // binary form and a result may fall just below the whole number.
    const QSize enlarged(qRound(400 * 1.15), qRound(300 * 1.15));
    for (const char* leaf : {"c.jpg", "d.bmp", "e.png", "f.png"}) {
        SCOPED_TRACE(leaf);
        save(path(leaf));
        // Checked after each save because an enlargement left on the chart would add up: from 460
        // wide, the next image would be 529 wide.
        EXPECT_EQ(graph.size(), own);
        EXPECT_EQ(QImage(path(leaf)).size(), enlarged);
    }
    save(path("g.wmf"));
    EXPECT_EQ(graph.size(), own);
    EXPECT_EQ(chart::WmfPlayer::render(readAll(path("g.wmf"))).size(), enlarged);
    // The same graph twice, the same image.
    EXPECT_EQ(QImage(path("e.png")), QImage(path("f.png")));
    // A write that fails leaves the chart at its size too.
    save(path("gone/h.png"),
         QStringLiteral("The file could not be written: Path not found: %1").arg(path("gone/h.png")),
         QStringLiteral("Save Graph As"));
    EXPECT_EQ(graph.size(), own);
}

TEST_F(GraphFilesTest, DataLinesAreAppendedOrReplaceTheirLines) {
    // Each value is followed by a tilde and a caret stands between sets, so the last set ends
    // without one.
    EXPECT_EQ(output::GraphDataLine(graph), QStringLiteral("GraphData=1~2~3~^4~5~6~"));
    EXPECT_EQ(output::XPosDataLine(graph), QStringLiteral("XPosData=10~20~30~"));
    // Both sets were read for the line, yet the current set is still the one fill() ended on.
    EXPECT_EQ(graph.ThisSet(), 2);

    // With no data line to replace, three lines are added at the end: RandomData, GraphData and
    // XPosData.
    writeFile(path("plain.gsp"), "[plain]\r\nVersion=1\r\n");
    output::WriteTemplateDataLines(path("plain.gsp"), graph);
    EXPECT_EQ(readAll(path("plain.gsp")),
              QByteArray("[plain]\r\nVersion=1\r\nRandomData=0\r\nGraphData=1~2~3~^4~5~6~"
                         "\r\nXPosData=10~20~30~\r\n"));

    // OldGraphData is replaced as well, so a line counts when it contains the key anywhere, not
    // just at its start. Once a line has been replaced, no RandomData or XPosData is added, and
    // the file ends with one more line end.
    writeFile(path("two.gsp"), "[two]\r\nA=1\r\nOldGraphData=9~\r\nB=2\r\nGraphData=7~\r\n");
    output::WriteTemplateDataLines(path("two.gsp"), graph);
    EXPECT_EQ(readAll(path("two.gsp")), QByteArray("[two]\r\nA=1\r\nGraphData=1~2~3~^4~5~6~\r\nB=2\r\n"
                                                   "GraphData=1~2~3~^4~5~6~\r\n\r\n"));

    // In the user's decimal separator, read back to the same values.
    const QLocale before;
    // The default locale belongs to the whole process. It stays German through both the writing
    // and the loading, so that 0,1 is read by the rule it was written with, and is put back before
    // the final check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // fill() left set 2 current, so set 1 must be chosen first or the new value would land in the
    // wrong set.
    graph.setThisSet(1);
    graph.setData(1, 0.1);
    EXPECT_EQ(output::GraphDataLine(graph), QStringLiteral("GraphData=0,1~2~3~^4~5~6~"));
    graph.setGraphFile(path("de.gsp"));
    graph.setDrawMode(11);
    output::WriteTemplateDataLines(path("de.gsp"), graph);
    chart::ChartControl other;
    output::LoadTemplate(other, path("de.gsp"), QStringLiteral("de.gsp"));
    QLocale::setDefault(before);
    // Compared exactly: the text must turn back into the very same double, not a near one.
    EXPECT_EQ(other.model().value(1, 1), 0.1);
}

TEST_F(GraphFilesTest, SaveEquationAsWritesTheTextAndOneLineEnd) {
    ui.expectSave(path("eq.txt"));
    EXPECT_TRUE(output::SaveEquationAs(dialog, QStringLiteral("y = 2x + 1\nr = 0.99\nn = 12")));
    // The line feeds inside the text stay as they are; only the end gets a carriage return and
    // line feed.
    EXPECT_EQ(readAll(path("eq.txt")), QByteArray("y = 2x + 1\nr = 0.99\nn = 12\r\n"));
    EXPECT_EQ(ui.lastDialog()->DialogTitle, QStringLiteral("Save Equation As"));
    EXPECT_EQ(ui.lastDialog()->Filter, QStringLiteral("Text File (*.txt)|*.txt|"));
    EXPECT_EQ(ui.lastDialog()->Flags, 6);
    ui.expectSave(path("eq.txt"));
    EXPECT_TRUE(output::SaveEquationAs(dialog, QStringLiteral("replaced")));
    // The new text is shorter than the old one, so any remainder of the first save would show
    // here.
    EXPECT_EQ(readAll(path("eq.txt")), QByteArray("replaced\r\n"));
    ui.expectSave(QString());
    // A cancelled dialog returns false and leaves the earlier file untouched.
    EXPECT_FALSE(output::SaveEquationAs(dialog, QStringLiteral("not written")));
    EXPECT_EQ(readAll(path("eq.txt")), QByteArray("replaced\r\n"));
}
