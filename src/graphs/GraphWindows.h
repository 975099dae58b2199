#pragma once

namespace graphs {

// Tells the main window's factories how to make the graph windows. A kind already registered (a
// test's stand-in) is left as it is.
void RegisterGraphWindows();

} // namespace graphs
