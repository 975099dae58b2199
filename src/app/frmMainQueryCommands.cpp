// The Data menu: the transformations and the sort, limit and merge queries. Their dialogs come with
// the queries subsystem; those not in place yet say so.
#include "app/frmMain.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "queries/frmSimpleMath.h"
#include "ui/Prompter.h"

namespace app {

void frmMain::mnuTransSimple_Click() {
    data::ProgramState& s = data::State();
    s.SuppressListRefresh = -1;
    s.EditInProgress = -1;
    forms::showModal(*forms::Forms::instance<queries::frmSimpleMath>());
    s.SuppressListRefresh = 0;
    s.EditInProgress = 0;
    // Back to the table: its grid window, or a new one that shows the new field.
    cmbTables_Click();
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
