#pragma once

#include "forms/Form.h"
#include "output/Printing.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace output {

// "Graphics Print Options": colour and size of a printed graph. Stays loaded and hidden after OK,
// keeping its choices for the next graph print; Cancel sets PrintCancelled and the Print command
// then unloads it, so that the defaults come back.
class frmPrintOptions : public forms::Form {
    Q_OBJECT
public:
    frmPrintOptions();
    static frmPrintOptions& Instance();

    QRadioButton* optOptions(int index) const { return optOptions_[size_t(index)]; }
    QRadioButton* optSize(int index) const { return optSize_[size_t(index)]; }
    QLineEdit* txtLeft() const { return txtLeft_; }
    QLineEdit* txtTop() const { return txtTop_; }
    QPushButton* OKButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* lblLeft() const { return lblLeft_; }
    QLabel* lblTop() const { return lblTop_; }

    void OKButton_Click();
    void CancelButton_Click();
    void optSize_Click(int index);

    // The choices as the graph print uses them: the offsets in inches (the boxes hold centimetres
    // while UseMetric is -1).
    GraphPrintOptions choices() const;

    static inline int16_t PrintCancelled = 0; // -1 between Cancel and the Print command's test

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void setUnitCaptions();

    std::array<QRadioButton*, 4> optOptions_{};
    std::array<QRadioButton*, 2> optSize_{};
    QLineEdit* txtLeft_;
    QLineEdit* txtTop_;
    QLabel* lblLeft_;
    QLabel* lblTop_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace output
