// Opening another database and creating a new one.
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DatabaseFile.h"
#include "data/ProgramState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "ui/AskFile.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace app {

namespace {

QString openCaption(const QString& path) {
    return QStringLiteral("Tessary Graph - Current Open Database Is ") + path;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether the program holds the file open: it is the open database, or a window's data control or
// picture row reads it. Such a file is never replaced under the windows that read it.
bool heldOpen(const QString& path) {
    if (data::DatabaseFile::SameFile(path, data::State().DatabasePath)) return true;
    for (forms::Form* form : forms::Forms::all()) {
        if (auto* data1 = form->findChild<data::DataControl*>(QStringLiteral("Data1"));
            data1 && data::DatabaseFile::SameFile(path, data1->DatabaseName()))
            return true;
    }
    return false;
}

// Closes every grid window, each through its own close handlers; false as soon as one refuses (a
// query window answered Cancel). The windows that ask before closing (query windows never saved) go
// first, so that a Cancel leaves every other grid window open and the lists as they were.
bool closeGridWindows() {
    QList<QPointer<forms::Form>> asking;
    QList<QPointer<forms::Form>> others;
    for (forms::Form* form : forms::Forms::all()) {
        if (form->name() != QStringLiteral("frmDataGrid")) continue;
        auto* grid = qobject_cast<data::frmDataGrid*>(form);
        if (grid && grid->IsQueryGrid() == -1 && grid->QuerySaved() == 0)
            asking.append(form);
        else
            others.append(form);
    }
    for (const auto* list : {&asking, &others}) {
        for (const QPointer<forms::Form>& grid : *list) {
            if (!grid || grid->isUnloading()) continue;
            if (!grid->unload(forms::vbFormCode)) return false;
        }
    }
    return true;
}

} // namespace

void frmMain::mnuFileNewDB_Click() {
    const QString path = ui::AskSaveFile(dlgCommonDialog(), {.title = QStringLiteral("Save New Database As"),
                                                             .filter = ui::filter::AccessDatabase,
                                                             .defaultExt = QStringLiteral(".mdb")});
    if (path.isEmpty()) return;

    const QString title = QStringLiteral("Create New Database");
    // The dialog asked before an existing file was chosen, so the new database takes its place;
    // only a database the program is reading is kept.
    if (QFileInfo::exists(path) && heldOpen(path)) {
        ui::MsgBox(QStringLiteral("The database %1 is open in Tessary Graph and cannot be replaced.\n"
                                  "Choose another name, or open another database first.")
                       .arg(shown(path)),
                   ui::vbOKOnly | ui::vbExclamation, title);
        return;
    }
    try {
        data::DatabaseFile::CreateEmpty(path);
    } catch (const vb::AppError& e) {
        ui::MsgBox(
            QStringLiteral("The database %1 could not be created.\n%2").arg(shown(path), e.description()),
            ui::vbOKOnly | ui::vbExclamation, title);
        return;
    }

    // The new database exists: now it becomes the open one.
    data::State().DatabasePath = path;
    cmbTables().Clear();
    cmbQry().Clear();
    GetTables();
    LoadQry();
    ui::MsgBox(QStringLiteral("Database Created"), ui::vbOKOnly,
               QStringLiteral("Database") +
                   vb::DateText(vb::SerialFromDateTime(QDateTime::currentDateTime())));
    setCaption(openCaption(path));
    menuItem(QStringLiteral("mnuFileNew"))->setEnabled(true);
}

void frmMain::mnuFileOpen_Click() {
    // The picture database dialog is loaded afresh at its next showing, on the new database.
    if (forms::Form* pictures = forms::Forms::findByName(QStringLiteral("frmPictureDataBase")))
        pictures->unload();

    const QString path =
        ui::AskOpenFile(dlgCommonDialog(), {.title = QStringLiteral("Select Database To Open"),
                                            .filter = ui::filter::AccessDatabases});
    if (path.isEmpty()) return;

    // The file must open as a database before anything is closed or changed.
    const QString title = QStringLiteral("Open Database");
    bool updatable = false;
    try {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path);
        updatable = db->Updatable();
        db->Close();
    } catch (const vb::AppError& e) {
        QString text;
        if (e.number() == vb::err::UnrecognisedFormat)
            text =
                QStringLiteral("The file %1 is not a database that Tessary Graph can open.\n"
                               "It opens its own databases and Microsoft Access databases; Excel workbooks "
                               "are read with Import Excel File.")
                    .arg(shown(path));
        else if (e.number() == vb::err::DbFileNotFound)
            text = QStringLiteral("The database %1 was not found.").arg(shown(path));
        else
            text =
                QStringLiteral("The database %1 could not be opened.\n%2").arg(shown(path), e.description());
        ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation, title);
        return;
    }

    // Every grid window closes through its own handlers; a Cancel there ends the command with
    // nothing else changed.
    if (!closeGridWindows()) return;

    cmbTables().Clear();
    cmbQry().Clear();
    data::State().DatabasePath = path;
    GetTables();
    LoadQry();
    // The lists show the new database: the program is in database mode on it, also after Excel mode.
    setCaption(openCaption(path));
    if (!updatable) data::DatabaseFile::ReportReadOnly(path);
}

} // namespace app
