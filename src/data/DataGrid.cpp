/*
 * Keeps a selection of its own, either one block of columns or a list of rows, and shows it
 * through the view's selection model. Presses on the headers, or the matching calls from code,
 * first change the stored block, rows and anchors; applySelection then rebuilds what is shown from
 * them. The current cell moves apart from this, with NoUpdate, so that moving it leaves the
 * selection alone. Menu keys are held back both in the grid and in its cell editors.
 */
#include "data/DataGrid.h"

#include "data/GridTableModel.h"
#include "data/MainWindow.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace data {

namespace {
bool isMenuKey(const QKeyEvent* e) {
    const MainWindow* main = MainWindow::Current();
    return main && main->isMenuKey(QKeySequence(e->keyCombination()));
}
} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    // The view's own selection rules would allow any mix of cells, rows and columns; the grid keeps
    // its own and only shows them through the selection model.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Double-click is left out of the triggers, so a cell opens for editing by key or by a call to
    // edit.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(false);
    h->setSectionsClickable(true);
    h->setHighlightSections(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultSectionSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    h->setStretchLastSection(false);

    QHeaderView* v = verticalHeader();
    v->setSectionsMovable(false);
    v->setSectionsClickable(true);
    v->setHighlightSections(true);
    // Every row has the same height, so the view never measures a million rows.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultSectionSize(fontMetrics().height() + 6);
    v->setMinimumSectionSize(fontMetrics().height() + 2);
    v->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2 + 6);

    // Selection follows the press, while HeadClick waits for sectionClicked on release, so its
    // receivers find the column block already set.
    connect(h, &QHeaderView::sectionPressed, this, ui::Guarded([this](int c) { headerPressed(c); }));
    connect(v, &QHeaderView::sectionPressed, this, ui::Guarded([this](int r) { selectorPressed(r); }));
    connect(h, &QHeaderView::sectionClicked, this, ui::Guarded([this](int c) { Q_EMIT HeadClick(c); }));
    // The row becomes current before DblClick goes out, because the signal carries no row and
    // receivers have to ask for the current one.
    connect(v, &QHeaderView::sectionDoubleClicked, this, ui::Guarded([this](int row) {
                setCurrentRow(row);
                Q_EMIT DblClick();
            }));
}

void DataGrid::setGridModel(GridTableModel* model) {
    model_ = model;
    setModel(model);
    // On a reset the selection model empties itself without emitting currentChanged, so
    // RowColChange has to be raised here. The stored positions belong to the old rows and columns
    // and are dropped first.
    connect(model, &QAbstractItemModel::modelReset, this, ui::Guarded([this] {
                fitColumnsOnce();
                colStart_ = colEnd_ = colAnchor_ = rowAnchor_ = -1;
                selRows_.clear();
                Q_EMIT RowColChange();
            }));
}

void DataGrid::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    fitColumnsOnce();
}

void DataGrid::fitColumnsOnce() {
    // Called from both showEvent and the model reset, since either may come last; until the grid
    // is visible and has columns, fitted_ stays false and the next call tries again.
    if (fitted_ || !isVisible() || !model_ || model_->columnCount() == 0) return;
    fitted_ = true;
    const int widest = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40;
    QHeaderView* h = horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int fit = std::max(sizeHintForColumn(c), h->sectionSizeHint(c));
        // The bounds are 14 and 40 digit widths. With digits 8 pixels wide, a fit of 60 becomes
        // 112 and a fit of 500 becomes 320.
        h->resizeSection(c, std::clamp(fit, h->defaultSectionSize(), widest));
    }
}

int DataGrid::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
    // A row outside the model leaves the current row as it is. The model's rowCount includes the
    // empty line that adds a record, so that line can become current too.
    if (!model_ || row < 0 || row >= model_->rowCount()) return;
    const int column = std::max(0, currentIndex().isValid() ? currentIndex().column() : 0);
    if (model_->columnCount() == 0) return;
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A move between columns of the same row raises nothing; going to or from no current cell
    // does, as an invalid index has row -1.
    if (current.row() != previous.row() || !previous.isValid()) Q_EMIT RowColChange();
}

void DataGrid::headerPressed(int column) {
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    selRows_.clear();
    rowAnchor_ = -1;
    // The anchor stays where the block began. With the anchor at 3, Shift on column 1 gives 1 to
    // 3, and Shift on column 5 after that gives 3 to 5.
    if ((mods & (Qt::ShiftModifier | Qt::ControlModifier)) && colAnchor_ >= 0) {
        // One block only: Ctrl cannot add a column apart from the block, it stretches the block.
        colStart_ = std::min(colAnchor_, column);
        colEnd_ = std::max(colAnchor_, column);
    } else {
        colAnchor_ = colStart_ = colEnd_ = column;
    }
    applySelection();
}

void DataGrid::selectorPressed(int row) {
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    colStart_ = colEnd_ = colAnchor_ = -1;
    if ((mods & Qt::ShiftModifier) && rowAnchor_ >= 0) {
        const int step = row >= rowAnchor_ ? 1 : -1;
        // Walks from the anchor to the pressed row, both included, in the direction of the choice:
        // anchor 5 and row 2 append 5, 4, 3, 2. Rows already chosen keep their place in the order,
        // and rows outside the run stay selected.
        for (int r = rowAnchor_; r != row + step; r += step)
            if (!selRows_.contains(r)) selRows_.append(r);
    } else if (mods & Qt::ControlModifier) {
        if (selRows_.contains(row))
            selRows_.removeAll(row);
        else
            selRows_.append(row);
        // The anchor moves here even when the press took the row out, so the next Shift run starts
        // from this row.
        rowAnchor_ = row;
    } else {
        selRows_ = {row};
        rowAnchor_ = row;
    }
    // This may raise RowColChange at once; selRows_ is already up to date by then, so a receiver
    // reads the new choice.
    setCurrentRow(row);
    applySelection();
}

void DataGrid::selectColumns(int first, int last) {
    // A range that does not fit the model is refused whole and the existing selection stays.
    if (!model_ || first < 0 || last < first || last >= model_->columnCount()) return;
    selRows_.clear();
    rowAnchor_ = -1;
    colAnchor_ = colStart_ = first;
    colEnd_ = last;
    applySelection();
}

void DataGrid::selectRows(const QList<int>& rows) {
    colStart_ = colEnd_ = colAnchor_ = -1;
    selRows_.clear();
    // Unlike selectColumns, this skips bad entries singly: in a grid of ten rows, 4, 4, -1, 2
    // selects 4 and 2, with the anchor at 2.
    for (int r : rows)
        if (model_ && r >= 0 && r < model_->rowCount() && !selRows_.contains(r)) selRows_.append(r);
    rowAnchor_ = selRows_.isEmpty() ? -1 : selRows_.last();
    applySelection();
}

void DataGrid::clearSelections() {
    colStart_ = colEnd_ = colAnchor_ = rowAnchor_ = -1;
    selRows_.clear();
    applySelection();
}

void DataGrid::applySelection() {
    if (!model_ || !selectionModel()) return;
    QItemSelection sel;
    const int rows = model_->rowCount();
    const int cols = model_->columnCount();
    // A column block is one range from the first to the last row, so its cost does not grow with
    // the number of rows.
    if (colStart_ >= 0 && rows > 0) sel.select(model_->index(0, colStart_), model_->index(rows - 1, colEnd_));
    for (int r : selRows_)
        if (cols > 0) sel.select(model_->index(r, 0), model_->index(r, cols - 1));
    // With nothing chosen the selection is empty, and ClearAndSelect then just clears what was
    // shown.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    // The base handler is not called, so nothing starts an edit here. A double-click beside the
    // cells keeps the current cell but still raises DblClick.
    if (i.isValid()) selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    e->accept();
    Q_EMIT DblClick();
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    // A menu key reaches the grid only when its item is off: it neither starts an edit nor copies.
    if (isMenuKey(e))
        e->accept();
    else
        QTableView::keyPressEvent(e);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event)) return false;
    // The filter installed last runs first, so the grid sees a key before the delegate's own
    // filter on the editor does.
    if (QWidget* editor = indexWidget(index)) editor->installEventFilter(this);
    return true;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e) {
    // Both of these types carry a QKeyEvent, so the test must come before the cast below.
    const bool key = e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress;
    if (watched != this && key && isMenuKey(static_cast<QKeyEvent*>(e))) {
        // The editor does not claim a menu key as its own (an unclaimed override goes on to the menu's
        // shortcut); one that still arrives as a key press belongs to an item that is off and ends here.
        e->setAccepted(e->type() == QEvent::KeyPress);
        return true;
    }
    return QTableView::eventFilter(watched, e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    Q_EMIT MouseUp();
}

QString DataGrid::SelText() const {
    if (state() == QAbstractItemView::EditingState) {
        // Tries the editor of the current cell first, then a visible line edit in the viewport. If
        // neither is found, the cell's whole text is returned.
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(currentIndex())))
            return editor->selectedText();
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor->selectedText();
    }
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
}

void DataGrid::setSelText(const QString& text) {
    if (state() == QAbstractItemView::EditingState) {
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) {
                // The text replaces the editor's selection and is not stored until the edit is
                // committed.
                editor->insert(text);
                return;
            }
        }
    }
    const QModelIndex i = currentIndex();
    if (i.isValid() && model_) model_->setData(i, text, Qt::EditRole);
}

} // namespace data
