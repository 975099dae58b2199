#pragma once

#include "data/MainWindow.h"
#include "forms/Form.h"
#include "forms/ListControl.h"
#include "graphs/GraphRequest.h"

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace graphs {

// The variables dialog: the X list, the Y list (several may be chosen) and the Z list from which
// every graph is drawn. It is loaded hidden at start-up and only shown and hidden afterwards, so the
// lists and their selections survive between graphs. The three lists always hold the field names of
// the current source, in field order.
class frmVariables : public forms::Form, public data::VariableListsDialog {
    Q_OBJECT
public:
    frmVariables();

    // The lists; asking for one loads the dialog first, as touching a control of a form does.
    forms::ListControl& cmbX();
    forms::ListControl& cmbY();
    forms::ListControl& cmbZ();
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    // The selected text of the X and Z lists ("" when nothing is selected) and the selected items of
    // the Y list in list order.
    QString SelectedX();
    QString SelectedZ();
    QStringList SelectedY();
    // The choice as it stands, as the start of a graph request (no kind yet).
    GraphRequest Choice();
    // The choice taken when Next was last accepted: what the request draws, whatever the lists hold
    // afterwards.
    const GraphRequest& Accepted() const { return accepted_; }

    // Adds one field name at the end of each list, X first, then Y, then Z.
    void AddFieldName(const QString& name) override;
    // Empties the three lists and redraws them.
    void ClearLists() override;
    void RedrawLists() override;
    bool ListsHold(const QStringList& names) override;

    // The dialog that is loaded, or a new one (loaded) when none is.
    static frmVariables& Instance();

    // Next accepts the choice (an X and at least one Y; in data-bound mode a Y alone), which ends
    // the dialog's modal showing as Accepted; Exit only hides it, and the showing ends Cancelled.
    void cmdNext_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    QListWidget* listX_;
    QListWidget* listY_;
    QListWidget* listZ_;
    QLabel* lblX_;
    QLabel* lblY_;
    QLabel* lblZ_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
    forms::ListControl* cmbX_;
    forms::ListControl* cmbY_;
    forms::ListControl* cmbZ_;
    GraphRequest accepted_;
};

} // namespace graphs
