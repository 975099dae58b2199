// The main window's life: Load, Activate and the close with its Unload.
#include "app/Main.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "forms/Modal.h"

#include "graphs/frmVariables.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include <QPointer>

#include <QAction>
#include <QMdiArea>
#include <QPointer>

namespace app {

namespace {
int toPixels(const QWidget* w, double twips) {
    return int(vb::TwipsToPixels(twips, w->logicalDpiX()) + 0.5);
}
double toTwips(const QWidget* w, int pixels) {
    return vb::PixelsToTwips(pixels, w->logicalDpiX());
}
} // namespace

void frmMain::restoreGeometryFromSettings() {
    const WindowSettings s = ReadWindowSettings();
    move(toPixels(this, s.left), toPixels(this, s.top));
    resize(toPixels(this, s.width), toPixels(this, s.height));
}

void frmMain::storeGeometryInSettings() {
    // Position as the window's outer corner, size as its own area, so that a stored value read
    // back gives the same window.
    const QPoint p = pos();
    WriteWindowSettings(
        {toTwips(this, p.x()), toTwips(this, p.y()), toTwips(this, width()), toTwips(this, height())});
}

void frmMain::Form_Load() {
    try {
        // The variables dialog stays loaded, hidden, with its lists and choices until exit.
        graphs::frmVariables::Instance();
        restoreGeometryFromSettings();
        openMainDatabase();
        GetTables();
        LoadQry();
        setCaption(data::AccessCaption(data::State().DatabasePath));
    } catch (const vb::AppError& e) {
        if (e.number() != vb::err::DbFileNotFound) {
            vb::logSilentError(lcApp(), "frmMain Load", e);
            return;
        }
        if (forms::Form* splash = forms::Forms::findByName(QStringLiteral("frmSplash"))) splash->unload();
        forms::DoEvents();
        ui::MsgBox(
            QStringLiteral("Last open database not found! Please open a\ndatabase (*.mdb) or Excel file."),
            ui::vbOKOnly, QStringLiteral("Database Not Found!"));
        menuItem(QStringLiteral("mnuFileNew"))->setEnabled(false);
        showForm();
    }
}

void frmMain::Form_Activate() {
    if (forms::Form* splash = forms::Forms::findByName(QStringLiteral("frmSplash"))) splash->unload();
}

void frmMain::Form_QueryUnload(int& cancel, int unloadMode) {
    (void)unloadMode;
    // Every child window is asked first; one refusal stops the whole close, and no window closes.
    const QList<forms::Form*> children = host().children();
    QList<QPointer<forms::Form>> asked;
    for (forms::Form* child : forms::Forms::all()) {
        if (!children.contains(child) || child->isUnloading()) continue;
        if (!child->queryUnload(forms::vbFormMDIForm)) {
            for (const auto& f : asked)
                if (f) f->forgetQueryUnload();
            cancel = 1;
            return;
        }
        asked.append(QPointer<forms::Form>(child));
    }
    for (const auto& child : asked)
        if (child && !child->unload(forms::vbFormMDIForm)) {
            cancel = 1;
            return;
        }
}

void frmMain::closeOtherForms() {
    for (const QString& name : UnloadOrder()) {
        // Every loaded form of that name; a form that was never loaded is not in the collection.
        while (forms::Form* f = forms::Forms::findByName(name)) {
            if (f == this || f->isUnloading()) break;
            if (!f->unload(forms::vbFormCode)) break;
        }
    }
}

void frmMain::storeLastDatabase() {
    // Only an Access database is remembered; a workbook shown in Excel mode never is.
    const QString path = data::State().DatabasePath;
    if (!path.contains(QStringLiteral(".mdb")) && !path.contains(QStringLiteral(".MDB"))) return;
    const SettingsKey key = CreateSettingsKey();
    SetSettingValue(key, kLastDbValue, path + QChar(0));
    CloseSettingsKey(key);
}

void frmMain::Form_Unload(int& cancel) {
    (void)cancel;
    if (!isMinimized()) storeGeometryInSettings();
    closeOtherForms();
    storeLastDatabase();
    // The lists' database goes with the window; Office programs reached by Paste Special and the
    // export are left running.
    MainDatabase.reset();
    MainWorkspace.reset();
}

void frmMain::mnuFileExit_Click() {
    // A child's Cancel stops the close; the program then goes on.
    if (unload(forms::vbFormCode)) EndProgram();
}

} // namespace app
