/*
 * Presents one table as a numbered list of rows, turning a position into a rowid and back, and
 * reads and writes rows by position. Without a key list, positions follow rowid order and are
 * worked out from the count, the rowid bounds and the checkpoints; after useKeys they are indexes
 * into a fixed list of keys. Reads go through ensureState, which compares the table's shared
 * change counter with gen_ and drops what has gone stale. A write changes the table inside a
 * SqliteConnection::Write, then corrects the count, bounds or keys, and last calls ownWrite, which
 * publishes them. After linkBase the table is a query's copy, and writes go to its base table as
 * well.
 */
#include "dao/SqliteRows.h"

#include "dao/FieldValue.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/SqliteConnection.h"
#include "vb/Log.h"
#include "vb/ScopeExit.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace dao {

using vb::Variant;

SqliteRows::SqliteRows(std::shared_ptr<SqliteConnection> conn, QString table, bool temp,
                       std::vector<FieldInfo> fields, QStringList columns, bool updatable,
                       QString readOnlyMessage, TableUseLease lease)
    : conn_(std::move(conn)), table_(std::move(table)), fields_(std::move(fields)),
      columns_(std::move(columns)), updatable_(updatable), readOnlyMessage_(std::move(readOnlyMessage)),
      lease_(std::move(lease)) {
    // The prefix keeps the change counter of a temporary table apart from that of a main table
    // with the same name.
    genKey_ = temp ? QStringLiteral("temp.") + table_ : table_;
    qualified_ = (temp ? QStringLiteral("temp.") : QString()) + Identifier::Quote(table_);
    counter_ = conn_->counter(genKey_);
    // The connection holds a plain pointer to this object, so close() has to take it out of the
    // list before the object is gone.
    conn_->addReader(this);
}

SqliteRows::~SqliteRows() {
    close();
}

// Runs once; later calls, such as the destructor's after an explicit close, return at once. The
// statements are finalized before the DROP, because SQLite refuses to drop a table while a
// statement is still reading on the connection; pauseReaders does the same for the other readers.
// An AppError from the drop is logged and not passed on, since the destructor comes through here
// too.
void SqliteRows::close() {
    if (closed_) return;
    closed_ = true;
    stream_ = SqliteStatement();
    lookup_ = SqliteStatement();
    insert_ = SqliteStatement();
    delete_ = SqliteStatement();
    update_ = SqliteStatement();
    conn_->removeReader(this);
    lease_.release();
    if (dropOnClose_) {
        try {
            conn_->pauseReaders();
            conn_->exec(QStringLiteral("DROP TABLE IF EXISTS ") + qualified_);
        } catch (const vb::AppError& e) {
            vb::logSilentError(lcDao(), "closing a recordset", e);
        }
    }
}

// Resets the statements but keeps them compiled, which ends the read they hold open. With
// streamNext_ at -1 the next row() has to find its place again instead of stepping on from a
// position that may have moved.
void SqliteRows::pause() {
    if (stream_) stream_.reset();
    if (lookup_) lookup_.reset();
    streamNext_ = -1;
    holding_ = false;
}

QString SqliteRows::columnList() const {
    QStringList q;
    for (const QString& c : columns_) q << Identifier::Quote(c);
    return q.join(QStringLiteral(", "));
}

// The figures live in the counter shared by the table's readers, so after a change the first
// reader queries them and the others at the same generation copy them. gen_ must already hold the
// current generation, as it becomes the stamp of the new figures.
void SqliteRows::reloadStats() {
    TableStats& st = counter_->stats;
    if (st.generation != gen_) {
        SqliteStatement c(conn_->handle(), QStringLiteral("SELECT count(*) FROM ") + qualified_);
        c.step();
        st.count = c.int64(0);
        // The smallest and largest rowid are asked for separately because SQLite answers a lone
        // min or max from one end of the table, while both in one SELECT would scan all of it.
        SqliteStatement lo(conn_->handle(), QStringLiteral("SELECT min(rowid) FROM ") + qualified_);
        lo.step();
        st.minRowid = lo.int64(0);
        SqliteStatement hi(conn_->handle(), QStringLiteral("SELECT max(rowid) FROM ") + qualified_);
        hi.step();
        st.maxRowid = hi.int64(0);
        st.generation = gen_;
    }
    count_ = st.count;
    min_ = st.minRowid;
    max_ = st.maxRowid;
}

// Compares the table's generation with the one this object last worked from, and returns at once
// when they agree. A keyed object keeps its keys and count and forgets only row contents;
// otherwise the count, bounds, checkpoints, stream and cached row are all renewed, since a row
// added or removed elsewhere shifts positions. Raises ObjectInvalid after close().
void SqliteRows::ensureState() {
    if (closed_) Raise(jet::ObjectInvalid);
    const quint64 g = conn_->generation(*counter_);
    if (g == gen_) return;
    // Set before reloadStats, which compares the shared figures against it and stamps them with
    // it.
    gen_ = g;
    if (keyed_) {
        // The keys are this object's own; a change of the table only makes rows be read again.
        forgetRows();
        return;
    }
    reloadStats();
    checkpoints_.clear();
    pause();
    cachedPos_ = -1;
}

// After a write of this object: its own bookkeeping is right, so only the counter is taken over.
void SqliteRows::ownWrite() {
    // Moving the shared counter on makes the other readers of the table see a new generation,
    // while gen_ takes the same value so that this object does not reload what it has just
    // corrected itself.
    ++counter_->changes;
    gen_ = conn_->generation(*counter_);
    if (keyed_) {
        // The table's own count and rowid range are for its other readers to read again.
        forgetRows();
        return;
    }
    // count_, min_ and max_ must already reflect the write, because they become the shared figures
    // the other readers copy.
    TableStats& st = counter_->stats;
    st.generation = gen_;
    st.count = count_;
    st.minRowid = min_;
    st.maxRowid = max_;
    pause();
    cachedPos_ = -1;
}

long long SqliteRows::count() {
    ensureState();
    return count_;
}

// Checkpoint k holds the rowid at position k * Step. The list grows only as far as the position
// asked for, going on from its last entry, so repeated calls do not walk the same rows again.
void SqliteRows::buildCheckpointsTo(long long position) {
    const size_t needed = size_t(position / Step) + 1;
    if (checkpoints_.size() >= needed) return;
    if (checkpoints_.empty()) checkpoints_.push_back(min_);
    SqliteStatement s(conn_->handle(), QStringLiteral("SELECT rowid FROM ") + qualified_ +
                                           QStringLiteral(" WHERE rowid > ?1 ORDER BY rowid"));
    s.bindInt64(1, checkpoints_.back());
    long long stepInBlock = 0;
    // Starts just after the last checkpoint and records each Step-th row it meets. The walk stops
    // early when the table ends, leaving fewer checkpoints than needed.
    while (checkpoints_.size() < needed && s.step()) {
        if (++stepInBlock == Step) {
            checkpoints_.push_back(s.int64(0));
            stepInBlock = 0;
        }
    }
}

// Gives the rowid at a position and raises NoCurrentRecord outside 0 to count_ - 1. It tries the
// cheapest way first: the key list, then arithmetic on a table without gaps, then a checkpoint and
// a short walk.
sqlite3_int64 SqliteRows::keyAt(long long position) {
    ensureState();
    if (position < 0 || position >= count_) Raise(jet::NoCurrentRecord);
    if (keyed_) return keys_[size_t(position)];
    // Rowids are unique, so a range as wide as the count has no gaps. With rowids 1 to 5 the test
    // is 5 - 1 + 1 == 5 and position 3 is rowid 4; once rowid 3 is deleted the count is 4 and the
    // test fails.
    if (max_ - min_ + 1 == count_) return min_ + position;
    buildCheckpointsTo(position);
    const sqlite3_int64 base = checkpoints_[size_t(position / Step)];
    // Position 2 * Step + 3 starts at checkpoint 2 and skips three rows, so the OFFSET stays below
    // Step however large the table is.
    const long long offset = position % Step;
    if (offset == 0) return base;
    SqliteStatement s(conn_->handle(),
                      QStringLiteral("SELECT rowid FROM ") + qualified_ +
                          QStringLiteral(" WHERE rowid >= ?1 ORDER BY rowid LIMIT 1 OFFSET ?2"));
    s.bindInt64(1, base);
    s.bindInt64(2, offset);
    if (!s.step()) Raise(jet::NoCurrentRecord);
    return s.int64(0);
}

// The inverse of keyAt; returns -1 for a key that is not among the rows.
long long SqliteRows::positionOfKey(sqlite3_int64 key) {
    ensureState();
    if (keyed_) {
        // The sorted index is built at the first search and emptied whenever keys_ changes, so a
        // run of inserts or deletes does not sort it each time.
        if (keyIndex_.empty()) {
            keyIndex_.reserve(keys_.size());
            for (size_t p = 0; p < keys_.size(); ++p) keyIndex_.emplace_back(keys_[p], (long long)(p));
            std::sort(keyIndex_.begin(), keyIndex_.end());
        }
        // A pair with position -1 sorts before every real pair of the same key, so a key listed
        // more than once gives its lowest position.
        auto it = std::lower_bound(keyIndex_.begin(), keyIndex_.end(), std::make_pair(key, (long long)(-1)));
        return it != keyIndex_.end() && it->first == key ? it->second : -1;
    }
    if (count_ == 0 || key < min_ || key > max_) return -1;
    if (max_ - min_ + 1 == count_) return key - min_;
    // Existence is checked first, because counting the rows below a missing key would still give a
    // number that looks like a position.
    SqliteStatement e(conn_->handle(),
                      QStringLiteral("SELECT 1 FROM ") + qualified_ + QStringLiteral(" WHERE rowid = ?1"));
    e.bindInt64(1, key);
    if (!e.step()) return -1;
    buildCheckpointsTo(count_ - 1);
    // The key is at least min_, which is the first checkpoint, so upper_bound is never at the
    // beginning and the subtraction cannot go below zero. The position is then the block's start
    // plus the rows between its checkpoint and the key.
    auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), key);
    const size_t block = size_t(it - checkpoints_.begin()) - 1;
    SqliteStatement s(conn_->handle(), QStringLiteral("SELECT count(*) FROM ") + qualified_ +
                                           QStringLiteral(" WHERE rowid >= ?1 AND rowid < ?2"));
    s.bindInt64(1, checkpoints_[block]);
    s.bindInt64(2, key);
    s.step();
    return (long long)(block)*Step + s.int64(0);
}

// Returns a reference into this object's own buffers, so a caller must copy what it needs before
// the next read or write. Neighbouring rows come from one running SELECT: reading 7, 8 and 9 looks
// up a rowid once and then just steps, while going back to 6 looks one up again.
const std::vector<Variant>& SqliteRows::row(long long position) {
    ensureState();
    if (position == cachedPos_) return cachedRow_;
    if (position < 0 || position >= count_) Raise(jet::NoCurrentRecord);
    if (keyed_) return keyedRow(position);
    if (!stream_) {
        stream_ = SqliteStatement(conn_->handle(), QStringLiteral("SELECT rowid, ") + columnList() +
                                                       QStringLiteral(" FROM ") + qualified_ +
                                                       QStringLiteral(" WHERE rowid >= ?1 ORDER BY rowid"));
        streamNext_ = -1;
    }
    if (streamNext_ != position) {
        const sqlite3_int64 key = keyAt(position);
        // SQLite refuses to bind a parameter of a statement that is still running, so the reset
        // comes before the bind.
        stream_.reset();
        stream_.bindInt64(1, key);
        streamNext_ = position;
    }
    if (!stream_.step()) {
        pause();
        Raise(jet::NoCurrentRecord);
    }
    streamNext_ = position + 1;
    cachedPos_ = position;
    cachedKey_ = stream_.int64(0);
    cachedRow_.resize(fields_.size());
    // Column 0 of the SELECT is the rowid, so field i is in column i + 1.
    for (size_t i = 0; i < fields_.size(); ++i)
        cachedRow_[i] = FieldValue::Read(stream_.get(), int(i) + 1, fields_[i].type);
    return cachedRow_;
}

void SqliteRows::requireUpdatable() const {
    if (!updatable_)
        Raise(jet::ReadOnlyDatabase,
              readOnlyMessage_.isEmpty() ? JetDescription(jet::ReadOnlyDatabase) : readOnlyMessage_);
}

// Makes this table a query's copy: keyColumn names the column that holds each row's rowid in the
// base table, and baseColumns gives the base column of each field, empty for a computed one.
void SqliteRows::linkBase(QString baseTable, QString keyColumn, QStringList baseColumns) {
    baseTable_ = std::move(baseTable);
    keyColumn_ = std::move(keyColumn);
    baseColumns_ = std::move(baseColumns);
}

// From here on positions are indexes into keys, in the order given, and count_ is the length of
// the list. Taking over the current generation keeps the next ensureState from treating the table
// as changed.
void SqliteRows::useKeys(std::vector<sqlite3_int64> keys) {
    keyed_ = true;
    keys_ = std::move(keys);
    keyIndex_.clear();
    count_ = (long long)(keys_.size());
    gen_ = conn_->generation(*counter_);
    forgetRows();
}

void SqliteRows::forgetRows() {
    pause();
    cachedPos_ = -1;
    block_.clear();
    run_ = 0;
}

void SqliteRows::lookUp(sqlite3_int64 key, std::vector<Variant>& out) {
    // One read of the table stays open while rows are looked up one by one (until the event ends or a
    // write comes), so that each lookup is not a read transaction of its own.
    if (!holding_) {
        if (!stream_)
            stream_ = SqliteStatement(conn_->handle(), QStringLiteral("SELECT 1 FROM ") + qualified_);
        // Stepped without a reset on purpose: the unfinished SELECT is what keeps the read open,
        // and pause() ends it.
        stream_.step();
        holding_ = true;
    }
    if (!lookup_)
        lookup_ = SqliteStatement(conn_->handle(), QStringLiteral("SELECT ") + columnList() +
                                                       QStringLiteral(" FROM ") + qualified_ +
                                                       QStringLiteral(" WHERE rowid = ?1"));
    lookup_.bindInt64(1, key);
    // Filled with Nulls first, so a key whose row has gone reads as a row of Nulls and raises no
    // error.
    out.assign(fields_.size(), Variant::null());
    if (lookup_.step())
        for (size_t i = 0; i < fields_.size(); ++i)
            out[i] = FieldValue::Read(lookup_.get(), int(i), fields_[i].type);
    lookup_.reset();
}

// Serves a position from the block if it is there. Otherwise it looks the row up alone, until
// enough reads in a row have moved forward by one to make a block worthwhile.
const std::vector<Variant>& SqliteRows::keyedRow(long long position) {
    if (position >= blockStart_ && position < blockStart_ + (long long)(block_.size()))
        return block_[size_t(position - blockStart_)];
    // Counts forward steps: a jump to position 4 followed by 5 and 6 gives run_ the values 0, 1
    // and 2, and any other move sets it back to 0.
    run_ = position == lastRead_ + 1 ? run_ + 1 : 0;
    lastRead_ = position;
    if (run_ < SequentialRun) {
        lookUp(keys_[size_t(position)], cachedRow_);
        cachedPos_ = position;
        cachedKey_ = keys_[size_t(position)];
        return cachedRow_;
    }
    // Rows read one after the other (a graph or an export reading them all) are read a block at a
    // time in rowid order, so that the lookups walk the table's pages forward instead of all over it.
    const size_t n = size_t(std::min<long long>(Block, count_ - position));
    std::vector<std::pair<sqlite3_int64, size_t>> order(n);
    // Each key carries its slot in the block, so rows fetched in rowid order land in list order.
    // Keys 90, 12, 55 are read as 12, 55, 90 and stored in slots 1, 2 and 0.
    for (size_t i = 0; i < n; ++i) order[i] = {keys_[size_t(position) + i], i};
    std::sort(order.begin(), order.end());
    block_.resize(n);
    for (const auto& [key, i] : order) lookUp(key, block_[i]);
    blockStart_ = position;
    return block_.front();
}

// A keyed row deleted from its table by another reader changes nothing when written.
void SqliteRows::requireChanged() const {
    // sqlite3_changes reports the latest write statement on the connection, so this must follow
    // the row's own statement directly. Raising before write.done() also undoes what an atomic
    // write did in the base table.
    if (keyed_ && sqlite3_changes(conn_->handle()) == 0) Raise(jet::RecordIsDeleted);
}

bool SqliteRows::isComputed(int field) const {
    // A field counts as computed only in a query's copy, where it has no base column to be written
    // to.
    return !baseTable_.isEmpty() && (field >= baseColumns_.size() || baseColumns_[field].isEmpty());
}

sqlite3_int64 SqliteRows::baseKey(sqlite3_int64 key) {
    SqliteStatement s(conn_->handle(), QStringLiteral("SELECT ") + Identifier::Quote(keyColumn_) +
                                           QStringLiteral(" FROM ") + qualified_ +
                                           QStringLiteral(" WHERE rowid = ?1"));
    s.bindInt64(1, key);
    if (!s.step() || s.isNull(0)) Raise(jet::RecordIsDeleted);
    return s.int64(0);
}

// Counter numbers are taken when the row is begun, not when it is saved, so a new row that is
// given up leaves a gap. For a query's copy the number comes from the base table's counter.
std::vector<Variant> SqliteRows::newRowDefaults() {
    std::vector<Variant> out(fields_.size(), Variant::null());
    const QString counterTable = baseTable_.isEmpty() ? table_ : baseTable_;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].isAutoIncrement() && !isComputed(int(i))) {
            SqliteConnection::Write write(*conn_, false);
            const QString field = baseTable_.isEmpty() ? columns_[int(i)] : baseColumns_[int(i)];
            out[i] = Variant(int32_t(conn_->takeCounter(counterTable, field)));
            write.done();
        }
    return out;
}

// Writes the fields that have a value in changes and leaves the others alone; with none set it
// returns before any write.
void SqliteRows::update(long long position, const std::vector<std::optional<Variant>>& changes) {
    requireUpdatable();
    const sqlite3_int64 key = keyAt(position);
    QString shape;
    // The shape records which fields are set, so consecutive updates of the same fields share one
    // compiled statement. Setting fields 0 and 2 of three gives 101 and the SQL sets them from ?1
    // and ?2, with the rowid as ?3.
    for (const auto& c : changes) shape += c ? QLatin1Char('1') : QLatin1Char('0');
    if (!shape.contains(QLatin1Char('1'))) return;
    if (shape != updateShape_ || !update_) {
        QStringList sets;
        int n = 0;
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i])
                sets << Identifier::Quote(columns_[int(i)]) + QStringLiteral(" = ?") + QString::number(++n);
        update_ =
            SqliteStatement(conn_->handle(), QStringLiteral("UPDATE ") + qualified_ +
                                                 QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" WHERE rowid = ?") + QString::number(n + 1));
        updateShape_ = shape;
    }
    // A query's row changes in its base table and in the query's copy together.
    SqliteConnection::Write write(*conn_, !baseTable_.isEmpty());
    if (!baseTable_.isEmpty()) {
        QStringList sets;
        std::vector<Variant> values;
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i]) {
                if (isComputed(int(i))) Raise(jet::FieldCannotBeUpdated);
                sets << Identifier::Quote(baseColumns_[int(i)]) + QStringLiteral(" = ?") +
                            QString::number(values.size() + 1);
                values.push_back(*changes[i]);
            }
        SqliteStatement b(conn_->handle(), QStringLiteral("UPDATE ") + Identifier::Quote(baseTable_) +
                                               QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                               QStringLiteral(" WHERE rowid = ?") +
                                               QString::number(values.size() + 1));
        for (size_t i = 0; i < values.size(); ++i) b.bind(int(i) + 1, values[i]);
        // The row's key belongs to the copy, so the base row is found through the key column and
        // not by the same rowid.
        b.bindInt64(int(values.size()) + 1, baseKey(key));
        b.step();
        conn_->touched(baseTable_);
    }
    int n = 0;
    for (const auto& c : changes)
        if (c) update_.bind(++n, *c);
    update_.bindInt64(n + 1, key);
    update_.step();
    update_.reset();
    requireChanged();
    write.done();
    ownWrite();
}

namespace {
// The values of a column write, found by the rowid the UPDATE passes; the rows come in rowid order,
// so the cursor nearly always stands on the next one.
struct ColumnValues {
    std::vector<sqlite3_int64> keys;
    const std::vector<vb::Variant>* values = nullptr;
    size_t cursor = 0;
};

// Called by SQLite for each row of the UPDATE. It tries the cursor first and falls back to a
// binary search, so the result does not depend on the row order; a rowid that is not in the list
// gets NULL.
void columnValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* c = static_cast<ColumnValues*>(sqlite3_user_data(ctx));
    const sqlite3_int64 key = sqlite3_value_int64(argv[0]);
    size_t i = c->cursor;
    if (i >= c->keys.size() || c->keys[i] != key)
        i = size_t(std::lower_bound(c->keys.begin(), c->keys.end(), key) - c->keys.begin());
    if (i >= c->keys.size() || c->keys[i] != key) {
        sqlite3_result_null(ctx);
        return;
    }
    c->cursor = i + 1;
    FieldValue::Result(ctx, (*c->values)[i]);
}
} // namespace

// Writes a whole column with one UPDATE that fetches each value through a temporary SQL function,
// instead of one statement per row. values[i] belongs to the row at position i.
void SqliteRows::updateColumn(int field, const std::vector<vb::Variant>& values) {
    requireUpdatable();
    // When the number of values differs from the row count, the row by row path applies too: fewer
    // values write just the first rows, and a surplus one raises NoCurrentRecord in keyAt.
    if (!baseTable_.isEmpty() || keyed_ || static_cast<long long>(values.size()) != count()) {
        // A query's copy writes through to its base table row by row.
        std::vector<std::optional<vb::Variant>> changes(fields_.size());
        for (size_t p = 0; p < values.size(); ++p) {
            changes[size_t(field)] = values[p];
            update(static_cast<long long>(p), changes);
        }
        return;
    }
    // The SQL function gets a pointer to this local. Locals are destroyed in reverse order, so the
    // UPDATE is finalized first, then the function is unregistered, and only then does c go away.
    ColumnValues c;
    c.values = &values;
    c.keys.reserve(values.size());
    {
        SqliteStatement keys(conn_->handle(), QStringLiteral("SELECT rowid FROM ") + qualified_ +
                                                  QStringLiteral(" ORDER BY rowid"));
        while (keys.step()) c.keys.push_back(keys.int64(0));
    }
    static constexpr const char* name = "tessary_column_value";
    sqlite3_create_function_v2(conn_->handle(), name, 1, SQLITE_UTF8, &c, columnValue, nullptr, nullptr,
                               nullptr);
    const vb::ScopeExit unregister([this] {
        sqlite3_create_function_v2(conn_->handle(), name, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    });
    SqliteStatement write(conn_->handle(), QStringLiteral("UPDATE ") + qualified_ + QStringLiteral(" SET ") +
                                               Identifier::Quote(columns_[field]) + QStringLiteral(" = ") +
                                               QString::fromLatin1(name) + QStringLiteral("(rowid)"));
    SqliteConnection::Write writing(*conn_, false);
    pause();
    write.step();
    writing.done();
    ownWrite();
}

namespace {
// A value as Update would store it in the field.
vb::Variant storedValue(const vb::Variant& v, const FieldInfo& f) {
    // The checks look at the converted value, as conversion decides what would be stored.
    vb::Variant value = FieldValue::Coerce(v, f);
    FieldValue::CheckZeroLength(value, f);
    if (f.required && value.isNull())
        Raise(3314, QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name));
    return value;
}

// State shared between computeColumn and the SQL function during one UPDATE. args is a single
// buffer refilled for each row, and failure carries an exception past SQLite, whose C code an
// exception must not unwind through.
struct ComputedColumn {
    const SqliteRows::RowFunction* compute = nullptr;
    const FieldInfo* target = nullptr;
    std::vector<int> types;
    std::vector<vb::Variant> args;
    bool started = false;
    sqlite3_int64 lastKey = 0;
    std::exception_ptr failure;
};

void computedValue(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* c = static_cast<ComputedColumn*>(sqlite3_user_data(ctx));
    try {
        // The function may carry state from row to row (a run that stops at a bad row), so the rows
        // must come in their stored order.
        const sqlite3_int64 key = sqlite3_value_int64(argv[0]);
        if (c->started && key <= c->lastKey)
            throw std::logic_error("rows of a computed column came out of their stored order");
        c->started = true;
        c->lastKey = key;
        // argv[0] is the rowid, so source i - 1 arrives as argv[i].
        for (int i = 1; i < argc; ++i)
            c->args[size_t(i - 1)] = FieldValue::Read(argv[i], c->types[size_t(i - 1)]);
        FieldValue::Result(ctx, storedValue((*c->compute)(c->args), *c->target));
    } catch (...) {
        c->failure = std::current_exception();
        sqlite3_result_error(ctx, "computed column stopped", -1);
    }
}
} // namespace

// Fills a field from other fields of the same row. The function sees the values from before the
// write, even when the target is among its sources: the UPDATE evaluates its expression on the old
// row, and the other path computes all values before it writes one.
void SqliteRows::computeColumn(int field, const std::vector<int>& sources, const RowFunction& compute) {
    requireUpdatable();
    if (!baseTable_.isEmpty() || keyed_) {
        // A query's rows write through to their base table row by row.
        std::vector<vb::Variant> values, args(sources.size());
        const long long n = count();
        values.reserve(size_t(n));
        for (long long p = 0; p < n; ++p) {
            const std::vector<vb::Variant>& r = row(p);
            for (size_t i = 0; i < sources.size(); ++i) args[i] = r[size_t(sources[i])];
            values.push_back(storedValue(compute(args), fields_[size_t(field)]));
        }
        updateColumn(field, values);
        return;
    }
    ComputedColumn c;
    c.compute = &compute;
    c.target = &fields_[size_t(field)];
    c.args.resize(sources.size());
    // For two sources A and B this builds the argument list of rowid, A and B; types must be
    // filled in the same order, since computedValue matches them by index.
    QString call = QStringLiteral("(rowid");
    for (int s : sources) {
        c.types.push_back(fields_[size_t(s)].type);
        call += QStringLiteral(", ") + Identifier::Quote(columns_[s]);
    }
    call += QLatin1Char(')');
    static constexpr const char* name = "tessary_computed_column";
    // SQLite tells functions apart by name and number of arguments, so unregistering has to pass
    // the same argc.
    const int argc = int(sources.size()) + 1;
    sqlite3_create_function_v2(conn_->handle(), name, argc, SQLITE_UTF8, &c, computedValue, nullptr, nullptr,
                               nullptr);
    const vb::ScopeExit unregister([this, argc] {
        sqlite3_create_function_v2(conn_->handle(), name, argc, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
    });
    SqliteStatement write(conn_->handle(), QStringLiteral("UPDATE ") + qualified_ + QStringLiteral(" SET ") +
                                               Identifier::Quote(columns_[field]) + QStringLiteral(" = ") +
                                               QString::fromLatin1(name) + call);
    SqliteConnection::Write writing(*conn_, false);
    pause();
    try {
        write.step();
    } catch (...) {
        // Passes on the exception the function itself threw, in place of the general SQLite error
        // that stopped the statement.
        if (c.failure) std::rethrow_exception(c.failure);
        throw;
    }
    writing.done();
    ownWrite();
}

// Numbers the auto-increment fields of all rows with one counter request per field, then inserts
// the rows one by one. The numbers are written into rows, so the caller can read them there.
void SqliteRows::insertMany(std::vector<std::vector<std::optional<Variant>>>& rows) {
    if (rows.empty()) return;
    const QString counterTable = baseTable_.isEmpty() ? table_ : baseTable_;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!fields_[i].isAutoIncrement() || isComputed(int(i))) continue;
        const QString field = baseTable_.isEmpty() ? columns_[int(i)] : baseColumns_[int(i)];
        conn_->beforeWrite();
        long long missing = 0, highest = 0;
        for (const auto& row : rows) {
            if (!row[i])
                ++missing;
            else
                highest = std::max<long long>(highest, row[i]->toInt32());
        }
        // Raised before numbers are taken, so that generated ones lie above the given ones. For 5,
        // unset, 9, unset it asks for at least 10; if the counter was not already higher, the
        // unset rows get 10 and 11.
        if (highest > 0) conn_->raiseCounter(counterTable, field, highest + 1);
        if (missing == 0) continue;
        long long next = conn_->takeCounter(counterTable, field, missing);
        for (auto& row : rows)
            if (!row[i]) row[i] = Variant(int32_t(next++));
    }
    for (const auto& row : rows) insert(row);
}

sqlite3_int64 SqliteRows::insert(const std::vector<std::optional<Variant>>& values) {
    requireUpdatable();
    // Brings count_ and the bounds up to date before the insert, because afterwards they are
    // adjusted by this one row and not read again.
    ensureState();
    if (!insert_) {
        QStringList marks;
        for (int i = 0; i < columns_.size(); ++i) marks << QStringLiteral("?") + QString::number(i + 1);
        insert_ = SqliteStatement(conn_->handle(), QStringLiteral("INSERT INTO ") + qualified_ +
                                                       QStringLiteral(" (") + columnList() +
                                                       QStringLiteral(") VALUES (") +
                                                       marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i])
            insert_.bind(int(i) + 1, *values[i]);
        else
            sqlite3_bind_null(insert_.get(), int(i) + 1);
    }
    SqliteConnection::Write write(*conn_, !baseTable_.isEmpty());
    sqlite3_int64 newBaseKey = 0;
    if (!baseTable_.isEmpty()) {
        // The new row goes into the base table first; the copy keeps its rowid.
        QStringList cols, marks;
        std::vector<Variant> vals;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] && !isComputed(int(i))) {
                cols << Identifier::Quote(baseColumns_[int(i)]);
                marks << QStringLiteral("?") + QString::number(vals.size() + 1);
                vals.push_back(*values[i]);
            }
        const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO ") + Identifier::Quote(baseTable_) +
                                                 QStringLiteral(" DEFAULT VALUES")
                                           : QStringLiteral("INSERT INTO ") + Identifier::Quote(baseTable_) +
                                                 QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                                 QStringLiteral(") VALUES (") +
                                                 marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        SqliteStatement b(conn_->handle(), sql);
        for (size_t i = 0; i < vals.size(); ++i) b.bind(int(i) + 1, vals[i]);
        b.step();
        // Read before the insert into the copy, which replaces the connection's last rowid with
        // its own.
        newBaseKey = sqlite3_last_insert_rowid(conn_->handle());
        conn_->touched(baseTable_);
    }
    insert_.step();
    insert_.reset();
    const sqlite3_int64 key = sqlite3_last_insert_rowid(conn_->handle());
    if (!baseTable_.isEmpty()) {
        SqliteStatement k(conn_->handle(), QStringLiteral("UPDATE ") + qualified_ + QStringLiteral(" SET ") +
                                               Identifier::Quote(keyColumn_) +
                                               QStringLiteral(" = ?1 WHERE rowid = ?2"));
        k.bindInt64(1, newBaseKey);
        k.bindInt64(2, key);
        k.step();
    }
    write.done();
    if (keyed_) {
        keys_.push_back(key);
        keyIndex_.clear();
    } else if (count_ == 0) {
        min_ = max_ = key;
        checkpoints_.clear();
    } else if (key > max_) {
        // A row added at the end shifts no other position, so the checkpoints stay valid.
        max_ = key;
    } else {
        // SQLite took a free rowid below the largest (only after the largest one was used up).
        min_ = std::min(min_, key);
        checkpoints_.clear();
    }
    ++count_;
    ownWrite();
    return key;
}

// Deletes the row at a position, from the base table as well for a query's copy, then closes the
// gap in the positions held here.
void SqliteRows::remove(long long position) {
    requireUpdatable();
    const sqlite3_int64 key = keyAt(position);
    if (!delete_)
        delete_ = SqliteStatement(conn_->handle(), QStringLiteral("DELETE FROM ") + qualified_ +
                                                       QStringLiteral(" WHERE rowid = ?1"));
    delete_.bindInt64(1, key);
    SqliteConnection::Write write(*conn_, !baseTable_.isEmpty());
    if (!baseTable_.isEmpty()) {
        SqliteStatement b(conn_->handle(), QStringLiteral("DELETE FROM ") + Identifier::Quote(baseTable_) +
                                               QStringLiteral(" WHERE rowid = ?1"));
        // The base key is stored in the copy's row, so it has to be read before that row is
        // deleted.
        b.bindInt64(1, baseKey(key));
        b.step();
        conn_->touched(baseTable_);
    }
    delete_.step();
    delete_.reset();
    requireChanged();
    write.done();
    --count_;
    if (keyed_) {
        keys_.erase(keys_.begin() + position);
        keyIndex_.clear();
    } else if (count_ == 0) {
        min_ = max_ = 0;
    } else if (key == min_) {
        // The next rowid may lie anywhere above the removed one, so the new bound is queried;
        // removing a row between the bounds leaves both as they are.
        SqliteStatement lo(conn_->handle(), QStringLiteral("SELECT min(rowid) FROM ") + qualified_);
        lo.step();
        min_ = lo.int64(0);
    } else if (key == max_) {
        SqliteStatement hi(conn_->handle(), QStringLiteral("SELECT max(rowid) FROM ") + qualified_);
        hi.step();
        max_ = hi.int64(0);
    }
    // Checkpoints before the removed row keep their positions.
    while (!checkpoints_.empty() && (long long)(checkpoints_.size() - 1) * Step >= position)
        checkpoints_.pop_back();
    ownWrite();
}

} // namespace dao
