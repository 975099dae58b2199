#pragma once

#include "forms/Form.h"

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace output {

// "PowerPoint Options": the slide format of a new presentation, and whether the first paste of a
// graph enlarges its fonts and takes the slide's size. Stays loaded, hidden, between pastes.
class frmPower : public forms::Form {
    Q_OBJECT
public:
    frmPower();

    QRadioButton* optType(int i) const { return optType_[size_t(i)]; }
    QRadioButton* optOrientation(int i) const { return optOrientation_[size_t(i)]; }
    QCheckBox* chkFont() const { return chkFont_; }
    QCheckBox* chkAutoSize() const { return chkAutoSize_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    // A check box's value as the run time gives it: 0 cleared, 1 checked, 2 greyed.
    static int value(const QCheckBox* box);

    void cmdNext_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    std::array<QRadioButton*, 2> optType_{};
    std::array<QRadioButton*, 2> optOrientation_{};
    QCheckBox* chkFont_;
    QCheckBox* chkAutoSize_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

} // namespace output
