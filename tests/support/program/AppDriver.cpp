/*
 * Acts on the main window's menus, toolbars and shortcuts by emitting signals and triggering
 * actions directly, so no menu really pops up. Names are resolved to actions through the main
 * window, the chain of parent menus decides whether an action can be chosen, and the result comes
 * back as a bool. Unknown menus, menu items given to trigger, and toolbars are also recorded as
 * test failures, while a disabled item gives just false.
 */
#include "program/AppDriver.h"

#include "app/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace testing_support {

AppDriver::AppDriver(app::frmMain* main) : main_(main) {}

app::frmMain& AppDriver::main() const {
    // Looked up again on each call when no window was given, so a driver can be built before the
    // program has started.
    app::frmMain* m = main_ ? main_ : app::MainForm();
    if (!m) throw std::runtime_error("the program has no main window");
    return *m;
}

QAction* AppDriver::item(const QString& name) const {
    return main().menuItem(name);
}

void AppDriver::openMenu(const QString& menuName) {
    QMenu* m = main().menu(menuName);
    if (!m) {
        ADD_FAILURE() << "no menu " << menuName.toStdString();
        return;
    }
    // The menu's own item must be enabled for it to open at all.
    if (!reachable(menuName)) return;
    Q_EMIT m->aboutToShow();
    Q_EMIT m->aboutToHide();
}

bool AppDriver::reachable(const QString& itemName) const {
    QAction* a = item(itemName);
    if (!a || !a->isEnabled() || !a->isVisible()) return false;
    // Every menu above it must be enabled too.
    for (QObject* p = a->parent(); p; p = p->parent()) {
        auto* m = qobject_cast<QMenu*>(p);
        if (!m) break;
        // A menu's own action is a child of that menu, so the first parent can be the menu the
        // action opens; its enabled state was already tested above.
        if (m->menuAction() == a) continue;
        if (!m->menuAction()->isEnabled()) return false;
    }
    return true;
}

bool AppDriver::trigger(const QString& itemName) {
    QAction* a = item(itemName);
    if (!a) {
        ADD_FAILURE() << "no menu item " << itemName.toStdString();
        return false;
    }
    // Open the menus above it, top first, as a user's pointer does.
    QList<QMenu*> chain;
    for (QObject* p = a->parent(); p; p = p->parent()) {
        auto* m = qobject_cast<QMenu*>(p);
        if (!m) break;
        chain.prepend(m);
    }
    for (QMenu* m : chain) {
        if (!m->menuAction()->isEnabled()) return false;
        Q_EMIT m->aboutToShow();
    }
    // Asked only after the aboutToShow handlers have run, since they may enable, disable or hide
    // the item.
    const bool ok = reachable(itemName);
    if (ok) a->trigger();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) Q_EMIT(*it)->aboutToHide();
    return ok;
}

bool AppDriver::pressButton(const QString& toolbarName, const QString& key) {
    auto* bar = main().findChild<QToolBar*>(toolbarName);
    if (!bar) {
        ADD_FAILURE() << "no toolbar " << toolbarName.toStdString();
        return false;
    }
    for (QAction* a : bar->actions()) {
        // The key is the text in the action's data; the first match decides, even when it is
        // disabled.
        if (a->data().toString() == key) {
            if (!a->isEnabled() || !bar->isVisible()) return false;
            a->trigger();
            return true;
        }
    }
    return false;
}

QAction* AppDriver::itemForShortcut(const QKeySequence& keys) const {
    // The first match in the order of menuItemNames wins, enabled or not; pressShortcut tests that
    // afterwards.
    for (const QString& name : main().menuItemNames()) {
        QAction* a = item(name);
        if (a && a->shortcut() == keys) return a;
    }
    return nullptr;
}

bool AppDriver::pressShortcut(const QKeySequence& keys) {
    QAction* a = itemForShortcut(keys);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

} // namespace testing_support
