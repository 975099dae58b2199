/*
 * Lays out the picture box of a picture window, records its size in twips as the window's scale,
 * and switches the menu commands as the window activates, deactivates and unloads. Activation also
 * empties the main window's lists and fills the tables and queries again.
 */
#include "data/PictureWindow.h"

#include "data/MainWindow.h"
#include "data/PictureBox.h"
#include "data/VariableLists.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace data {

PictureWindow::PictureWindow(const QString& formName, const QString& designCaption, int widthTwips,
                             int heightTwips)
    : ChildWindow(formName, designCaption, widthTwips, heightTwips) {
    picture1_ = new PictureBox(QStringLiteral("Picture1"), this);
    picture1_->setAutoSize(true);
    picture1_->move(0, 0);
}

// The scale is a snapshot: resizing the box later, as fillWindow does, leaves it unchanged until
// this runs again.
void PictureWindow::spanPicture() {
    picture1_->move(0, 0);
    scaleWidth_ = toTwips(picture1_->width());
    scaleHeight_ = toTwips(picture1_->height());
}

void PictureWindow::fillWindow() {
    picture1_->move(0, 0);
    picture1_->resize(width(), height());
}

void PictureWindow::Form_Activate() {
    try {
        // With no main window only the lists are skipped; the menu switch below still runs.
        if (MainWindow* main = MainWindow::Current()) {
            main->clearTables();
            main->clearQueries();
            ClearVariableLists();
            main->GetTables();
            main->LoadQry();
        }
        switchMenus({Command::FileClose, Command::EditMenu, Command::PasteSpecialMenu, Command::EditCopy},
                    true);
    } catch (const vb::AppError& e) {
        // An AppError stops here and is logged, so a failed listing does not reach the caller.
        vb::logSilentError(lcData(), "picture window Activate", e);
    }
}

void PictureWindow::Form_Deactivate() {
    switchMenus({Command::FileClose, Command::EditMenu, Command::PasteSpecialMenu, Command::EditCopy}, false);
}

void PictureWindow::Form_Unload(int&) {
    switchMenus({Command::FileClose, Command::PasteSpecialMenu, Command::EditCopy}, false);
}

} // namespace data
