// The about box and its System Info button: the two look-ups in the settings store, how the tool is
// started, and the message when it is not there.
#include "TempSettings.h"
#include "app/ProgramLauncher.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"
#include "settings/Registry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using app::frmAbout;
using namespace settings;

namespace {

// Notes each start request instead of running anything, and answers with succeed, so a test
// decides whether a launch works. A refused launch is recorded too.
class RecordingLauncher final : public app::ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments) override {
        started.append(program);
        args.append(arguments);
        return succeed;
    }
    QStringList started;
    QList<QStringList> args;
    bool succeed = true;
};

// Gives each test its own settings store, scripted message boxes and recording launcher, so no
// real program is started.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override { app::ProgramLauncher::setLauncher(&launcher); }
    void TearDown() override {
        // The launcher is a member of the fixture, so it is unregistered before it is destroyed
        // along with it.
        app::ProgramLauncher::setLauncher(nullptr);
        forms::Forms::destroyAll();
    }
    // A value of the settings store, stored with or without its terminator, or as a number.
    void store(const QString& key, const QString& name, const QByteArray& bytes, RegType type = REG_SZ) {
        HKEY h = 0;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
        RegSetValueEx(h, name, type, bytes);
        RegCloseKey(h);
    }
    // Loads the box without showing it modally and clicks the button directly. Each call creates a
    // new form, so a test can repeat it after changing the settings.
    void startSysInfo() {
        auto* about = forms::Forms::create<frmAbout>();
        about->load();
        about->findChild<QPushButton*>("cmdSysInfo")->click();
    }
    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    RecordingLauncher launcher;
};

const char* const kUnavailable = "System Information Is Unavailable At This Time";

} // namespace

TEST_F(AboutTest, AboutShowsTitleVersionAndClosesWithOk) {
    auto* main = forms::Forms::create<app::frmMain>();
    main->show();
    // The script has to be in place before the menu is triggered, because the modal box holds up
    // the trigger call until OK is clicked inside it.
    ui.expectModal("frmAbout", [](forms::Form& f) {
        EXPECT_EQ(f.caption(), "About Tessary Graph");
        EXPECT_EQ(f.findChild<QLabel*>("lblVersion")->text(), "Version 1.0.0");
        EXPECT_TRUE(f.findChild<QLabel*>("lblTitle")->text().startsWith("Tessary Graph"));
        EXPECT_TRUE(f.findChild<QLabel*>("lblDescription")
                        ->text()
                        .startsWith("32 Bit Data Graphics Software for Windows\n\n"));
        EXPECT_FALSE(f.findChild<QLabel*>("lblDisclaimer")->text().isEmpty());
        f.findChild<QPushButton*>("cmdOK")->click();
    });
    testing_support::AppDriver(main).trigger("mnuHelpAbout");
    EXPECT_EQ(forms::Forms::findByName("frmAbout"), nullptr) << "OK closes the box";
}

TEST_F(AboutTest, GetKeyValueReadsTextsWithOrWithoutTheirTerminator) {
    const QString key = "SOFTWARE\\Example\\Reader";
    // The path has 17 characters, so with the added zero byte 18 bytes are stored; the next value
    // stores the 17 alone. Both must read back as the same text.
    store(key, "WithZero", QByteArray("C:\\Tools\\info.exe", 17) + '\0');
    store(key, "WithoutZero", QByteArray("C:\\Tools\\info.exe"));
    const int32_t n = 7;
    store(key, "Number", QByteArray(reinterpret_cast<const char*>(&n), 4), REG_DWORD);
    store(key, "Long", QByteArray(2000, 'a'));
    struct Row {
        const char* value;
        // -1 means the value was read and 0 that it was not.
        int16_t flag;
        const char* result;
    };
    const Row rows[] = {
        {"WithZero", -1, "C:\\Tools\\info.exe"},
        {"WithoutZero", -1, "C:\\Tools\\info.exe"},
        {"Number", -1, ""}, // read, but no text that could name a program
        {"Long", 0, ""},    // longer than the reading buffer
        {"Missing", 0, ""},
    };
    for (const Row& r : rows) {
        // The old content shows that the result is replaced even when the reading fails, rather
        // than left as it was.
        QString result = "left over";
        EXPECT_EQ(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, r.value, result), r.flag) << r.value;
        EXPECT_EQ(result.toStdString(), r.result) << r.value;
    }
    QString result = "left over";
    EXPECT_EQ(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Example\\Nothing", "PATH", result), 0);
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(AboutTest, LookingUpNeverCreatesOrWritesTheKey) {
    QString result;
    frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, frmAbout::kSysInfoKey, frmAbout::kSysInfoValue, result);
    HKEY h = 0;
    // The store starts without this key, so opening it must still fail after the look-up; a
    // look-up that created the key would make it succeed.
    EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, frmAbout::kSysInfoKey, 0, KEY_QUERY_VALUE, &h), ERROR_SUCCESS);
}

TEST_F(AboutTest, TheRegisteredFullPathIsStartedAsOneProgramWithoutArguments) {
    // Blanks, quotes and shell characters are part of the name, never split or interpreted.
    const QString tool = settings.path("Tools & Info/ms \"info\"; rm -rf.exe");
    store(frmAbout::kSysInfoKey, frmAbout::kSysInfoValue, tool.toUtf8() + '\0');
    startSysInfo();
    // An ASSERT, because front() below needs at least one recorded start. The file itself need not
    // exist, as the launcher only records its name.
    ASSERT_EQ(launcher.started, QStringList{tool});
    EXPECT_TRUE(launcher.args.front().isEmpty());
}

TEST_F(AboutTest, TheRegisteredFolderIsUsedWhenItHoldsTheTool) {
    const QString folder = settings.path("Shared Tools");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The full-path value is left unset here, so the look-up has to fall back on the folder.
    store(frmAbout::kSysInfoFolderKey, frmAbout::kSysInfoFolderValue, folder.toUtf8() + '\0');
    // The folder without the tool in it: nothing is started.
    ui.expectMsgBox(kUnavailable, ui::vbOK, "Tessary Graph");
    startSysInfo();
    EXPECT_TRUE(launcher.started.isEmpty());
    // An empty file is enough: what counts is that the name exists in the folder.
    QFile tool(QDir(folder).filePath("MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    startSysInfo();
    EXPECT_EQ(launcher.started, QStringList{QDir(folder).filePath("MSINFO32.EXE")});
}

TEST_F(AboutTest, NothingRegisteredOrNothingStartableGivesTheMessage) {
    ui.expectMsgBox(kUnavailable, ui::vbOK, "Tessary Graph");
    startSysInfo();
    EXPECT_EQ(ui.lastMsgBoxButtons(), ui::vbOKOnly);
    // A full path that cannot be started: the message, and the folder is not tried instead.
    const QString folder = settings.path("Shared Tools");
    QDir().mkpath(folder);
    // The folder really holds the tool, so a fallback to it would show up as a second entry in
    // started.
    QFile(QDir(folder).filePath("MSINFO32.EXE")).open(QIODevice::WriteOnly);
    store(frmAbout::kSysInfoFolderKey, frmAbout::kSysInfoFolderValue, folder.toUtf8() + '\0');
    store(frmAbout::kSysInfoKey, frmAbout::kSysInfoValue, QByteArray("/nowhere/msinfo32") + '\0');
    launcher.succeed = false;
    ui.expectMsgBox(kUnavailable, ui::vbOK, "Tessary Graph");
    startSysInfo();
    EXPECT_EQ(launcher.started, QStringList{"/nowhere/msinfo32"});
    // A number where the path belongs names nothing to start.
    launcher.started.clear();
    launcher.succeed = true;
    const int32_t n = 1;
    // Replaces the path under the same name by a number. The registered folder still holds the
    // tool, so this also shows that a number does not lead to the folder.
    store(frmAbout::kSysInfoKey, frmAbout::kSysInfoValue, QByteArray(reinterpret_cast<const char*>(&n), 4),
          REG_DWORD);
    ui.expectMsgBox(kUnavailable, ui::vbOK, "Tessary Graph");
    startSysInfo();
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST(ProgramLauncherTest, RefusesWhatIsNoExecutableFile) {
    // Without a registered launcher, Start applies its own checks, which are what this test is
    // about.
    app::ProgramLauncher::setLauncher(nullptr);
    EXPECT_FALSE(app::ProgramLauncher::Start(""));
    EXPECT_FALSE(app::ProgramLauncher::Start("/nowhere/at/all"));
    EXPECT_FALSE(app::ProgramLauncher::Start("sh")) << "a bare name is never looked up along the search path";
    EXPECT_FALSE(app::ProgramLauncher::Start(QDir::tempPath())) << "a folder is no program";
}

// The desktop's opener is the one name looked up along the search path, so that a document reaches it
// however the program was started.
TEST(ProgramLauncherTest, ADocumentGoesToTheDesktopsOpenerFoundAlongThePath) {
    app::ProgramLauncher::setLauncher(nullptr);
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The interpreter is named by its full path, so the script runs although PATH is reduced to
    // the temporary folder.
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds nothing but the temporary folder, so an opener installed on the machine cannot be
    // found in its place.
    qputenv("PATH", QFile::encodeName(bin.path()));
    const bool started = app::ProgramLauncher::OpenDocument("/some where/Book.xlsx");
    // The comma operator guarantees that PATH is changed before OpenDocument looks for the opener.
    const bool withoutOpener = (qputenv("PATH", "/nowhere"), app::ProgramLauncher::OpenDocument("/a.xlsx"));
    // Restored before the results are checked, so later tests get the real search path whatever
    // the outcome.
    qputenv("PATH", oldPath);
    EXPECT_TRUE(started);
    EXPECT_FALSE(withoutOpener);
}
