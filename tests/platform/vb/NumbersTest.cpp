/*
 * Pins down how text, numbers and dates convert into each other, mostly with tables of inputs and
 * expected results. The first tests read and write plain doubles and check the rounding and
 * overflow rules. The later ones go through Variant, which adds a type to each value, and through
 * exact decimals, which are kept as text. Failed conversions throw AppError, so those tests check
 * its number and record a failure if nothing was thrown.
 */
#include "vb/Numbers.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"
#include "vb/Variant.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

using namespace vb;

struct LeadingCase {
    const char* text;
    double expected;
};

TEST(LeadingNumber, ReadsTheLeadingNumberOnly) {
    // Reading stops at the first character that does not fit. An exponent without digits is
    // dropped, so "2e+" gives 2, and D works like E. Hex is read as a signed 16-bit value: &HFFFF
    // is 65535 - 65536 = -1. "&O9" gives 0, since 9 is no octal digit.
    const LeadingCase cases[] = {
        {"", 0},        {"abc", 0},      {"12", 12},    {"  \t\n 12", 12}, {"-3.5", -3.5}, {"+7", 7},
        {"1.5.6", 1.5}, {"12abc", 12},   {"1e3", 1000}, {"1E-2x", 0.01},   {"2e", 2},      {"2e+", 2},
        {".5", 0.5},    {"-.25", -0.25}, {"&H10", 16},  {"&hFF", 255},     {"&HFFFF", -1}, {"&O17", 15},
        {"&O9", 0},     {"1,5", 1},      {"3 4", 3},    {"- 3", 0},        {"1D2", 100},   {"00012.50", 12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(LeadingNumber, SecondRuleIgnoresBlanksAnywhere) {
    // Blanks, tabs and line ends are skipped even inside the number, so "1 e 2" reads as 1e2 =
    // 100. This rule has no hex form: "&H10" gives 0, not 16.
    const LeadingCase cases[] = {
        {"1 2 3", 123}, {" 1 . 5", 1.5}, {"\t-\n2", -2}, {"1 e 2", 100},
        {"&H10", 0},    {"x1", 0},       {"4 5abc", 45},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumberIgnoringBlanks(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ToInt16, RoundsHalfToEvenAndOverflowsWithError6) {
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits. 32767.5 goes to the
    // even 32768 and overflows, while -32768.5 goes to the even -32768 and still fits.
    const std::pair<double, int> cases[] = {
        {0.5, 0},   {1.5, 2},       {2.5, 2},         {-0.5, 0},        {-1.5, -2},
        {3.333, 3}, {32767, 32767}, {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768}};
    for (auto [in, out] : cases) EXPECT_EQ(ToInt16(in), out) << in;
    for (double bad : {32767.5, 32768.0, -32768.6, 1e10}) {
        try {
            ToInt16(bad);
            ADD_FAILURE() << "no overflow for " << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
}

TEST(NumberToText, StandardConversion) {
    // At most 15 significant digits are written, which turns 0.30000000000000004 into 0.3. The
    // exponent form starts at 1E+15 and, for small numbers, between 0.0001 and 0.00001; its
    // exponent has at least two digits.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {100, "100"},
        {12.345, "12.345"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(NumberToText(v).toStdString(), text) << v;
}

TEST(FormatNumber, PatternsRoundTheDecimalText) {
    // Halves round away from zero on the decimal digits, not on the stored binary value: 2.675 is
    // stored slightly below that, yet gives 2.68. Zeros before the point set a minimum width, so 5
    // gives 05.00 and 1234.5 is not cut. A result that rounds to zero loses its minus sign.
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12.345, "0.00", "12.35"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {0, "0.00", "0.00"},
        {5, "00.00", "05.00"},
        {3.14159, "000.00", "003.14"},
        {1234.5, "00.00", "1234.50"},
        {-1.234, "0.00", "-1.23"},
        {0.995, "0.00", "1.00"},
        {99.995, "00.00", "100.00"},
        {-0.001, "0.00", "0.00"},
        {0.5, "0.000", "0.500"},
        {123, "Scientific", "1.23E+02"},
        {0.000123456, "Scientific", "1.23E-04"},
        {9.999, "Scientific", "1.00E+01"},
        {-45678, "Scientific", "-4.57E+04"},
        {0, "Scientific", "0.00E+00"},
        {7.5, "0", "8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.v, QString::fromLatin1(c.pattern)).toStdString(), c.text)
            << c.v << " " << c.pattern;
}

TEST(Numbers, DecimalCommaLocaleDoesNotTruncate) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* savedC = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string keep = savedC ? savedC : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be absent; the Qt default locale still is German
    // In German the comma is the decimal sign, so code that followed the locale would misread the
    // point in "1.5".
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(Variant(QStringLiteral("1.5")).toDouble(), 1.5);
    EXPECT_EQ(NumberToText(1.5).toStdString(), "1.5");
    EXPECT_EQ(FormatNumber(1.5, QStringLiteral("0.00")).toStdString(), "1.50");
    std::setlocale(LC_NUMERIC, keep.c_str());
    QLocale::setDefault(saved);
}

TEST(Twips, ConvertAtTheLogicalDpi) {
    EXPECT_DOUBLE_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_DOUBLE_EQ(PixelsToTwips(48, 96), 720);
    // 10665 * 120 / 1440 = 888.75: the conversion does not round to whole pixels.
    EXPECT_DOUBLE_EQ(TwipsToPixels(10665, 120), 888.75);
}

TEST(Variant, NullAndEmptyTextStayDistinct) {
    // Both count as empty cells, yet they compare unequal, and a null cannot be read as a number:
    // it raises 94, whereas text that is no number raises 13.
    const Variant n = Variant::null(), e = Variant(QString());
    EXPECT_TRUE(n.isNull());
    EXPECT_FALSE(e.isNull());
    EXPECT_NE(n, e);
    EXPECT_TRUE(n.isEmptyCell());
    EXPECT_TRUE(e.isEmptyCell());
    EXPECT_EQ(n.displayText(), QString());
    try {
        (void)n.toDouble();
        ADD_FAILURE();
    } catch (const AppError& err) {
        EXPECT_EQ(err.number(), 94);
    }
    try {
        (void)Variant("abc").toDouble();
        ADD_FAILURE();
    } catch (const AppError& err) {
        EXPECT_EQ(err.number(), 13);
    }
}

TEST(Variant, ConversionsFollowTheRunTime) {
    // True converts to -1, not 1.
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
    EXPECT_EQ(Variant(int16_t(7)).type(), VarType::Integer);
    EXPECT_EQ(Variant(int32_t(7)).type(), VarType::Long);
    EXPECT_EQ(Variant(2.5).toInt16(), 2);
    EXPECT_EQ(Variant(" 3.5 ").toDouble(), 3.5);
    // Currency keeps four decimal places, so 1.23456 becomes 1.2346.
    EXPECT_EQ(Variant::currency(1.23456).toString(), QStringLiteral("1.2346"));
    // The whole part counts days and the fraction is the time of day: day 36526 is 2000-01-01, and
    // .5 is noon.
    EXPECT_EQ(Variant::date(36526.5).toString(), QStringLiteral("2000-01-01 12:00:00"));
    EXPECT_TRUE(Variant("12").looksNumeric());
    EXPECT_FALSE(Variant("12a").looksNumeric());
    EXPECT_FALSE(Variant::date(1).isNumeric());
}

TEST(DateSerial, RoundTripsAroundTheEpoch) {
    EXPECT_DOUBLE_EQ(SerialFromDate(QDate(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(SerialFromDate(QDate(2000, 1, 1)), 36526);
    // Before day 0 the fraction still counts forward from midnight: -1.25 is day -1, 29 December,
    // plus a quarter of a day, so 06:00. Plain subtraction would give 18:00 on the 28th.
    EXPECT_EQ(DateTimeFromSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(SerialFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(DateTimeFromSerial(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
}

// Exact decimals keep every digit, byte for byte, in their canonical text.
TEST(DecimalValue, KeepsEveryDigitInCanonicalText) {
    // The canonical form has no plus sign, no exponent, no needless zeros and no negative zero.
    // The third entry is the largest value allowed, 2^96 - 1.
    const std::pair<const char*, const char*> cases[] = {
        {"123456789012345678", "123456789012345678"},
        {"-999999999999999999", "-999999999999999999"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-7922816251426433759354395033.5", "-7922816251426433759354395033.5"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"  +0012.5000 ", "12.5"},
        {"-0.000", "0"},
        {".25", "0.25"},
        {"1.5E3", "1500"},
        {"12345e-8", "0.00012345"},
        {"1.00000000000000000000000000009", "1"}, // past 28 places: dropped
    };
    for (const auto& [in, out] : cases) {
        const Variant v = Variant::decimal(QString::fromLatin1(in));
        EXPECT_EQ(v.type(), VarType::Decimal) << in;
        EXPECT_TRUE(v.isNumeric());
        EXPECT_EQ(v.toString().toLatin1(), QByteArray(out)) << in;
        EXPECT_EQ(v.displayText(), v.toString());
        EXPECT_DOUBLE_EQ(v.toDouble(), QString::fromLatin1(in).trimmed().toDouble()) << in;
    }
    EXPECT_EQ(Variant::decimal(QStringLiteral("1.50")), Variant::decimal(QStringLiteral("1.5")));
    // Equality takes the type into account: a decimal 18 and a double 18 are different values
    // here.
    EXPECT_FALSE(Variant::decimal(QStringLiteral("18")) == Variant(18.0));
    // Where a double would round, the decimal does not.
    EXPECT_NE(NumberToText(123456789012345678.0), QStringLiteral("123456789012345678"));
    // Malformed text raises 13. Well-formed numbers that are too large raise 6, beginning one
    // above the largest value.
    const std::pair<const char*, int> bad[] = {
        {"", 13},    {"abc", 13}, {"1.2.3", 13},
        {"1e", 13},  {"--1", 13}, {"79228162514264337593543950336", 6},
        {"1E29", 6},
    };
    for (const auto& [in, error] : bad) {
        try {
            Variant::decimal(QString::fromLatin1(in));
            ADD_FAILURE() << in;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), error) << in;
        }
    }
}

TEST(DecimalValue, CompareByValue) {
    // The list must stay strictly ascending, since the expected result is worked out from the
    // positions alone. Comparing as plain text would fail here: "9" sorts after "10.0001".
    const char* ascending[] = {"-100", "-99.5", "-2", "-1.25",   "0",
                               "0.05", "0.5",   "9",  "10.0001", "123456789012345678"};
    for (size_t i = 0; i < std::size(ascending); ++i)
        for (size_t j = 0; j < std::size(ascending); ++j) {
            // The result of DecimalText is dereferenced without a check, so each entry in the list
            // has to be a valid decimal.
            const int c = CompareDecimalText(*DecimalText(QString::fromLatin1(ascending[i])),
                                             *DecimalText(QString::fromLatin1(ascending[j])));
            EXPECT_EQ(c, i < j ? -1 : (i > j ? 1 : 0)) << ascending[i] << " " << ascending[j];
        }
}
