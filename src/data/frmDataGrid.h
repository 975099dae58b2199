#pragma once

#include "data/GridRowPick.h"
#include "forms/Form.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace data {

class DataControl;
class DataGrid;
class GridTableModel;

// The grid window: one record source (a table, a query's SQL or a worksheet) in a grid. The variable
// lists are filled from its fields, the table commands work on its selection, and the rows of a
// graph's row range are double-clicked in it. While it is active it switches on the main-menu
// commands that work on data; a query window that was never saved asks to be saved when it closes.
// Grid windows are made only by LoadNewDoc.
class frmDataGrid : public forms::Form {
    Q_OBJECT
public:
    frmDataGrid();
    ~frmDataGrid() override;

    DataGrid& grdDataGrid() const { return *grid_; }
    DataControl& Data1() const { return *data1_; }

    // The next run of the row double-click handler restarts the pick count; the handler runs once now.
    void ResetCount();

    // The window's own state.
    int16_t IsQueryGrid() const { return isQueryGrid_; }
    const QString& GridQuerySql() const { return gridQuerySql_; }
    int16_t QuerySaved() const { return querySaved_; }
    int16_t ActivationCount() const { return activationCount_; }
    const GridRowPick& rowPick() const { return pick_; }
    // Whether the load asked for the window to close again at once (a query window without SQL).
    bool closeRequested() const { return closeRequested_; }

    // The grid's handlers.
    void grdDataGrid_DblClick();
    void grdDataGrid_RowColChange();
    void grdDataGrid_HeadClick(int column);
    void grdDataGrid_MouseUp();
    void grdDataGrid_EditFailed(int row, int column, int number, const QString& description);

    // Stores a query window's statement under a name the user gives (the queries subsystem installs
    // it); it finds the statement in QuerySql, which the asking window puts there first.
    static void setSaveQueryAs(std::function<void()> handler);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    void openSource();
    void openWorkbook();
    void bindRecordset(std::shared_ptr<dao::Recordset> rs);
    void releaseData();

    DataGrid* grid_;
    DataControl* data1_;
    GridTableModel* model_;
    int16_t isQueryGrid_ = 0;
    QString gridQuerySql_;
    int16_t querySaved_ = 0;
    std::shared_ptr<dao::Database> gridDatabase_;
    std::shared_ptr<dao::Recordset> gridRecordset_;
    int16_t activationCount_ = 0;
    GridRowPick pick_;
    bool closeRequested_ = false;
};

} // namespace data
