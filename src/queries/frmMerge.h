/*
 * Declares the dialog's widgets, handed out through accessors, and the handlers behind its buttons
 * and lists; the pair rows are parallel arrays, so one index from 0 to MaxPairs - 1 picks both
 * field lists of a pair.
 */
#pragma once

#include "forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace forms {
class ListControl;
}

namespace queries {

// The merge dialog: two tables of the open database joined on one to five pairs of fields (an inner
// join), opened in a new grid window.
class frmMerge : public forms::Form {
    Q_OBJECT
public:
    static constexpr int MaxPairs = 5;

    frmMerge();

    forms::ListControl& cmbTable1() const { return *cmbTable1_; }
    forms::ListControl& cmbTable2() const { return *cmbTable2_; }
    QRadioButton* optFieldNum(int i) const { return optFieldNum_[i]; }
    forms::ListControl& cmbT1F(int i) const { return *cmbT1F_[i]; }
    forms::ListControl& cmbT2F(int i) const { return *cmbT2F_[i]; }
    // Takes i from 0 to MaxPairs - 2, so 0 to 3: there is one label fewer than there are pairs,
    // and the caller keeps i in range.
    QLabel* lblJoin(int i) const { return lblJoin_[i]; }
    QPushButton* cmdMerge() const { return cmdMerge_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    const QString& MergeSavedSource() const { return mergeSavedSource_; }

    void cmbTable1_Click();
    void cmbTable2_Click();
    void optFieldNum_Click();
    void cmdMerge_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    // The array's length is part of the parameter type, so the compiler accepts cmbT1F_ or cmbT2F_
    // but no array of another size.
    void fillFields(forms::ListControl& table, forms::ListControl* const (&lists)[MaxPairs]);

    forms::ListControl* cmbTable1_;
    forms::ListControl* cmbTable2_;
    QRadioButton* optFieldNum_[MaxPairs];
    forms::ListControl* cmbT1F_[MaxPairs];
    forms::ListControl* cmbT2F_[MaxPairs];
    QLabel* lblJoin_[MaxPairs - 1];
    QPushButton* cmdMerge_;
    QPushButton* cmdExit_;
    QString mergeSavedSource_;
};

} // namespace queries
