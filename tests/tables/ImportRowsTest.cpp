// The one writer of the imports: the table made and every row a reader gives appended, in one
// transaction; progress told between batches; a failure or a cancel leaves no table.
#include "tables/ImportRows.h"
#include "AppErrorOf.h"
#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using vb::Variant;

namespace {

// Gives the batches as they are, then raises `failure` (0: none) once they are all given.
class ScriptedRows final : public tables::RowReader {
public:
    ScriptedRows(std::vector<std::vector<tables::ImportRow>> batches, int failure)
        : batches_(std::move(batches)), failure_(failure) {}
    const std::vector<tables::ImportColumn>& Columns() const override { return columns_; }
    // Hands out one batch a call, by reference to const members that live as long as the reader.
    // An empty batch between others is not the end; only Ended tells that.
    const std::vector<tables::ImportRow>& Next() override {
        if (next_ < batches_.size()) return batches_[next_++];
        if (failure_) throw vb::AppError(failure_, QStringLiteral("The reading stopped."));
        return none_;
    }
    // True as soon as the last batch is handed out, before a scripted failure is raised. The
    // failure case therefore passes only when the import calls Next once more after Ended has
    // turned true.
    bool Ended() const override { return next_ == batches_.size(); }
    qint64 Done() const override { return qint64(next_); }
    qint64 Total() const override { return qint64(batches_.size()); }

private:
    // One Double column, so each row in the cases holds a single value.
    const std::vector<tables::ImportColumn> columns_{{.name = QStringLiteral("A"), .type = dao::dbDouble}};
    const std::vector<std::vector<tables::ImportRow>> batches_;
    const std::vector<tables::ImportRow> none_;
    const int failure_;
    size_t next_ = 0;
};

struct Case {
    const char* name;
    std::vector<std::vector<tables::ImportRow>> batches;
    int failure = 0;        // raised by the reader after its batches
    qint64 cancelAfter = 0; // the progress told this far answers "stop" (0: never)
    int error = 0;          // what the import raises
    std::vector<double> rows;
    std::vector<qint64> progress; // how far each progress told was
};

// Progress counts batches, not rows, and the last batch is not told. In the first case the three
// batches hold 2, 0 and 1 rows: 1 and 2 are told, the empty batch included. In the cancel case the
// answer to 2 is "stop", and the import ends in DialogCancelled.
const Case cases[] = {
    {"batches_with_none_between",
     {{{Variant(1.0)}, {Variant(2.0)}}, {}, {{Variant(3.0)}}},
     0,
     0,
     0,
     {1, 2, 3},
     {1, 2}},
    {"one_batch_tells_no_progress", {{{Variant(1.0)}}}, 0, 0, 0, {1}, {}},
    {"no_rows_at_all", {{}}, 0, 0, 0, {}, {}},
    {"a_failure_after_rows",
     {{{Variant(1.0)}}, {{Variant(2.0)}}},
     vb::err::DataTypeConversion,
     0,
     vb::err::DataTypeConversion,
     {},
     {1}},
    {"a_cancel",
     {{{Variant(1.0)}}, {{Variant(2.0)}}, {{Variant(3.0)}}},
     0,
     2,
     vb::err::DialogCancelled,
     {},
     {1, 2}},
};

class ImportRowsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = ws()->CreateDatabase(dir.filePath(QStringLiteral("t.mdb")));
        // A table that was there before, so that a failed import is seen to leave the others
        // alone.
        db->Execute(QStringLiteral("CREATE TABLE [Keep] ([A] LONG)"));
    }
    static std::shared_ptr<dao::Workspace> ws() { return dao::DBEngine::Workspaces(0); }
    QStringList tables() const {
        QStringList names;
        for (const auto& td : db->TableDefs())
            if (!td->Name().startsWith(QLatin1String("MSys"))) names << td->Name();
        // Sorted, so that the checks don't depend on the order in which the database lists its
        // tables.
        names.sort();
        return names;
    }

    // Declared before db and so destroyed after it: the folder goes only once the fixture has
    // released its database.
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
};

TEST_P(ImportRowsTest, WritesWhatTheReaderGivesOrNothing) {
    const Case& c = GetParam();
    ScriptedRows rows(c.batches, c.failure);
    std::vector<qint64> told;
    const auto progress = [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, qint64(c.batches.size()));
        told.push_back(done);
        // False asks the import to stop. The counts told start at 1, so a cancelAfter of 0 matches
        // none.
        return done != c.cancelAfter;
    };
    EXPECT_EQ(ErrorOf([&] {
                  tables::WriteImport(*ws(), *db, {.name = QStringLiteral("T"), .observation = true}, rows,
                                      progress);
              }),
              c.error);
    EXPECT_EQ(told, c.progress);
    if (c.error) {
        EXPECT_EQ(tables(), QStringList({QStringLiteral("Keep")}));
        return;
    }
    ASSERT_EQ(tables(), QStringList({QStringLiteral("Keep"), QStringLiteral("T")}));
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    ASSERT_EQ(rs->RecordCount(), qint64(c.rows.size()));
    // RowAt counts from 0, Observation from 1: row 0 of the first case is {1, 1.0}, the number
    // being a 32-bit integer.
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(rs->RowAt(qint64(i)), (std::vector<Variant>{Variant(int32_t(i + 1)), Variant(c.rows[i])}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportRowsTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
