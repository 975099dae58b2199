// The tables and queries lists of the main window's strip.
#include "app/frmMain.h"

namespace app {

void frmMain::GetTables() {}
void frmMain::LoadQry() {}
void frmMain::cmbTables_Click() {}
void frmMain::cmbQry_Click() {}
void frmMain::cmbTables_LostFocus() {}
void frmMain::cmbQry_LostFocus() {}

} // namespace app
