// Commands of table management, import and export. They work through that subsystem and its
// dialogs; until it is in place each says that it is not available yet.
#include "app/ProgramLauncher.h"
#include "app/frmMain.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DatabaseFile.h"
#include "data/LoadNewDoc.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/VariableLists.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "tables/CheckName.h"
#include "tables/CopyPaste.h"
#include "tables/EditTable.h"
#include "tables/ExportExcel.h"
#include "tables/ImportTables.h"
#include "tables/SaveToNewTable.h"
#include "tables/TextFiles.h"
#include "tables/frmDeleteTable.h"
#include "tables/frmExcelSheet.h"
#include "tables/frmImportTable.h"
#include "tables/frmNewTableName.h"
#include "ui/AskFile.h"
#include "ui/Prompter.h"
#include "vb/ScopeExit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTime>

namespace app {

namespace {
// A genuine Access file is only read: the commands that would change it say so before they ask
// anything.
bool refusedReadOnly() {
    // True means that the user has already been told, so callers just return. They ask before a
    // dialog opens, before windows are closed and before the database is touched.
    const QString& path = data::State().DatabasePath;
    if (!data::DatabaseFile::IsAccessFile(path)) return false;
    data::DatabaseFile::ReportReadOnly(path);
    return true;
}
// The main window's title also carries state: data::IsExcelMode() is given the caption, and
// setting this one is how excelSheetToNewTable() leaves Excel mode.
QString accessCaption(const QString& path) {
    return QStringLiteral("Tessary Graph - Current Open Database Is ") + path;
}

// The name of the new table: asked for, the default when none is given; empty when it holds a
// character no name may hold (the user has been told).
QString askNewTableName() {
    QString name = ui::InputBox(QStringLiteral("Enter a name for new table."));
    // An empty answer does not end the command; the table gets a default name made from the
    // present time.
    if (name.isEmpty()) name = tables::DefaultTableName(QTime::currentTime());
    // One forbidden character drops the whole name instead of being cut out of it. The user sees a
    // single message and the caller gets an empty string, on which it has to stop.
    for (QChar c : name) {
        if (QLatin1String(tables::IllegalNameChars).contains(c)) {
            ui::MsgBox(
                QStringLiteral("Illegal characters of [].!' were passed to the database engine. Make sure\r\n"
                               "that the the table name do not contain [].!' ."),
                ui::vbOKOnly | ui::vbCritical, QStringLiteral("Illegal Characters"));
            return QString();
        }
    }
    return name;
}

// The Open dialog for an Access database; Cancel raises 32755.
QString askForDatabase(ui::CommonDialog& dialog) {
    const QString path = ui::AskOpenFile(dialog, {.title = QStringLiteral("Select Database To Open"),
                                                  .filter = ui::filter::AccessDatabases,
                                                  .flags = 0});
    // The empty path becomes an exception so that callers handle Cancel in the catch block they
    // already have, and never go on with an empty path.
    if (path.isEmpty()) throw vb::AppError(vb::err::DialogCancelled);
    return path;
}

void reportFailure(const vb::AppError& e) {
    ui::MsgBox(QStringLiteral("The new table could not be written. Error %1: %2")
                   .arg(e.number())
                   .arg(e.description()),
               ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Save Data To New Table"));
}

} // namespace

// --- Excel workbook import ---------------------------------------------------------------------------

void frmMain::ExcellQuit() {
    ExcelImportCancelled = -1;
}

// Reading the request also clears it, so it counts once. mnuFileExcel_Click() therefore asks
// exactly once after each showing of the sheet dialog; a second call in the same place would get
// false and the import would carry on.
bool frmMain::ExcelQuitRequested() {
    if (ExcelImportCancelled != -1) return false;
    ExcelImportCancelled = 0;
    return true;
}

// Runs the import in stages: choose a workbook, choose its Excel version in frmExcelSheet, open
// the workbook through the database engine, show the same dialog again with the sheets listed, and
// load the chosen sheet into a grid. From the file dialog onward s.DatabasePath is on loan to the
// workbook, and SavedDatabasePath holds the way back. That path must outlive this method, because
// excelSheetToNewTable() offers it as the target for the new table.
void frmMain::mnuFileExcel_Click() {
    data::ProgramState& s = data::State();
    SavedDatabasePath = s.DatabasePath;
    static const QStringList childForms = {QStringLiteral("frmDataGrid"), QStringLiteral("frmGraph"),
                                           QStringLiteral("frmGraph2"),   QStringLiteral("frmgraph3d"),
                                           QStringLiteral("frmPicture"),  QStringLiteral("frmPicture2"),
                                           QStringLiteral("frmDocument2")};
    // Only windows that are loaded and not already closing stand in the way.
    // excelSheetToNewTable() counts on this when it unloads the sheet's window and then starts the
    // import again.
    for (forms::Form* f : forms::Forms::all()) {
        if (childForms.contains(f->name()) && f->isLoaded() && !f->isUnloading()) {
            ui::MsgBox(QStringLiteral("Close all child windows before\r\nopening Excel file"), ui::vbOKOnly,
                       QStringLiteral("Close Files"));
            return;
        }
    }
    // Puts the path back and closes the workbook if it was opened; the null and IsOpen() tests
    // make it usable from a failure at any stage. It leaves both lists empty, so whoever calls it
    // has to fill them again afterwards.
    auto restore = [&] {
        cmbTables().Clear();
        cmbQry().Clear();
        s.DatabasePath = SavedDatabasePath;
        if (MainDatabase && MainDatabase->IsOpen()) MainDatabase->Close();
    };
    try {
        const QString workbook =
            ui::AskOpenFile(dlgCommonDialog(), {.title = QStringLiteral("Select Excel Workbook To Open"),
                                                .filter = ui::filter::ExcelWorkbook,
                                                .defaultExt = QString(),
                                                .flags = 0});
        // Cancel leaves through the catch block below, which restores the path and refreshes the
        // lists.
        if (workbook.isEmpty()) throw vb::AppError(vb::err::DialogCancelled);
        SavedDatabasePath = s.DatabasePath;
        s.DatabasePath = workbook;

        forms::showModal(*forms::Forms::instance<tables::frmExcelSheet>());
        // Quitting at this first stage needs only the path put back: the workbook has not been
        // opened yet, so MainDatabase is still what it was.
        if (ExcelQuitRequested()) {
            s.DatabasePath = SavedDatabasePath;
            return;
        }
        auto* sheets = forms::Forms::instance<tables::frmExcelSheet>();
        // The index of the checked button selects the connect string: with the third button
        // checked, i is 2 and ExcelConnectString(2) supplies both values. With none checked, the
        // values already in the state stay in force.
        for (int i = 0; i < 5; ++i) {
            if (sheets->optVersion(i)->isChecked()) {
                const tables::ExcelConnectStrings c = tables::ExcelConnectString(i);
                s.ExcelConnect = c.connect;
                s.ExcelVersion = c.version;
                break;
            }
        }
        MainWorkspace = dao::DBEngine::Workspaces(0);
        // The workbook is opened as if it were a database, with the connect string telling the
        // engine how to read it. Its worksheets then appear as table definitions, which is why the
        // loop below can list them by name.
        MainDatabase = MainWorkspace->OpenDatabase(s.DatabasePath, false, false, s.ExcelConnect);
        // Names that begin with MSys belong to the engine's own system tables and are not offered
        // as sheets.
        for (const auto& td : MainDatabase->TableDefs())
            if (!td->Name().startsWith(QLatin1String("MSys"))) sheets->lstSheet()->addItem(td->Name());
        if (sheets->lstSheet()->count() == 0) {
            // Nothing to open: the import ends, and the database of before is the open one again.
            sheets->unload(forms::vbFormCode);
            // The message names the workbook through s.DatabasePath, so it has to come before
            // restore() puts the earlier path back.
            ui::MsgBox(QStringLiteral("The workbook %1 holds no worksheet.").arg(s.DatabasePath),
                       ui::vbOKOnly, QStringLiteral("Error!"));
            restore();
            GetTables();
            LoadQry();
            return;
        }
        sheets->setCaption(QStringLiteral("Select Excel Sheet"));
        sheets->lblSheet()->show();
        sheets->lstSheet()->show();
        forms::showModal(*sheets);
        // By this second stage MainDatabase is the workbook, so quitting has to close it as well
        // as put the path back.
        if (ExcelQuitRequested()) {
            s.DatabasePath = SavedDatabasePath;
            if (MainDatabase) MainDatabase->Close();
            return;
        }
        sheets = forms::Forms::instance<tables::frmExcelSheet>();
        // With no current item the first sheet is taken. It exists, because an empty list has
        // already ended the import above. The name is read before the dialog is unloaded.
        const QString sheet = sheets->lstSheet()->currentItem() ? sheets->lstSheet()->currentItem()->text()
                                                                : sheets->lstSheet()->item(0)->text();
        sheets->unload(forms::vbFormCode);
        s.CurrentSource = sheet;
        s.DatabasePath = workbook;
        s.GridRecordSource = sheet;
        s.IsQuery = 0; // the worksheet, never a query chosen earlier
        cmbTables().Clear();
        data::ClearVariableLists();
        data::LoadNewDoc();
        // The grid's first activation may have turned the sheet into a table already.
        if (data::IsExcelMode(caption())) data::FillVariableLists();
        // MainDatabase is closed only while it is still the workbook. If the sheet was saved as a
        // table during LoadNewDoc(), excelSheetToNewTable() has changed the caption and made
        // MainDatabase the database with the new table, which must stay open.
        if (MainDatabase && MainDatabase->IsOpen() && data::IsExcelMode(caption())) MainDatabase->Close();
    } catch (const vb::AppError& e) {
        // These two numbers get the message that includes the engine's own text; other errors get
        // the general one. Number 383 also unloads the active child window, after restore() has
        // closed the workbook.
        if (e.number() == 3343 || e.number() == 383) {
            ui::MsgBox(
                QStringLiteral("An error occured, database information lost!\r\nOpen database to continue!") +
                    QStringLiteral("\r\n\r\n") + e.description(),
                ui::vbOKOnly, QStringLiteral("Error!"));
            restore();
            if (e.number() == 383)
                if (forms::Form* child = host().activeChild()) child->unload(forms::vbFormCode);
        } else {
            ui::MsgBox(QStringLiteral("Error opening Excel, be sure worksheat is not currently open."),
                       ui::vbOKOnly, QStringLiteral("Error!"));
            restore();
        }
        // Nothing of the database of before is lost: its lists come back.
        mnuViewRefresh_Click();
    }
}

// --- Save data to a new table ------------------------------------------------------------------------

void frmMain::mnuFileTableToNew_Click() {
    // The caption decides which source is copied: the worksheet's recordset in its window, or the
    // table or query behind the current grid.
    if (data::IsExcelMode(caption()))
        excelSheetToNewTable();
    else
        gridToNewTable();
}

// Copies the worksheet shown in the active window into a database table. The target database and
// the name are settled first, and until then every way out goes through backToEarlierDatabase().
// After that the caption changes, the target is opened and the rows are written from the window's
// own recordset.
void frmMain::excelSheetToNewTable() {
    data::ProgramState& s = data::State();
    // Taken before the first message box, so that the window used later is the one that was active
    // when the command began.
    forms::Form* sheetWindow = host().activeChild();
    // Left before the table is made: the database open before the import is the open one again, as
    // after every other way out of the import.
    const auto backToEarlierDatabase = [&] {
        s.DatabasePath = SavedDatabasePath;
        setCaption(SavedDatabasePath.isEmpty() ? QString::fromLatin1(data::ProgramTitle)
                                               : data::AccessCaption(SavedDatabasePath));
    };
    try {
        const int answer = ui::MsgBox(QStringLiteral("Create new table for Excel sheet in current database?"),
                                      ui::vbYesNo, QStringLiteral("Current Database"));
        // Yes is not enough by itself: when no database was open before the import there is no
        // path to return to, and the user is asked for a database just as after No.
        if (answer == ui::vbYes && !SavedDatabasePath.isEmpty()) {
            s.DatabasePath = SavedDatabasePath;
        } else {
            ui::MsgBox(QStringLiteral("Select a database for new table."), ui::vbOKOnly,
                       QStringLiteral("Database"));
            s.DatabasePath = askForDatabase(dlgCommonDialog());
        }
    } catch (const vb::AppError&) {
        backToEarlierDatabase(); // Cancel
        return;
    }
    const QString name = askNewTableName();
    if (name.isEmpty()) {
        backToEarlierDatabase();
        return;
    }
    s.CurrentSource = name;
    setCaption(accessCaption(s.DatabasePath)); // Excel mode ends
    try {
        // The rows come from the recordset of the window's data control, found by its object name.
        // The window must therefore stay loaded until WriteSheetTable() has returned.
        auto* data1 =
            sheetWindow ? sheetWindow->findChild<data::DataControl*>(QStringLiteral("Data1")) : nullptr;
        // A missing window, control or recordset is raised as an error so that it reaches
        // reportFailure() like a failed write.
        if (!data1 || !data1->Recordset())
            throw vb::AppError(91, QStringLiteral("The worksheet's window holds no recordset."));
        if (!MainWorkspace) MainWorkspace = dao::DBEngine::Workspaces(0);
        // From here MainDatabase is the target database and no longer the workbook.
        MainDatabase = MainWorkspace->OpenDatabase(s.DatabasePath);
        tables::WriteSheetTable(*MainWorkspace, *MainDatabase, name, *data1->Recordset());
    } catch (const vb::AppError& e) {
        if (e.number() == 3010) {
            ui::MsgBox(
                QStringLiteral("A table with this name already exist in the data base. Try import again."),
                ui::vbOKOnly | ui::vbCritical, QStringLiteral("Table already exist"));
            // The window has to go before the import is started again, because
            // mnuFileExcel_Click() turns back while a grid or graph window is loaded.
            if (sheetWindow) sheetWindow->unload(forms::vbFormCode);
            mnuFileExcel_Click();
        } else {
            reportFailure(e);
        }
        return;
    }
    // The table is whole: only now does the sheet's window go.
    if (sheetWindow) sheetWindow->unload(forms::vbFormCode);
    // The lists are filled from the target database first, so that the new table is among the
    // entries when its name is set.
    GetTables();
    LoadQry();
    cmbTables().setText(name);
}

// Copies the current table or query result into a new table, and goes round again as long as the
// chosen name is taken. For example, if Sales exists, error 3010 leads back to the top with the
// same source; Sales2 then succeeds, becomes CurrentSource and is selected in the list. A name
// with a forbidden character or any other error ends the command instead.
void frmMain::gridToNewTable() {
    data::ProgramState& s = data::State();
    for (;;) {
        try {
            // Opened anew in each round, so that a second attempt does not depend on the state in
            // which the failed write left the recordset.
            data::OpenRecordSource();
        } catch (const vb::AppError& e) {
            reportFailure(e);
            return;
        }
        const QString name = askNewTableName();
        if (name.isEmpty()) return;
        try {
            if (!MainDatabase || !MainDatabase->IsOpen()) openMainDatabase();
            tables::WriteCopiedTable(*MainWorkspace, *MainDatabase, name, *s.CurrentRecordset);
            // Only now: a name refused asks again for the same source.
            s.CurrentSource = name;
        } catch (const vb::AppError& e) {
            if (e.number() == 3010) {
                ui::MsgBox(QStringLiteral("A table with this name already exist in the data base.\r\n"
                                          "Please use another name!"),
                           ui::vbOKOnly | ui::vbCritical, QStringLiteral("Table already exist"));
                continue;
            }
            reportFailure(e);
            return;
        }
        cmbTables().AddItem(name);
        // Pending events are handled between adding the name and selecting it.
        forms::DoEvents();
        cmbTables().setText(name);
        return;
    }
}

// --- Access table import -----------------------------------------------------------------------------

namespace {
// The name check of a new table name, its refusals worded for the import's message.
void checkImportName(const QString& name) {
    // The error number is kept and only the description is replaced, because the import's catch
    // block shows both. Errors other than these four pass through unchanged. Since names are
    // checked while the import is still being planned, a refusal ends it before a table has been
    // written.
    try {
        tables::CheckName(name, {});
    } catch (const vb::AppError& e) {
        QString why;
        switch (e.number()) {
        case vb::err::ErrEmptyName:
            why = QStringLiteral("No name was given for the imported table.");
            break;
        case vb::err::ErrLeadingBlank:
            why = QStringLiteral("The name '%1' begins with a blank.").arg(name);
            break;
        case vb::err::ErrIllegalChars:
            why = QStringLiteral("The name '%1' holds one of the characters [].!'.").arg(name);
            break;
        case vb::err::ErrControlChars:
            why = QStringLiteral("The name '%1' holds a control character.").arg(name);
            break;
        default:
            throw;
        }
        throw vb::AppError(e.number(), why);
    }
}
} // namespace

// Imports in two phases. First each chosen table gets an entry in the plan, with its target name
// and whether it replaces an existing table; all questions are asked here. Then ImportTables()
// carries out the whole plan in one call. An error during planning therefore leaves the target's
// tables as they were.
void frmMain::mnuFileImportTable_Click() {
    data::ProgramState& s = data::State();
    if (data::IsExcelMode(caption())) {
        ui::MsgBox(QStringLiteral("Can't import table when Excell file is open!"),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Can't Import"));
        return;
    }
    if (refusedReadOnly()) return;
    // The windows that read the open database's tables close first, so that any of them may be replaced.
    if (forms::Form* pictures = forms::Forms::findByName(QStringLiteral("frmPictureDataBase")))
        pictures->unload(forms::vbFormCode);
    // A window can refuse to close, in which case unload() returns false. The command then stops,
    // since that window would go on reading a table that might be replaced.
    for (forms::Form* f : forms::Forms::all())
        if (f->name() == QStringLiteral("frmDataGrid") && !f->isUnloading() && !f->unload(forms::vbFormCode))
            return;
    QString sourcePath;
    try {
        sourcePath = askForDatabase(dlgCommonDialog());
    } catch (const vb::AppError&) {
        return;
    }
    auto refreshLists = [this] {
        cmbTables().Clear();
        cmbQry().Clear();
        GetTables();
        LoadQry();
    };
    // Done before the import as well as after it. The early return for an empty choice can thus
    // skip the last call: nothing has changed since this one.
    refreshLists();
    if (data::DatabaseFile::SameFile(sourcePath, s.DatabasePath)) {
        ui::MsgBox(QStringLiteral("Can't import table from the same database!"),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Import Error!"));
        return;
    }
    try {
        auto ws = dao::DBEngine::Workspaces(0);
        // The third argument opens the source read-only, since tables are only copied out of it.
        auto source = ws->OpenDatabase(sourcePath, false, true);
        auto* chooser = forms::Forms::instance<tables::frmImportTable>();
        // Loaded before it is shown, so that its list can be emptied of earlier names and filled
        // with those of this source.
        chooser->load();
        chooser->lstTables()->clear();
        for (const QString& name : tables::ImportableTables(*source)) chooser->lstTables()->addItem(name);
        forms::showModal(*chooser);
        chooser = forms::Forms::instance<tables::frmImportTable>();
        QStringList chosen;
        for (int i = 0; i < chooser->lstTables()->count(); ++i)
            if (chooser->lstTables()->item(i)->isSelected()) chosen << chooser->lstTables()->item(i)->text();
        if (chosen.isEmpty()) return;

        auto target = ws->OpenDatabase(s.DatabasePath);
        // Holds the names in use in the target and grows with the plan, so that two imported
        // tables cannot take the same new name unnoticed.
        QStringList existing = tables::ImportableTables(*target);
        std::vector<tables::TableImport> plan;
        for (const QString& table : chosen) {
            tables::TableImport t{table, table, false};
            bool skip = false;
            // Names are compared as the engine compares them, without regard to case, so that every
            // clash is asked about.
            for (int i = 0; i < existing.size() && !skip; ++i) {
                if (existing[i].compare(t.target, Qt::CaseInsensitive) != 0) continue;
                const int replace = ui::MsgBox(
                    QStringLiteral("Database already contains a table named %1. Do you wish to replace \r\n"
                                   "the current table with the imported table?")
                        .arg(t.target),
                    ui::vbYesNo | ui::vbCritical, QStringLiteral("Replace Table?"));
                if (replace == ui::vbYes) {
                    t.replace = true;
                    // The existing spelling wins: importing Orders over a table called orders
                    // keeps the name orders, which is the table to be replaced.
                    t.target = existing[i];
                    break;
                }
                const int rename =
                    ui::MsgBox(QStringLiteral("Do you wish to rename the imported table?"),
                               ui::vbYesNo | ui::vbExclamation, QStringLiteral("Rename Table?"));
                // No to both questions leaves out this table only; the loop goes on with the next
                // one chosen.
                if (rename != ui::vbYes) {
                    skip = true;
                    break;
                }
                t.target = ui::InputBox(QStringLiteral("Enter a new name for the imported table."),
                                        QStringLiteral("Rename Table"));
                checkImportName(t.target);
                // The loop's ++i turns this into 0. If Orders was renamed to Parts, the search
                // starts again at the first name, and a table called Parts brings the replace
                // question up once more.
                i = -1; // the new name is compared with every table again
            }
            if (skip) continue;
            // A replaced table's name is in the list already; only a new name has to be added.
            if (!t.replace) existing << t.target;
            plan.push_back(t);
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            // Restores the pointer when the block ends, even if ImportTables() throws. The catch
            // block's message then appears with the normal pointer and not the wait cursor.
            const vb::ScopeExit pointer([] { QApplication::restoreOverrideCursor(); });
            forms::DoEvents();
            tables::ImportTables(*ws, *source, *target, plan);
        }
        target->Close();
        source->Close();
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("An error occured during table import. Check imported tables\r\n\r\n") +
                       QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Import Error"));
    }
    refreshLists();
}
void frmMain::mnuFileImportText_Click() {
    // Unlike the table import, which closes the data windows itself, this command leaves that to
    // the user and stops at the first one it finds.
    for (forms::Form* form : forms::Forms::all()) {
        if (form->name() == QStringLiteral("frmDataGrid") && !form->isUnloading()) {
            ui::MsgBox(QStringLiteral("Close all data windows before importing text."), ui::vbOKOnly,
                       QStringLiteral("Close Data Windows"));
            return;
        }
    }
    if (refusedReadOnly()) return;
    tables::ImportTextFile(dlgCommonDialog());
}
void frmMain::mnuFileSaveText_Click() {
    tables::SaveDataToTextFile(dlgCommonDialog());
}
// The current table or query result as a new workbook in the documents folder, which the desktop's
// handler for workbooks then opens. The recordset is closed however the export ends, so that the
// table is never left in use.
void frmMain::mnuFileExportExcel_Click() {
    data::ProgramState& s = data::State();
    try {
        s.CurrentSource = cmbTables().Text();
        data::OpenRecordSource();
        s.CurrentRecordset->MoveFirst();
        forms::Form* child = host().activeChild();
        // The active window's caption names the export when there is one; otherwise the name from
        // the table list is used.
        const QString source = child && !child->caption().isEmpty() ? child->caption() : s.CurrentSource;
        const QString path = tables::ExportToWorkbook(*s.CurrentRecordset, tables::ExportFolder(), source);
        // Closed before the workbook is handed to the desktop, so the table is already free while
        // the other program starts.
        s.CurrentRecordset->Close();
        if (!ProgramLauncher::OpenDocument(path)) ui::MsgBox(QStringLiteral("Can't create Excel object"));
    } catch (const vb::AppError& e) {
        // The error may have come before the recordset was opened or after it was closed, so both
        // cases are tested before closing it.
        if (s.CurrentRecordset && s.CurrentRecordset->IsOpen()) s.CurrentRecordset->Close();
        ui::MsgBox(QString::number(e.number()) + e.description());
    }
}
// Shows the new-table dialog without its data-start-row box, which only the text import uses.
void frmMain::mnuFileNew_Click() {
    if (refusedReadOnly()) return;
    data::State().TextImportMode = 0;
    auto* dialog = forms::Forms::instance<tables::frmNewTableName>();
    // Loading does not show the dialog yet, so the box and its label are hidden before the user
    // sees it; ShowUntilDone() then brings it up.
    dialog->load();
    dialog->txtDataRow()->hide();
    dialog->Label1()->hide();
    dialog->ShowUntilDone();
}
// Shows the table-deletion dialog.
void frmMain::mnuFileDeleteTable_Click() {
    if (refusedReadOnly()) return;
    forms::showModal(*forms::Forms::instance<tables::frmDeleteTable>());
}
// This and the following edit commands pass no arguments: which window, columns or rows are meant
// is worked out inside the tables functions.
void frmMain::mnuEditInsert_Click() {
    tables::InsertColumns();
}
void frmMain::mnuEditDeleteCol_Click() {
    tables::DeleteColumns();
}
void frmMain::mnuEditDeleteRow_Click() {
    tables::DeleteRow();
}
void frmMain::mnuEditDeleteRows_Click() {
    tables::DeleteRows();
}
void frmMain::mnuEditCopy_Click() {
    tables::Copy();
}
void frmMain::mnuEditPaste_Click() {
    tables::Paste();
}

} // namespace app
