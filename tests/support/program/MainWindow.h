#pragma once

#include <QString>

namespace app {
class frmMain;
}

namespace testing_support {

// The main window on a database, made, loaded and shown as the start procedure leaves it, for
// tests that fill their own database instead of running the start.
app::frmMain* OpenMainWindowOn(const QString& database);

// Closes every window of the main window as a finished session does (graphs marked saved so that
// none asks), then the main window itself and every other form.
void CloseMainWindow(app::frmMain* main);

} // namespace testing_support
