// The name check: every refusal in its order, what passes, and what it compares a name with (the
// forty name boxes, and the database's tables for the table being made).
#include "tables/CheckName.h"
#include "TablesFixture.h"
#include "tables/frmNewTableName.h"
#include "vb/AppError.h"

#include <QLineEdit>

namespace {

using namespace vb::err;
using tables_test::TablesFixture;

// One row of the table of cases. A name equal to currentSource stands for the table being made,
// any other for one of its fields.
struct Case {
    const char* what;
    QString name;
    QString currentSource;
    QStringList boxes; // texts of the first name boxes
    int expected;      // 0: passes
};

// GoogleTest finds this by argument lookup and prints the description in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class CheckNameTest : public TablesFixture, public ::testing::WithParamInterface<Case> {};

// Turns the thrown error into its number, with 0 for a name that passes, so refusals and passes
// can be compared alike. Exceptions of other types go through and fail the test.
int check(const QString& name) {
    try {
        tables::CheckName(name);
    } catch (const vb::AppError& e) {
        return e.number();
    }
    return 0;
}

TEST_P(CheckNameTest, RefusesWithItsNumber) {
    const Case& c = GetParam();
    auto* dialog = forms::Forms::instance<tables::frmNewTableName>();
    dialog->load();
    // The boxes count whatever the field count and whether or not they are enabled: the last one
    // given goes into the last row.
    for (int i = 0; i < c.boxes.size(); ++i) {
        // With three or more names the last one goes to row 39, the last of the forty: {"Temp",
        // "Rain", "Temp"} fills rows 0, 1 and 39. One or two names stay in the first rows.
        const int row = i == c.boxes.size() - 1 && c.boxes.size() > 2 ? 39 : i;
        dialog->txtColName(row)->setText(c.boxes[i]);
    }
    // Set before the check, which takes no table name of its own from this test.
    data::State().CurrentSource = c.currentSource;
    EXPECT_EQ(check(c.name), c.expected) << c.what;
}

const QString kTab = QStringLiteral("a\tb");

// A field's own name stands in one of the boxes, so one match passes and two are refused. Field
// names are compared without regard to case, so temp and TEMP clash, while table names are
// compared exactly, so sales passes beside Sales. Rows that break two rules at once, such as
// "[a\tb", fix which refusal comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckNameTest,
    ::testing::Values(
        Case{"empty", "", "T", {}, ErrEmptyName}, Case{"leading blank", " Lead", "T", {}, ErrLeadingBlank},
        Case{"leading blank before a bracket", " [x", "T", {}, ErrLeadingBlank},
        Case{"trailing blank", "Trail ", "T", {}, 0}, Case{"inner blank", "two words", "T", {}, 0},
        Case{"opening bracket", "a[b", "T", {}, ErrIllegalChars},
        Case{"closing bracket", "a]b", "T", {}, ErrIllegalChars},
        Case{"full stop", "a.b", "T", {}, ErrIllegalChars},
        Case{"exclamation mark", "a!b", "T", {}, ErrIllegalChars},
        Case{"apostrophe", "O'Neil", "T", {}, ErrIllegalChars},
        Case{"brackets before control characters", "[a\tb", "T", {}, ErrIllegalChars},
        Case{"tab", kTab, "T", {}, ErrControlChars},
        Case{"code 1", QStringLiteral("a") + QChar(1), "T", {}, ErrControlChars},
        Case{"double quote and digits", "\"x\" 12", "T", {}, 0},
        Case{"table named as a field", "Obs", "Obs", {"x", "y", "Obs"}, ErrFieldNamedAsTable},
        Case{"table named as a field of other case", "Obs", "Obs", {"obs"}, 0},
        Case{"table exists", "Sales", "Sales", {}, ErrTableExists},
        Case{"picture table exists", "Graphs_pic", "Graphs_pic", {}, ErrTableExists},
        Case{"table exists in other case", "sales", "sales", {}, 0},
        Case{"saved query is no table", "Big", "Big", {}, 0},
        Case{"new table", "Weather", "Weather", {"Temp"}, 0},
        Case{"field once", "Temp", "Weather", {"Temp", "Rain"}, 0},
        Case{"field twice", "Temp", "Weather", {"Temp", "Rain", "Temp"}, ErrSameFieldNames},
        Case{"field twice in other case", "Temp", "Weather", {"temp", "TEMP"}, ErrSameFieldNames},
        Case{"field named as another table", "Sales", "Weather", {"Sales"}, 0}),
    [](const ::testing::TestParamInfo<Case>& info) {
        QString n = QString::fromUtf8(info.param.what);
        // GoogleTest accepts only letters, digits and underscores in a test name, so "code 1"
        // becomes code_1. The descriptions must stay distinct after this change.
        for (QChar& ch : n)
            if (!ch.isLetterOrNumber()) ch = u'_';
        return n.toStdString();
    });

// The two outcomes differ in what they leave behind: a refusal because the table exists keeps the
// current database open, while a name that passes leaves it closed.
TEST_F(TablesFixture, TableExistsLeavesTheDatabaseOpen) {
    data::State().CurrentSource = "Sales";
    EXPECT_EQ(check("Sales"), ErrTableExists);
    // Asserted because the next line dereferences it.
    ASSERT_TRUE(data::State().CurrentDatabase);
    EXPECT_TRUE(data::State().CurrentDatabase->IsOpen());
    data::State().CurrentSource = "Fresh";
    EXPECT_EQ(check("Fresh"), 0);
    EXPECT_FALSE(data::State().CurrentDatabase->IsOpen());
}

// No dialog is loaded here, yet forty names are still returned, so code that goes through the rows
// needs no special case. Both a table name and a field name pass.
TEST_F(TablesFixture, WithoutTheDialogTheBoxesAreEmpty) {
    data::State().CurrentSource = "Fresh";
    EXPECT_EQ(check("Fresh"), 0);
    EXPECT_EQ(check("Field"), 0);
    EXPECT_EQ(tables::frmNewTableName::LoadedFieldNames().size(), 40);
}

TEST_F(TablesFixture, GivenFieldNamesStandForTheBoxes) {
    data::State().CurrentSource = "Fresh";
    // The list replaces the boxes and follows the same rule: "A" matches both entries, since case
    // is ignored, and is refused. In the next list it matches only itself.
    EXPECT_THROW(tables::CheckName("A", {"A", "a"}), vb::AppError);
    EXPECT_NO_THROW(tables::CheckName("A", {"A", "B"}));
}

} // namespace
