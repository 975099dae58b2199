#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace data {

class RowRangeDialog;
struct RowRangeState;

// A grid window's side of the row-range pick: the double-clicks that pick the first and last X rows
// and, when the Y rows are picked apart, the first and last Y rows; after each pair the row-range
// dialog is shown. One per grid window; the program-wide request lives in RowRangeState.
class GridRowPick {
public:
    // releaseLists lets the variable and source lists follow the windows again (the pick no longer
    // holds them); dialog gives the row-range dialog, nullptr when there is none.
    GridRowPick(RowRangeState& state, std::function<void()> releaseLists,
                std::function<RowRangeDialog*()> dialog);

    // The next double-click only restarts the count (a new pick begins).
    void ResetCount() { ResetRequested = -1; }
    // One double-click on a row; rowNumber is 1-based (0 when there is no current row).
    void DoubleClick(long long rowNumber);

    // Whether closing the window now would cut a pick short: rows of a pick started in this window
    // are still to be picked or confirmed.
    bool PickCutShort(const QString& windowCaption) const;
    // Ends a pick cut short by the window's closing: no request stays waiting for rows, the dialog is
    // put away and the lists are free again.
    void CancelPick();

    int16_t PickClicks = 0; // 1 first X row, 2 last X row, 3 first Y row, 4 last Y row
    int16_t ResetRequested = 0;
    int16_t XRowsPicked = 0;
    int16_t YRowsPicked = 0;

private:
    void showDialog();
    RowRangeState& state_;
    std::function<void()> releaseLists_;
    std::function<RowRangeDialog*()> dialog_;
};

} // namespace data
