#pragma once

#include "vb/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace dao {
class Database;
class FieldCollection;
class Recordset;
class Workspace;
} // namespace dao

namespace tables {

// A column of the rows an import reads, and the field it becomes in the new table.
struct ImportColumn {
    QString name;
    int type = 0;                 // the field's DAO type
    int size = 0;                 // a Text field's size; 0 leaves the engine's own
    bool allowZeroLength = false; // of a Text or Memo field
    bool counter = false;         // an auto-increment field
};

using ImportRow = std::vector<vb::Variant>;

// Where the rows of an import come from: a text file, a worksheet, a table of another database.
// A reader gives its columns, then its rows a batch at a time, and says how far it has read; it
// asks the user nothing, so that what is shown is the caller's to choose.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual const std::vector<ImportColumn>& Columns() const = 0;
    // The next rows, one value per column each, valid until the next call (none at times, while the
    // reader passes over what it skips). Once it has Ended, one more call gives none, or raises what
    // stopped the reading after the rows before it were given.
    virtual const std::vector<ImportRow>& Next() = 0;
    // Whether the rows last given were the last: nothing but a failure follows them.
    virtual bool Ended() const = 0;
    // How much is read, and of how much (bytes of a file, rows of a table).
    virtual qint64 Done() const = 0;
    virtual qint64 Total() const = 0;
};

// The columns of these fields as they are: name, type, Text size, zero-length rule and counter.
std::vector<ImportColumn> ColumnsOf(dao::FieldCollection& fields);

// A source's value as its column takes it, by the column.
using SourceValue = std::function<vb::Variant(size_t column, const vb::Variant& value)>;

// The rows of a recordset, read from its first record in batches, so that only a batch is ever
// held; each value made the column's by `value` (none: as it is). The recordset is left on its
// first record once every row is read.
std::unique_ptr<RowReader> ReadRecordset(dao::Recordset& source, std::vector<ImportColumn> columns,
                                         SourceValue value = {});

// Told after each batch of rows but the last how far the reading is; false stops the import with
// 32755.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// A table an import makes.
struct ImportTable {
    QString name;
    bool observation = false;  // "Observation" first, numbering the rows as they are added
    bool replace = false;      // a table of that name gives way to it
    bool keepCounters = false; // counter columns keep the values read, and go on above them
};

// Makes the table of these columns (after "Observation" for an observation table) in one
// statement, so that a refused field leaves nothing.
void CreateImportTable(dao::Database& db, const QString& name, const std::vector<ImportColumn>& columns,
                       bool observation);

// Makes the table (once a table it replaces is gone) and appends every row of the reader to it, a
// batch at a time, within the caller's transaction.
void WriteTable(dao::Database& db, const ImportTable& table, RowReader& rows,
                const ImportProgress& progress = {});

// Runs `write` as one transaction of the workspace: committed when it returns, rolled back when it
// throws, the error going on to the caller. A failure, a cancel, a full disk or the program's end
// halfway then leaves the database as it was before the import.
void InOneTransaction(dao::Workspace& ws, const std::function<void()>& write);

// The import of one table: WriteTable in one transaction of its own.
void WriteImport(dao::Workspace& ws, dao::Database& db, const ImportTable& table, RowReader& rows,
                 const ImportProgress& progress = {});

} // namespace tables
