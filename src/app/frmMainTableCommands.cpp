// Commands of table management, import and export. They work through that subsystem and its
// dialogs; until it is in place each says that it is not available yet.
#include "app/frmMain.h"
#include "data/DatabaseFile.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "tables/TextFiles.h"
#include "tables/frmDeleteTable.h"
#include "tables/frmNewTableName.h"
#include "ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>

namespace app {

namespace {
// A genuine Access file is only read: the commands that would change it say so before they ask
// anything.
bool refusedReadOnly() {
    const QString& path = data::State().DatabasePath;
    if (!data::DatabaseFile::IsAccessFile(path)) return false;
    data::DatabaseFile::ReportReadOnly(path);
    return true;
}
} // namespace

void frmMain::mnuFileImportTable_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileImportText_Click() {
    for (forms::Form* form : forms::Forms::all()) {
        if (form->name() == QStringLiteral("frmDataGrid") && !form->isUnloading()) {
            ui::MsgBox(QStringLiteral("Close all data windows before importing text."), ui::vbOKOnly,
                       QStringLiteral("Close Data Windows"));
            return;
        }
    }
    if (refusedReadOnly()) return;
    tables::ImportTextFile();
}
void frmMain::mnuFileExcel_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileTableToNew_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileSaveText_Click() {
    tables::SaveDataToTextFile();
}
void frmMain::mnuFileExportExcel_Click() {
    ui::NotAvailableYet();
}
void frmMain::ExcellQuit() {}
// Shows the new-table dialog without its data-start-row box, which only the text import uses.
void frmMain::mnuFileNew_Click() {
    if (refusedReadOnly()) return;
    data::State().TextImportMode = 0;
    auto* dialog = forms::Forms::instance<tables::frmNewTableName>();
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
void frmMain::mnuEditInsert_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditDeleteCol_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditDeleteRow_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditDeleteRows_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditCopy_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuEditPaste_Click() {
    ui::NotAvailableYet();
}

} // namespace app
