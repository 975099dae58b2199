#pragma once

#include <QList>
#include <QString>
#include <QTableView>

namespace data {

class GridTableModel;

// The grid of a grid window. Columns are chosen by their headers and only as one block (a click
// starts the block, Shift or Ctrl with a click stretches it); rows are chosen by their record
// selectors, Ctrl adding or removing one row, Shift a run of rows, and are kept in the order in which
// they were chosen. Columns cannot be moved. A double-click is reported, never taken as the start of
// an edit: the window decides (a row pick counts it, otherwise the cell is edited). The main
// window's menu keys are the menu's, in the grid and in a cell being edited: an editor's own meaning
// of such a key (Ctrl+X cuts, Ctrl+V pastes) never applies, and a key whose item is off does nothing.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setGridModel(GridTableModel* model);
    GridTableModel* gridModel() const { return model_; }
    using QTableView::edit;

    // The first and last selected columns; -1 when no column is selected.
    int SelStartCol() const { return colStart_; }
    int SelEndCol() const { return colEnd_; }
    // The selected rows (0-based record positions) in the order in which they were chosen.
    const QList<int>& SelRows() const { return selRows_; }
    // The selected text of the current cell: the selection in the cell being edited, else the whole
    // text of the current cell. Setting it replaces that text; outside an edit the cell's value is
    // stored, so a refusal is reported like a typed value's.
    QString SelText() const;
    void setSelText(const QString& text);

    // Whether a cell is being edited.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The current row (0-based), -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);

    // Selection from code, as a click on the headers makes it.
    void selectColumns(int first, int last);
    void selectRows(const QList<int>& rows);
    void clearSelections();

Q_SIGNALS:
    void DblClick();
    // The current row changed (also to -1).
    void RowColChange();
    // A column header was clicked, and a mouse button was released over the grid.
    void HeadClick(int column);
    void MouseUp();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void headerPressed(int column);
    void selectorPressed(int row);
    void applySelection();
    // Once, when the grid first shows data: each column as wide as its title and the values in view
    // (dates and times whole), within bounds; the user's widths are kept afterwards.
    void fitColumnsOnce();
    bool fitted_ = false;

    GridTableModel* model_ = nullptr;
    int colStart_ = -1;
    int colEnd_ = -1;
    int colAnchor_ = -1;
    int rowAnchor_ = -1;
    QList<int> selRows_;
};

} // namespace data
