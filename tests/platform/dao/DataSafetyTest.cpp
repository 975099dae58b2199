// Nothing lost, nothing reported as saved that is not: durable writes, transactions, atomic
// operations, full disks, other processes, other programs' files and read-only places.
#include "DaoTestSupport.h"
#include "FaultyVfs.h"

#include "dao/JetError.h"
#include "dao/QueryDefCollection.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "dao/TableDefCollection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>

using namespace dao;
using vb::Variant;

namespace {

// A query of the file through a connection of its own (SQLite keeps the locks of all connections of
// one process on one file together, so this never disturbs the layer's).
QString outside(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    QStringList out;
    if (sqlite3_prepare_v2(raw, sql, -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
            out << row.join(QLatin1Char('|'));
        }
    else
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(raw));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return out.join(QLatin1Char('\n'));
}

long long outsideCount(const QString& path, const QString& table) {
    const QByteArray sql = ("SELECT count(*) FROM \"" + table + "\"").toUtf8();
    bool ok = false;
    const long long n = outside(path, sql.constData()).toLongLong(&ok);
    return ok ? n : -1;
}

QByteArray checksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class DataSafetyTest : public DaoTest {
protected:
    void TearDown() override {
        // A test that failed inside a transaction leaves none behind for the next one.
        while (SqliteConnection::TransactionLevel() > 0) ws()->Rollback();
        DaoTest::TearDown();
    }
    sqlite3* handle() { return db_->backend().connection()->handle(); }
    void addRows(const QString& table, int n) {
        auto rs = db_->OpenRecordset(table);
        for (int i = 0; i < n; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("x"), Variant(double(i)));
            rs->Update();
        }
        rs->Close();
    }
};

// Without a transaction every write is in the file when the call returns; inside one, nothing is
// until the outermost CommitTrans, and Rollback undoes its level.
TEST_F(DataSafetyTest, WritesAreInTheFileWhenTheyReturnAndTransactionsHoldThemBack) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("T"), 3);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 3);
    db_->Execute(QStringLiteral("DELETE FROM T WHERE x = 0"));
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 2);

    ws()->BeginTrans();
    addRows(QStringLiteral("T"), 5);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 2);
    ws()->BeginTrans();
    db_->Execute(QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(db_->OpenRecordset(QStringLiteral("T"))->RecordCount(), 0);
    ws()->Rollback();
    EXPECT_EQ(db_->OpenRecordset(QStringLiteral("T"))->RecordCount(), 7);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 2);
    ws()->CommitTrans();
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 7);

    ws()->BeginTrans();
    makeTable(QStringLiteral("U"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("U"), 2);
    ws()->Rollback();
    EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("U")));
    EXPECT_EQ(ErrorOf([&] { ws()->CommitTrans(); }), 3034);
    EXPECT_EQ(ErrorOf([&] { ws()->Rollback(); }), 3034);
}

// A transaction spans every database of the workspace, and a database closed inside it keeps its
// part for the CommitTrans.
TEST_F(DataSafetyTest, ATransactionSpansDatabasesAndOutlivesAClose) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    const QString other = file(QStringLiteral("other.mdb"));
    auto db2 = ws()->CreateDatabase(other);
    db2->Execute(QStringLiteral("CREATE TABLE T (x DOUBLE)"));
    ws()->BeginTrans();
    addRows(QStringLiteral("T"), 2);
    db2->Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)"));
    db2->Close();
    EXPECT_EQ(outsideCount(other, QStringLiteral("T")), 0);
    ws()->CommitTrans();
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 2);
    EXPECT_EQ(outsideCount(other, QStringLiteral("T")), 1);
}

// Another process writes while the program holds the file; opening the file a second time must not
// drop the program's locks, or the other process takes the file's -wal and -shm away on closing.
TEST_F(DataSafetyTest, AnotherProcessWritingWhileTheProgramHoldsTheFileLosesNothing) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    auto second = ws()->OpenDatabase(path_);
    auto third = ws()->OpenDatabase(path_);
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {path_, QStringLiteral("CREATE TABLE Outside (v); INSERT INTO Outside VALUES (1), (2), (3);")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(path_ + QStringLiteral("-wal")));
    addRows(QStringLiteral("T"), 4);
    third->Execute(QStringLiteral("INSERT INTO T (x) VALUES (9)"));
    EXPECT_EQ(outsideCount(path_, QStringLiteral("Outside")), 3);
    second->Close();
    third->Close();
    db_->Close();
    EXPECT_EQ(outsideCount(path_, QStringLiteral("Outside")), 3);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 5);
    EXPECT_EQ(outside(path_, "PRAGMA integrity_check"), QStringLiteral("ok"));
}

// A full disk: an Update with no transaction raises and leaves the file and the count as they were;
// the rows before it stay.
TEST_F(DataSafetyTest, AFullDiskFailsTheWriteAndKeepsTheRowsBeforeIt) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}, {QStringLiteral("s"), dbMemo}});
    FaultyVfs vfs(dir_.path());
    db_->Close();
    db_ = ws()->OpenDatabase(path_);
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    vfs.setWriteBudget(200000);
    int saved = 0;
    int error = 0;
    for (int i = 0; i < 1000 && !error; ++i) {
        error = ErrorOf([&] {
            rs->AddNew();
            rs->SetValue(0, Variant(double(i)));
            rs->SetValue(1, Variant(QString(3000, QLatin1Char('a'))));
            rs->Update();
            ++saved;
        });
    }
    EXPECT_EQ(error, 3035);
    EXPECT_GT(saved, 0);
    EXPECT_EQ(rs->RecordCount(), saved);
    vfs.setWriteBudget(-1);
    rs->CancelUpdate();
    rs->Close();
    reopen();
    EXPECT_EQ(db_->OpenRecordset(QStringLiteral("T"))->RecordCount(), saved);
}

// A full disk inside a transaction raises at once; whatever the engine kept of the transaction, the
// count the caller sees is what the file holds after CommitTrans.
TEST_F(DataSafetyTest, AFullDiskInsideATransactionLeavesCountsThatMatchTheFile) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}, {QStringLiteral("s"), dbMemo}});
    FaultyVfs vfs(dir_.path());
    db_->Close();
    db_ = ws()->OpenDatabase(path_);
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    ws()->BeginTrans();
    vfs.setWriteBudget(100000);
    int error = 0, tried = 0;
    for (; tried < 5000 && !error; ++tried) {
        error = ErrorOf([&] {
            rs->AddNew();
            rs->SetValue(0, Variant(double(tried)));
            rs->SetValue(1, Variant(QString(3000, QLatin1Char('b'))));
            rs->Update();
        });
    }
    ASSERT_EQ(error, 3035);
    EXPECT_GT(tried, 1); // mid-batch, not at the first row
    rs->CancelUpdate();
    vfs.setWriteBudget(-1);
    const long long shown = rs->RecordCount();
    const int commit = ErrorOf([&] { ws()->CommitTrans(); });
    EXPECT_EQ(SqliteConnection::TransactionLevel(), 0);
    const long long inFile = outsideCount(path_, QStringLiteral("T"));
    EXPECT_EQ(rs->RecordCount(), inFile);
    if (commit == 0)
        EXPECT_EQ(shown, inFile);
    else
        EXPECT_EQ(inFile, 0) << "a CommitTrans that raised saved rows";
    // The database goes on working.
    addRows(QStringLiteral("T"), 1);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), inFile + 1);
}

// A CommitTrans that cannot write raises, and nothing is left half-saved or counted as saved.
TEST_F(DataSafetyTest, ACommitOnAFullDiskRaisesAndCountsMatchTheFile) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("T"), 2);
    FaultyVfs vfs(dir_.path());
    db_->Close();
    db_ = ws()->OpenDatabase(path_);
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    ws()->BeginTrans();
    addRows(QStringLiteral("T"), 200);
    EXPECT_EQ(rs->RecordCount(), 202);
    vfs.setWriteBudget(0);
    EXPECT_EQ(ErrorOf([&] { ws()->CommitTrans(); }), 3035);
    vfs.setWriteBudget(-1);
    EXPECT_EQ(SqliteConnection::TransactionLevel(), 0);
    // The Rollback a caller's error handling runs after the failed commit finds nothing to undo.
    EXPECT_EQ(ErrorOf([&] { ws()->Rollback(); }), 0);
    EXPECT_EQ(ErrorOf([&] { ws()->Rollback(); }), 3034);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 2);
}

// CreateDatabase on a full disk leaves no file behind, so the next create or open is not blocked.
TEST_F(DataSafetyTest, ACreateThatFailsLeavesNoFile) {
    const QString fresh = file(QStringLiteral("fresh.mdb"));
    {
        FaultyVfs vfs(dir_.path());
        vfs.setWriteBudget(0);
        EXPECT_NE(ErrorOf([&] { ws()->CreateDatabase(fresh); }), 0);
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("-wal")));
    }
    EXPECT_EQ(ErrorOf([&] { ws()->OpenDatabase(fresh); }), 3024);
    auto db = ws()->CreateDatabase(fresh);
    EXPECT_TRUE(db->Updatable());
}

// An operation of several statements, interrupted at every point of its work, leaves the database
// exactly as it was; run to its end, it is whole.
TEST_F(DataSafetyTest, OperationsOfSeveralStatementsAreWholeOrNotAtAll) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}}, true);
    addRows(QStringLiteral("T"), 40);
    makeTable(QStringLiteral("F"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("F"), 40);
    // The counter a new row takes moves on at AddNew, as the engine's does, so neither the next value
    // nor the number a new row took is compared.
    const auto snapshot = [&] {
        return outside(path_, "SELECT name, sql FROM sqlite_master ORDER BY name") + QLatin1Char('#') +
               outside(path_, "SELECT TableName, FieldName, Attributes, AllowZeroLength, Size FROM "
                              "MSysFieldDefs ORDER BY 1, 2") +
               QLatin1Char('#') + outside(path_, "SELECT x FROM T ORDER BY rowid") + QLatin1Char('#') +
               outside(path_, "SELECT * FROM F ORDER BY rowid");
    };
    auto query = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM T WHERE x >= 0"));
    ASSERT_TRUE(query->Updatable());
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<void()> undo; // puts the database back after the run that succeeded
    };
    const Case cases[] = {
        {"SELECT INTO", [&] { db_->Execute(QStringLiteral("SELECT x INTO Copy FROM T")); },
         [&] { db_->Execute(QStringLiteral("DROP TABLE Copy")); }},
        {"table with its metadata",
         [&] {
             makeTable(QStringLiteral("Made"), {{QStringLiteral("x"), dbDouble}}, true);
         },
         [&] { db_->TableDefs().Delete(QStringLiteral("Made")); }},
        {"field with its counter",
         [&] {
             auto td = db_->TableDefs().Item(QStringLiteral("F"));
             auto f = td->CreateField(QStringLiteral("N"), dbLong);
             f->SetAttributes(dbAutoIncrField);
             td->Fields().Append(f);
         },
         [&] { db_->TableDefs().Item(QStringLiteral("F"))->Fields().Delete(QStringLiteral("N")); }},
        {"query row added",
         [&] {
             query->AddNew();
             query->SetValue(QStringLiteral("x"), Variant(100.0));
             query->Update();
         },
         [&] {
             db_->Execute(QStringLiteral("DELETE FROM T WHERE x = 100"));
             query = db_->OpenRecordsetSql(QStringLiteral("SELECT * FROM T WHERE x >= 0"));
         }},
        {"query row changed", [&] { query->SetValueAt(3, 1, Variant(-5.0)); },
         [&] { db_->Execute(QStringLiteral("UPDATE T SET x = 3 WHERE x = -5")); }},
    };
    StepFault fault(handle());
    for (const Case& c : cases) {
        const QString before = snapshot();
        const long long queryRows = query->RecordCount();
        c.run();
        const QString after = snapshot();
        ASSERT_NE(after, before) << c.name;
        c.undo();
        ASSERT_EQ(snapshot(), before) << c.name;
        bool ranToItsEnd = false;
        int undone = 0;
        for (long long step = 1; !ranToItsEnd && step < 1000000; step += 1 + step / 16) {
            fault.arm(step);
            const int error = ErrorOf(c.run);
            fault.disarm();
            ranToItsEnd = !fault.fired();
            if (query->EditMode() != dbEditNone) query->CancelUpdate();
            const QString now = snapshot();
            if (now == after) {
                // Whole (a read after the work may have been the one interrupted).
                c.undo();
                continue;
            }
            ASSERT_NE(error, 0) << c.name << ", interrupted at step " << step << " reported success";
            ASSERT_EQ(now.toStdString(), before.toStdString()) << c.name << ", interrupted at step " << step;
            ASSERT_EQ(query->RecordCount(), queryRows) << c.name << ", interrupted at step " << step;
            ++undone;
        }
        EXPECT_TRUE(ranToItsEnd) << c.name;
        // (A query's row change is one statement of its table, with few points to stop at.)
        EXPECT_GT(undone, 0) << c.name;
    }
}

// A SELECT ... INTO whose rows fail to come (a function raises on the third row) leaves no table,
// also in the file.
TEST_F(DataSafetyTest, ASelectIntoWhoseFillFailsLeavesNoTable) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (4)"));
    db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (9)"));
    db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (-1)"));
    EXPECT_NE(ErrorOf([&] { db_->Execute(QStringLiteral("SELECT Sqr(x) AS r INTO Roots FROM T")); }), 0);
    EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("Roots")));
    reopen();
    EXPECT_FALSE(db_->TableDefs().Contains(QStringLiteral("Roots")));
    EXPECT_EQ(outside(path_, "SELECT count(*) FROM MSysFieldDefs WHERE TableName = 'Roots'"),
              QStringLiteral("0"));
}

// A file another program made is read as it is: opening, listing, reading and closing it change not
// one byte (no WAL switch, no metadata tables); the tables are made when the program first needs them.
TEST_F(DataSafetyTest, OpeningAnotherProgramsFileChangesNothing) {
    const QString foreign = file(QStringLiteral("foreign.sqlite"));
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {foreign, QStringLiteral("CREATE TABLE Readings (t TEXT, v REAL); INSERT "
                                     "INTO Readings VALUES ('a', 1.5), ('b', 2.5);")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QByteArray before = checksum(foreign);
    {
        auto db = ws()->OpenDatabase(foreign);
        EXPECT_TRUE(db->Updatable());
        EXPECT_EQ(db->TableDefs().Count(), 1);
        EXPECT_EQ(db->QueryDefs().Count(), 0);
        auto rs = db->OpenRecordset(QStringLiteral("Readings"));
        EXPECT_EQ(rs->RecordCount(), 2);
        EXPECT_EQ(rs->Value(1).toDouble(), 1.5);
        auto q = db->OpenRecordsetSql(QStringLiteral("SELECT v * 2 AS w FROM Readings ORDER BY v"));
        EXPECT_EQ(q->RecordCount(), 2);
        db->Close();
    }
    EXPECT_EQ(checksum(foreign), before);
    EXPECT_EQ(outside(foreign, "PRAGMA journal_mode"), QStringLiteral("delete"));
    // The first saved query makes the metadata it needs; the journal mode stays the file's.
    {
        auto db = ws()->OpenDatabase(foreign);
        db->CreateQueryDef(QStringLiteral("Big"), QStringLiteral("SELECT * FROM Readings WHERE v > 2"));
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("Big"))->RecordCount(), 1);
        db->Close();
    }
    EXPECT_EQ(outside(foreign, "PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(outside(foreign, "SELECT Name FROM MSysQueryDefs"), QStringLiteral("Big"));
}

// A database of the program's own in a read-only folder or on a read-only medium opens read-only;
// every write gets 3027 naming the file.
TEST_F(DataSafetyTest, ADatabaseInAReadOnlyPlaceOpensReadOnly) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("T"), 3);
    db_->Close();
    db_.reset();
    FaultyVfs vfs(dir_.path());
    vfs.setReadOnly(true);
    auto db = ws()->OpenDatabase(path_);
    EXPECT_FALSE(db->Updatable());
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Value(0).toDouble(), 0.0);
    const std::function<void()> writes[] = {
        [&] { rs->AddNew(); },
        [&] { rs->Edit(); },
        [&] { rs->Delete(); },
        [&] { rs->SetValueAt(0, 0, Variant(1.0)); },
        [&] { db->Execute(QStringLiteral("DELETE FROM T")); },
        [&] { db->CreateQueryDef(QStringLiteral("Q"), QStringLiteral("SELECT * FROM T")); },
        [&] { makeTable(QStringLiteral("U"), {}); },
    };
    db_ = db;
    for (const auto& w : writes) {
        try {
            w();
            ADD_FAILURE() << "a write was allowed";
        } catch (const vb::AppError& e) {
            EXPECT_EQ(e.number(), 3027) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(path_)) << e.description().toStdString();
        }
    }
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-shm")));
}

// The read-only messages of every write name the file, whether the file or the open is read-only.
TEST_F(DataSafetyTest, ReadOnlyMessagesNameTheFile) {
    makeTable(QStringLiteral("T"), {{QStringLiteral("x"), dbDouble}});
    addRows(QStringLiteral("T"), 1);
    auto db = ws()->OpenDatabase(path_, false, true);
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    auto td = db->CreateTableDef(QStringLiteral("U"));
    td->Fields().Append(td->CreateField(QStringLiteral("x"), dbDouble));
    const std::function<void()> writes[] = {
        [&] { rs->AddNew(); },
        [&] { rs->Edit(); },
        [&] { rs->Delete(); },
        [&] { rs->SetValueAt(0, 0, Variant(1.0)); },
        [&] { db->CreateQueryDef(QStringLiteral("Q"), QStringLiteral("SELECT * FROM T")); },
        [&] { db->TableDefs().Append(td); },
        [&] { db->TableDefs().Delete(QStringLiteral("T")); },
    };
    for (const auto& w : writes) {
        try {
            w();
            ADD_FAILURE() << "a write was allowed";
        } catch (const vb::AppError& e) {
            EXPECT_EQ(e.number(), 3027);
            EXPECT_TRUE(e.description().contains(path_)) << e.description().toStdString();
        }
    }
    EXPECT_EQ(outsideCount(path_, QStringLiteral("T")), 1);
    EXPECT_EQ(outside(path_, "SELECT count(*) FROM sqlite_master WHERE name = 'U'"), QStringLiteral("0"));
}
