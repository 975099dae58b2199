/*
 * Shows one image file in a window whose coordinates follow the picture, whether the form loads,
 * is resized or gets a new picture.
 */
#include "data/frmPicture.h"

#include "data/PictureBox.h"
#include "ui/Guard.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace data {

frmPicture::frmPicture() : PictureWindow(QStringLiteral("frmPicture"), QStringLiteral("Form1"), 4800, 3300) {
    // The window's coordinates follow the picture whenever it changes.
    connect(Picture1(), &PictureBox::pictureChanged, this, ui::Guarded([this] {
                // A picture may arrive before the form is loaded; Form_Load then does the
                // spanning.
                if (isLoaded()) spanPicture();
            }));
}

void frmPicture::LoadImageFile(const QString& path) {
    // Reading comes first because it can throw; caption, picture and sourcePath_ change only
    // afterwards.
    const StdPicture picture = StdPicture::LoadPicture(path);
    setCaption(path);
    Picture1()->setPicture(picture);
    sourcePath_ = path;
}

void frmPicture::Form_Load() {
    spanPicture();
    switchMenus({Command::EditMenu, Command::PasteSpecialMenu, Command::EditCopy, Command::FileClose}, true);
}

void frmPicture::Form_Resize() {
    try {
        spanPicture();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcData(), "frmPicture Resize", e);
    }
}

} // namespace data
