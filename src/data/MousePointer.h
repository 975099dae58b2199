#pragma once

namespace data {

// The screen's mouse pointer, as the commands set it for the whole program.
void ArrowMousePointer();   // an arrow, whatever the windows under it show
void DefaultMousePointer(); // back to what each window shows
void BusyMousePointer();    // the hourglass while a graph is built

} // namespace data
