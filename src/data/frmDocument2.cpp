/*
 * Keeps a text box stretched over its window by running one layout routine at load and at each
 * resize, and switches one fixed set of menu commands on at activation and off at deactivation or
 * unload.
 */
#include "data/frmDocument2.h"

#include "vb/AppError.h"
#include "vb/Log.h"

#include <QMdiSubWindow>
#include <QTextEdit>

namespace data {

frmDocument2::frmDocument2()
    : ChildWindow(QStringLiteral("frmDocument2"), QStringLiteral("Text File"), 8580, 6195) {
    // The window is the Qt parent and deletes the box with itself.
    txtDocument_ = new QTextEdit(this);
    txtDocument_->setObjectName(QStringLiteral("txtDocument"));
    txtDocument_->setAcceptRichText(true);
}

void frmDocument2::layoutWindow() {
    txtDocument_->move(0, 0);
    // Without a subwindow placed_ stays false, so a later resize still makes the one move to the
    // corner.
    if (QMdiSubWindow* sub = subWindow(); sub && !placed_) {
        sub->move(0, 0);
        placed_ = true;
    }
    txtDocument_->resize(width(), height());
}

void frmDocument2::Form_Load() {
    layoutWindow();
}

void frmDocument2::Form_Resize() {
    try {
        layoutWindow();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcData(), "frmDocument2 Resize", e);
    }
}

// Copy is reached through the Edit menu, which goes on and off with it.
void frmDocument2::Form_Activate() {
    switchMenus({Command::FileClose, Command::FileSaveEqu, Command::EditMenu, Command::EditCopy}, true);
}

void frmDocument2::Form_Deactivate() {
    switchMenus({Command::FileClose, Command::FileSaveEqu, Command::EditMenu, Command::EditCopy}, false);
}

// Switches off here too, so closing doesn't depend on a deactivation coming first.
void frmDocument2::Form_Unload(int&) {
    switchMenus({Command::FileClose, Command::FileSaveEqu, Command::EditMenu, Command::EditCopy}, false);
}

} // namespace data
