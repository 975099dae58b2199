#pragma once

#include "dao/FieldInfo.h"
#include "dao/SqliteStatement.h"
#include "dao/TableUseLease.h"
#include "vb/Variant.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

class SqliteConnection;
struct TableCounter;

// The rows of one SQLite rowid table in rowid order (a base table, or the temporary table into which
// a query was read), reached by position without reading the table:
// - the count, the smallest and the largest rowid come from the table's b-tree and are kept while no
//   write moves the table's change counter on;
// - while the rowids run without a gap (a table that was only ever appended to), position p is the
//   rowid min + p: one b-tree seek;
// - after deletions, every 256th rowid is noted on the first far jump, so a position is found by one
//   seek and at most 256 steps;
// - rows read one after the other come from one open statement stepping forward.
// Or the rows of a query of one base table, held as that table's rowids in the query's order (see
// useKeys).
class SqliteRows {
public:
    SqliteRows(std::shared_ptr<SqliteConnection> conn, QString table, bool temp,
               std::vector<FieldInfo> fields, QStringList columns, bool updatable, QString readOnlyMessage,
               TableUseLease lease);
    ~SqliteRows();
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const QString& table() const { return table_; }
    long long count();
    // The values of the row at a position (0-based); raises 3021 outside the rows.
    const std::vector<vb::Variant>& row(long long position);
    sqlite3_int64 keyAt(long long position);
    // The position of the row with this key, or -1 when it is gone.
    long long positionOfKey(sqlite3_int64 key);

    bool updatable() const { return updatable_; }
    // Raises 3027 with the reason the rows are read-only.
    void requireUpdatable() const;
    // New-row values of the auto-increment fields (their counters move on now, as the engine's do).
    std::vector<vb::Variant> newRowDefaults();
    bool hasAutoIncrement() const {
        for (const FieldInfo& f : fields_)
            if (f.isAutoIncrement()) return true;
        return false;
    }
    void update(long long position, const std::vector<std::optional<vb::Variant>>& changes);
    // Writes one field of every row, row p taking values[p] (values already coerced), in one
    // statement over the table.
    void updateColumn(int field, const std::vector<vb::Variant>& values);
    // Writes one field of every row, in rowid order, from a function of other fields of the same row
    // (its value coerced as Update would), in one statement over the table. An exception thrown by
    // the function or the coercion stops the statement, writes nothing and is raised again.
    using RowFunction = std::function<vb::Variant(const std::vector<vb::Variant>& sources)>;
    void computeColumn(int field, const std::vector<int>& sources, const RowFunction& compute);
    // Appends a row; returns its key (its position is the last).
    sqlite3_int64 insert(const std::vector<std::optional<vb::Variant>>& values);
    // Appends rows (values already coerced), the auto-increment fields without a value numbered in
    // order, as AddNew and Update on each row would, with the counters moved on once (and on above
    // any value given).
    void insertMany(std::vector<std::vector<std::optional<vb::Variant>>>& rows);
    void remove(long long position);

    // Closes the open read statement (it is reopened at the next read).
    void pause();
    void close();
    bool isClosed() const { return closed_; }
    // The table is a temporary copy that goes with this object.
    void dropOnClose() { dropOnClose_ = true; }
    // The rows are a query's copy of one base table's rows: the column keyColumn of the copy holds the
    // base rowid, baseColumns[i] the base column of field i (empty for a computed one). Changes go to
    // the base table and to the copy.
    void linkBase(QString baseTable, QString keyColumn, QStringList baseColumns);
    // A field that no base column stands behind cannot be written (3164).
    bool isComputed(int field) const;
    // The rows are the rows of the table (a base table) with these rowids, in this order: a query's
    // rows kept as keys, as the engine keeps a dynaset. Each row is read from the table when it is
    // wanted, so it shows the table's values now; one deleted meanwhile reads as Nulls and cannot be
    // changed (3167). Changes go to the table; an added row comes last.
    void useKeys(std::vector<sqlite3_int64> keys);

private:
    void ensureState();
    void reloadStats();
    void ownWrite();
    void buildCheckpointsTo(long long position);
    QString columnList() const;

    static constexpr long long Step = 256;

    std::shared_ptr<SqliteConnection> conn_;
    QString table_;
    QString genKey_;
    std::shared_ptr<TableCounter> counter_;
    QString qualified_;
    std::vector<FieldInfo> fields_;
    QStringList columns_;
    bool updatable_;
    QString readOnlyMessage_;
    TableUseLease lease_;
    bool closed_ = false;
    bool dropOnClose_ = false;
    QString baseTable_;
    QString keyColumn_;
    QStringList baseColumns_;
    sqlite3_int64 baseKey(sqlite3_int64 key);
    void requireChanged() const;

    const std::vector<vb::Variant>& keyedRow(long long position);
    void lookUp(sqlite3_int64 key, std::vector<vb::Variant>& out);
    void forgetRows();

    static constexpr long long SequentialRun = 64;
    static constexpr long long Block = 65536;
    bool keyed_ = false;
    std::vector<sqlite3_int64> keys_;
    long long lastRead_ = -2;
    long long run_ = 0;
    long long blockStart_ = 0;
    std::vector<std::vector<vb::Variant>> block_;
    // (rowid, position) in rowid order, made when a position is first looked up by its rowid.
    std::vector<std::pair<sqlite3_int64, long long>> keyIndex_;

    quint64 gen_ = ~quint64(0);
    long long count_ = 0;
    sqlite3_int64 min_ = 0;
    sqlite3_int64 max_ = 0;
    std::vector<sqlite3_int64> checkpoints_;

    SqliteStatement stream_;
    SqliteStatement lookup_; // a keyed row by its rowid
    bool holding_ = false;   // stream_ holds the read open for the lookups
    long long streamNext_ = -1;
    SqliteStatement insert_;
    SqliteStatement delete_;
    SqliteStatement update_;
    QString updateShape_;

    long long cachedPos_ = -1;
    sqlite3_int64 cachedKey_ = 0;
    std::vector<vb::Variant> cachedRow_;
};

} // namespace dao
