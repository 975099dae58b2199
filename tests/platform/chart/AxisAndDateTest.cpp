/*
 * Checks the arithmetic and text behind axis labels without laying out a chart. The date cases
 * step from a start date by a fixed increment and compare the text at a given point. The scale
 * cases check how a raw step and raw limits are rounded to ticks, and how tick values are then
 * written.
 */
#include "chart/layout/axes/AxisScale.h"
#include "chart/layout/axes/DateLabels.h"

#include <gtest/gtest.h>

using chart::AxisScale;
using chart::DateLabels;

// Points count from 1, so point n lies n - 1 increments after the start and point 1 is the start
// date itself. For 1999:12:30 with a step of one day, point 3 is two days on: 1/1, or 00/01/01
// with the year shown.
TEST(DateLabels, LabelsRunAcrossMonthAndYearEnds) {
    const struct {
        const char *start, *inc, *format;
        int point;
        const char* text;
    } cases[] = {
        {"1999:12:30", "0000:00:01", "m/d", 1, "12/30"},
        {"1999:12:30", "0000:00:01", "m/d", 3, "1/1"},
        {"1999:12:30", "0000:00:01", "yy/mm/dd", 3, "00/01/01"},
        {"2000:02:27", "0000:00:01", "m/d", 4, "3/1"}, // a leap year
        {"2001:02:27", "0000:00:01", "m/d", 3, "3/1"},
        {"1999:01:05", "0000:00:07", "m/d", 5, "2/2"},
        {"1999:01:31", "0000:01:00", "m/d", 2, "2/28"}, // the month's end stays a month's end
        {"1999:01:31", "0000:01:00", "m/d", 3, "3/31"},
        {"1999:11:15", "0000:01:00", "yyyy/mm", 3, "2000/01"},
        {"1999:06:01", "0000:13:00", "yyyy/mm", 2, "2000/07"}, // months above 12 carry into years
        {"1995:03:01", "0005:00:00", "yy/mm/dd", 3, "05/03/01"},
        {"1950:01:01", "0100:00:00", "yyyy", 2, "2050"},
        {"2003:4:7", "0:0:2", "m/d", 2, "4/9"},          // fields read leniently
        {"1999:12:30", "0000:00:00", "m/d", 9, "12/30"}, // a zero step gives equal labels
    };
    for (const auto& c : cases) {
        const DateLabels d(QString::fromLatin1(c.start), QString::fromLatin1(c.inc),
                           QString::fromLatin1(c.format));
        // Stops at the first date that fails to parse, so textAt is not asked of an invalid
        // object.
        ASSERT_TRUE(d.valid()) << c.start;
        EXPECT_EQ(d.textAt(c.point), QString::fromLatin1(c.text))
            << c.start << " + " << c.inc << " x " << c.point - 1;
    }
    // An empty start, text that is no date and a month of 13 must each be reported through
    // valid().
    EXPECT_FALSE(DateLabels("", "0000:00:01", "m/d").valid());
    EXPECT_FALSE(DateLabels("garbage", "0000:00:01", "m/d").valid());
    EXPECT_FALSE(DateLabels("1999:13:45", "0000:00:01", "m/d").valid());
}

TEST(AxisScale, NiceStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const std::pair<double, double> cases[] = {{0.7, 1},  {1.2, 2},      {2.0, 2},    {2.1, 5},    {4.9, 5},
                                               {5.1, 10}, {0.013, 0.02}, {730, 1000}, {1e-7, 1e-7}};
    for (auto [raw, nice] : cases) EXPECT_DOUBLE_EQ(AxisScale::niceStep(raw), nice) << raw;
    // The limits move outward to whole multiples of the step: with a step of 2, 0.3 goes down to 0
    // and 9.7 up to 10.
    const AxisScale s = AxisScale::nice(0.3, 9.7, 6);
    EXPECT_DOUBLE_EQ(s.min, 0);
    EXPECT_DOUBLE_EQ(s.max, 10);
    EXPECT_DOUBLE_EQ(s.step, 2);
    EXPECT_EQ(s.major, (std::vector<double>{0, 2, 4, 6, 8, 10}));
}

TEST(AxisScale, LabelsAreWrittenPlainlyOrInScientificForm) {
    const struct {
        double lo, hi, value;
        const char* text;
    } cases[] = {{0, 1, 0.4, "0.4"},     {0, 100, 40, "40"},       {-1, 1, 0, "0.0"},
                 {0, 2e9, 1e9, "1E+09"}, {0, 3e-6, 1e-6, "1E-06"}, {1000, 1500, 1200, "1200"},
                 {0, 0.05, 0.02, "0.02"}};
    for (const auto& c : cases) EXPECT_EQ(AxisScale::nice(c.lo, c.hi, 6).label(c.value), c.text) << c.value;
    // The limits widen to whole decades, 0.002 down to 0.001 and 3e7 up to 1e8. That spans 11
    // decades with 8 minor ticks (2 to 9 times the decade) in each, hence 88.
    const AxisScale log = AxisScale::logarithmic(0.002, 3e7);
    EXPECT_EQ(log.label(0.001), "0.001");
    EXPECT_EQ(log.label(1e6), "1000000");
    EXPECT_EQ(log.label(1e8), "1E+08");
    EXPECT_EQ(log.major.front(), 0.001);
    EXPECT_EQ(log.major.back(), 1e8);
    EXPECT_EQ(log.minor.size(), 8u * 11);
}
