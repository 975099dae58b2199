#pragma once

#include "data/RowRangeDialog.h"
#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;

namespace graphs {

// "Limit Row Range": confirms the rows double-clicked in the grid window, first the X rows and,
// when the Y rows are picked apart, then the Y rows; the confirmed request is then drawn from here.
class frmLimit : public OptionDialog, public data::RowRangeDialog {
    Q_OBJECT
public:
    frmLimit();
    static frmLimit& Instance();
    // What draws a request once its rows are confirmed: its option dialog or its builder.
    using Drawer = std::function<void(const GraphRequest&)>;
    // Starts a pick for the request, as the dispatcher hands it over: this dialog becomes the one the
    // grid windows fill while rows are picked, its passes add the rows to the request, and `draw`
    // draws it once they are confirmed.
    static void BeginPick(const GraphRequest& request, Drawer draw);

    QLineEdit* txtLow() const { return txtLow_; }
    QLineEdit* txtLast() const { return txtLast_; }
    QPushButton* cmdYes() const { return cmdYes_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // Gives the focus back to the 2D graph window that receives the overlay.
    void FocusOverlayGraph();
    // Draws the pending request as the pick completed it.
    void SelectGraphType();
    // The request whose rows are being picked; the dialog's passes add the rows to it.
    static GraphRequest& PendingRequest();
    // A new request begins while rows are still being picked for this one: the pick ends and its
    // overlay is given up.
    static void AbandonPendingRequest();

    void cmdYes_Click();
    void cmdExit_Click();

    // 0 when a pick starts; 1 once the X rows are taken and the Y rows are still to be picked.
    int16_t LimitPass = 0;

    // data::RowRangeDialog
    void setFirstRowText(const QString& text) override;
    void setLastRowText(const QString& text) override;
    void ShowModal() override;
    void Abandon() override;

protected:
    void Form_Unload(int& cancel) override;

private:
    static Drawer& pendingDraw();
    // The typed rows when they make a range of the picking grid's rows; otherwise says why and
    // gives false.
    bool takeRows(int16_t& first, int16_t& last);

    QLineEdit* txtLow_;
    QLineEdit* txtLast_;
    QLabel* lblCorrect_;
    QPushButton* cmdYes_;
    QPushButton* cmdExit_;
};

} // namespace graphs
