// Save Data To New Table: the new table and its rows are one transaction, so that a full disk or the
// program's end halfway leaves no part of a table behind.
#include "tables/SaveToNewTable.h"
#include "AppErrorOf.h"
#include "FaultyVfs.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"

#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using vb::Variant;

namespace {

constexpr int SourceRows = 60000;

using Write = void (*)(dao::Workspace&, dao::Database&, const QString&, dao::Recordset&);

class SaveToNewTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("source.mdb");
        target = dir.filePath("target.mdb");
        auto db = ws()->CreateDatabase(source);
        db->Execute("CREATE TABLE [Src] ([Amount] DOUBLE, [Region] TEXT)");
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < SourceRows; ++i)
            rows.push_back({Variant(i * 0.5), Variant(QStringLiteral("Region %1").arg(i % 7))});
        ws()->BeginTrans();
        db->OpenRecordset("Src")->AppendRows(rows);
        ws()->CommitTrans();
        db->Close();
        auto t = ws()->CreateDatabase(target);
        t->Execute("CREATE TABLE [Keep] ([A] LONG)");
        t->Execute("INSERT INTO [Keep] VALUES (1)");
        t->Close();
    }
    static std::shared_ptr<dao::Workspace> ws() { return dao::DBEngine::Workspaces(0); }
    // Saves Src of the source as table S of the target.
    void save(Write write) {
        auto from = ws()->OpenDatabase(source);
        auto to = ws()->OpenDatabase(target);
        auto rs = from->OpenRecordset("Src");
        write(*ws(), *to, "S", *rs);
        to->Close();
        from->Close();
    }
    // The target's tables with their row counts, as its file holds them ("Keep:1 S:60000").
    std::string targetTables() const {
        auto db = ws()->OpenDatabase(target);
        QStringList out;
        for (const auto& td : db->TableDefs())
            if (!td->Name().startsWith("MSys"))
                out << QStringLiteral("%1:%2")
                           .arg(td->Name())
                           .arg(db->OpenRecordset(td->Name())->RecordCount());
        db->Close();
        out.sort();
        return out.join(' ').toStdString();
    }

    QTemporaryDir dir;
    QString source;
    QString target;
};

const std::pair<const char*, Write> writes[] = {{"WriteSheetTable", tables::WriteSheetTable},
                                                {"WriteCopiedTable", tables::WriteCopiedTable}};

} // namespace

// Every row arrives, the sheet's rows numbered by Observation; the source is left on its first record.
TEST_F(SaveToNewTableTest, EveryRowArrives) {
    auto from = ws()->OpenDatabase(source);
    auto to = ws()->OpenDatabase(target);
    auto rs = from->OpenRecordset("Src");
    tables::WriteSheetTable(*ws(), *to, "S", *rs);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    tables::WriteCopiedTable(*ws(), *to, "C", *rs);
    auto sheet = to->OpenRecordset("S");
    ASSERT_EQ(sheet->RecordCount(), SourceRows);
    EXPECT_EQ(sheet->Fields(0)->Name(), QStringLiteral("Observation"));
    EXPECT_EQ(sheet->ValueAt(SourceRows - 1, 0), Variant(int32_t(SourceRows)));
    EXPECT_EQ(sheet->ValueAt(SourceRows - 1, 1), Variant((SourceRows - 1) * 0.5));
    EXPECT_EQ(sheet->ValueAt(3, 2), Variant(QStringLiteral("Region 3")));
    auto copy = to->OpenRecordset("C");
    ASSERT_EQ(copy->RecordCount(), SourceRows);
    EXPECT_EQ(copy->Fields().Count(), 2);
    EXPECT_EQ(copy->ValueAt(9, 1), Variant(QStringLiteral("Region 2")));
}

// A full disk halfway: the error goes to the caller and the database holds no part of the table.
TEST_F(SaveToNewTableTest, AFullDiskLeavesNoTable) {
    FaultyVfs vfs(dir.path());
    for (const auto& [name, write] : writes) {
        vfs.setWriteBudget(300000);
        EXPECT_EQ(ErrorOf([&] { save(write); }), 3035) << name;
        vfs.setWriteBudget(-1);
        EXPECT_EQ(targetTables(), "Keep:1") << name;
    }
}

// The program killed at any moment of the copy: afterwards the database holds the whole table or
// none of it, and what it held before.
TEST_F(SaveToNewTableTest, AKillHalfwayLeavesNoTable) {
    for (const auto& [name, write] : writes) {
        int killedHalfway = 0;
        for (int delayMs : {30, 80, 150, 250, 400}) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                try {
                    save(write);
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
            QThread::msleep(delayMs);
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string after = targetTables();
            if (WIFSIGNALED(status) && after == "Keep:1") ++killedHalfway;
            EXPECT_TRUE(after == "Keep:1" || after == "Keep:1 S:" + std::to_string(SourceRows))
                << name << " killed after " << delayMs << " ms: " << after;
            if (after != "Keep:1") ws()->OpenDatabase(target)->TableDefs().Delete("S");
        }
        EXPECT_GT(killedHalfway, 0) << name << ": no kill came before the copy was done";
    }
}
