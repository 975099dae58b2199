/*
 * Presents a recordset as the rows of a grid, sharing its ownership so that the object lives at
 * least as long as the row source.
 */
#pragma once

#include "data/GridRowSource.h"

#include <memory>

namespace dao {
class Recordset;
}

namespace data {

// A grid's rows read straight from a recordset by position, without moving its current record.
class RecordsetRowSource : public GridRowSource {
public:
    explicit RecordsetRowSource(std::shared_ptr<dao::Recordset> recordset);

    const std::shared_ptr<dao::Recordset>& recordset() const { return rs_; }

    int columnCount() const override;
    QString columnName(int column) const override;
    int columnType(int column) const override;
    long long rowCount() override;
    // Replaces the content of out, row after row; a range past the end gives fewer rows or none.
    void readRows(long long first, int count, std::vector<vb::Variant>& out) override;
    bool columnEditable(int column) const override;
    void writeValue(long long row, int column, const vb::Variant& value) override;
    bool canAddRows() const override;
    void addRow(int column, const vb::Variant& value) override;

private:
    // May be null: the count, read and permission methods test it first.
    std::shared_ptr<dao::Recordset> rs_;
};

} // namespace data
