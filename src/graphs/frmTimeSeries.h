#pragma once

#include "graphs/OptionDialog.h"

class QLineEdit;

namespace data {
class TextBoxNum;
class clsTextDouble;
} // namespace data

namespace graphs {

// The settings of a data-bound line: the Y axis range and the refresh interval in seconds. Next
// checks and takes them (the time-series window reads them); Exit unloads the dialog, so its
// defaults return.
class frmTimeSeries : public OptionDialog {
    Q_OBJECT
public:
    frmTimeSeries();
    ~frmTimeSeries() override;
    static frmTimeSeries& Instance();

    QLineEdit* txtYMin() const { return txtYMin_; }
    QLineEdit* txtYMax() const { return txtYMax_; }
    QLineEdit* txtTime() const { return txtTime_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void cmdNext_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    QLineEdit* txtYMin_;
    QLineEdit* txtYMax_;
    QLineEdit* txtTime_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
    data::clsTextDouble* yMinFilter_;
    data::clsTextDouble* yMaxFilter_;
    data::TextBoxNum* timeFilter_;
};

} // namespace graphs
