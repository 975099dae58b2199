// The Data menu: the transformations and the sort, limit and merge queries. Their dialogs come with
// the queries subsystem; until it is in place the items are there and do nothing.
#include "app/frmMain.h"

namespace app {

void frmMain::mnuTransSimple_Click() {}
void frmMain::mnuDataSort_Click() {}
void frmMain::mnuDataLimit_Click() {}
void frmMain::mnuDataMerge_Click() {}

} // namespace app
