#pragma once

#include "data/GridRowSource.h"
#include "vb/AppError.h"

#include <QAbstractTableModel>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace data {

// The grid window's table model: one column per field of the record source, one row per record, in
// the source's record order. Rows are read in small blocks as the view asks for them and only a few
// blocks are kept, so opening and scrolling cost the same for ten rows and for a million.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(QObject* parent = nullptr);
    ~GridTableModel() override;

    // Binds the model to a source (nullptr: no data); the view is reset.
    void setSource(std::shared_ptr<GridRowSource> source);
    GridRowSource* source() const { return source_.get(); }
    // Forgets every row read so far and asks the source for its size again, as after other code
    // changed the rows behind the grid.
    void refresh();

    // The rows of the source; a table that can take new records shows one empty line more, into which
    // a value typed adds a record.
    int recordRows() const { return rows_; }
    bool isNewRecordLine(int row) const { return addable_ && row == rows_; }
    // The value of a cell as the source holds it (Empty outside the rows).
    vb::Variant value(int row, int column) const;
    // How a value shows in a cell: Null as an empty cell, numbers with up to 15 significant digits,
    // dates as year-month-day (with the time when there is one), long binary data by that name.
    static QString CellText(const vb::Variant& v);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rows kept in memory at most.
    static constexpr int kBlockRows = 64;
    static constexpr int kMaxBlocks = 48;
    // Blocks held now (for the benchmark's memory check).
    int cachedBlocks() const { return int(blocks_.size()); }

Q_SIGNALS:
    // A value typed into a cell was refused by the source; the cell already shows what is stored.
    void editFailed(int row, int column, int number, const QString& description);

private:
    struct Block {
        std::vector<vb::Variant> values;
        int rows = 0;
        std::list<long long>::iterator lru;
    };
    const Block* block(long long index) const;
    void dropBlock(long long index);
    bool addRecord(int column, const vb::Variant& v);

    std::shared_ptr<GridRowSource> source_;
    int columns_ = 0;
    int rows_ = 0;
    bool addable_ = false;
    mutable std::unordered_map<long long, Block> blocks_;
    mutable std::list<long long> lru_; // most recently used first
};

} // namespace data
