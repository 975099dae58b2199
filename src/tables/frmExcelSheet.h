#pragma once

#include "forms/Form.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tables {

// The two steps of the Excel import: first the Excel version of the workbook, then (with the sheet
// label and list shown) the worksheet to open. Next hides the dialog to end a step; Exit tells the
// main window that the import is abandoned.
class frmExcelSheet : public forms::Form {
    Q_OBJECT
public:
    frmExcelSheet();

    QGroupBox* Frame1() const { return frame1_; }
    QRadioButton* optVersion(int i) const { return optVersion_.at(size_t(i)); }
    QLabel* lblSheet() const { return lblSheet_; }
    QListWidget* lstSheet() const { return lstSheet_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    uint8_t NextPressCount() const { return nextPressCount_; }

    void cmdNext_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    QGroupBox* frame1_;
    std::array<QRadioButton*, 5> optVersion_{};
    QLabel* lblSheet_;
    QListWidget* lstSheet_;
    QPushButton* cmdExit_;
    QPushButton* cmdNext_;
    uint8_t nextPressCount_ = 0;
};

// The connect strings of a version choice (optVersion index 0 to 4): ExcelConnect and ExcelVersion.
struct ExcelConnectStrings {
    QString connect;
    QString version;
};
ExcelConnectStrings ExcelConnectString(int option);

} // namespace tables
