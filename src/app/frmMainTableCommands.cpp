// Commands of table management, import and export. They work through that subsystem and its
// dialogs; until it is in place each says that it is not available yet.
#include "app/frmMain.h"
#include "data/ProgramState.h"
#include "ui/Prompter.h"

namespace app {

void frmMain::mnuFileImportTable_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileImportText_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileExcel_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileTableToNew_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileSaveText_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuFileExportExcel_Click() {
    ui::NotAvailableYet();
}
void frmMain::ExcellQuit() {}
// Shows the new-table dialog without its data-start-row box, which only the text import uses.
void frmMain::mnuFileNew_Click() {
    data::State().TextImportMode = 0;
    ui::NotAvailableYet();
}
// Shows the table-deletion dialog.
void frmMain::mnuFileDeleteTable_Click() {
    ui::NotAvailableYet();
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
