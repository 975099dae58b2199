/*
 * Turns colour numbers into QColors. A number is first wrapped onto 0..79, then looked up in the
 * fixed table when below 16 or placed along a ramp from 16 on. Sets and heights are first turned
 * into such numbers, so they can share that lookup. Nothing here keeps state, and numbers out of
 * range are clamped or wrapped, not refused.
 */
#include "chart/model/ChartColors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chart {

namespace {

constexpr std::array<QRgb, 16> kStandard = {
    0xff262626, // 0 black (a soft black reads better than pure black on screen)
    0xff2f6fb5, // 1 blue
    0xff3a9a4a, // 2 green
    0xff1fa8b8, // 3 cyan
    0xffd8453b, // 4 red
    0xff9a5bb8, // 5 magenta
    0xffa5693a, // 6 brown
    0xffc8c8c8, // 7 light grey
    0xff7a7a7a, // 8 dark grey
    0xff6aa6e6, // 9 bright blue
    0xff76c96c, // 10 bright green
    0xff6fd3dd, // 11 bright cyan
    0xfff08a5d, // 12 bright red (a warm orange-red, distinct from 4)
    0xffe07fc0, // 13 bright magenta
    0xffe3bd2d, // 14 yellow (deep enough to read on white)
    0xffffffff, // 15 white
};

// Sets take these in turn: distinct hues first, the bright variants after.
constexpr std::array<int, 14> kCycle = {1, 4, 2, 5, 3, 6, 12, 9, 10, 13, 11, 14, 8, 0};

struct Stop {
    double at;
    QRgb rgb;
};

// Takes the first segment whose end is at or past f and blends its two end colours channel by
// channel. The stops must be in rising order of `at`. With blues, f = 0.25 falls in 0..0.5, so t =
// 0.5, halfway between the first two colours.
QColor interpolate(const Stop* stops, int n, double f) {
    f = std::clamp(f, 0.0, 1.0);
    for (int i = 1; i < n; ++i) {
        if (f <= stops[i].at || i == n - 1) {
            const double span = stops[i].at - stops[i - 1].at;
            // Two stops at the same place give a zero span; t is then 0, which avoids the
            // division.
            const double t = span > 0 ? std::clamp((f - stops[i - 1].at) / span, 0.0, 1.0) : 0.0;
            const QColor a = QColor::fromRgb(stops[i - 1].rgb), b = QColor::fromRgb(stops[i].rgb);
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * t));
        }
    }
    // Reached only with a single stop, when the loop has no segment to try.
    return QColor::fromRgb(stops[n - 1].rgb);
}

} // namespace

QColor ChartColors::standard(int number) {
    return QColor::fromRgba(kStandard[size_t(std::clamp(number, 0, 15))]);
}

QColor ChartColors::ramp(int palette, double f) {
    // 0 greys, 1 blues, 2 greens, 3 reds, 4 heat, 5 ocean, 6 spectrum blue to red, 7 pastel rainbow.
    static const Stop greys[] = {{0, 0xff2b2b2b}, {1, 0xffefefef}};
    static const Stop blues[] = {{0, 0xff0d2f5e}, {0.5, 0xff3a7cc4}, {1, 0xffc6dcf3}};
    static const Stop greens[] = {{0, 0xff0f4020}, {0.5, 0xff3c9a50}, {1, 0xffcdebc6}};
    static const Stop reds[] = {{0, 0xff5a0d0d}, {0.5, 0xffcc3b30}, {1, 0xfff8cfc2}};
    static const Stop heat[] = {{0, 0xff2a0a0a}, {0.35, 0xffb3261e}, {0.7, 0xfff2a32b}, {1, 0xfffdf2b0}};
    static const Stop ocean[] = {{0, 0xff08234a}, {0.5, 0xff1f7fa8}, {1, 0xffb5ede4}};
    static const Stop spectrum[] = {{0, 0xff2c3e9e},   {0.2, 0xff2d7fd0}, {0.4, 0xff27b4a2},
                                    {0.6, 0xff9fcf3c}, {0.8, 0xfff1a52a}, {1, 0xffd7302b}};
    static const Stop pastel[] = {
        {0, 0xff8fb3e8}, {0.25, 0xff8fd6c4}, {0.5, 0xffd5e59a}, {0.75, 0xfff4c48e}, {1, 0xffeb9aa6}};
    // A palette number outside 1..7 falls back to the greys.
    switch (palette) {
    case 1:
        return interpolate(blues, 3, f);
    case 2:
        return interpolate(greens, 3, f);
    case 3:
        return interpolate(reds, 3, f);
    case 4:
        return interpolate(heat, 4, f);
    case 5:
        return interpolate(ocean, 3, f);
    case 6:
        return interpolate(spectrum, 6, f);
    case 7:
        return interpolate(pastel, 5, f);
    default:
        return interpolate(greys, 2, f);
    }
}

int ChartColors::wrap(int number) {
    if (number < 0) return 0;
    if (number <= 79) return number;
    // Wrapping skips 0, so a large number never turns into black by overflow: 80 gives 1, 158
    // gives 79 and 159 gives 1 again.
    return (number - 1) % 79 + 1;
}

QColor ChartColors::fromNumber(int number, int palette) {
    const int n = wrap(number);
    if (n < 16) return standard(n);
    // Divides by 63, not 64, so that both ends are reached: 16 gives 0 and 79 gives 63 / 63 = 1.
    return ramp(palette, double(n - 16) / double(RampSteps - 1));
}

int ChartColors::cycleNumber(int set) {
    // Sets below 1 count as set 1. Set 15 gives i = 14, and 14 % 14 = 0 starts the cycle over.
    const int i = std::max(set, 1) - 1;
    return kCycle[size_t(i) % kCycle.size()];
}

int ChartColors::heightNumber(double fraction, int lowNumber, int highNumber) {
    // std::clamp lets NaN through and lround has no useful result for it, so it counts as the
    // bottom of the scale. From 16 to 79, a fraction of 0.5 gives 47.5, which rounds to 48.
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    return int(std::lround(lowNumber + (highNumber - lowNumber) * fraction));
}

QColor ChartColors::grey(const QColor& c) {
    // c.rgb() carries no alpha, so the transparency is taken from c itself.
    const int g = qGray(c.rgb());
    return QColor(g, g, g, c.alpha());
}

} // namespace chart
