#pragma once

#include "data/ChildWindow.h"

namespace data {

class PictureBox;

// What the two picture windows share: the picture box Picture1 at the top-left corner, the
// window's scale that spans it, and the menus they switch. Activating a picture window lists the
// open database's tables and queries afresh and empties the variable lists, so that no graph is
// drawn from a picture window; Close Window, the Edit menu, Paste Special and Copy are on while it
// is active. Closing it leaves the Edit menu as it was.
class PictureWindow : public ChildWindow {
    Q_OBJECT
public:
    PictureBox* Picture1() const { return picture1_; }

    // The window's inner scale: the picture box's width and height (twips) when it was laid out.
    double ScaleWidth() const { return scaleWidth_; }
    double ScaleHeight() const { return scaleHeight_; }

protected:
    PictureWindow(const QString& formName, const QString& designCaption, int widthTwips, int heightTwips);

    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& cancel) override;

    // The picture box at the top-left corner, and the window's scale spanning it.
    void spanPicture();
    // The picture box filling the window's inner area.
    void fillWindow();

private:
    PictureBox* picture1_;
    double scaleWidth_ = 0;
    double scaleHeight_ = 0;
};

} // namespace data
