#pragma once

#include "data/PictureWindow.h"

namespace data {

// The picture window: one image file (JPEG, BMP, GIF, PNG; metafiles once a reader is installed,
// see StdPicture). Made by the main window's AddPicture; its creator sets the caption to the image
// file's path and loads the image into Picture1 (LoadImageFile does both).
class frmPicture : public PictureWindow {
    Q_OBJECT
public:
    frmPicture();

    // Reads the image file into Picture1 and captions the window with its path; 53 or 481 when the
    // file cannot be read as a picture (the window is left as it was).
    void LoadImageFile(const QString& path);
    // The file the window's picture was read from (empty before LoadImageFile succeeded): what the
    // picture database stores, whatever the caption says.
    const QString& SourcePath() const { return sourcePath_; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    QString sourcePath_;
};

} // namespace data
