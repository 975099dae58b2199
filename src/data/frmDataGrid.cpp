#include "data/frmDataGrid.h"

#include "data/RecordSource.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/DataGrid.h"
#include "data/GridTableModel.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordsetRowSource.h"
#include "data/RowRangeDialog.h"
#include "data/RowRangeState.h"
#include "data/VariableLists.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace data {

namespace {

// A function-local static, so a handler can be installed before the first grid window exists.
// Form_QueryUnload tests it for being empty before the call.
std::function<void()>& saveQueryAs() {
    static std::function<void()> f;
    return f;
}

using C = Command;

void setItem(Command command, bool on) {
    if (MainWindow* m = MainWindow::Current()) m->enableCommand(command, on);
}

bool excelPath(const QString& text) {
    return IsExcelMode(text);
}

// Excel mode as the commands that decide what the user may do see it: the main window's caption.
bool excelCaption() {
    MainWindow* m = MainWindow::Current();
    return m && m->excelMode();
}

} // namespace

void frmDataGrid::setSaveQueryAs(std::function<void()> handler) {
    saveQueryAs() = std::move(handler);
}

frmDataGrid::frmDataGrid()
    : Form(QStringLiteral("frmDataGrid")),
      pick_(
          RowRangeState::Current(), [] { State().SuppressListRefresh = 0; },
          [] { return RowRangeDialog::Current(); }) {
    data1_ = new DataControl(QStringLiteral("Data1"), this);
    model_ = new GridTableModel(this);
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdDataGrid"));
    grid_->setGridModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    connect(data1_, &DataControl::recordsetChanged, this, ui::Guarded([this] {
                const auto& rs = data1_->Recordset();
                model_->setSource(rs ? std::make_shared<RecordsetRowSource>(rs) : nullptr);
            }));
    connect(data1_, &DataControl::refreshed, model_, ui::Guarded([this] { model_->refresh(); }));
    connect(grid_, &DataGrid::DblClick, this, ui::Guarded([this] {
                const RowRangeState& rr = RowRangeState::Current();
                if (rr.LimitRows == 0 && rr.SeparateYRows == 0) {
                    // No row pick waits: a double-click edits the cell, as it does in any grid.
                    const QModelIndex i = grid_->currentIndex();
                    if (i.isValid() && (model_->flags(i) & Qt::ItemIsEditable)) grid_->edit(i);
                    return;
                }
                grdDataGrid_DblClick();
            }));
    connect(grid_, &DataGrid::RowColChange, this, ui::Guarded([this] { grdDataGrid_RowColChange(); }));
    connect(grid_, &DataGrid::HeadClick, this, ui::Guarded([this](int c) { grdDataGrid_HeadClick(c); }));
    connect(grid_, &DataGrid::MouseUp, this, ui::Guarded([this] { grdDataGrid_MouseUp(); }));
    connect(model_, &GridTableModel::editFailed, this,
            ui::Guarded([this](int row, int column, int number, const QString& description) {
                grdDataGrid_EditFailed(row, column, number, description);
            }));
}

frmDataGrid::~frmDataGrid() = default;

// --- load ------------------------------------------------------------------------------------------

void frmDataGrid::bindRecordset(std::shared_ptr<dao::Recordset> rs) {
    // The window keeps a reference of its own, so releaseData can still close the recordset after
    // data1_ has let go of it.
    gridRecordset_ = std::move(rs);
    data1_->setRecordset(gridRecordset_);
    data1_->setOptions(1);
    data1_->Refresh();
}

void frmDataGrid::openSource() {
    ProgramState& s = State();
    // The database is stored before its recordset is opened. If that second open fails,
    // gridDatabase_ still holds the database, for a retry to replace or releaseData to close.
    gridDatabase_ = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath);
    bindRecordset(s.IsQuery != 0 ? gridDatabase_->OpenRecordsetSql(s.QuerySql)
                                 : gridDatabase_->OpenRecordset(s.GridRecordSource));
}

void frmDataGrid::openWorkbook() {
    ProgramState& s = State();
    gridDatabase_ = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath, false, false, s.ExcelConnect);
    bindRecordset(gridDatabase_->OpenRecordset(s.GridRecordSource));
    if (MainWindow* m = MainWindow::Current()) m->beginExcelMode(s.DatabasePath);
}

void frmDataGrid::Form_Load() {
    ProgramState& s = State();
    s.GridJustClosed = 0;
    // The statement is copied into the window because IsQuery and QuerySql are shared and change
    // with the active window. Form_Activate and Form_QueryUnload put the copy back.
    if (s.IsQuery == -1) {
        isQueryGrid_ = -1;
        gridQuerySql_ = s.QuerySql;
    } else {
        gridQuerySql_.clear();
    }
    if (isQueryGrid_ == -1 && s.QuerySql.isEmpty()) {
        // A query window without a statement has nothing to show: it closes again at once.
        closeRequested_ = true;
        return;
    }
    data1_->setDatabaseName(s.DatabasePath);
    if (excelPath(s.DatabasePath)) data1_->setConnect(s.ExcelVersion);

    auto report = [](const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("Error:") + QString::number(e.number()) + u' ' + e.description());
    };
    try {
        // The inner handler picks a second attempt by error number. What that attempt raises is
        // not caught by the same handler but by the outer one, which reports it, so there is one
        // retry at most.
        try {
            openSource();
        } catch (const vb::AppError& e) {
            if (e.number() == vb::err::UnrecognisedFormat && !excelPath(s.DatabasePath)) {
                openSource(); // once more; a second refusal is reported below
            } else if (e.number() == vb::err::UnrecognisedFormat || e.number() == vb::err::CannotOpenFile) {
                // Reached for an unrecognised format on a workbook path, or for a file that cannot
                // be opened whatever its name. ExcelConnect is passed this time.
                openWorkbook();
            } else if (e.number() == vb::err::ObjectNotFound) {
                // For a query the record source becomes the statement itself; for a table the same
                // name is tried again on a newly opened database.
                if (s.IsQuery == -1) s.GridRecordSource = s.QuerySql;
                gridDatabase_ = dao::DBEngine::Workspaces(0)->OpenDatabase(s.DatabasePath);
                bindRecordset(s.IsQuery == -1 ? gridDatabase_->OpenRecordsetSql(s.GridRecordSource)
                                              : gridDatabase_->OpenRecordset(s.GridRecordSource));
            } else {
                // Other errors gain nothing from a retry and go straight to the report.
                throw;
            }
        }
    } catch (const vb::AppError& e) {
        // The window stays open without data and says why.
        report(e);
    }
}

// --- activation ------------------------------------------------------------------------------------

void frmDataGrid::Form_Activate() {
    ProgramState& s = State();
    MainWindow* m = MainWindow::Current();
    if (!m) return;
    MainWindow& main = *m;
    s.GridJustClosed = 0;
    setItem(C::FileTableToNew, true);
    setItem(C::FileClose, true);
    ++activationCount_;
    if (activationCount_ == 1 && main.chosenQuery() == caption()) querySaved_ = -1;

    if (excelCaption()) {
        s.CurrentSource = caption();
        if (activationCount_ == 1) {
            // A worksheet is shown only to be turned into a table of an Access database at once.
            main.saveGridAsTable();
            unload(forms::vbFormCode);
            main.refreshLists();
            return;
        }
    } else {
        for (Command command :
             {C::EditInsert, C::TransSimple, C::EditDeleteCol, C::EditDeleteRow, C::EditDeleteRows,
              C::FileSaveText, C::FileExportExcel, C::FileImportTable, C::FileNew, C::FileNewDB,
              C::FileImportText, C::FileExcel, C::FileDeleteTable, C::EditMenu, C::DataMenu, C::QueryMenu})
            setItem(command, true);
    }

    try {
        if (s.SuppressListRefresh == 0) {
            ClearVariableLists();
            FillVariableLists();
        }
        if (isQueryGrid_ == -1) {
            s.IsQuery = -1;
            s.QuerySql = gridQuerySql_;
            main.clearTables();
            main.GetTables();
            for (Command command :
                 {C::EditDeleteCol, C::EditDeleteRow, C::EditDeleteRows, C::EditInsert, C::DataMenu})
                setItem(command, false);
            // A window of a statement that no saved query holds is not in the list, which then shows none.
            if (main.chosenQuery() != caption()) {
                if (main.queryNames().contains(caption()))
                    main.chooseQuery(caption());
                else
                    main.clearQueryChoice();
            }
        } else {
            main.clearQueries();
            main.LoadQry();
            if (main.chosenTable() != caption()) {
                // A source the tables list does not hold ends the activation here, as the list's
                // refusal of the name would.
                if (!main.tableNames().contains(caption())) return;
                main.chooseTable(caption());
            }
            setItem(C::EditMenu, true);
        }
        s.CurrentSource = caption();
    } catch (const vb::AppError& e) {
        ui::ShowError(lcData(), "frmDataGrid Activate", e);
    }
}

void frmDataGrid::Form_Deactivate() {
    ProgramState& s = State();
    MainWindow* m = MainWindow::Current();
    if (!m) return;
    MainWindow& main = *m;
    if (!excelCaption() && main.tableNames().isEmpty()) {
        main.GetTables();
        main.LoadQry();
        FillVariableLists();
    }
    setItem(C::FileClose, false);
    setItem(C::FileTableToNew, false);
    const RowRangeState& rr = RowRangeState::Current();
    if (rr.PickingRows == -1 && caption() == rr.PickGridCaption && !isUnloading()) {
        // The rows of a pick are double-clicked here: the window takes the focus back once the window
        // that took it has settled, so that the two never pass the focus back and forth.
        QTimer::singleShot(0, this, [this] {
            const RowRangeState& now = RowRangeState::Current();
            MainWindow* m = MainWindow::Current();
            if (!m || isUnloading() || now.PickingRows != -1 || caption() != now.PickGridCaption) return;
            if (m->activeChild() == this) return;
            if (forms::MdiHost* h = host()) h->setActive(this);
            ui::MsgBox(QStringLiteral("Select row for limit."), ui::vbOKOnly, QStringLiteral("Select Row!"));
        });
        return;
    }
    (void)s;
    for (Command command : {C::FileSaveText, C::FileExportExcel, C::EditMenu, C::EditInsert, C::TransSimple,
                            C::EditDeleteCol, C::EditDeleteRow, C::EditDeleteRows, C::EditCopy, C::QueryMenu})
        setItem(command, false);
}

// --- closing ---------------------------------------------------------------------------------------

void frmDataGrid::Form_QueryUnload(int& cancel, int unloadMode) {
    (void)unloadMode;
    // Only a query window with querySaved_ still 0 asks; tables and saved queries close at once.
    if (isQueryGrid_ != -1 || querySaved_ != 0) return;
    const int answer = ui::MsgBox(QStringLiteral("Save query before closing?"),
                                  ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("Save Query?"));
    if (answer == ui::vbCancel) {
        // A nonzero cancel keeps the window open. The answer No falls through and closes it
        // without saving.
        cancel = 1;
        return;
    }
    if (answer == ui::vbYes && saveQueryAs()) {
        // The statement stored is this window's, whichever window was active last.
        State().QuerySql = gridQuerySql_;
        // A failed save is logged and does not stop the window from closing.
        try {
            saveQueryAs()();
        } catch (const vb::AppError& e) {
            vb::logSilentError(lcData(), "SaveQueryAs", e);
        }
    }
}

// Lets go from the outside in: the grid's model and the data control first, so that neither is
// left holding a closed recordset, then the recordset, then its database. Both members are reset,
// so a second call finds nothing more to close.
void frmDataGrid::releaseData() {
    model_->setSource(nullptr);
    data1_->setRecordset(nullptr);
    if (gridRecordset_) {
        try {
            gridRecordset_->Close();
        } catch (const vb::AppError&) {
            // already closed with its database
        }
    }
    gridRecordset_.reset();
    if (gridDatabase_) {
        try {
            gridDatabase_->Close();
        } catch (const vb::AppError&) {
        }
    }
    gridDatabase_.reset();
}

void frmDataGrid::Form_Unload(int& cancel) {
    (void)cancel;
    ProgramState& s = State();
    releaseData();
    s.GridJustClosed = -1;
    try {
        MainWindow* m = MainWindow::Current();
        if (!m) return;
        MainWindow& main = *m;
        setItem(C::FileTableToNew, false);
        setItem(C::FileClose, false);
        const bool excel = excelCaption();
        if (excel) {
            setItem(C::FileNew, false);
            setItem(C::FileNewDB, true);
            setItem(C::FileImportText, false);
            setItem(C::FileExcel, true);
            setItem(C::FileOpen, true);
            setItem(C::FileDeleteTable, false);
            setItem(C::EditMenu, false);
            setItem(C::DataMenu, false);
            main.enableTablesList();
            setItem(C::FileSaveText, false);
        }
        // The query submenu goes too: its commands work on the active table window only.
        for (Command command :
             {C::EditInsert, C::TransSimple, C::EditDeleteCol, C::EditDeleteRow, C::EditDeleteRows,
              C::EditCopy, C::FileSaveText, C::FileExportExcel, C::QueryMenu})
            setItem(command, false);
        if (excel) {
            ClearVariableLists();
        } else {
            if (s.EditInProgress != -1) {
                const RowRangeState& rr = RowRangeState::Current();
                if (pick_.PickCutShort(caption())) {
                    // Closing the picking window ends the pick: no request waits for rows that can no
                    // longer be double-clicked.
                    pick_.CancelPick();
                } else if ((s.SuppressListRefresh == -1 && pick_.XRowsPicked == 0) ||
                           (rr.SeparateYRows == -1 && pick_.YRowsPicked == 0)) {
                    s.SuppressListRefresh = 0;
                }
            }
            if (s.SuppressListRefresh == 0) {
                main.clearTables();
                ClearVariableLists();
                main.GetTables();
            }
            if (s.IsQuery == -1) {
                main.clearQueries();
                ClearVariableLists();
                main.LoadQry();
                setItem(C::DataMenu, true);
            }
        }
        setItem(C::EditMenu, true);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcData(), "frmDataGrid Unload", e);
    }
}

void frmDataGrid::Form_Resize() {
    // The grid fills the window by its layout. The window opens in the top-left corner of the client
    // area (LoadNewDoc puts it there); a resize leaves it where the user or an arrangement of the
    // windows (tiling, cascade) put it.
}

// --- the grid's notifications ------------------------------------------------------------------------

void frmDataGrid::ResetCount() {
    // The count starts over, and the current row is then counted at once as if it had been
    // double-clicked.
    pick_.ResetCount();
    grdDataGrid_DblClick();
}

void frmDataGrid::grdDataGrid_DblClick() {
    // A window without data has no current record to count; the double-click ends quietly.
    const dao::Recordset& rs = data1_->recordsetOrRaise();
    // AbsolutePosition counts from 0 and the picked rows from 1, so the first record is passed on
    // as row 1.
    pick_.DoubleClick(rs.AbsolutePosition() + 1);
}

void frmDataGrid::grdDataGrid_RowColChange() {
    const auto& rs = data1_->Recordset();
    if (!rs || !rs->IsOpen()) return;
    // The data control's current record follows the grid's current row; the new-record line ("*")
    // is no record yet, so the current one stays.
    const int row = grid_->currentRow();
    if (row >= 0 && !model_->isNewRecordLine(row) && row != rs->AbsolutePosition())
        rs->SetAbsolutePosition(row);
    grid_->setToolTip(QStringLiteral("Row ") + QString::number(rs->AbsolutePosition() + 1));
}

void frmDataGrid::grdDataGrid_HeadClick(int column) {
    (void)column;
    if (isQueryGrid_ != -1) setItem(C::EditCopy, true);
}

void frmDataGrid::grdDataGrid_MouseUp() {
    setItem(C::EditCopy, true);
}

void frmDataGrid::grdDataGrid_EditFailed(int row, int column, int number, const QString& description) {
    (void)row;
    QString field;
    // Without a source, or with a column outside it, the message appears with an empty field name
    // instead of failing itself.
    if (GridRowSource* src = model_->source(); src && column >= 0 && column < src->columnCount())
        field = src->columnName(column);
    QString text = QStringLiteral("The change to the field \"%1\" could not be saved.").arg(field);
    text += QStringLiteral("\n\n") + description;
    // A number of 0 adds no suffix, while 3022 would end the text with " (error 3022)".
    if (number != 0) text += QStringLiteral(" (error %1)").arg(number);
    ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Edit Not Saved"));
}

} // namespace data
