/*
 * Copies rows from a RowReader into a newly made table, batch by batch, inside a transaction.
 * WriteImport opens the transaction and calls WriteTable, which makes the table from the reader's
 * columns and then alternates Next with AppendRows until the reader has ended. RecordsetRows is
 * the reader over a DAO recordset. Errors and cancels travel as exceptions, which InOneTransaction
 * answers with a rollback.
 */
#include "tables/ImportRows.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

#include <algorithm>

namespace tables {

namespace {

// Keeps a reference to the recordset, which must stay open and outlive the reader's use. next_ is
// both the zero-based row to read next and the number of rows read, and it never passes count_.
class RecordsetRows final : public RowReader {
public:
    RecordsetRows(dao::Recordset& source, std::vector<ImportColumn> columns, SourceValue value)
        : source_(source), columns_(std::move(columns)), value_(std::move(value)) {}

    const std::vector<ImportColumn>& Columns() const override { return columns_; }

    const std::vector<ImportRow>& Next() override {
        batch_.clear();
        if (!counted_) count();
        const long long end = std::min(next_ + batchRows(), count_);
        for (; next_ < end; ++next_) {
            const ImportRow& row = source_.RowAt(next_);
            ImportRow values;
            values.reserve(row.size());
            for (size_t i = 0; i < row.size(); ++i) values.push_back(value_ ? value_(i, row[i]) : row[i]);
            batch_.push_back(std::move(values));
        }
        // An empty recordset has no first record to move to, and the extra call after the end must
        // not move it again.
        if (!batch_.empty() && Ended()) source_.MoveFirst();
        return batch_;
    }
    // Both counters start at 0, so without counted_ an unread source would look finished.
    bool Ended() const override { return counted_ && next_ == count_; }
    qint64 Done() const override { return next_; }
    qint64 Total() const override { return count_; }

private:
    // The rows are counted when first read, not when the reader is made: the import may refuse its
    // table before.
    void count() {
        counted_ = true;
        if (source_.RecordCount() == 0 && source_.Eof()) return;
        // DAO may count only the records visited so far, so the last one is reached before the
        // count is taken.
        source_.MoveLast();
        count_ = source_.RecordCount();
    }
    // Batches of about this many values: few enough to hold, however wide the rows, and many
    // enough to be quick.
    long long batchRows() const {
        constexpr size_t BatchValues = 65536;
        // Ten columns give 65536 / 10 = 6553 rows a batch. The inner max avoids a division by zero
        // when there are no columns; the outer one keeps at least one row when there are more than
        // 65536.
        return static_cast<long long>(
            std::max<size_t>(1, BatchValues / std::max<size_t>(1, columns_.size())));
    }

    dao::Recordset& source_;
    const std::vector<ImportColumn> columns_;
    const SourceValue value_;
    std::vector<ImportRow> batch_;
    bool counted_ = false;
    long long count_ = 0;
    long long next_ = 0;
};

} // namespace

std::vector<ImportColumn> ColumnsOf(dao::FieldCollection& fields) {
    std::vector<ImportColumn> columns;
    for (const auto& f : fields)
        columns.push_back({f->Name(), f->Type(), f->Size(), f->AllowZeroLength(),
                           (f->Attributes() & dao::dbAutoIncrField) != 0});
    return columns;
}

std::unique_ptr<RowReader> ReadRecordset(dao::Recordset& source, std::vector<ImportColumn> columns,
                                         SourceValue value) {
    return std::make_unique<RecordsetRows>(source, std::move(columns), std::move(value));
}

void CreateImportTable(dao::Database& db, const QString& name, const std::vector<ImportColumn>& columns,
                       bool observation) {
    auto td = db.CreateTableDef(name);
    if (observation) {
        auto f = td->CreateField(QStringLiteral("Observation"), dao::dbLong);
        f->SetAttributes(dao::dbAutoIncrField);
        // Goes in first, at index 0, which is why WriteTable starts an observation table's values
        // at field 1.
        td->Fields().Append(f);
    }
    for (const ImportColumn& c : columns) {
        auto f = td->CreateField(c.name, c.type);
        if (c.type == dao::dbText && c.size > 0) f->SetSize(c.size);
        if (c.type == dao::dbText || c.type == dao::dbMemo) f->SetAllowZeroLength(c.allowZeroLength);
        if (c.counter) f->SetAttributes(dao::dbAutoIncrField);
        td->Fields().Append(f);
    }
    db.TableDefs().Append(td);
}

void WriteTable(dao::Database& db, const ImportTable& table, RowReader& rows,
                const ImportProgress& progress) {
    if (table.replace) db.TableDefs().Delete(table.name);
    CreateImportTable(db, table.name, rows.Columns(), table.observation);
    auto target = db.OpenRecordset(table.name, dao::dbOpenTable);
    // Closed on every way out, so that a rollback finds no table of the import still open.
    const vb::ScopeExit close([&] {
        if (target->IsOpen()) target->Close();
    });
    const size_t firstField = table.observation ? 1 : 0;
    for (;;) {
        const std::vector<ImportRow>& batch = rows.Next();
        // An empty batch alone may be a reader skipping, and a reader that has ended may just have
        // given its last rows or still hold back an error; only both together finish the loop.
        if (batch.empty() && rows.Ended()) break;
        if (!batch.empty()) target->AppendRows(batch, table.keepCounters, firstField);
        if (!rows.Ended() && progress && !progress(rows.Done(), rows.Total()))
            throw vb::AppError(vb::err::DialogCancelled, QStringLiteral("The import was cancelled."));
    }
}

void InOneTransaction(dao::Workspace& ws, const std::function<void()>& write) {
    ws.BeginTrans();
    try {
        write();
        // Inside the try, so that a failed commit is rolled back too.
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
}

void WriteImport(dao::Workspace& ws, dao::Database& db, const ImportTable& table, RowReader& rows,
                 const ImportProgress& progress) {
    InOneTransaction(ws, [&] { WriteTable(db, table, rows, progress); });
}

} // namespace tables
