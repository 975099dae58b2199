#pragma once

#include "dao/FieldInfo.h"
#include "dao/SqliteStatement.h"
#include "vb/AppError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace dao {

class SqliteRows;

// What a statement touches, as SQLite's authorizer reports it while the statement compiles.
struct StatementTables {
    QStringList read;    // base tables of the main database read by the statement
    QStringList written; // tables the statement inserts into, updates or deletes from
};

// Counts and rowid bounds of one table, kept while nothing changed it.
struct TableStats {
    quint64 generation = ~quint64(0);
    long long count = 0;
    sqlite3_int64 minRowid = 0;
    sqlite3_int64 maxRowid = 0;
};

// The change counter of one table and the figures last read at a value of it.
struct TableCounter {
    quint64 changes = 0;
    TableStats stats;
};

// The one connection of the process to one database file (or to an in-memory copy of an Access or
// Excel file), shared by every database object on that file so that they see one another's rows at
// once and never lock one another out. It keeps the layer's metadata tables and the change counters
// of the tables.
//
// Every write is in the file when it returns (autocommit), unless the workspace has a transaction
// open (BeginTrans), which CommitTrans or Rollback ends; a write of several statements is atomic.
// A read holds its read transaction (and on a file with a rollback journal its shared lock) only
// until the event of the event loop that needed it ends, so other programs' writes wait at most that
// long and the next event sees them.
class SqliteConnection : public std::enable_shared_from_this<SqliteConnection> {
public:
    // Opens a file read-write, or read-only where it cannot be written (a read-only folder or
    // medium, a read-only file); a file made by another program is not changed by opening it.
    static std::shared_ptr<SqliteConnection> OpenFile(const QString& canonicalPath);
    // The connection the process already holds on a file, if any. Nothing beside it may open the
    // file: closing any other descriptor of it drops the locks SQLite holds on it.
    static std::shared_ptr<SqliteConnection> Find(const QString& canonicalPath);
    // Makes a new database of the program's own (WAL, metadata tables); a failure leaves no file.
    static std::shared_ptr<SqliteConnection> CreateFile(const QString& path);
    static std::shared_ptr<SqliteConnection> OpenMemory(const QString& displayName);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // The canonical path, or the display name of an in-memory copy: the key of "table in use".
    const QString& name() const { return name_; }
    bool isMemory() const { return memory_; }

    void exec(const QString& sql);
    // Compiles a statement of the user while the authorizer records the tables it touches and refuses
    // what the engine cannot do (ATTACH, PRAGMA, triggers, views, virtual tables).
    SqliteStatement prepareUser(const QString& sql, int errorNumber, StatementTables* tables);

    // One write of the layer, from before its first statement to after its last. An atomic write
    // (several statements) runs in a savepoint that is rolled back unless done() is reached; done()
    // commits when no transaction is open and raises when the commit fails. Any failure leaves the
    // counts to be read again from the file.
    class Write {
    public:
        Write(SqliteConnection& conn, bool atomic);
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;
        void done();

    private:
        SqliteConnection& conn_;
        bool atomic_;
        bool done_ = false;
    };

    // For filling an in-memory copy: beforeWrite opens one transaction for many rows, flush commits it.
    void beforeWrite();
    void flush();

    // The workspace's transactions (process-wide, nested): every file connection written while one is
    // open joins it; CommitTrans commits the innermost level (the file when it is the outermost),
    // Rollback undoes it. A transaction the engine had to roll back after an error (a full disk)
    // refuses further writes and raises that error at CommitTrans.
    static void BeginTrans();
    static void CommitTrans();
    static void Rollback();
    static int TransactionLevel();
    // Undoes every level still open, as the program does on its way out.
    static void RollbackAll();

    // Change counter of a table; every write by the layer moves it on. Writes by other processes
    // move all counters on (looked for at the first read of each event of the event loop, and at
    // most every quarter second within one).
    quint64 generation(const QString& table) { return generation(*counter(table)); }
    quint64 generation(const TableCounter& c) {
        if (!inEvent_ && !memory_) beginEvent();
        checkExternalChanges();
        return (epoch_ << 40) + c.changes;
    }
    // Ends every reader's read and looks at once whether other processes wrote: what is read next
    // is what the file holds now.
    void refresh();
    void touched(const QString& table) { ++counter(table)->changes; }
    void touchedAll();
    TableStats& stats(const QString& table) { return counter(table)->stats; }
    // One object per table for the connection's life, so a reader keeps it at hand.
    std::shared_ptr<TableCounter> counter(const QString& table);

    // Streaming readers are paused before a statement that changes the schema.
    void addReader(SqliteRows* r);
    void removeReader(SqliteRows* r);
    void pauseReaders();

    // Metadata of fields: attributes (16 for auto-increment), AllowZeroLength, size, the counter.
    struct FieldMeta {
        int attributes = 0;
        bool allowZeroLength = false;
        int size = 0;
    };
    QHash<QString, FieldMeta> fieldMeta(const QString& table);
    void putFieldMeta(const QString& table, const FieldInfo& f, long long nextValue = 1);
    void dropFieldMeta(const QString& table, const QString& field);
    void dropTableMeta(const QString& table);
    // Takes the next value of an auto-increment field.
    // The next value of a counter, which moves on by count (the numbers of count new rows).
    long long takeCounter(const QString& table, const QString& field, long long count = 1);
    // Raises the counter above a value written into the field from outside (SQL INSERT).
    void raiseCounter(const QString& table, const QString& field, long long atLeast);

    void setAllowZeroLength(const QString& table, const QString& field, bool allow);
    // Moves on with every change of the schema and of the saved queries.
    int schemaVersion();

    // Saved queries, in name order.
    std::vector<std::pair<QString, QString>> queries();
    void putQuery(const QString& name, const QString& sql);
    void deleteQuery(const QString& name);
    bool hasMetadata() const { return metadata_; }

    static constexpr const char* QueryTable = "MSysQueryDefs";
    static constexpr const char* FieldTable = "MSysFieldDefs";

private:
    SqliteConnection(sqlite3* db, QString name, bool memory);
    void configure();
    void ensureMetadata();
    bool readMetadataFlag();
    void joinTransaction();
    static void finishLevel();
    void writeFailed();
    void checkExternalChanges();
    void beginEvent();
    static int authorize(void* self, int action, const char* a, const char* b, const char* dbName,
                         const char* trigger);

    sqlite3* db_ = nullptr;
    QString name_;
    bool memory_ = false;
    bool metadata_ = false;
    int transactionLevel_ = 0; // workspace levels this connection has joined
    std::optional<vb::AppError> transactionLost_;
    QHash<QString, std::shared_ptr<TableCounter>> counters_;
    unsigned externalCheckCalls_ = 0;
    quint64 epoch_ = 0;
    qint64 dataVersion_ = -1;
    QElapsedTimer lastExternalCheck_;
    sqlite3_stmt* readDataVersion_ = nullptr;
    bool inEvent_ = false;
    bool lookNow_ = false;
    std::vector<SqliteRows*> readers_;
    StatementTables* collecting_ = nullptr;
    bool refused_ = false;
    int queryVersion_ = 0;
    // Kept prepared: every new row of a table with a counter takes its number through it.
    SqliteStatement readCounter_;
    SqliteStatement raiseCounterBy_;
};

} // namespace dao
