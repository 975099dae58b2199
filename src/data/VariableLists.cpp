#include "data/VariableLists.h"

#include "dao/Recordset.h"
#include "data/DataControl.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

namespace data {

namespace {

// Both flags are needed: with OverlayMode -1 but SeparateYRows 0 the lists are refreshed as usual.
bool listsHeld() {
    const RowRangeState& rr = RowRangeState::Current();
    return rr.OverlayMode == -1 && rr.SeparateYRows == -1;
}

QStringList fieldNames(const frmDataGrid& grid) {
    // A window without data raises here, before a single name has been added to a list.
    dao::Recordset& rs = grid.Data1().recordsetOrRaise();
    const int n = rs.Fields().Count();
    QStringList names;
    for (int i = 0; i < n; ++i) names.append(rs.Fields(i)->Name());
    return names;
}

void addFieldsOf(const frmDataGrid& grid, VariableListsDialog& lists) {
    for (const QString& name : fieldNames(grid)) lists.AddFieldName(name);
}

} // namespace

void ClearVariableLists() {
    if (listsHeld()) return;
    // The main window is looked up only after the events have run, since they may open or close
    // windows.
    forms::DoEvents();
    if (MainWindow* main = MainWindow::Current()) main->variableLists().ClearLists();
}

void FillVariableLists() {
    if (listsHeld()) return;
    MainWindow* main = MainWindow::Current();
    if (!main) return;
    VariableListsDialog& lists = main->variableLists();
    // Only a grid window with data has fields to list: with no child window, another kind of window
    // or a grid that could not open its source, the lists keep what they hold.
    auto* grid = qobject_cast<frmDataGrid*>(main->activeChild());
    if (grid && grid->Data1().Recordset()) {
        try {
            // A window's activation has often filled the lists already when its opener fills them
            // once more; the names are listed once.
            const QStringList names = fieldNames(*grid);
            if (lists.ListsHold(names)) return;
            for (const QString& name : names) lists.AddFieldName(name);
        } catch (const vb::AppError& e) {
            ui::ShowError(lcData(), "FillVariableLists", e);
        }
    }
    lists.RedrawLists();
}

void SyncGraphVariables() {
    MainWindow* main = MainWindow::Current();
    if (!main || !main->activeChild()) return;
    SyncGraphVariables(main->activeChild()->caption());
}

void SyncGraphVariables(const QString& source) {
    try {
        forms::DoEvents();
        MainWindow* main = MainWindow::Current();
        if (!main) return;
        ProgramState& s = State();
        // Choosing the graph's source in the tables list focuses (or opens) its grid window; a source
        // the list does not hold ends the routine here.
        if (s.GridJustClosed != -1 && s.IsQuery == 0 && source != main->chosenTable()) {
            if (!main->tableNames().contains(source)) return;
            main->chooseTable(source);
        }
        ClearVariableLists();
        s.CurrentSource = source;
        VariableListsDialog& lists = main->variableLists();
        for (forms::Form* f : forms::Forms::all()) {
            if (f->name() != QStringLiteral("frmDataGrid") || f->caption() != source) continue;
            auto* grid = qobject_cast<frmDataGrid*>(f);
            if (grid && grid->Data1().Recordset()) addFieldsOf(*grid, lists);
        }
        lists.RedrawLists();
    } catch (const vb::AppError& e) {
        ui::ShowError(lcData(), "SyncGraphVariables", e);
    }
}

} // namespace data
