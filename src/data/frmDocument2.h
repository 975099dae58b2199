#pragma once

#include "data/ChildWindow.h"

class QTextEdit;

namespace data {

// The text window: a text being imported or a regression equation, in a text box that fills the
// window. Made by the main window's AddForm; its creator sets the caption and the text. It always
// sits at the top-left corner of the main window's client area. While it is active, Close Window,
// Save Equation As and Copy are on.
class frmDocument2 : public ChildWindow {
    Q_OBJECT
public:
    frmDocument2();

    QTextEdit* txtDocument() const { return txtDocument_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    // The text box fills the window; the window itself goes to the top-left corner of the client
    // area when it opens, and stays where it is put afterwards.
    void layoutWindow();
    bool placed_ = false;
    QTextEdit* txtDocument_;
};

} // namespace data
