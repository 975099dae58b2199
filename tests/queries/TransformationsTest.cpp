// The thirteen computations over small columns with known answers: negative, zero, Null and text
// operands, logarithms and roots of non-positive values, the guard, and tables too short for an action.
#include "queries/Transformations.h"
#include "vb/AppError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace queries;
using vb::Variant;

// Builds a column of doubles; whole numbers, texts and Nulls have to be given as Variants by hand.
std::vector<Variant> nums(std::initializer_list<double> v) {
    std::vector<Variant> out;
    for (double d : v) out.emplace_back(d);
    return out;
}

// Results as text: "~" for an empty row, "!" appended when the guard stopped the run.
QString run(int action, const std::vector<Variant>& x, const std::vector<Variant>& y = {},
            bool byField = true, const QString& constant = {}, const QString& power = {}) {
    TransformRequest r;
    r.action = action;
    r.byField = byField;
    r.constantText = constant;
    r.powerText = power;
    // Left out, the second column becomes Nulls, one for each row of x; by-constant and
    // one-operand cases leave it so, as they take nothing from it.
    std::vector<Variant> second = y.empty() ? std::vector<Variant>(x.size(), Variant::null()) : y;
    const TransformResult res = ComputeTransformation(x, second, r);
    QStringList parts;
    for (const auto& v : res.values) parts << (v ? QString::number(*v, 'g', 12) : QStringLiteral("~"));
    // For example "1,~,~!": one good row, then a stop that left the rest empty.
    return parts.join(u',') + (res.stopped ? QStringLiteral("!") : QString());
}

// The results are thrown away; 0 means that no program error was raised. An exception of another
// type passes through and fails the test.
int failure(int action, const std::vector<Variant>& x, const std::vector<Variant>& y = {},
            bool byField = true, const QString& constant = {}, const QString& power = {}) {
    try {
        run(action, x, y, byField, constant, power);
    } catch (const vb::AppError& e) {
        return e.number();
    }
    return 0;
}

// The steps are 3, 5, 7, the second step is 2 throughout, and the roots are 1 to 4.
const std::vector<Variant> kSquares = nums({1, 4, 9, 16});

TEST(Transformations, KnownAnswers) {
    // The cases run while the array is being built; the loop below just compares text. Minus and
    // times leave a row empty where a later operand is Null or no number, whereas plus takes the
    // leading number of its second operand: "2.5kg" gives 1 + 2.5 = 3.5, and "abc" counts as 0,
    // giving 1.
    struct Case {
        const char* what;
        QString got;
        QString expected;
    } cases[] = {
        {"1st derivative", run(ActFirstDerivative, kSquares), "~,3,5,7"},
        {"2nd derivative", run(ActSecondDerivative, kSquares), "~,~,2,2"},
        {"running sum", run(ActRunningSum, kSquares), "1,5,14,30"},
        {"square root", run(ActPower, kSquares, {}, true, {}, "0.5"), "1,2,3,4"},
        {"power of negatives, whole", run(ActPower, nums({-2, 0, 3}), {}, true, {}, "3"), "-8,0,27"},
        {"natural log", run(ActNLog, nums({0, 1, 100})), "~,0,4.60517018599"},
        {"log10", run(ActLog10, nums({0, 1, 100})), "~,0,2"},
        {"sine", run(ActSin, nums({0, M_PI / 2, -M_PI / 2})), "0,1,-1"},
        {"cosine", run(ActCos, nums({0, M_PI})), "1,-1"},
        {"e", run(ActExp, nums({0, 1, -1})), "1,2.71828182846,0.367879441171"},
        {"minus by field", run(ActMinus, nums({5, -1, 0}), nums({2, -1, 3})), "3,0,-3"},
        {"plus by field", run(ActPlus, nums({5, -1, 0}), nums({2, -1, 3})), "7,-2,3"},
        {"times by constant", run(ActTimes, nums({2, -3}), {}, false, "-1.5"), "-3,4.5"},
        {"division is real division",
         run(ActDivide, {Variant(int32_t(1)), Variant(int32_t(3))}, {}, false, "2"), "0.5,1.5"},
        {"division by zero is empty", run(ActDivide, nums({1, 2}), nums({0, 4})), "~,0.5"},
        {"a Null operand of a statement is empty",
         run(ActMinus, nums({1, 2}), {Variant(1.0), Variant::null()}), "0,~"},
        {"a later text without a number is empty",
         run(ActTimes, {Variant(2.0), Variant(QStringLiteral("abc"))}, {}, false, "3"), "6,~"},
        {"a later text number is taken",
         run(ActTimes, {Variant(2.0), Variant(QStringLiteral(" 4 "))}, {}, false, "3"), "6,12"},
        {"plus by constant with a unit", run(ActPlus, nums({1}), {}, false, "2.5kg"), "3.5"},
        {"plus by constant of no number", run(ActPlus, nums({1}), {}, false, "abc"), "1"},
        {"plus by field, leading number of a text",
         run(ActPlus, nums({1, 1}), {Variant(QStringLiteral("2x")), Variant(QStringLiteral("x"))}), "3,1"},
        {"text operands read as numbers",
         run(ActRunningSum, {Variant(QStringLiteral("12")), Variant(QStringLiteral("-2.5"))}), "12,9.5"},
        {"0.1 + 0.2 read as 0.3", run(ActSecondDerivative, nums({0, 0, 0.1 + 0.2})), "~,~,0.3"},
        {"two rows: no 2nd derivative", run(ActSecondDerivative, nums({1, 2})), "~,~"},
        {"one row: no 1st derivative", run(ActFirstDerivative, nums({1})), "~"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Transformations, TheGuardStopsAtTheFirstValueThatIsNoNumber) {
    const std::vector<Variant> mixed = {Variant(QStringLiteral("12")), Variant(QStringLiteral("abc")),
                                        Variant(3.0)};
    // The second row stops the run, so the third stays empty although 3 is a number.
    EXPECT_EQ(run(ActSin, mixed), QStringLiteral("%1,~,~!").arg(std::sin(12.0), 0, 'g', 12));
    // Null stops the sum and is not skipped, or the last row would read 3.
    EXPECT_EQ(run(ActRunningSum, {Variant(1.0), Variant::null(), Variant(2.0)}), "1,~,~!");
    // An empty text is no number either, and does not count as 0.
    EXPECT_EQ(run(ActPlus, {Variant(1.0), Variant(QStringLiteral("")), Variant(2.0)}, {}, false, "0"),
              "1,~,~!");
    // A date stops the run as text does, though it was made from the number 45000.
    EXPECT_EQ(run(ActNLog, {Variant(1.0), Variant::date(45000.0)}), "0,~!");
    // The statements test the first row only.
    EXPECT_EQ(run(ActMinus, {Variant(QStringLiteral("x")), Variant(1.0)}, nums({1, 1})), "~,~!");
    // The same text one row later empties that row without stopping the run, so no "!" follows.
    EXPECT_EQ(run(ActMinus, {Variant(1.0), Variant(QStringLiteral("x"))}, nums({1, 1})), "0,~");
    // The second row of a 2nd derivative is read without the guard.
    EXPECT_EQ(failure(ActSecondDerivative, {Variant(1.0), Variant::null(), Variant(2.0)}),
              vb::err::InvalidUseOfNull);
    // Blanks around a number, a sign and an exponent are accepted, and so is True; a decimal comma
    // is not.
    EXPECT_TRUE(CheckNumericValue(Variant(QStringLiteral(" -1.5e3 "))));
    EXPECT_TRUE(CheckNumericValue(Variant(true)));
    EXPECT_FALSE(CheckNumericValue(Variant(QStringLiteral("1,5"))));
}

TEST(Transformations, ErrorsCarryTheirNumbers) {
    // Each overflow lies past the largest double, about 1.8e308: e^710 (the limit is near 709.78),
    // 10^400 and 1e308 + 1e308 = 2e308. A Null second field raises for plus, while minus leaves
    // the row empty. A 2nd derivative needs a second row to read: one row raises, two give an
    // empty result.
    struct Case {
        const char* what;
        int got;
        int expected;
    } cases[] = {
        {"log of a negative", failure(ActNLog, nums({1, -1})), vb::err::InvalidProcedureCall},
        {"log10 of a negative", failure(ActLog10, nums({-5})), vb::err::InvalidProcedureCall},
        {"root of a negative", failure(ActPower, nums({-8}), {}, true, {}, "0.5"),
         vb::err::InvalidProcedureCall},
        {"e overflows", failure(ActExp, nums({710})), vb::err::Overflow},
        {"power overflows", failure(ActPower, nums({10}), {}, true, {}, "400"), vb::err::Overflow},
        {"sum overflows", failure(ActRunningSum, nums({1e308, 1e308})), vb::err::Overflow},
        {"Null second field of +", failure(ActPlus, nums({1}), {Variant::null()}), vb::err::InvalidUseOfNull},
        {"2nd derivative of one row", failure(ActSecondDerivative, nums({1})), vb::err::NoCurrentRecord},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // Each action must refuse an empty table. Constant and power are filled in, so that neither
    // can be what is missing.
    for (int a = 0; a < ActionCount; ++a)
        EXPECT_EQ(failure(a, {}, {}, true, "1", "2"), vb::err::NoCurrentRecord)
            << "empty table, action " << a;
}

} // namespace
