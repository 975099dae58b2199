#pragma once

#include "forms/Form.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace forms {
class ListControl;
}

namespace queries {

// The limit dialog: the current table's rows that meet one or two conditions (field, operator,
// value), opened in a new grid window.
class frmLimitSelect : public forms::Form {
    Q_OBJECT
public:
    frmLimitSelect();

    QRadioButton* optLimit(int i) const { return optLimit_[i]; }
    QLabel* lblFirst() const { return lblFirst_; }
    forms::ListControl& cmbFirst() const { return *cmbFirst_; }
    forms::ListControl& cmbSecond() const { return *cmbSecond_; }
    QRadioButton* optOp1(int i) const { return optOp1_[i]; }
    QRadioButton* optOp2(int i) const { return optOp2_[i]; }
    QLineEdit* txtLimit1() const { return txtLimit1_; }
    QLineEdit* txtLimit2() const { return txtLimit2_; }
    QWidget* secondFactor() const { return second_; }
    QPushButton* cmdLimit() const { return cmdLimit_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void optLimit_Click();
    void cmdLimit_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    QRadioButton* optLimit_[2];
    QLabel* lblFirst_;
    forms::ListControl* cmbFirst_;
    forms::ListControl* cmbSecond_;
    QRadioButton* optOp1_[5];
    QRadioButton* optOp2_[5];
    QLineEdit* txtLimit1_;
    QLineEdit* txtLimit2_;
    QWidget* second_; // every control of the second condition
    QPushButton* cmdLimit_;
    QPushButton* cmdExit_;
};

} // namespace queries
