#pragma once

namespace app {
// The start procedure: opens the main window and runs the program until it ends.
int Main();
} // namespace app
