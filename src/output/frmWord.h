#pragma once

#include "forms/Form.h"

class QComboBox;
class QPushButton;

namespace output {

// "Graph Size": the width and height Size Graph gives a chart, from 0.25 to 24 inches in steps of
// 0.25, listed in the current unit. Next hides it only when both have a choice.
class frmWord : public forms::Form {
    Q_OBJECT
public:
    frmWord();
    static frmWord& Instance();

    QComboBox* cmbWidth() const { return cmbWidth_; }
    QComboBox* cmbHeight() const { return cmbHeight_; }
    QPushButton* cmbNext() const { return cmbNext_; }
    void cmbNext_Click();

    // The 96 list items: " .25" ... " 24" in inches, "000.64" ... "060.96" in centimetres.
    static QStringList sizes(bool metric);

protected:
    void Form_Load() override;

private:
    QComboBox* cmbWidth_;
    QComboBox* cmbHeight_;
    QPushButton* cmbNext_;
};

} // namespace output
