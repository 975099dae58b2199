// The Data menu: the transformations and the sort, limit and merge queries, each with its dialog.
#include "app/frmMain.h"
#include "data/ProgramState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"
#include "queries/frmLimitSelect.h"
#include "queries/frmMerge.h"
#include "queries/frmSimpleMath.h"
#include "queries/frmSort.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace app {

namespace {
// The query dialogs work on the table of the active grid window; the Query submenu can be reached
// before any grid window has opened, and then there is no table to work on.
bool tableGridActive(const frmMain& main) {
    const auto* grid = qobject_cast<const data::frmDataGrid*>(main.host().activeChild());
    if (grid && grid->IsQueryGrid() != -1) return true;
    ui::MsgBox(
        QStringLiteral("Open a table first: Sort, Limit and Merge work on the table of the active grid "
                       "window."),
        ui::vbOKOnly | ui::vbInformation, QStringLiteral("Query"));
    return false;
}
} // namespace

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
    if (!tableGridActive(*this)) return;
    auto* dialog = forms::Forms::instance<queries::frmSort>();
    forms::showModal(*dialog);
    if (dialog->isLoaded() && !dialog->isUnloading()) dialog->unload();
}

void frmMain::mnuDataLimit_Click() {
    if (!tableGridActive(*this)) return;
    forms::showModal(*forms::Forms::instance<queries::frmLimitSelect>());
}

void frmMain::mnuDataMerge_Click() {
    if (!tableGridActive(*this)) return;
    try {
        forms::showModal(*forms::Forms::instance<queries::frmMerge>());
    } catch (const vb::AppError& e) {
        ui::ShowError(lcApp(), "mnuDataMerge_Click", e);
    }
}

} // namespace app
