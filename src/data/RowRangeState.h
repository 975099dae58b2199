#pragma once

#include <QString>
#include <cstdint>

namespace data {

// The overlay and row-range state of a graph request, program-wide: the dispatcher sets it, the grid
// window counts the picked rows against it, the row-range dialog takes the rows, and the builders and
// the series loader read it. Flags are -1 on and 0 off.
struct RowRangeState {
    int16_t OverlayMode = 0;    // an overlay was accepted; the lists are held while Y rows are picked apart
    QString OverlayTarget;      // graph number of the window that receives the overlay
    int16_t SecondYAxis = 0;    // the overlay gets its own Y axis
    int16_t LimitRows = 0;      // the graph is limited to the picked rows
    int16_t SeparateYRows = 0;  // the Y rows are picked apart from the X rows
    int16_t LimitCount = 0;     // X rows in the range
    int16_t FirstXRow = 0;      // first X row, 1-based
    int16_t EndXRow = 0;        // last X row + 1
    int16_t FirstYRow = 0;      // first Y row, 1-based
    int16_t PickingRows = 0;    // rows must still be double-clicked in the picking grid window
    QString PickGridCaption;    // caption of the picking grid window
    int16_t LimitCancelled = 0; // the row-range dialog was left with Exit

    static RowRangeState& Current();
    // Back to the start values (tests, and a new start of the program).
    static void Reset();
};

} // namespace data
