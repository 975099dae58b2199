#pragma once

#include "data/MainWindow.h"
#include "forms/Form.h"

#include <QString>
#include <initializer_list>

namespace data {

// Base of the text and picture windows: a form that lives in the main window's MDI area with the
// size it was designed with, and switches the main window's menu items as it activates,
// deactivates and closes.
class ChildWindow : public forms::Form {
    Q_OBJECT
public:
    // Shows the window as a child of the main window (loading it first); without a main window it
    // is shown on its own.
    void Show();

    // The design size, in twips, that the window takes when it is first shown.
    int designWidth() const { return designWidth_; }
    int designHeight() const { return designHeight_; }

protected:
    ChildWindow(const QString& formName, const QString& designCaption, int widthTwips, int heightTwips);

    // Enables or disables the main window's commands (menus included); nothing without a main
    // window.
    static void switchMenus(std::initializer_list<Command> commands, bool on);

    // Twips to this window's pixels and back.
    int toPixels(double twips) const;
    double toTwips(int pixels) const;

private:
    int designWidth_;
    int designHeight_;
};

} // namespace data
