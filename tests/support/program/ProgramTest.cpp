/*
 * Gives a test its own program folder, runs the real start procedure in the test's process and
 * puts the program's global state back afterwards. Paths, help file, launcher and forms are static
 * state shared by all tests in the process, so the constructor sets what start needs and the
 * destructor resets it. The remaining helpers work the splash and read or seed the stored last
 * database.
 */
#include "program/ProgramTest.h"

#include "app/App.h"
#include "app/Main.h"
#include "app/ProgramLauncher.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "forms/Forms.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

namespace testing_support {

ProgramTest::ProgramTest() {
    app::App::setPath(programDir_.path());
    app::App::setHelpFile(app::App::DefaultHelpFile());
}

ProgramTest::~ProgramTest() {
    // The members outlive this body, so prompts raised while forms close still reach the script,
    // and the program folder still exists.
    forms::Forms::destroyAll();
    QApplication::processEvents();
    app::App::setPath(QString());
    app::App::setHelpFile(app::App::DefaultHelpFile());
    app::ProgramLauncher::setLauncher(nullptr);
}

app::frmMain& ProgramTest::start() {
    app::StartProcedure();
    app::frmMain* main = app::MainForm();
    if (!main) throw std::runtime_error("the start procedure made no main window");
    return *main;
}

void ProgramTest::dismissSplash() {
    forms::Form* splash = forms::Forms::findByName(QStringLiteral("frmSplash"));
    // No splash is no failure, so a test may call this whichever way the program started.
    if (!splash) return;
    QWidget* frame = splash->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
}

QString ProgramTest::defaultDatabase() const {
    return QDir(programDir_.path()).filePath(QStringLiteral("GraphData.mdb"));
}

void ProgramTest::storeLastDb(const QString& path) {
    const app::SettingsKey k = app::CreateSettingsKey();
    // The text is stored with a closing NUL character, so "a.mdb" goes in as six characters.
    app::SetSettingValue(k, app::kLastDbValue, path + QChar(0));
    app::CloseSettingsKey(k);
}

QString ProgramTest::lastDb() const {
    const app::SettingsKey k = app::OpenSettingsKey();
    const QString v = app::GetSettingValue(k, app::kLastDbValue).toString();
    app::CloseSettingsKey(k);
    return v;
}

bool ProgramTest::settingsKeyExists() const {
    const app::SettingsKey k = app::OpenSettingsKey();
    // A handle of 0 means that no key was opened, so there is nothing to close.
    if (k == 0) return false;
    app::CloseSettingsKey(k);
    return true;
}

} // namespace testing_support
