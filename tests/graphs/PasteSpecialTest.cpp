// Paste Special to PowerPoint and to Word on the real graph windows and a picture window: the slide
// formats and sizes, fonts on the first paste only, Cancel in the options dialog, slides newest first,
// pictures in order, the clipboard, and a file changed outside the program.
#include "BuilderFixture.h"
#include "TempSettings.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmPicture.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"
#include "graphs/frmGraph.h"
#include "office/OoxmlPackage.h"
#include "output/OfficeTargets.h"
#include "output/frmPower.h"
#include "screen/ScreenMetrics.h"
#include "script/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using data::State;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString partText(const QString& path, const QString& name) {
    for (const auto& [part, bytes] : office::OoxmlPackage::read(readAll(path)))
        if (part == name) return QString::fromUtf8(bytes);
    return QString();
}

int partsNamed(const QString& path, const QString& prefix) {
    int n = 0;
    for (const auto& [name, bytes] : office::OoxmlPackage::read(readAll(path)))
        n += name.startsWith(prefix) ? 1 : 0;
    return n;
}

class PasteSpecialTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        data::RowRangeState::Reset();
        screen::ScreenMetrics::setSizeTwips(11000, 8000);
        output::OfficeTargets::instance().setFolder(settings.path("office"));
        output::OfficeTargets::instance().setLauncher([this](const QString& p) { launched << p; });
        {
            auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(settings.path("graphs.mdb"));
            db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Month] DOUBLE, [Value] DOUBLE)");
            db->Close();
        }
        State().CurrentSource = "Sales";
        main = testing_support::OpenMainWindowOn(settings.path("graphs.mdb"));
        main->cmbTables().setText("Sales");
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        State() = data::ProgramState{};
        screen::ScreenMetrics::setSizeTwips(std::nullopt);
        output::OfficeTargets::instance().setLauncher(nullptr);
        output::OfficeTargets::instance().setFolder(settings.path("office-done"));
    }
    graphs::frmGraph* graph(double value) {
        main->AddGraph();
        auto* w = qobject_cast<graphs::frmGraph*>(main->host().activeChild());
        w->graph().setVisible(true);
        w->graph().setNumPoints(2);
        w->graph().setData(1, value);
        w->graph().setData(2, value * 2);
        w->graph().setDrawMode(2);
        return w;
    }
    // The first paste of the run: the options question and dialog, answered by `choose`.
    void expectOptions(const std::function<void(output::frmPower&)>& choose) {
        ui.expectMsgBox(QStringLiteral("Select the options for PowerPoint\r\npresentation."), ui::vbOK,
                        QStringLiteral("Select PowerPoint Options"));
        ui.expectModal(QStringLiteral("frmPower"),
                       [choose](forms::Form& f) { choose(static_cast<output::frmPower&>(f)); });
    }
    void expectKeptIn(const QString& what, const QString& path) {
        ui.expectMsgBox(QStringLiteral("The %1 is kept in\r\n%2").arg(what, path), ui::vbOK,
                        QStringLiteral("Paste Special"));
    }
    QString slides() const { return output::OfficeTargets::instance().presentationFile().path(); }
    QString document() const { return output::OfficeTargets::instance().documentFile().path(); }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    app::frmMain* main = nullptr;
    QStringList launched;
};

// The size dialog of Size Graph answered with 5.25 x 3.75 inches.
void expectSizeGraph(testing_support::ScriptedUi& ui) {
    ui.expectModal("frmWord", [](forms::Form& f) {
        f.findChild<QComboBox*>("cmbWidth")->setCurrentIndex(20);
        f.findChild<QComboBox*>("cmbHeight")->setCurrentIndex(14);
        f.findChild<QPushButton*>("cmbNext")->click();
    });
}

} // namespace

TEST_F(PasteSpecialTest, TheFirstPasteSizesTheGraphAndLaterPastesAddSlidesAtTheFront) {
    auto* first = graph(1);
    expectOptions([](output::frmPower& f) { f.cmdNext()->click(); });
    expectKeptIn(QStringLiteral("presentation"), settings.path("office/Tessary Graph Slides.pptx"));
    main->mnuEditPastePower_Click();
    EXPECT_NEAR(first->graph().Width(), 11.25, 0.02); // a 35mm landscape slide, in inches
    EXPECT_NEAR(first->graph().Height(), 7.5, 0.02);
    first->graph().setFontUse(1);
    EXPECT_EQ(first->graph().FontSize(), 250);
    EXPECT_EQ(first->graph().LeftTitleStyle(), 1);
    EXPECT_EQ(launched, QStringList{slides()});
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-wmf")));

    // Later pastes of the same window leave its graph alone.
    first->graph().setWidth(4);
    first->graph().setFontUse(4);
    first->graph().setFontSize(100);
    main->mnuEditPastePower_Click();
    EXPECT_NEAR(first->graph().Width(), 4, 0.02);
    EXPECT_EQ(first->graph().FontSize(), 100);

    // A picture window: its file, on a third slide at the front.
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(image.save(settings.path("pic.png")));
    data::frmPicture* picture = main->AddPicture();
    picture->LoadImageFile(settings.path("pic.png"));
    main->mnuEditPastePower_Click();
    EXPECT_EQ(partsNamed(slides(), QStringLiteral("ppt/slides/slide")), 3);
    EXPECT_EQ(launched.size(), 1);
    QByteArray newest;
    for (const auto& [name, bytes] : office::OoxmlPackage::read(readAll(slides())))
        if (name == QLatin1String("ppt/media/image1.png")) newest = bytes;
    EXPECT_EQ(QImage::fromData(newest).convertToFormat(QImage::Format_RGB32), image);
}

// After the first paste's resize the window holds the graph at its new size, so that the graph keeps
// it when the window settles and the slide carries it whole; the user's later resizes work as before.
TEST_F(PasteSpecialTest, TheFirstPasteFitsTheWindowToTheResizedGraph) {
    auto* w = graph(1);
    const QSize before = w->subWindow()->size();
    expectOptions([](output::frmPower& f) {
        f.optType(1)->setChecked(true); // letter
        f.cmdNext()->click();
    });
    expectKeptIn(QStringLiteral("presentation"), settings.path("office/Tessary Graph Slides.pptx"));
    main->mnuEditPastePower_Click();
    QCoreApplication::processEvents();
    EXPECT_NEAR(w->graph().Width(), 10, 0.02);
    EXPECT_NEAR(w->graph().Height(), 7.5, 0.02);
    EXPECT_EQ(w->size(), w->graph().size());
    EXPECT_NE(w->subWindow()->size(), before);
    const QString slide = partText(slides(), QStringLiteral("ppt/slides/slide1.xml"));
    EXPECT_TRUE(slide.contains(QStringLiteral("cx=\"9144000\" cy=\"6858000\""))) << slide.toStdString();

    w->subWindow()->resize(w->subWindow()->size() - QSize(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->graph().size(), w->size());
    EXPECT_LT(w->graph().Width(), 10);
}

// The Word route sizes a real graph through Size Graph's dialog and puts it into the document at
// the size chosen.
TEST_F(PasteSpecialTest, TheWordRoutePastesTheGraphAtTheSizeChosenInTheSizeDialog) {
    auto* w = graph(2);
    expectSizeGraph(ui); // 5.25 x 3.75 in
    expectKeptIn(QStringLiteral("document"), settings.path("office/Tessary Graph Document.docx"));
    main->mnuEditPasteWord_Click();
    QCoreApplication::processEvents();
    EXPECT_NEAR(w->graph().Width(), 5.25, 0.02);
    EXPECT_NEAR(w->graph().Height(), 3.75, 0.02);
    EXPECT_EQ(w->size(), w->graph().size());
    const QString body = partText(document(), QStringLiteral("word/document.xml"));
    EXPECT_TRUE(body.contains(QStringLiteral("cx=\"4800600\" cy=\"3429000\""))) << body.toStdString();
    EXPECT_EQ(partsNamed(document(), QStringLiteral("word/media/")), 1);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-wmf")));
    // A zoom keeps the graph at exactly its factor in the same way.
    main->mnuZoom200_Click();
    QCoreApplication::processEvents();
    EXPECT_NEAR(w->graph().Width(), 10.5, 0.02);
    EXPECT_NEAR(w->graph().Height(), 7.5, 0.02);
    EXPECT_EQ(w->size(), w->graph().size());
}

TEST_F(PasteSpecialTest, CancelPastesNothingAndTheNextPasteAsksAgain) {
    graph(2);
    expectOptions([](output::frmPower& f) { f.cmdExit()->click(); });
    main->mnuEditPastePower_Click();
    EXPECT_FALSE(output::OfficeTargets::instance().hasPresentation());
    expectOptions([](output::frmPower& f) {
        f.optType(1)->setChecked(true);        // "Other": letter paper
        f.optOrientation(1)->setChecked(true); // portrait
        f.chkFont()->setCheckState(Qt::Unchecked);
        f.cmdNext()->click();
    });
    expectKeptIn(QStringLiteral("presentation"), settings.path("office/Tessary Graph Slides.pptx"));
    main->mnuEditPastePower_Click();
    auto* g = qobject_cast<graphs::frmGraph*>(main->host().activeChild());
    EXPECT_NEAR(g->graph().Width(), 7.5, 0.02);
    EXPECT_NEAR(g->graph().Height(), 10, 0.02);
    g->graph().setFontUse(0);
    EXPECT_EQ(g->graph().FontSize(), 100); // fonts left as they were
    EXPECT_EQ(output::OfficeTargets::instance().presentation()->SlideSize(), 2);
    EXPECT_EQ(output::OfficeTargets::instance().presentation()->SlideOrientation(), 2);
}

TEST_F(PasteSpecialTest, WithoutAutoSizeTheGraphKeepsItsSizeAndPicturesGreyTheBoxes) {
    data::frmPicture* picture = main->AddPicture();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    ASSERT_TRUE(image.save(settings.path("c.bmp")));
    picture->LoadImageFile(settings.path("c.bmp"));
    expectOptions([](output::frmPower& f) {
        EXPECT_EQ(output::frmPower::value(f.chkFont()), 2);
        EXPECT_EQ(output::frmPower::value(f.chkAutoSize()), 2);
        f.chkAutoSize()->setCheckState(Qt::Unchecked);
        f.cmdNext()->click();
    });
    expectKeptIn(QStringLiteral("presentation"), settings.path("office/Tessary Graph Slides.pptx"));
    main->mnuEditPastePower_Click();
    auto* g = graph(3);
    const double width = g->graph().Width(), height = g->graph().Height();
    main->mnuEditPastePower_Click();
    EXPECT_EQ(g->graph().Width(), width);
    EXPECT_EQ(g->graph().Height(), height);
}

TEST_F(PasteSpecialTest, ThreePicturesGoIntoTheDocumentInOrderAndAChangedFileIsKept) {
    auto expectSizeGraph = [this] { ::expectSizeGraph(ui); };
    for (double v : {1.0, 2.0, 3.0}) {
        graph(v);
        // Size Graph runs first: a new window's chart differs from the size chosen last, so the
        // size dialog comes at once.
        expectSizeGraph();
        if (v == 1.0)
            expectKeptIn(QStringLiteral("document"), settings.path("office/Tessary Graph Document.docx"));
        main->mnuEditPasteWord_Click();
    }
    EXPECT_EQ(partsNamed(document(), QStringLiteral("word/media/")), 3);
    EXPECT_EQ(launched, QStringList{document()});

    // The user edits the document outside: it is left alone, and a new one starts.
    const QString first = document();
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("edited");
    }
    const QByteArray edited = readAll(first);
    // The last window's graph has the size chosen last: Size Graph asks before changing it.
    ui.expectMsgBox(QStringLiteral("Change graph height and width settings?"), ui::vbNo,
                    QStringLiteral("Change Graph Size"));
    ui.expectMsgBox(
        QStringLiteral("%1 was changed or removed outside the program; the picture goes into a new "
                       "document.")
            .arg(first),
        ui::vbOK, QStringLiteral("Paste Special"));
    expectKeptIn(QStringLiteral("document"), settings.path("office/Tessary Graph Document 2.docx"));
    main->mnuEditPasteWord_Click();
    EXPECT_EQ(readAll(first), edited);
    EXPECT_EQ(partsNamed(document(), QStringLiteral("word/media/")), 1);
}
