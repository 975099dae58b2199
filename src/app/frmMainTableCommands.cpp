// Commands of table management, import and export. They work through that subsystem and its
// dialogs; until it is in place the items are there and do nothing beyond the main window's part.
#include "app/frmMain.h"
#include "data/ProgramState.h"

namespace app {

void frmMain::mnuFileImportTable_Click() {}
void frmMain::mnuFileImportText_Click() {}
void frmMain::mnuFileExcel_Click() {}
void frmMain::mnuFileTableToNew_Click() {}
void frmMain::mnuFileSaveText_Click() {}
void frmMain::mnuFileExportExcel_Click() {}
void frmMain::ExcellQuit() {}
// Shows the new-table dialog without its data-start-row box, which only the text import uses.
void frmMain::mnuFileNew_Click() {
    data::State().TextImportMode = 0;
}
// Shows the table-deletion dialog.
void frmMain::mnuFileDeleteTable_Click() {}
void frmMain::mnuEditInsert_Click() {}
void frmMain::mnuEditDeleteCol_Click() {}
void frmMain::mnuEditDeleteRow_Click() {}
void frmMain::mnuEditDeleteRows_Click() {}
void frmMain::mnuEditCopy_Click() {}
void frmMain::mnuEditPaste_Click() {}

} // namespace app
