/*
 * Turns double-clicks on grid rows into the ends of an X range and, when asked, of a separate Y
 * range. Each click's row number goes to the dialog as text, and the click that closes a range
 * shows the dialog, after which LimitCancelled tells how it ended. The click count is kept here
 * but the request flags are shared through RowRangeState, so ending a pick early has to clear
 * both.
 */
#include "data/GridRowPick.h"

#include "data/MousePointer.h"
#include "data/RowRangeDialog.h"
#include "data/RowRangeState.h"
#include "ui/Prompter.h"

namespace data {

GridRowPick::GridRowPick(RowRangeState& state, std::function<void()> releaseLists,
                         std::function<RowRangeDialog*()> dialog)
    : state_(state), releaseLists_(std::move(releaseLists)), dialog_(std::move(dialog)) {}

void GridRowPick::showDialog() {
    if (RowRangeDialog* d = dialog_ ? dialog_() : nullptr) d->ShowModal();
}

void GridRowPick::DoubleClick(long long rowNumber) {
    if (state_.LimitRows == 0 && state_.SeparateYRows == 0) return;
    // The click that uses up a reset picks no row; the one after it counts as 1. With both request
    // flags at 0 the reset stays pending.
    if (ResetRequested == -1) {
        PickClicks = 0;
        ResetRequested = 0;
        return;
    }
    if (state_.LimitRows != -1) return;
    // With X rows only, a third double-click finds 2, drops to 0 and counts as 1; with separate Y
    // rows it counts as 3.
    if (PickClicks == 2 && state_.SeparateYRows == 0) PickClicks = 0; // a finished X range starts anew
    ++PickClicks;
    const QString row = QString::number(rowNumber);
    RowRangeDialog* dialog = dialog_ ? dialog_() : nullptr;
    switch (PickClicks) {
    case 1:
        if (dialog) dialog->setFirstRowText(row);
        ui::MsgBox(QStringLiteral("Select and then double click on last X variable row."), ui::vbOKOnly,
                   QStringLiteral("Select Last X Row"));
        break;
    case 2:
        if (dialog) dialog->setLastRowText(row);
        state_.PickingRows = 0;
        showDialog();
        // Read only after the dialog returns, and cleared so that it cannot cancel the next range.
        // On acceptance the count stays at 2, which lets the next click go on to the Y rows.
        if (state_.LimitCancelled == -1) {
            state_.LimitCancelled = 0;
            if (releaseLists_) releaseLists_();
            PickClicks = 0;
        } else {
            XRowsPicked = -1;
        }
        break;
    case 3:
        if (dialog) dialog->setFirstRowText(row);
        ui::MsgBox(QStringLiteral("Select and then double click on last Y variable row."), ui::vbOKOnly,
                   QStringLiteral("Select Last Y Row"));
        break;
    default:
        PickClicks = 0;
        if (dialog) dialog->setLastRowText(row);
        DefaultMousePointer();
        state_.PickingRows = 0;
        showDialog();
        if (state_.LimitCancelled == -1) {
            state_.LimitCancelled = 0;
            if (releaseLists_) releaseLists_();
        } else {
            YRowsPicked = -1;
        }
        break;
    }
}

bool GridRowPick::PickCutShort(const QString& windowCaption) const {
    if (state_.LimitRows != -1 || state_.PickGridCaption != windowCaption) return false;
    return XRowsPicked == 0 || (state_.SeparateYRows == -1 && YRowsPicked == 0);
}

// The state is cleared before the dialog and the lists are called, so whatever they run finds no
// pick under way.
void GridRowPick::CancelPick() {
    PickClicks = 0;
    ResetRequested = 0;
    state_.LimitRows = 0;
    state_.SeparateYRows = 0;
    state_.PickingRows = 0;
    state_.PickGridCaption.clear();
    state_.LimitCancelled = 0;
    DefaultMousePointer();
    if (RowRangeDialog* d = dialog_ ? dialog_() : nullptr) d->Abandon();
    if (releaseLists_) releaseLists_();
}

} // namespace data
