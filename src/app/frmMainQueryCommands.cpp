// The Data menu: the transformations and the sort, limit and merge queries. Their dialogs come with
// the queries subsystem; until it is in place each says that it is not available yet.
#include "app/frmMain.h"
#include "ui/Prompter.h"

namespace app {

void frmMain::mnuTransSimple_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuDataSort_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuDataLimit_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuDataMerge_Click() {
    ui::NotAvailableYet();
}

} // namespace app
