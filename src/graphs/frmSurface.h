#pragma once

#include "graphs/OptionDialog.h"

namespace graphs {

// The style of a 3D surface graph. It has no Exit: Next hides it and draws; closing the window
// draws nothing. Kept loaded and hidden.
class frmSurface : public OptionDialog {
    Q_OBJECT
public:
    frmSurface();
    static frmSurface& Instance();

    const QList<QRadioButton*>& optStyle() const { return optStyle_; }
    QPushButton* cmdNext() const { return cmdNext_; }

    int GraphStyle() const;

    void cmdNext_Click();

private:
    QList<QRadioButton*> optStyle_;
    QPushButton* cmdNext_;
};

} // namespace graphs
