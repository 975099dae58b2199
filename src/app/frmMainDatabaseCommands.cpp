// Opening another database and creating a new one. Until those commands are in place the items are
// there and do nothing.
#include "app/frmMain.h"

namespace app {

void frmMain::mnuFileNewDB_Click() {}
void frmMain::mnuFileOpen_Click() {}

} // namespace app
