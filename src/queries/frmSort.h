#pragma once

#include "forms/Form.h"

#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace queries {

// The sort dialog: up to four keys picked from the current table's fields (double-click) or typed;
// Next >> opens the table sorted by them in a new grid window.
class frmSort : public forms::Form {
    Q_OBJECT
public:
    frmSort();

    QListWidget* lstVariables() const { return lstVariables_; }
    QLineEdit* txtA() const { return boxes_[0]; }
    QLineEdit* txtB() const { return boxes_[1]; }
    QLineEdit* txtC() const { return boxes_[2]; }
    QLineEdit* txtD() const { return boxes_[3]; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void lstVariables_DblClick();
    void cmdNext_Click();
    void cmdExit_Click();

    // Kept for the whole run: the box the last pick filled (0 none, 1 A .. 4 D), and whether the next
    // pick starts again at A.
    static uint8_t SortPickCount;
    static int16_t SortPickReset;

protected:
    void Form_Load() override;

private:
    void ShowSortOrderError();

    QListWidget* lstVariables_;
    QLineEdit* boxes_[4];
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

} // namespace queries
