#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

namespace graphs {

// The style of a 3D surface graph. It has no Exit: Next takes the style; closing the window
// draws nothing. Kept loaded and hidden.
class frmSurface : public OptionDialog {
    Q_OBJECT
public:
    frmSurface();
    static frmSurface& Instance();

    const QList<QRadioButton*>& optStyle() const { return optStyle_; }
    QPushButton* cmdNext() const { return cmdNext_; }

    int GraphStyle() const;
    // Shows the dialog for the request; with Next its style is written into the request and true
    // returned.
    bool AskFor(GraphRequest& request);

    void cmdNext_Click();

private:
    QList<QRadioButton*> optStyle_;
    QPushButton* cmdNext_;
};

} // namespace graphs
