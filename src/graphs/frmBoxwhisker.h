#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/OptionDialog.h"

namespace graphs {

// The data option and the four drawing options of a box-whisker graph. It has no Exit: once shown
// it is left with Next. Kept loaded and hidden.
class frmBoxwhisker : public OptionDialog {
    Q_OBJECT
public:
    frmBoxwhisker();
    static frmBoxwhisker& Instance();

    const QList<QRadioButton*>& optData() const { return optData_; }
    // chkOption(3) .. chkOption(6): no notch, no whisker, no median line, black border.
    QCheckBox* chkOption(int index) const;
    QPushButton* cmdNext() const { return cmdNext_; }

    // The selected data option (0 raw with samples, 1 raw, 2 parametric); -1 while none is.
    int DataOption() const;
    // The chart style of the choice: the data option plus the weight of every ticked box; -1 while
    // no data option is on.
    int GraphStyle() const;
    // Shows the dialog for the request; with Next its style is written into the request and true
    // returned.
    bool AskFor(GraphRequest& request);

    void cmdNext_Click();

private:
    QList<QRadioButton*> optData_;
    QList<QCheckBox*> chkOption_;
    QPushButton* cmdNext_;
};

} // namespace graphs
