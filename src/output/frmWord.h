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
    // Shows the dialog modally: true when Next left it with a width and a height, false when it was
    // closed from its title bar (or by the window system), which chooses nothing.
    bool Choose();

    // The 96 list items: " .25" ... " 24" in inches, "000.64" ... "060.96" in centimetres.
    static QStringList sizes(bool metric);

protected:
    void Form_Load() override;
    // A close from the title bar is a cancel: the dialog hides and stays loaded with its lists.
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    bool chosen_ = false;
    QComboBox* cmbWidth_;
    QComboBox* cmbHeight_;
    QPushButton* cmbNext_;
};

} // namespace output
