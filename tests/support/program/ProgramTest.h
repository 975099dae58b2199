#pragma once

#include "TempSettings.h"
#include "program/AppDriver.h"
#include "script/ScriptedUi.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace app {
class frmMain;
}

namespace testing_support {

// A test that runs the program in this process, offscreen: its own settings (registry stand-in and
// per-user window settings), its own program folder, scripted prompts, and a driver for the main
// window. Every form is destroyed and every setting forgotten when the test ends.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    // Runs the start procedure; the main window is loaded (shown by the splash or by the
    // "not found" path). Expectations for start-up prompts go into `ui` before.
    app::frmMain& start();
    // The splash's own way of showing the main window: a click on its background.
    void dismissSplash();

    QString programFolder() const { return programDir_.path(); }
    // The database the first run creates in the program folder.
    QString defaultDatabase() const;
    // A path inside the test's own temporary folder (outside the program folder).
    QString path(const QString& leaf) const { return settings_.path(leaf); }

    // The machine-wide "LastDB" value: seeded before a start, read after an exit.
    void storeLastDb(const QString& path);
    QString lastDb() const;
    bool settingsKeyExists() const;

    TempSettings settings_;
    QTemporaryDir programDir_;
    ScriptedUi ui;
    AppDriver driver;
};

} // namespace testing_support
