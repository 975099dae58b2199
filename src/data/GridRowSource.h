#pragma once

#include "vb/AppError.h"
#include "vb/Variant.h"

#include <QString>
#include <vector>

namespace data {

// What the grid window's table model needs of its record source: the columns, the number of rows,
// rows read by position without moving the source's current record, and writes of single cells.
// The grid never walks the whole source, so a window on a million rows opens and scrolls at once.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The field type by the engine's numbers (dbText, dbDouble, dbDate ...).
    virtual int columnType(int column) const = 0;
    virtual long long rowCount() = 0;
    // The values of rows first .. first + count - 1, row after row, columnCount() values each; fewer
    // rows when the source ends sooner.
    virtual void readRows(long long first, int count, std::vector<vb::Variant>& out) = 0;
    // Whether a cell of the column can be changed at all (an updatable source, a column that is no
    // counter and no calculated value).
    virtual bool columnEditable(int column) const = 0;
    // Stores a value typed into a cell; raises AppError with the engine's number and reason when the
    // source refuses it. The source is left as it was on a refusal.
    virtual void writeValue(long long row, int column, const vb::Variant& value) = 0;
    // Whether a value typed into the grid's last, empty line adds a record (a table that can be
    // changed), and the adding of that record with the one value; a refusal leaves no record.
    virtual bool canAddRows() const { return false; }
    virtual void addRow(int column, const vb::Variant& value) {
        (void)column;
        (void)value;
        throw vb::AppError(vb::err::ReadOnlyDatabase);
    }
};

} // namespace data
