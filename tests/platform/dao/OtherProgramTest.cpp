// Another program on the same file, in a process of its own (the sqlite3 shell): what it writes is
// counted and walked by the recordsets opened after it and by those open meanwhile, the program's reads
// never hold it out for longer than the event that read, and its locks are waited on and named.
#include "OtherProgram.h"
#include "DaoTestSupport.h"
#include "FaultyVfs.h"
#include "dao/DaoConstants.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

using namespace dao;
using testing_support::OtherProgram;
using vb::Variant;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The program's turn of the event loop: whatever it read in its last event is done.
void endOfEvent() {
    QCoreApplication::processEvents();
}

long long walk(const std::shared_ptr<Recordset>& rs) {
    long long n = 0;
    if (rs->RecordCount() == 0) return 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) ++n;
    return n;
}

class OtherProgramTest : public DaoTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A file of table T (x) with rows 1..rows, made by the other program in the given journal mode.
    QString otherProgramsFile(const char* journalMode, int rows) {
        const QString path = file(QStringLiteral("other.db"));
        OtherProgram other(path);
        other.run(QStringLiteral("PRAGMA journal_mode=%1; CREATE TABLE T (x DOUBLE); WITH RECURSIVE "
                                 "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) INSERT "
                                 "INTO T SELECT i FROM n;")
                      .arg(QString::fromLatin1(journalMode))
                      .arg(rows));
        return path;
    }
};

INSTANTIATE_TEST_SUITE_P(JournalModes, OtherProgramTest, ::testing::Values("wal", "delete"));

// Rows the other program adds or removes while the program holds the file: a table recordset opened
// afterwards counts and walks them at once, one open meanwhile from its next event on; reading never
// keeps the other program waiting past the event that read.
TEST_P(OtherProgramTest, ATableRecordsetCountsAndWalksWhatTheFileHolds) {
    const QString path = otherProgramsFile(GetParam(), 10);
    auto held = ws()->OpenDatabase(path); // as the main window keeps its database
    auto db = ws()->OpenDatabase(path);
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    ASSERT_EQ(rs->RecordCount(), 10);
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(rs->Value(0).toDouble(), 2.0);
    endOfEvent();

    OtherProgram other(path, 1000);
    EXPECT_EQ(other.run(QStringLiteral("INSERT INTO T VALUES (11), (12), (13), (14), (15);")), QString());
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("T"))->RecordCount(), 15);
    EXPECT_EQ(walk(db->OpenRecordset(QStringLiteral("T"))), 15);
    EXPECT_EQ(rs->RecordCount(), 15);
    EXPECT_EQ(walk(rs), 15);
    EXPECT_EQ(db->OpenRecordsetSql(QStringLiteral("SELECT * FROM T ORDER BY x DESC"))->RecordCount(), 15);
    endOfEvent();

    // The program's own rows and the other program's, in turns.
    for (int i = 0; i < 10; ++i) {
        rs->AddNew();
        rs->SetValue(0, Variant(100.0 + i));
        rs->Update();
    }
    endOfEvent();
    EXPECT_EQ(other.run(QStringLiteral("SELECT count(*) FROM T;")), QStringLiteral("25"));
    EXPECT_EQ(other.run(QStringLiteral("INSERT INTO T VALUES (16), (17), (18), (19), (20); DELETE FROM T "
                                       "WHERE x = 3;")),
              QString());
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("T"))->RecordCount(), 29);
    db->Close();
    db = ws()->OpenDatabase(path);
    rs = db->OpenRecordset(QStringLiteral("T"));
    EXPECT_EQ(rs->RecordCount(), 29);
    EXPECT_EQ(walk(rs), 29);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(0).toDouble(), 20.0);
    endOfEvent();
    EXPECT_EQ(other.run(QStringLiteral("UPDATE T SET x = -x;")), QString());
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toDouble(), -1.0);
    held->Close();
}

// A file the other program holds with BEGIN EXCLUSIVE is waited on as for any lock; once the wait is
// over it is reported as in use by another program, never as a damaged file.
TEST_F(DaoTest, AFileAnotherProgramHoldsExclusivelyIsWaitedOnThenReportedInUse) {
    const QString path = file(QStringLiteral("busy.db"));
    OtherProgram other(path);
    other.run(QStringLiteral("CREATE TABLE T (x); INSERT INTO T VALUES (1);"));
    other.run(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO T VALUES (2);"));
    try {
        ws()->OpenDatabase(path);
        ADD_FAILURE() << "a file held exclusively opened";
    } catch (const vb::AppError& e) {
        EXPECT_NE(e.number(), 3343);
        EXPECT_TRUE(e.description().contains(QStringLiteral("in use by another program")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
    }
    other.run(QStringLiteral("COMMIT;"));
    EXPECT_EQ(ws()->OpenDatabase(path)->OpenRecordset(QStringLiteral("T"))->RecordCount(), 2);

    // A lock let go while the program waits: the file opens.
    QProcess brief;
    brief.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("(echo 'BEGIN EXCLUSIVE;'; echo \"SELECT 'held';\"; sleep 0.5; echo 'COMMIT;') "
                        "| sqlite3 \"$1\""),
         QStringLiteral("sh"), path});
    ASSERT_TRUE(brief.waitForReadyRead(30000)) << brief.readAllStandardError().toStdString();
    EXPECT_EQ(brief.readAllStandardOutput().trimmed(), QByteArray("held"));
    EXPECT_EQ(ws()->OpenDatabase(path)->OpenRecordset(QStringLiteral("T"))->RecordCount(), 2);
    brief.waitForFinished(30000);
}

// A write the other program's lock holds back says so, in every way the program writes.
TEST_F(DaoTest, AWriteBlockedByAnotherProgramsLockNamesThatLock) {
    db_->Execute(QStringLiteral("CREATE TABLE T (x DOUBLE)"));
    auto rs = db_->OpenRecordset(QStringLiteral("T"));
    OtherProgram other(path_);
    other.run(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO T VALUES (7);"));
    const std::function<void()> writes[] = {
        [&] { db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)")); },
        [&] {
            rs->AddNew();
            rs->SetValue(0, Variant(1.0));
            rs->Update();
        },
    };
    for (const auto& w : writes) {
        try {
            w();
            ADD_FAILURE() << "a write went through another program's lock";
        } catch (const vb::AppError& e) {
            EXPECT_NE(e.number(), 3211) << "not a table in use";
            EXPECT_TRUE(e.description().contains(QStringLiteral("locked by another program")))
                << e.description().toStdString();
        }
        if (rs->EditMode() != dbEditNone) rs->CancelUpdate();
    }
    other.run(QStringLiteral("COMMIT;"));
    db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)"));
    EXPECT_EQ(db_->OpenRecordset(QStringLiteral("T"))->RecordCount(), 2);
}

// A database file the user may read but not write, in a folder the user may write: reading it leaves
// nothing beside it, and it is read as it stands.
TEST_F(DaoTest, AReadOnlyFileInAWritableFolderLeavesNoSideFiles) {
    db_->Execute(QStringLiteral("CREATE TABLE T (x DOUBLE)"));
    db_->Execute(QStringLiteral("INSERT INTO T (x) VALUES (4)"));
    db_->Close();
    db_.reset();
    ASSERT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-wal")));
    FaultyVfs vfs(dir_.path());
    vfs.setReadOnlyFiles(true);
    auto db = ws()->OpenDatabase(path_);
    EXPECT_FALSE(db->Updatable());
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toDouble(), 4.0);
    rs->Close();
    db->Close();
    rs.reset();
    db.reset();
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(path_ + QLatin1String(side))) << side;
}

} // namespace
