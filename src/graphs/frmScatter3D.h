#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

namespace graphs {

// The style of a 3D scatter graph. Kept loaded and hidden; Exit hides it and draws nothing.
class frmScatter3D : public OptionDialog {
    Q_OBJECT
public:
    frmScatter3D();
    static frmScatter3D& Instance();

    const QList<QRadioButton*>& optStyle() const { return optStyle_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    int GraphStyle() const;
    // Shows the dialog for the request; with Next its style is written into the request and true
    // returned.
    bool AskFor(GraphRequest& request);

    void cmdNext_Click();
    void cmdExit_Click();

private:
    QList<QRadioButton*> optStyle_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

} // namespace graphs
