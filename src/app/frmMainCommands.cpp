// The main window's own commands: the File menu's enabling rule, Close Window, the View and Window
// menus and the Help menu.
#include "app/App.h"
#include "app/HelpWindow.h"
#include "app/StatusBar.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

namespace app {

// Carries out menu commands mostly by delegation: host() finds, arranges and activates child
// windows, and menuItem() finds an action by name. The File menu's state is worked out from the
// caption on each call, so code that opens another database must also set the caption. The window
// entries are rebuilt from scratch, with windowList_ holding them between calls. Contents and
// Search share one check that runs before HelpWindow is used.
void frmMain::mnuFile_Click() {
    // An Access database is open exactly when the caption says so; otherwise (nothing open, or a
    // workbook shown) the commands that need one are switched off.
    const bool open = data::IsAccessCaption(caption());
    for (const char* name : {"mnuFileExcel", "mnuFileImportTable", "mnuFileGraphDB", "mnuFilePageSetup",
                             "mnuFilePrint", "mnuFileNew", "mnuFileDeleteTable", "mnuFileImportText"}) {
        if (QAction* a = menuItem(QString::fromLatin1(name))) a->setEnabled(open);
    }
}

void frmMain::mnuFileClose_Click() {
    forms::Form* child = host().activeChild();
    if (!child) {
        ui::MsgBox(QStringLiteral("No data tables or graphs or open!"), ui::vbOKOnly,
                   QStringLiteral("Not Open!"));
        return;
    }
    // The child can refuse to unload; the result is ignored here, so a refused close simply leaves
    // the window open.
    child->unload(forms::vbFormCode);
}

void frmMain::mnuViewHideToolbar_Click() {
    // The counter is the toggle's memory: the first click makes it 1 and hides both toolbars, the
    // second makes it 2, shows them and resets it to 0.
    ++HideToolbarCount;
    QAction* item = menuItem(QStringLiteral("mnuViewHideToolbar"));
    if (HideToolbarCount == 1) {
        tbToolBar_->setVisible(false);
        toolbar1_->setVisible(false);
        item->setText(QStringLiteral("Show Graph Type Toolbar"));
    } else {
        tbToolBar_->setVisible(true);
        toolbar1_->setVisible(true);
        item->setText(QStringLiteral("Hide Graph Type Toolbar"));
        HideToolbarCount = 0;
    }
}

void frmMain::mnuViewStatusBar_Click() {
    QAction* item = menuItem(QStringLiteral("mnuViewStatusBar"));
    const bool on = !item->isChecked();
    statusBar_->setVisible(on);
    item->setChecked(on);
}

void frmMain::mnuViewRefresh_Click() {
    // GetTables and LoadQry only append, so without clearing first every name would appear twice.
    cmbTables().Clear();
    cmbQry().Clear();
    GetTables();
    LoadQry();
}

void frmMain::mnuWindowCascade_Click() {
    host().cascade();
}

void frmMain::mnuWindowTileHorizontal_Click() {
    host().tileHorizontally();
}

void frmMain::mnuWindowTileVertical_Click() {
    host().tileVertically();
}

void frmMain::rebuildWindowList() {
    QMenu* window = menu(QStringLiteral("mnuWindow"));
    for (QAction* a : windowList_) {
        window->removeAction(a);
        // Deletion is deferred because a rebuild may run while this very action is still
        // delivering its triggered signal.
        a->deleteLater();
    }
    windowList_.clear();
    const QList<forms::Form*> children = host().children();
    // The list follows the order in which the windows were opened, as the menu always showed them.
    QList<forms::Form*> ordered;
    for (forms::Form* f : forms::Forms::all())
        if (children.contains(f) && !f->isUnloading()) ordered.append(f);
    windowListSeparator_->setVisible(!ordered.isEmpty());
    int n = 0;
    for (forms::Form* f : ordered) {
        ++n;
        QString title = f->caption();
        // A single ampersand would mark a shortcut key, so "R&D" becomes "R&&D" and displays as
        // written.
        title.replace(u'&', QStringLiteral("&&"));
        // Only entries 1 to 9 get a number key; the tenth shows its bare title. The title is
        // substituted last, so a percent sequence inside it stays untouched.
        auto* a = new QAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title, window);
        a->setObjectName(QStringLiteral("mnuWindowList%1").arg(n));
        a->setCheckable(true);
        a->setChecked(f == host().activeChild());
        // The guarded pointer turns null if the window is destroyed before the entry is clicked,
        // and the click then does nothing.
        QPointer<forms::Form> target(f);
        connect(a, &QAction::triggered, this, ui::Guarded([this, target] {
                    if (target) host().setActive(target.data());
                }));
        window->addAction(a);
        windowList_.append(a);
    }
}

namespace {
// Both Help commands share the message of a program without help.
bool helpAssociated(const frmMain& main) {
    if (!App::HelpFile().isEmpty()) return true;
    ui::MsgBox(
        QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
        ui::vbInformation, main.caption());
    return false;
}
} // namespace

void frmMain::mnuHelpContents_Click() {
    if (!helpAssociated(*this)) return;
    // Only AppError becomes a message here; other exceptions pass on to the caller.
    try {
        HelpWindow::Contents(this, App::HelpFile());
    } catch (const vb::AppError& e) {
        ui::MsgBox(e.description());
    }
}

void frmMain::mnuHelpSearch_Click() {
    if (!helpAssociated(*this)) return;
    try {
        HelpWindow::Search(this, App::HelpFile(), QString());
    } catch (const vb::AppError& e) {
        ui::MsgBox(e.description());
    }
}

void frmMain::mnuHelpAbout_Click() {
    forms::showModal(*forms::Forms::instance<frmAbout>());
}

} // namespace app
