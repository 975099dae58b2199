/*
 * Confirms a range of rows for a pending graph request and then draws that request. BeginPick must
 * come first: it stores the request and its drawer, registers this dialog as the row range
 * provider and resets LimitPass. Each Yes checks the typed rows through takeRows and adds them to
 * the request; LimitPass tells whether they are X or Y rows. SelectGraphType then runs the drawer.
 * The request and the drawer are static, so they outlive an unload of the dialog, while the
 * picking flags are shared through RowRangeState, where -1 means on.
 */
#include "graphs/frmLimit.h"

#include "dao/Recordset.h"
#include "data/DataControl.h"
#include "data/MousePointer.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "graphs/GraphWindow.h"
#include "graphs/RequestSteps.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/Numbers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace graphs {

namespace {
// The most rows a range may end on: the row after it must still be counted in 16 bits.
constexpr long long LastCountableRow = 32766;
} // namespace

frmLimit::frmLimit() : OptionDialog(QStringLiteral("frmLimit"), QStringLiteral("Limit Row Range")) {
    txtLow_ = new QLineEdit(this);
    txtLow_->setObjectName(QStringLiteral("txtLow"));
    txtLast_ = new QLineEdit(this);
    txtLast_->setObjectName(QStringLiteral("txtLast"));
    auto* boxes = new QWidget(this);
    auto* grid = new QGridLayout(boxes);
    grid->addWidget(new QLabel(QStringLiteral("First Row"), boxes), 0, 0);
    grid->addWidget(txtLow_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last Row"), boxes), 1, 0);
    grid->addWidget(txtLast_, 1, 1);
    lblCorrect_ = new QLabel(QStringLiteral("Is this information correct?"), boxes);
    lblCorrect_->setObjectName(QStringLiteral("lblCorrect"));
    grid->addWidget(lblCorrect_, 2, 0, 1, 2);
    body()->insertWidget(0, boxes);
    cmdYes_ = addButton(QStringLiteral("cmdYes"), QStringLiteral("Yes, Next>"), true);
    cmdExit_ = addButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), false);
    setEscapeButton(cmdExit_);
    connect(cmdYes_, &QPushButton::clicked, this, ui::Guarded([this] { cmdYes_Click(); }));
    connect(cmdExit_, &QPushButton::clicked, this, ui::Guarded([this] { cmdExit_Click(); }));
}

frmLimit& frmLimit::Instance() {
    frmLimit* f = forms::Forms::instance<frmLimit>();
    f->load();
    return *f;
}

void frmLimit::BeginPick(const GraphRequest& request, Drawer draw) {
    data::RowRangeDialog::setProvider([]() -> data::RowRangeDialog* { return &Instance(); });
    PendingRequest() = request;
    pendingDraw() = std::move(draw);
    // A pass left over from an earlier pick would make the first Yes store its rows as Y rows.
    Instance().LimitPass = 0;
}

void frmLimit::setFirstRowText(const QString& text) {
    txtLow_->setText(text);
}
void frmLimit::setLastRowText(const QString& text) {
    txtLast_->setText(text);
}
void frmLimit::ShowModal() {
    forms::showModal(*this);
}

GraphRequest& frmLimit::PendingRequest() {
    static GraphRequest pending;
    return pending;
}

frmLimit::Drawer& frmLimit::pendingDraw() {
    static Drawer draw;
    return draw;
}

void frmLimit::AbandonPendingRequest() {
    const data::RowRangeState& r = data::RowRangeState::Current();
    // The pick ends with it: the grid window no longer waits for rows nor takes the focus back.
    if (r.LimitRows == -1 || r.SeparateYRows == -1 || r.PickingRows == -1) Instance().Abandon();
    // The request is emptied only after Abandon, which still needs it to give up the overlay.
    PendingRequest() = {};
    pendingDraw() = nullptr;
}

void frmLimit::Abandon() {
    LimitPass = 0;
    AbandonOverlay(PendingRequest());
    unload();
}

void frmLimit::FocusOverlayGraph() {
    // When no target window is found, the focus stays where it is.
    if (forms::Form* target = OverlayTargetWindow(PendingRequest())) FocusWindow(*target);
}

void frmLimit::SelectGraphType() {
    // The request as the pick completed it; the dialog may be unloaded while it is drawn.
    const GraphRequest request = PendingRequest();
    const Drawer draw = pendingDraw();
    RunRequestStep("frmLimit.SelectGraphType", [&request, &draw] {
        if (draw) draw(request);
    });
}

bool frmLimit::takeRows(int16_t& first, int16_t& last) {
    // Rows are whole numbers, rounded as a 16-bit store rounds them (halves to the even neighbour).
    const double low = std::nearbyint(vb::LeadingNumber(txtLow_->text()));
    const double high = std::nearbyint(vb::LeadingNumber(txtLast_->text()));
    if (low > high) {
        ui::MsgBox(QStringLiteral("First row can not be larger than last row!"), ui::vbOKOnly,
                   QStringLiteral("User Error!"));
        return false;
    }
    // 32766 is the ceiling because cmdYes_Click stores last + 1, and 32767 is the largest 16-bit
    // value. When the picking grid is found and has a recordset, a smaller record count lowers the
    // limit: with 200 records, row 201 is refused.
    long long rows = LastCountableRow;
    if (auto* grid =
            qobject_cast<data::frmDataGrid*>(FindPickingGrid(data::RowRangeState::Current().PickGridCaption)))
        if (const auto& rs = grid->Data1().Recordset()) rows = std::min(rows, rs->RecordCount());
    if (low < 1 || high > double(rows)) {
        ui::MsgBox(QStringLiteral("The rows must lie between 1 and %1.").arg(rows), ui::vbOKOnly,
                   QStringLiteral("User Error!"));
        return false;
    }
    // The casts cannot overflow: low is at least 1 and not above high, and high is at most 32766.
    first = int16_t(low);
    last = int16_t(high);
    return true;
}

void frmLimit::cmdYes_Click() {
    data::RowRangeState& r = data::RowRangeState::Current();
    // The old pass is kept because the count goes up before the rows are checked. Rejected rows
    // put it back, so the corrected ones are taken as the same kind, X or Y.
    const int16_t before = LimitPass;
    LimitPass = int16_t(before + 1);
    hideForm();
    int16_t first = 0;
    int16_t last = 0;
    if (!takeRows(first, last)) {
        // The same pass again, with the rows corrected.
        LimitPass = before;
        ShowModal();
        return;
    }
    GraphRequest& request = PendingRequest();
    if (LimitPass == 1) {
        request.limitRows = true;
        // Both ends count, and endXRow is the row after the last: rows 5 to 14 give a count of 10,
        // a first row of 5 and an end of 15.
        request.limitCount = int16_t(last - first + 1);
        request.firstXRow = first;
        request.endXRow = int16_t(last + 1);
        request.separateYRows = false;
        request.Publish();
        if (ui::MsgBox(QStringLiteral("Use same rows for Y variable?"), ui::vbYesNo,
                       QStringLiteral("Use Same Rows For Y?")) == ui::vbYes) {
            data::DefaultMousePointer();
            if (request.overlay) FocusOverlayGraph();
            forms::DoEvents();
            // With the same rows for Y the request is complete, so it is drawn at once and no
            // second pass follows.
            SelectGraphType();
            hideForm();
            LimitPass = 0;
        } else {
            // LimitPass stays at 1 on this path, so the next confirmed range lands in the Y branch
            // below.
            request.separateYRows = true;
            r.SeparateYRows = -1;
            r.PickingRows = -1;
            ui::MsgBox(QStringLiteral("Select first row for Y variable."), ui::vbOKOnly,
                       QStringLiteral("Select First Y Row"));
        }
        return;
    }
    LimitPass = 0;
    // Only the first Y row is stored. The last one must still pass the checks in takeRows, but is
    // not kept.
    request.firstYRow = first;
    request.Publish();
    // The unload must follow takeRows, because Form_Unload clears the grid caption that takeRows
    // uses to find the picking grid. The request reference stays valid, since it refers to a
    // static object.
    unload();
    if (request.overlay) FocusOverlayGraph();
    forms::DoEvents();
    r.PickingRows = 0;
    SelectGraphType();
}

void frmLimit::cmdExit_Click() {
    // This flag is what sets Exit apart from Abandon, which gives up the overlay and unloads
    // without recording a cancel.
    data::RowRangeState::Current().LimitCancelled = -1;
    LimitPass = 0;
    data::DefaultMousePointer();
    AbandonOverlay(PendingRequest());
    unload();
}

void frmLimit::Form_Unload(int& cancel) {
    (void)cancel;
    // This runs however the dialog is unloaded, by Yes, Exit or Abandon, so the picking state does
    // not outlive it.
    data::State().SuppressListRefresh = 0;
    data::RowRangeState& r = data::RowRangeState::Current();
    r.PickingRows = 0;
    r.PickGridCaption.clear();
}

} // namespace graphs
