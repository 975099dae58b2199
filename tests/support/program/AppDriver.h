#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

namespace app {
class frmMain;
}

namespace testing_support {

// Drives the running program's main window as a user does: opens menus, chooses menu items by their
// given names, presses toolbar buttons and shortcut keys. A disabled item, or one inside a disabled
// menu, cannot be chosen, and nothing happens.
class AppDriver {
public:
    explicit AppDriver(app::frmMain* main = nullptr); // nullptr: the program's main window
    app::frmMain& main() const;

    // Opens the menu (running what happens each time it opens, such as the File menu's rule) and
    // closes it again.
    void openMenu(const QString& menuName);
    // Chooses a menu item; false when it could not be chosen (missing, disabled, or in a disabled
    // menu). The item's menu is opened first, as a user must.
    bool trigger(const QString& itemName);
    // Presses a toolbar button by its key; false when the toolbar has no such button.
    bool pressButton(const QString& toolbarName, const QString& key);
    // The menu item that a shortcut key chooses; nullptr when none. pressShortcut presses the key
    // without opening any menu, as the window's key handling does: false when the key names no
    // enabled item (the window itself refuses an item inside a disabled menu).
    QAction* itemForShortcut(const QKeySequence& keys) const;
    bool pressShortcut(const QKeySequence& keys);

    QAction* item(const QString& name) const;
    // Whether a user could choose the item now.
    bool reachable(const QString& itemName) const;

private:
    app::frmMain* main_;
};

} // namespace testing_support
