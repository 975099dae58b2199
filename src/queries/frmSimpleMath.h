#pragma once

#include "forms/Form.h"

#include <QPointer>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace queries {

// The Transformations dialog: a field X, a mode (by a second field, by a constant, or a function of
// X alone), one of thirteen actions and the name of a new Double field, which Calculate appends to
// the table of the grid window it was opened over and fills.
class frmSimpleMath : public forms::Form {
    Q_OBJECT
public:
    frmSimpleMath();

    QListWidget* lstField1() const { return lstField1_; }
    QListWidget* lstfield2() const { return lstfield2_; }
    QRadioButton* optBy(int i) const { return optBy_.at(size_t(i)); }
    QRadioButton* optOption(int i) const { return optOption_.at(size_t(i)); }
    QLineEdit* txtPower() const { return txtPower_; }
    QLabel* lblpower() const { return lblpower_; }
    QLabel* Label2() const { return label2_; }
    QLineEdit* txtConstant() const { return txtConstant_; }
    QLineEdit* txtNewField() const { return txtNewField_; }
    QPushButton* cmdCalc() const { return cmdCalc_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void optBy_Click(int index);
    void optOption_Click(int index);
    void cmdCalc_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checksPass();
    void run();
    int mode() const;
    int action() const;

    QListWidget* lstField1_;
    QListWidget* lstfield2_;
    QButtonGroup* byGroup_;
    QButtonGroup* optionGroup_;
    std::array<QRadioButton*, 3> optBy_{};
    std::array<QRadioButton*, 13> optOption_{};
    QLineEdit* txtPower_;
    QLabel* lblpower_;
    QLabel* label2_;
    QLineEdit* txtConstant_;
    QLineEdit* txtNewField_;
    QPushButton* cmdCalc_;
    QPushButton* cmdExit_;
    QPointer<forms::Form> grid_;
};

} // namespace queries
