/*
 * Serves a grid's cells from a dao recordset. Reads go by absolute position through RowAt; edits
 * go through SetValueAt, and new rows through AddNew and Update. The column count, the row count
 * and readRows treat a missing or closed recordset as empty, while the column name and type calls
 * need one that is present.
 */
#include "data/RecordsetRowSource.h"

#include "dao/Recordset.h"

namespace data {

RecordsetRowSource::RecordsetRowSource(std::shared_ptr<dao::Recordset> recordset)
    : rs_(std::move(recordset)) {}

int RecordsetRowSource::columnCount() const {
    return rs_ && rs_->IsOpen() ? rs_->Fields().Count() : 0;
}

QString RecordsetRowSource::columnName(int column) const {
    return rs_->Fields(column)->Name();
}

int RecordsetRowSource::columnType(int column) const {
    return rs_->Fields(column)->Type();
}

long long RecordsetRowSource::rowCount() {
    return rs_ && rs_->IsOpen() ? rs_->RecordCount() : 0;
}

void RecordsetRowSource::readRows(long long first, int count, std::vector<vb::Variant>& out) {
    out.clear();
    if (!rs_ || !rs_->IsOpen()) return;
    // The range is cut at the last record: with 10 records, first 8 and count 5 give last 10, so
    // two rows are read.
    const long long last = std::min(first + count, rs_->RecordCount());
    const int columns = columnCount();
    out.reserve(size_t(std::max<long long>(0, last - first)) * size_t(columns));
    for (long long p = first; p < last; ++p) {
        const std::vector<vb::Variant>& row = rs_->RowAt(p);
        // A row shorter than the field count is padded with Null, so out holds exactly columns
        // values for each row.
        for (int c = 0; c < columns; ++c)
            out.push_back(c < int(row.size()) ? row[size_t(c)] : vb::Variant::null());
    }
}

bool RecordsetRowSource::columnEditable(int column) const {
    if (!rs_ || !rs_->IsOpen() || !rs_->Updatable()) return false;
    return !rs_->Fields(column)->info().isAutoIncrement();
}

bool RecordsetRowSource::canAddRows() const {
    return rs_ && rs_->IsOpen() && rs_->Updatable() && rs_->Type() == dao::dbOpenTable;
}

void RecordsetRowSource::addRow(int column, const vb::Variant& value) {
    rs_->AddNew();
    try {
        rs_->SetValue(column, value);
        rs_->Update();
    } catch (const vb::AppError&) {
        // The pending new record is dropped before the error goes on to the caller.
        rs_->CancelUpdate();
        throw;
    }
}

void RecordsetRowSource::writeValue(long long row, int column, const vb::Variant& value) {
    rs_->SetValueAt(row, column, value);
}

} // namespace data
