// The Data menu: the transformations and the sort, limit and merge queries. The transformations
// come with their own dialog; until it is in place the item says that it is not available yet.
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "queries/frmLimitSelect.h"
#include "queries/frmMerge.h"
#include "queries/frmSort.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

namespace app {

void frmMain::mnuTransSimple_Click() {
    ui::NotAvailableYet();
}

void frmMain::mnuDataSort_Click() {
    auto* dialog = forms::Forms::instance<queries::frmSort>();
    forms::showModal(*dialog);
    if (dialog->isLoaded() && !dialog->isUnloading()) dialog->unload();
}

void frmMain::mnuDataLimit_Click() {
    forms::showModal(*forms::Forms::instance<queries::frmLimitSelect>());
}

void frmMain::mnuDataMerge_Click() {
    try {
        forms::showModal(*forms::Forms::instance<queries::frmMerge>());
    } catch (const vb::AppError& e) {
        vb::logSilentError("mnuDataMerge_Click", e);
    }
}

} // namespace app
