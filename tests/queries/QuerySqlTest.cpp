// The statements the three dialogs build, from tables of choices.
#include "queries/QueryRoad.h"

#include <gtest/gtest.h>

using namespace queries;

// Compares the SQL text built by SortQuery, LimitQuery and MergeQuery, and the verdicts of
// IsLimitNumber and IsPlainName, with literal expectations; no window or database is involved. The
// comparison is exact, so blanks and letter case count, such as the two blanks before FROM in a
// sort. The two checks belong to the builders' input: names are placed between brackets and
// numbers are placed bare.
TEST(QuerySql, SortKeysInOrderEachAscending) {
    struct Case {
        QStringList keys;
        const char* sql;
    } cases[] = {
        {{"Amount"}, "SELECT *  FROM [Sales] Order By [Amount]"},
        {{"Region", "Amount"}, "SELECT *  FROM [Sales] Order By [Region],[Amount]"},
        {{"A", "B", "C", "D"}, "SELECT *  FROM [Sales] Order By [A],[B],[C],[D]"},
        {{"x", "x"}, "SELECT *  FROM [Sales] Order By [x],[x]"},
        {{"two words"}, "SELECT *  FROM [Sales] Order By [two words]"},
    };
    for (const Case& c : cases) EXPECT_EQ(SortQuery("Sales", c.keys), QLatin1String(c.sql));
}

TEST(QuerySql, LimitConditionsForEveryOperatorAndType) {
    const char* ops[] = {"=", "<", ">", "<=", ">="};
    // The operator is copied into the statement as given, between the bracketed field and the
    // value.
    for (const char* op : ops)
        EXPECT_EQ(LimitQuery("T", {{"Amount", op, "10", false}}),
                  QStringLiteral("SELECT * From [T] WHERE ((([Amount])") + QLatin1String(op) +
                      QStringLiteral("10))"));
    // The last member of a condition marks text, which is quoted with inner quotes doubled:
    // O'Brien becomes 'O''Brien'. A value that begins with a quote therefore starts with three of
    // them and remains one literal to its end. Two conditions each keep their own parentheses and
    // are joined by AND inside a shared outer pair.
    struct Case {
        std::vector<LimitCondition> conditions;
        const char* sql;
    } cases[] = {
        {{{"Amount", ">=", "10", false}}, "SELECT * From [T] WHERE ((([Amount])>=10))"},
        {{{"Region", "=", "North", true}}, "SELECT * From [T] WHERE ((([Region])='North'))"},
        {{{"Region", "=", "O'Brien", true}}, "SELECT * From [T] WHERE ((([Region])='O''Brien'))"},
        {{{"Amount", ">", "1", false}, {"Amount", "<", "5", false}},
         "SELECT * From [T] WHERE ((([Amount])>1) AND (([Amount])<5))"},
        {{{"Region", "<>", "a", true}, {"Units", "<=", "-2.5E3", false}},
         "SELECT * From [T] WHERE ((([Region])<>'a') AND (([Units])<=-2.5E3))"},
        {{{"Units", "=", "3", false}, {"Region", ">=", "N", true}},
         "SELECT * From [T] WHERE ((([Units])=3) AND (([Region])>='N'))"},
        {{{"Region", "=", "x", true}, {"Region", "=", "'; DROP TABLE T; --", true}},
         "SELECT * From [T] WHERE ((([Region])='x') AND (([Region])='''; DROP TABLE T; --'))"},
    };
    for (const Case& c : cases) EXPECT_EQ(LimitQuery("T", c.conditions), QLatin1String(c.sql));
}

// An optional sign, digits with at most one dot, and an optional exponent that needs digits of its
// own. Digits may be missing on one side of the dot but not on both, so ".5" and "5." pass and "."
// fails. Blanks and commas are refused, and so is "1 OR 1=1", which would otherwise stand unquoted
// in the condition.
TEST(QuerySql, OnlyPlainNumbersStandBareInALimit) {
    const char* numbers[] = {"10", "-3", "+4.5", "1.5E3", "2e-7", ".5", "5.", "007"};
    const char* refused[] = {"", "abc", "1.2.3", "1e", "--1", "1 OR 1=1", "0x10", "1,5", " 1", "E5", "."};
    for (const char* n : numbers) EXPECT_TRUE(IsLimitNumber(QLatin1String(n))) << n;
    for (const char* n : refused) EXPECT_FALSE(IsLimitNumber(QLatin1String(n))) << n;
}

TEST(QuerySql, MergeJoinsEveryPair) {
    std::vector<std::pair<QString, QString>> pairs;
    const char* expected[] = {
        "SELECT * FROM [A] INNER JOIN [B] ON [A].[a1] = [B].[b1]",
        "SELECT * FROM [A] INNER JOIN [B] ON [A].[a1] = [B].[b1] And [A].[a2] = [B].[b2]",
        "SELECT * FROM [A] INNER JOIN [B] ON [A].[a1] = [B].[b1] And [A].[a2] = [B].[b2] And [A].[a3] = "
        "[B].[b3]",
        "SELECT * FROM [A] INNER JOIN [B] ON [A].[a1] = [B].[b1] And [A].[a2] = [B].[b2] And [A].[a3] = "
        "[B].[b3] "
        "And [A].[a4] = [B].[b4]",
        "SELECT * FROM [A] INNER JOIN [B] ON [A].[a1] = [B].[b1] And [A].[a2] = [B].[b2] And [A].[a3] = "
        "[B].[b3] "
        "And [A].[a4] = [B].[b4] And [A].[a5] = [B].[b5]",
    };
    // The pairs accumulate over the rounds, so round k passes k pairs and expects k - 1 times
    // "And". Round 2 joins on a1 = b1 and a2 = b2.
    for (int k = 1; k <= 5; ++k) {
        pairs.emplace_back(QStringLiteral("a%1").arg(k), QStringLiteral("b%1").arg(k));
        EXPECT_EQ(MergeQuery("A", "B", pairs), QLatin1String(expected[k - 1])) << k;
    }
}

// A bracket inside a name would upset the brackets put around it. A leading blank passes here,
// since this checks the form of a name and not whether such a field exists.
TEST(QuerySql, PlainNamesHoldNoBracket) {
    EXPECT_TRUE(IsPlainName("Amount"));
    EXPECT_TRUE(IsPlainName(" blank first"));
    EXPECT_FALSE(IsPlainName(""));
    EXPECT_FALSE(IsPlainName("x]"));
    EXPECT_FALSE(IsPlainName("[x"));
}
