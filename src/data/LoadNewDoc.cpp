#include "data/LoadNewDoc.h"

#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QMdiSubWindow>

namespace data {

frmDataGrid* DataGridForm() {
    return qobject_cast<frmDataGrid*>(State().DataGridForm.data());
}

void LoadNewDoc() {
    try {
        // Without a main window there is nowhere to show a grid.
        MainWindow* main = MainWindow::Current();
        if (!main) return;
        ProgramState& s = State();
        frmDataGrid* grid = forms::Forms::create<frmDataGrid>();
        s.DataGridForm = grid;
        // The caption is the window's first setting, so its load runs first.
        grid->setCaption(s.CurrentSource.isEmpty() ? s.GridRecordSource : s.CurrentSource);
        if (grid->closeRequested()) {
            grid->unload(forms::vbFormCode);
            return;
        }
        main->addChild(grid);
        if (QMdiSubWindow* sub = grid->subWindow()) {
            // The design size of a grid window, in the top-left corner of the client area.
            sub->resize(int(vb::TwipsToPixels(10185, grid->logicalDpiX())),
                        int(vb::TwipsToPixels(4590, grid->logicalDpiY())));
            sub->move(0, 0);
        }
        if (s.IsNewTable == -1) {
            main->addTable(s.CurrentSource);
            main->chooseTable(s.CurrentSource);
        }
    } catch (const vb::AppError& e) {
        ui::ShowError(lcData(), "LoadNewDoc", e);
    }
}

} // namespace data
