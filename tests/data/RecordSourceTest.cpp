/*
 * Opens the program's record source in its different modes and checks what comes back, against a
 * small database file built afresh for each fixture test. Inputs and results both travel through
 * the shared data::State(): a test sets the path, source, query or sort flag there, calls
 * data::OpenRecordSource, then reads the recordset from the same state. The sort columns arrive
 * through two callbacks that read fixture members. Failures are compared by error number, and what
 * the state holds after a failure is checked too. The last test covers text rules and needs no
 * database.
 */
#include "data/RecordSource.h"
#include "AppErrorOf.h"
#include "TestPaths.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "vb/AppError.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using vb::Variant;

namespace {

// A database with the table Sales (Region, Month, Value) and nothing open, for each test.
class RecordSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is shared by the whole process, so values left by an earlier test would
        // otherwise decide which mode this one opens in.
        data::ProgramState::Reset();
        path_ = dir_.filePath(QStringLiteral("Sales.mdb"));
        auto db =
            dao::DBEngine::Workspaces(0)->CreateDatabase(path_, QString::fromLatin1(dao::dbLangGeneral));
        db->Execute(QStringLiteral("CREATE TABLE [Sales] ([Region] TEXT(50), [Month] LONG, [Value] DOUBLE)"));
        // The order is mixed on purpose, so stored and sorted order differ. South 1 holds the one
        // value not above 6, which gives the query tests four rows out of five.
        const struct {
            const char* region;
            int month;
            double value;
        } rows[] = {{"North", 2, 20}, {"South", 1, 5}, {"North", 1, 10}, {"East", 3, 7}, {"South", 2, 15}};
        for (const auto& r : rows)
            db->Execute(
                QStringLiteral("INSERT INTO [Sales] ([Region], [Month], [Value]) VALUES ('%1', %2, %3)")
                    .arg(QString::fromLatin1(r.region))
                    .arg(r.month)
                    .arg(r.value));
        db->Close();
        data::ProgramState& s = data::State();
        s.DatabasePath = path_;
        s.CurrentSource = QStringLiteral("Sales");
        // The callbacks read the members when called, so a test can assign x_ after SetUp and
        // still affect the next open. They capture this, so they must not be called once the
        // fixture is gone.
        s.SelectedZName = [this] { return z_; };
        s.SelectedXName = [this] { return x_; };
    }
    void TearDown() override {
        // A test may end with no database at all or with one it has closed itself, hence both
        // checks before closing.
        if (data::State().CurrentDatabase && data::State().CurrentDatabase->IsOpen())
            data::State().CurrentDatabase->Close();
        data::ProgramState::Reset();
    }
    // Joins region and month into one string per row, such as "North2", so a single comparison
    // checks both content and order. It needs an open recordset and leaves it at the end.
    static std::vector<QString> regionsAndMonths() {
        std::vector<QString> out;
        auto& rs = data::State().CurrentRecordset;
        rs->MoveFirst();
        while (!rs->Eof()) {
            out.push_back(rs->Value(QStringLiteral("Region")).toString() +
                          rs->Value(QStringLiteral("Month")).toString());
            rs->MoveNext();
        }
        return out;
    }

    QTemporaryDir dir_;
    QString path_;
    QString z_ = QStringLiteral("Region");
    QString x_ = QStringLiteral("Month");
};

} // namespace

TEST_F(RecordSourceTest, ATableOpensTableTypeInStoredOrder) {
    data::OpenRecordSource();
    auto& s = data::State();
    ASSERT_TRUE(s.CurrentDatabase && s.CurrentRecordset);
    EXPECT_EQ(s.CurrentRecordset->Type(), dao::dbOpenTable);
    EXPECT_EQ(s.CurrentRecordset->RecordCount(), 5);
    EXPECT_EQ(regionsAndMonths(), (std::vector<QString>{"North2", "South1", "North1", "East3", "South2"}));
    EXPECT_EQ(s.CurrentWorkspace, dao::DBEngine::Workspaces(0));
}

TEST_F(RecordSourceTest, AQueryOpensWithItsCountCompleteAtTheFirstRecord) {
    auto& s = data::State();
    // Flags in the state are numbers: -1 is set and 0 is clear.
    s.IsQuery = -1;
    s.QuerySql = QStringLiteral("SELECT * From [Sales] WHERE ((([Value])>6));");
    data::OpenRecordSource();
    EXPECT_EQ(s.CurrentRecordset->Type(), dao::dbOpenDynaset);
    // The values 20, 10, 7 and 15 pass the condition. A DAO dynaset normally counts just the
    // records visited so far, so a full count at position 0 has to be established by the open
    // itself.
    EXPECT_EQ(s.CurrentRecordset->RecordCount(), 4);
    EXPECT_EQ(s.CurrentRecordset->AbsolutePosition(), 0);
    EXPECT_EQ(s.CurrentRecordset->Name(), s.QuerySql);
}

TEST_F(RecordSourceTest, ASortedRequestSendsItsExactTextAndIsUsedUp) {
    auto& s = data::State();
    s.SortByZX = -1;
    data::OpenRecordSource();
    // The comparison is exact, including the two spaces before FROM and the missing space after
    // the comma.
    EXPECT_EQ(s.CurrentRecordset->Name(), QStringLiteral("SELECT *  FROM [Sales] Order By [Region],[Month]"));
    EXPECT_EQ(s.SortByZX, 0);
    EXPECT_EQ(regionsAndMonths(), (std::vector<QString>{"East3", "North1", "North2", "South1", "South2"}));
    data::CloseDatabase();
    // With the flag back at 0, the same source opens as a plain table again.
    data::OpenRecordSource();
    EXPECT_EQ(s.CurrentRecordset->Type(), dao::dbOpenTable);
}

TEST_F(RecordSourceTest, ASortedRequestOnAQuerySortsTheQuerysRows) {
    auto& s = data::State();
    s.IsQuery = -1;
    s.QuerySql = QStringLiteral("SELECT * From [Sales] WHERE ((([Value])>6));");
    s.SortByZX = -1;
    data::OpenRecordSource();
    // The saved query ends in a semicolon, which has to go before the text can stand in
    // parentheses as a subquery.
    EXPECT_EQ(s.CurrentRecordset->Name(),
              QStringLiteral(
                  "SELECT *  FROM (SELECT * From [Sales] WHERE ((([Value])>6))) Order By [Region],[Month]"));
    EXPECT_EQ(regionsAndMonths(), (std::vector<QString>{"East3", "North1", "North2", "South2"}));
}

TEST_F(RecordSourceTest, AFailedSortedOpenLeavesNoSortForTheNextGraph) {
    auto& s = data::State();
    x_ = QStringLiteral("Missing");
    s.SortByZX = -1;
    // Jet takes an unknown column name for a parameter without a value, which is error 3061. The
    // flag must be cleared on this path too, not just after a successful open.
    EXPECT_EQ(ErrorOf([] { data::OpenRecordSource(); }), 3061);
    EXPECT_EQ(s.SortByZX, 0);
    // A name with a bracket never reaches the engine as SQL.
    x_ = QStringLiteral("Month],[Value]) ; DROP TABLE [Sales");
    s.SortByZX = -1;
    // A number other than 3061 shows that the name was refused before any SQL ran.
    EXPECT_EQ(ErrorOf([] { data::OpenRecordSource(); }), 3125);
    EXPECT_EQ(s.SortByZX, 0);
    // x_ still holds the bad name, so this open succeeds only if no sort is attempted.
    data::OpenRecordSource();
    EXPECT_EQ(s.CurrentRecordset->RecordCount(), 5);
}

TEST_F(RecordSourceTest, UnsetVariableListsGiveEmptyNames) {
    auto& s = data::State();
    s.SelectedZName = nullptr;
    s.SelectedXName = nullptr;
    EXPECT_EQ(data::SortedSourceSql(QStringLiteral("T"), false, QString(), QString(), QString()),
              QStringLiteral("SELECT *  FROM [T] Order By [],[]"));
    s.SortByZX = -1;
    EXPECT_NE(ErrorOf([] { data::OpenRecordSource(); }), 0);
}

TEST_F(RecordSourceTest, AWorkbookPathOpensTheWorksheetWhateverElseIsSet) {
    auto& s = data::State();
    s.DatabasePath = testing_support::FixturePath(QStringLiteral("excel/ragged.xls"));
    s.ExcelConnect = QStringLiteral("Excel 8.0;HDR=NO;");
    s.CurrentSource = QStringLiteral("Sheet1");
    // Query and sort are set to be ignored: running this query would fail, as there is no such
    // table.
    s.IsQuery = -1;
    s.QuerySql = QStringLiteral("SELECT * FROM [Nowhere]");
    s.SortByZX = -1;
    data::OpenRecordSource();
    EXPECT_EQ(s.CurrentRecordset->Type(), dao::dbOpenTable);
    EXPECT_EQ(s.CurrentRecordset->RecordCount(), 5);
    // With HDR=NO the first row is data, and the columns get the names F1, F2 and so on.
    EXPECT_EQ(s.CurrentRecordset->Fields(0)->Name(), QStringLiteral("F1"));
    // The workbook path does not use up the sort request, unlike a sorted open of a database.
    EXPECT_EQ(s.SortByZX, -1);
    EXPECT_EQ(s.IsQuery, -1);
}

TEST_F(RecordSourceTest, ErrorsGoToTheCallerAndTheLastRecordsetStays) {
    auto& s = data::State();
    data::OpenRecordSource();
    auto before = s.CurrentRecordset;
    auto beforeDb = s.CurrentDatabase;
    s.CurrentSource = QStringLiteral("Missing");
    EXPECT_EQ(ErrorOf([] { data::OpenRecordSource(); }), 3011);
    EXPECT_EQ(s.CurrentRecordset, before);
    // The new database is stored before its source is opened, so after this failure the state
    // pairs a new database with the previous recordset.
    EXPECT_NE(s.CurrentDatabase, beforeDb);
    s.DatabasePath = dir_.filePath(QStringLiteral("gone.mdb"));
    EXPECT_EQ(ErrorOf([] { data::OpenRecordSource(); }), 3024);
}

TEST_F(RecordSourceTest, CloseDatabaseClosesItsRecordsetsAndPassesItsErrors) {
    EXPECT_EQ(ErrorOf([] { data::CloseDatabase(); }), 91);
    data::OpenRecordSource();
    auto rs = data::State().CurrentRecordset;
    data::CloseDatabase();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_TRUE(data::State().CurrentDatabase);
    // Closing keeps the pointer in the state, so a second close reaches a closed database and
    // gives 3420, not the 91 of a state without one.
    EXPECT_EQ(ErrorOf([] { data::CloseDatabase(); }), 3420);
}

TEST(ModeRules, ExcelModeAndTheAccessCaption) {
    // The match is case-sensitive and looks at the end of the text.
    const std::pair<const char*, bool> excel[] = {
        {"C:\\Data\\Book.xls", true},
        {"C:\\Data\\BOOK.XLS", false},
        // A database in a folder whose name holds ".xls" is no workbook.
        {"/home/u/my.xls files/Sales.mdb", false},
        {"/home/u/Sales.xls.mdb", false},
        {"Tessary Graph - Current Open Database Is /data/Sales.mdb", false},
        {"", false},
    };
    for (const auto& [text, expected] : excel)
        EXPECT_EQ(data::IsExcelMode(QString::fromUtf8(text)), expected) << text;
    EXPECT_TRUE(data::IsAccessCaption(data::AccessCaption(QStringLiteral("/d/x.mdb"))));
    EXPECT_EQ(data::AccessCaption(QStringLiteral("/d/x.mdb")),
              QStringLiteral("Tessary Graph - Current Open Database Is /d/x.mdb"));
    EXPECT_FALSE(data::IsAccessCaption(QStringLiteral("Tessary Graph")));
    EXPECT_FALSE(data::IsAccessCaption(QStringLiteral("Tessary Graph - current open database is x")));
}
