#include "data/GridTableModel.h"
#include "vb/Log.h"

#include <algorithm>
#include <limits>

namespace data {

GridTableModel::GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}
GridTableModel::~GridTableModel() = default;

void GridTableModel::setSource(std::shared_ptr<GridRowSource> source) {
    beginResetModel();
    source_ = std::move(source);
    blocks_.clear();
    lru_.clear();
    columns_ = source_ ? source_->columnCount() : 0;
    // A view holds its rows in an int; a source beyond that shows its first 2^31 - 1 rows.
    rows_ = source_ ? int(std::min<long long>(source_->rowCount(), std::numeric_limits<int>::max() - 1)) : 0;
    addable_ = source_ && source_->canAddRows();
    endResetModel();
}

void GridTableModel::refresh() {
    setSource(source_);
}

const GridTableModel::Block* GridTableModel::block(long long index) const {
    if (auto it = blocks_.find(index); it != blocks_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return &it->second;
    }
    Block b;
    try {
        source_->readRows(index * kBlockRows, kBlockRows, b.values);
    } catch (const vb::AppError& e) {
        // A source that can no longer be read (its database was closed under it) shows empty cells.
        vb::logSilentError(lcData(), "grid read", e);
        b.values.clear();
    }
    b.rows = columns_ > 0 ? int(b.values.size()) / columns_ : 0;
    while (int(blocks_.size()) >= kMaxBlocks) {
        const long long victim = lru_.back();
        lru_.pop_back();
        blocks_.erase(victim);
    }
    lru_.push_front(index);
    b.lru = lru_.begin();
    return &blocks_.emplace(index, std::move(b)).first->second;
}

void GridTableModel::dropBlock(long long index) {
    if (auto it = blocks_.find(index); it != blocks_.end()) {
        lru_.erase(it->second.lru);
        blocks_.erase(it);
    }
}

vb::Variant GridTableModel::value(int row, int column) const {
    if (!source_ || row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
    const Block* b = block(row / kBlockRows);
    const int r = row % kBlockRows;
    if (r >= b->rows) return {};
    return b->values[size_t(r) * size_t(columns_) + size_t(column)];
}

QString GridTableModel::CellText(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    if (v.type() == vb::VarType::Bytes) return QStringLiteral("Long binary data");
    return v.toString();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_ + (addable_ ? 1 : 0);
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(value(index.row(), index.column()));
    case Qt::TextAlignmentRole: {
        const vb::Variant v = value(index.row(), index.column());
        const bool number = v.isNumeric() || v.isDate();
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (!source_ || section < 0 || section >= columns_) return {};
        return source_->columnName(section);
    }
    // The record selectors carry no text but on the line that adds a record.
    return isNewRecordLine(section) ? QStringLiteral("*") : QString();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && source_ && source_->columnEditable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !source_) return false;
    const int row = index.row();
    const int column = index.column();
    const QString typed = value.toString();
    // Nothing typed leaves an empty cell; what the field makes of a text is the source's business.
    const vb::Variant v = typed.isEmpty() ? vb::Variant::null() : vb::Variant(typed);
    if (isNewRecordLine(row)) return typed.isEmpty() || addRecord(column, v);
    if (CellText(this->value(row, column)) == typed) return true; // unchanged: nothing to store
    bool ok = true;
    vb::AppError failure(0);
    try {
        source_->writeValue(row, column, v);
    } catch (const vb::AppError& e) {
        ok = false;
        failure = e;
    }
    // Either way the cell is read back, so it shows what the source really holds.
    dropBlock(row / kBlockRows);
    Q_EMIT dataChanged(this->index(row, 0), this->index(row, columns_ - 1));
    if (!ok) Q_EMIT editFailed(row, column, failure.number(), failure.description());
    return ok;
}

bool GridTableModel::addRecord(int column, const vb::Variant& v) {
    try {
        source_->addRow(column, v);
    } catch (const vb::AppError& e) {
        Q_EMIT editFailed(rows_, column, e.number(), e.description());
        return false;
    }
    // The line that took the value is a record now; a new empty line follows it.
    const int added = rows_;
    beginInsertRows(QModelIndex(), added + 1, added + 1);
    ++rows_;
    endInsertRows();
    dropBlock(added / kBlockRows);
    Q_EMIT dataChanged(index(added, 0), index(added, columns_ - 1));
    return true;
}

} // namespace data
