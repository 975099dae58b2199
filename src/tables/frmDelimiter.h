#pragma once

#include "forms/Form.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tables {

// The delimiter dialog shared by the text import (each choice previews the file in the import's
// text window and counts its columns) and the text export (a choice only sets the delimiter).
class frmDelimiter : public forms::Form {
    Q_OBJECT
public:
    frmDelimiter();

    QGroupBox* Frame1() const { return frame1_; }
    QRadioButton* optDelim(int i) const { return options_.at(size_t(i)); }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdExit() const { return cmdExit_; }

    void optDelim_Click(int index);
    void cmdNext_Click();
    void cmdExit_Click();
    void RefreshPreview();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    QGroupBox* frame1_;
    QButtonGroup* group_;
    std::array<QRadioButton*, 4> options_{};
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
};

// The text import's preview: the file TextFilePath previewed for FieldDelimiter into the active
// child window's text box, and the column count into the new-table dialog's count box.
void PreviewDelimitedTextIntoWindow();

} // namespace tables
