/*
 * Tests the prompts a user answers: message boxes, input boxes, file and printer dialogs, and
 * progress. Most tests put a ScriptedUi in place, queue the answers, then call the same functions
 * the program calls. The others set the backend to nullptr, which brings up the real Qt dialog,
 * and drive it with a timer or a click. Backends are shared by the whole process, so these tests
 * keep the scripted one and put it back at the end.
 */
#include "ui/Prompter.h"
#include "AppErrorOf.h"
#include "script/ScriptedUi.h"
#include "ui/AskFile.h"
#include "ui/CommonDialog.h"
#include "ui/Progress.h"
#include "vb/AppError.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::ScriptedUi;

TEST(Prompter, ScriptedMessageBoxIsAnsweredWithTheDefaultTitle) {
    ScriptedUi s;
    s.expectMsgBox(QStringLiteral("Save query before closing?"), ui::vbNo, QStringLiteral("Save Query?"));
    s.expectMsgBox(QStringLiteral("Plain"), ui::vbOK, QStringLiteral("Tessary Graph"));
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Save query before closing?"), ui::vbYesNoCancel + ui::vbQuestion,
                         QStringLiteral("Save Query?")),
              ui::vbNo);
    // Neither buttons nor title are passed, so this covers both defaults: an OK box under the
    // title expected above.
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Plain")), ui::vbOK);
    EXPECT_EQ(s.lastMsgBoxTitle(), QStringLiteral("Tessary Graph"));
}

TEST(Prompter, UnexpectedPromptFailsTheTestAndNamesIt) {
    // The macro passes only if its block yields exactly one non-fatal failure containing the given
    // text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi s;
            ui::MsgBox(QStringLiteral("Surprise!"), ui::vbYesNo);
        },
        "unexpected message box: \"Surprise!\"");
    // An expectation that is never met is reported when the ScriptedUi is destroyed, so the object
    // must live and die inside this block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi s;
            s.expectMsgBox(QStringLiteral("never shown"));
        },
        "never came");
}

TEST(Prompter, UnexpectedYesNoGetsTheSafeAnswer) {
    // The answer is declared outside the block so that it can be checked after the script has
    // gone.
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi s;
            answer = ui::MsgBox(QStringLiteral("Delete?"), ui::vbYesNo);
        },
        "Delete?");
    // A prompt nobody scripted is answered No, so the code under test does not go on to delete
    // anything after the failure is recorded.
    EXPECT_EQ(answer, ui::vbNo);
}

TEST(Prompter, InputBoxAnswersAndCancelIsEmpty) {
    ScriptedUi s;
    s.expectInputBox(QStringLiteral("Enter a name for this query."), QStringLiteral("Q1"),
                     QStringLiteral("Name Query"));
    // An empty answer scripts a cancel.
    s.expectInputBox(QStringLiteral("Again"), QString());
    EXPECT_EQ(ui::InputBox(QStringLiteral("Enter a name for this query."), QStringLiteral("Name Query")),
              QStringLiteral("Q1"));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Again")), QString());
}

TEST(CommonDialog, PropertiesStickAndCancelRaises32755) {
    ScriptedUi s;
    ui::CommonDialog dlg(QStringLiteral("dlgCommonDialog"));
    dlg.Filter = QStringLiteral("Access Files (*.mdb)|*.mdb|");
    dlg.DialogTitle = QStringLiteral("Open Database");
    dlg.CancelError = true;
    // The scripted answer is just a path: no such file is created here.
    s.expectOpen(QStringLiteral("/tmp/x/Data.MDB"));
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/x/Data.MDB"));
    EXPECT_EQ(dlg.FileTitle(), QStringLiteral("Data.MDB"));
    // An empty path scripts a cancel. With CancelError set, ShowOpen raises 32755 and FileName
    // keeps the earlier choice.
    s.expectOpen(QString());
    EXPECT_APP_ERROR(dlg.ShowOpen(), 32755);
    EXPECT_EQ(dlg.Filter, QStringLiteral("Access Files (*.mdb)|*.mdb|"))
        << "properties keep their last values";
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/x/Data.MDB"));
    dlg.CancelError = false;
    s.expectSave(QString());
    dlg.ShowSave(); // cancelled quietly
}

TEST(CommonDialog, FiltersMatchEndingsIgnoringCase) {
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    // Descriptions and patterns alternate between the bars, and a semicolon separates patterns
    // within one entry. The bar at the end does not start a third entry.
    dlg.Filter = QStringLiteral("Pictures (*.jpg;*.bmp)|*.jpg;*.bmp|All|*.*|");
    const auto entries = dlg.filterEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].patterns, (QStringList{"*.jpg", "*.bmp"}));
    // The name "jpg" must not match, because *.jpg requires the dot as well.
    const struct {
        const char* name;
        bool match;
    } cases[] = {{"a.jpg", true}, {"A.JPG", true}, {"b.Bmp", true}, {"c.png", false}, {"jpg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::CommonDialog::matches(QString::fromLatin1(c.name), entries[0].patterns), c.match)
            << c.name;
    // Qt expects the patterns in parentheses at the end, so they are appended there, separated by
    // blanks, even though the description already shows them in its own.
    EXPECT_EQ(dlg.qtNameFilters().first(), QStringLiteral("Pictures (*.jpg;*.bmp) (*.jpg *.bmp)"));
}

TEST(CommonDialog, DefaultExtensionIsAddedOnSave) {
    ScriptedUi s;
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    dlg.DefaultExt = QStringLiteral("gsp");
    s.expectSave(QStringLiteral("/tmp/graph"));
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/graph.gsp"));
    // A name that already has an ending keeps it: .png is not followed by .gsp.
    s.expectSave(QStringLiteral("/tmp/pic.png"));
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/pic.png"));
}

TEST(CommonDialog, ANameWithoutExtensionTakesTheChosenFileTypes) {
    ScriptedUi s;
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    dlg.Filter = QStringLiteral("Template (*.gsp)|*.gsp|BitMap (*.bmp)|*.bmp|Pictures|*.jpg;*.png|All|*.*|");
    // Here the extension is written with its dot, in the test above without. Both forms must add
    // exactly one dot.
    dlg.DefaultExt = QStringLiteral(".gsp");
    // File types count from 1. Type 3 has two patterns and gives its first, .jpg. Type 4 is *.*,
    // which names no ending, so the default .gsp is used.
    const struct {
        int fileType;
        const char* saved;
    } cases[] = {{1, "/tmp/g.gsp"}, {2, "/tmp/g.bmp"}, {3, "/tmp/g.jpg"}, {4, "/tmp/g.gsp"}};
    for (const auto& c : cases) {
        s.expectSave(QStringLiteral("/tmp/g"), c.fileType);
        dlg.ShowSave();
        EXPECT_EQ(dlg.FileName, QString::fromLatin1(c.saved)) << c.fileType;
    }
    // Without a default extension nothing is added, whatever the file type.
    dlg.DefaultExt.clear();
    s.expectSave(QStringLiteral("/tmp/g"), 2);
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/g"));
}

// A question sets what it names, clears the file name and leaves the rest as the last use had it;
// a save asks before replacing a file unless told otherwise. Cancel is an empty answer, not an error.
TEST(CommonDialog, AskedFilesSetWhatTheQuestionNamesAndCancelIsEmpty) {
    ScriptedUi s;
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    // These values stand for an earlier use of the dialog, so that the checks can tell what a
    // question clears from what it keeps.
    dlg.FileName = QStringLiteral("/tmp/before.txt");
    dlg.DefaultExt = QStringLiteral(".txt");
    dlg.Flags = ui::cdlOFNFileMustExist;
    s.expectOpen(QStringLiteral("/tmp/Data.mdb"));
    // Only title and filter are named here, so the default extension and the flags must stay as
    // set above.
    EXPECT_EQ(ui::AskOpenFile(dlg, {.title = QStringLiteral("Open"), .filter = ui::filter::AccessDatabases}),
              QStringLiteral("/tmp/Data.mdb"));
    EXPECT_EQ(s.lastDialog()->DialogTitle, QStringLiteral("Open"));
    EXPECT_EQ(dlg.Filter, QStringLiteral("Access Databases (*.mdb)|*.mdb|"));
    // Nothing in this test sets CancelError: the question turns it on itself.
    EXPECT_TRUE(dlg.CancelError);
    EXPECT_EQ(dlg.DefaultExt, QStringLiteral(".txt"));
    EXPECT_EQ(dlg.Flags, int(ui::cdlOFNFileMustExist));

    s.expectSave(QStringLiteral("/tmp/graph"));
    // The named .gsp replaces the .txt kept so far, so /tmp/graph comes back as /tmp/graph.gsp. As
    // no flags are named, a save takes its own set and FileMustExist goes.
    EXPECT_EQ(ui::AskSaveFile(dlg, {.title = QStringLiteral("Save"),
                                    .filter = ui::filter::GraphFormats,
                                    .defaultExt = QStringLiteral(".gsp")}),
              QStringLiteral("/tmp/graph.gsp"));
    EXPECT_EQ(dlg.Flags, ui::cdlOFNOverwritePrompt | ui::cdlOFNHideReadOnly);

    s.expectOpen(QString());
    // Flags given as 0 count as named: they clear the flags of the save, where leaving them out
    // would not.
    EXPECT_EQ(
        ui::AskOpenFile(dlg, {.title = QStringLiteral("Open"), .filter = ui::filter::Templates, .flags = 0}),
        QString());
    EXPECT_EQ(dlg.Flags, 0);
    EXPECT_EQ(dlg.FileName, QString()) << "the name of the last question is not offered again";
}

// The real message box, answered by a timer that presses Return in it, as a user answers it. The window it
// would sit over goes away while the box is up (as the splash does at start-up): the box must survive that.
TEST(QtPrompter, AMessageBoxOutlivesTheWindowThatWasActiveWhenItOpened) {
    ui::PrompterBackend* scripted = ui::prompterBackend();
    ui::setPrompterBackend(nullptr);
    auto* splash = new QWidget;
    splash->show();
    splash->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
    ASSERT_EQ(QApplication::activeWindow(), splash);
    splash->deleteLater(); // unloaded just before the box, deleted once an event loop runs
    // A QPointer becomes null when its widget is deleted, so the timer can see when the window is
    // gone.
    QPointer<QWidget> watched(splash);
    QString shownTitle;
    int shownWidth = 0, titleWidth = 0;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // Return is pressed only once the box is up and the window is deleted. Pressed earlier, it
        // could close the box before the deletion that the test is about.
        if (!box || watched) return;
        shownTitle = box->windowTitle();
        shownWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, Qt::Key_Return);
    });
    // MsgBox blocks until it is answered, so the timer has to be running before the call. At
    // interval 0 it fires on each pass of the box's own event loop until the conditions above
    // hold.
    presser.start(0);
    // A short text under a long title: the box is wide enough for the title.
    const int answer = ui::MsgBox(QStringLiteral("Database Created"), ui::vbOKOnly,
                                  QStringLiteral("Database Not Found! 2026-12-26 19:00:00"));
    presser.stop();
    ui::setPrompterBackend(scripted);
    EXPECT_EQ(answer, ui::vbOK);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(shownTitle, QStringLiteral("Database Not Found! 2026-12-26 19:00:00"));
    // The title is measured in the box's own font, and the box must be at least 100 pixels wider
    // than that to pass.
    EXPECT_GT(shownWidth, titleWidth + 100);
}

TEST(Progress, ScriptedProgressGoesOnUntilTheScriptedCancel) {
    ScriptedUi s;
    // The 2 is the number of steps allowed before the cancel: steps 1 and 2 go on, and step 3 is
    // refused. The refused step counts as an answer too, which makes 3.
    s.cancelProgress(QStringLiteral("Import Text File"), 2);
    ui::Progress p(QStringLiteral("Import Text File"), QStringLiteral("Importing the text file..."));
    EXPECT_TRUE(p.Continue(1, 10));
    EXPECT_TRUE(p.Continue(2, 10));
    EXPECT_FALSE(p.Continue(3, 10));
    EXPECT_EQ(s.progressAnswers(QStringLiteral("Import Text File")), 3);
}

// The progress dialog the platform shows, found by its name as a user's tools would see it.
static QWidget* progressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Progress")) return w;
    return nullptr;
}

TEST(Progress, TheRealDialogsCancelStopsTheWork) {
    // No script: Qt's own dialog, as the program shows it.
    ui::ProgressBackend* before = ui::progressBackend();
    ui::setProgressBackend(nullptr);
    {
        // The inner block destroys the Progress before the test looks for a leftover dialog and
        // puts the old backend back.
        ui::Progress p(QStringLiteral("Import Text File"), QStringLiteral("Importing the text file..."));
        EXPECT_TRUE(p.Continue(1, 10));
        QWidget* dialog = progressWindow();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Text File"));
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->parent(), nullptr);
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The click does not interrupt anything by itself. The work learns of it when its next
        // Continue returns false.
        EXPECT_FALSE(p.Continue(2, 10));
    }
    EXPECT_EQ(progressWindow(), nullptr);
    ui::setProgressBackend(before);
}

// The real printer dialog, left by a timer that presses Escape in it: its title is its own, never
// the one the last file dialog left in DialogTitle.
TEST(QtCommonDialog, ThePrinterDialogHasAPrintTitleOfItsOwn) {
    ui::CommonDialogBackend* scripted = ui::CommonDialog::installedBackend();
    ui::CommonDialog::setBackend(nullptr);
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    dlg.CancelError = true;
    QString shownTitle;
    QTimer escaper;
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The timer may fire before the dialog is up; such ticks are ignored and the next one
        // tries again.
        if (!box) return;
        shownTitle = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    escaper.start(0);
    int answered = 0;
    // Two different titles are tried, so a printer dialog that took over DialogTitle would show
    // one of them instead of its own.
    for (const char* last : {"Save Image File As", "Select Database To Open"}) {
        dlg.DialogTitle = QString::fromLatin1(last);
        // Without this the title seen in the first round could pass for that of the second.
        shownTitle.clear();
        // Answered yields false when the dialog is cancelled. Both rounds are cancelled with
        // Escape, so the sum stays 0.
        answered += ui::Answered([&] { dlg.ShowPrinter(); });
        EXPECT_EQ(shownTitle, QStringLiteral("Print")) << last;
    }
    escaper.stop();
    ui::CommonDialog::setBackend(scripted);
    EXPECT_EQ(answered, 0);
}

// The real save dialog, driven by a timer as a user drives it: a name typed without an ending gets the
// ending of the file type picked in the dialog, a typed ending follows the file type picked after it,
// and files are listed whatever the case of their endings.
TEST(QtCommonDialog, TheSavedNameTakesTheEndingOfTheFileTypePicked) {
    QTemporaryDir dir;
    {
        // The upper-case ending tests the listing under the *.bmp filter. The block closes the
        // file before the dialog reads the folder.
        QFile upper(dir.filePath(QStringLiteral("OLD.BMP")));
        ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
    }
    ui::CommonDialogBackend* scripted = ui::CommonDialog::installedBackend();
    ui::CommonDialog::setBackend(nullptr);
    ui::CommonDialog dlg(QStringLiteral("dlg"));
    dlg.Filter = QStringLiteral("Graphics Server Template (*.gsp)|*.gsp|BitMap (*.bmp)|*.bmp|");
    dlg.DefaultExt = QStringLiteral(".gsp");
    dlg.InitDir = dir.path();
    dlg.CancelError = true;
    QString typed, shownName;
    QStringList listed;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // These object names belong to the widgets of Qt's own file dialog. A native dialog would
        // have no such children, and the timer would go on firing without doing anything.
        auto* name = box ? box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* types = box ? box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        auto* files = box ? box->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!name || !types || !files) return;
        // The timer must stop first: qWait below runs the event loop, and another tick would enter
        // this lambda again and type the name twice.
        user.stop();
        QTest::keyClicks(name, typed);
        QTest::keyClick(types, Qt::Key_Down); // BitMap
        QTest::qWait(300);                    // the folder is read on a thread of its own
        for (int i = 0; i < files->model()->rowCount(files->rootIndex()); ++i)
            listed << files->model()->index(i, 0, files->rootIndex()).data().toString();
        shownName = name->text();
        QTest::keyClick(name, Qt::Key_Return);
    });
    // A bare "g" stays as typed in the dialog and gets .bmp when it is saved. "h.gsp" is already
    // changed to "h.bmp" in the name field when the file type changes.
    const struct {
        const char* typed;
        const char* shown;
        const char* saved;
    } cases[] = {{"g", "g", "g.bmp"}, {"h.gsp", "h.bmp", "h.bmp"}};
    for (const auto& c : cases) {
        typed = QString::fromLatin1(c.typed);
        listed.clear();
        // The last round left the index at 2. Back at 1, the Down key has the second type to move
        // to.
        dlg.FilterIndex = 1;
        user.start(0);
        const bool answered = ui::Answered([&] { dlg.ShowSave(); });
        // If ShowSave returned without the lambda having run to its stop, the timer would
        // otherwise go on into the next step.
        user.stop();
        EXPECT_TRUE(answered) << c.typed;
        EXPECT_EQ(shownName, QString::fromLatin1(c.shown));
        EXPECT_EQ(dlg.FileName, dir.filePath(QString::fromLatin1(c.saved)));
        EXPECT_EQ(dlg.FilterIndex, 2);
        // The same single file is expected in the second round, because ShowSave only picks a name
        // and does not create g.bmp.
        EXPECT_EQ(listed, QStringList{QStringLiteral("OLD.BMP")}) << c.typed;
    }
    ui::CommonDialog::setBackend(scripted);
}
