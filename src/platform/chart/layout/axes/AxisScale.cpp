/*
 * Turns a value range into axis limits, tick positions and label texts, and maps values to
 * fractions of the axis and back. The linear builders widen the range, choose a 1-2-5 step and let
 * makeLinearTicks() fill the ticks and the number format that label() later reads; the logarithmic
 * builder fills its decades directly. addLinearMinors() and thinDecades() refine a finished scale.
 * The small tolerances keep a limit that misses a multiple of the step by rounding error from
 * gaining or losing a tick.
 */
#include "chart/layout/axes/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

QString trimZero(QString s) {
    if (s == QStringLiteral("-0")) return QStringLiteral("0");
    return s;
}

// "1.5E+07": mantissa without needless zeros, a signed exponent of at least two digits.
QString scientific(double v) {
    if (v == 0) return QStringLiteral("0");
    // The nudge keeps an exact power of ten whose logarithm falls a hair short from dropping to
    // the lower exponent.
    int e = int(std::floor(std::log10(std::fabs(v)) + 1e-12));
    double m = v / std::pow(10.0, e);
    if (std::fabs(m) >= 9.9999999) {
        m /= 10;
        ++e;
    }
    QString ms = QString::number(m, 'f', 2);
    while (ms.contains(u'.') && (ms.endsWith(u'0') || ms.endsWith(u'.'))) ms.chop(1);
    return QStringLiteral("%1E%2%3")
        .arg(ms, e < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(e), 2, 10, QLatin1Char('0'));
}

} // namespace

void AxisScale::widen(double& lo, double& hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (lo > hi) std::swap(lo, hi);
    // Relative test, with <= so that 0..0 counts as flat too. A flat 8 becomes 4..12 and a flat -8
    // becomes -12..-4; zero has no size to scale by, so it gets 0..1.
    if (hi - lo <= std::max(std::fabs(hi), std::fabs(lo)) * 1e-12) {
        const double v = lo;
        if (v == 0) {
            lo = 0;
            hi = 1;
        } else {
            lo = v - std::fabs(v) * 0.5;
            hi = v + std::fabs(v) * 0.5;
        }
    }
}

// Splits raw into a power of ten and a factor from 1 to 10, then rounds the factor up: 0.03 is 3 *
// 0.01 and gives 0.05. Zero, negative, NaN and infinite input gives 1.
double AxisScale::niceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double e = std::floor(std::log10(raw));
    const double base = std::pow(10.0, e);
    const double f = raw / base;
    double n;
    if (f <= 1.0 + 1e-9)
        n = 1;
    else if (f <= 2.0 + 1e-9)
        n = 2;
    else if (f <= 5.0 + 1e-9)
        n = 5;
    else
        n = 10;
    return n * base;
}

void AxisScale::makeLinearTicks() {
    major.clear();
    minor.clear();
    const double first = std::ceil(min / step - 1e-9) * step;
    for (int i = 0; i < 1000; ++i) {
        // Multiplied out from the first tick rather than summed, so rounding errors don't build up
        // along the axis.
        double v = first + i * step;
        if (v > max + step * 1e-9) break;
        if (std::fabs(v) < step * 1e-9) v = 0;
        major.push_back(v);
    }
    // Just enough decimals for the step: 0.05 gives 2, while 20 gives 0. The whole axis shares one
    // format.
    decimals_ = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    const double big = std::max(std::fabs(min), std::fabs(max));
    scientific_ = big >= 1e8 || (big > 0 && big < 1e-4) || decimals_ > 6;
}

AxisScale AxisScale::nice(double lo, double hi, int maxTicks) {
    widen(lo, hi);
    maxTicks = std::max(maxTicks, 2);
    AxisScale s;
    s.step = niceStep((hi - lo) / (maxTicks - 1));
    // A step that gives too many ticks once the limits are rounded out is raised once more.
    for (int guard = 0; guard < 4; ++guard) {
        s.min = std::floor(lo / s.step + 1e-9) * s.step;
        s.max = std::ceil(hi / s.step - 1e-9) * s.step;
        if ((s.max - s.min) / s.step <= maxTicks - 1 + 1e-9) break;
        // The factor 1.5 moves exactly one place up the 1-2-5 series. For 9..101 with 6 ticks,
        // step 20 rounds out to 0..120, six intervals where five are allowed, so the step becomes
        // 50 and the range 0..150.
        s.step = niceStep(s.step * 1.5);
    }
    if (s.max <= s.min) s.max = s.min + s.step;
    s.makeLinearTicks();
    return s;
}

// The limits stay as given, so the outer ticks may lie inside them: 3..17 with step 5 has ticks at
// 5, 10 and 15.
AxisScale AxisScale::fixed(double lo, double hi, int maxTicks) {
    widen(lo, hi);
    AxisScale s;
    s.min = lo;
    s.max = hi;
    s.step = niceStep((hi - lo) / std::max(maxTicks - 1, 1));
    s.makeLinearTicks();
    return s;
}

AxisScale AxisScale::logarithmic(double lo, double hi) {
    AxisScale s;
    s.log = true;
    if (!(lo > 0) || !std::isfinite(lo)) lo = hi > 0 ? hi / 10 : 1;
    if (!(hi > 0) || !std::isfinite(hi)) hi = lo * 10;
    if (lo > hi) std::swap(lo, hi);
    double a = std::floor(std::log10(lo) + 1e-9), b = std::ceil(std::log10(hi) - 1e-9);
    // A range on a single power of ten still gets one full decade: 100..100 becomes 100..1000.
    if (b <= a) b = a + 1;
    s.min = std::pow(10.0, a);
    s.max = std::pow(10.0, b);
    s.step = 1;
    for (int e = int(a); e <= int(b); ++e) {
        s.major.push_back(std::pow(10.0, e));
        if (e < int(b))
            for (int k = 2; k <= 9; ++k) s.minor.push_back(k * std::pow(10.0, e));
    }
    return s;
}

void AxisScale::addLinearMinors(int n) {
    if (log || n < 2) return;
    minor.clear();
    const double sub = step / n;
    const double first = std::ceil(min / sub - 1e-9) * sub;
    for (int i = 0; i < 5000; ++i) {
        const double v = first + i * sub;
        if (v > max + sub * 1e-9) break;
        // Distance from the first major in major steps; a whole number means a major already
        // stands here. The majors must be filled before this runs.
        const double k = (v - major.front()) / step;
        if (std::fabs(k - std::round(k)) < 1e-6) continue;
        minor.push_back(v);
    }
}

void AxisScale::thinDecades(double length, double minGap, double labelSpace) {
    if (!log || major.empty() || !(length > 0)) return;
    const double decades = std::log10(max) - std::log10(min);
    if (!(decades > 0) || !std::isfinite(decades)) return;
    const double perDecade = length / decades;
    // The steps of decades between labels, and between minor decade ticks: each divides the next.
    const int steps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    // Takes the smallest step that divides `within` and gives enough space, else `within` itself.
    // Because the minor step divides the label step, both fall on one regular grid of decades.
    auto stepFor = [&](double space, int within) {
        for (int k : steps)
            if (within % k == 0 && (k * perDecade >= space || k == within)) return k;
        return within;
    };
    const int labelStep = stepFor(labelSpace, 1000);
    const int minorStep = stepFor(minGap, labelStep);
    std::vector<int> within; // the multipliers kept inside a decade
    // 9 to 10 is the narrowest gap in a decade, about 0.046 of its length; with only 2 and 5 kept,
    // it is about 0.301.
    if (perDecade * std::log10(10.0 / 9.0) >= minGap)
        within = {2, 3, 4, 5, 6, 7, 8, 9};
    else if (perDecade * std::log10(2.0) >= minGap)
        within = {2, 5};
    const int first = int(std::floor(std::log10(min) + 1e-9)), last = int(std::ceil(std::log10(max) - 1e-9));
    // Read before the majors are cleared below, since the label step is counted down from this
    // decade.
    const int top = int(std::lround(std::log10(major.back())));
    auto inside = [&](double v) { return v >= min * (1 - 1e-9) && v <= max * (1 + 1e-9); };
    major.clear();
    minor.clear();
    for (int e = first; e <= last; ++e) {
        const double d = std::pow(10.0, e);
        if (inside(d)) {
            const int below = top - e;
            if (below % labelStep == 0)
                major.push_back(d);
            else if (below % minorStep == 0)
                minor.push_back(d);
        }
        for (int k : within)
            if (inside(k * d)) minor.push_back(k * d);
    }
    std::sort(minor.begin(), minor.end());
}

double AxisScale::fraction(double v) const {
    if (log) {
        // Zero and negatives have no logarithm; they land far below the axis. Other values are not
        // clamped to 0..1.
        if (!(v > 0)) return -1e9;
        return (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
    }
    return (v - min) / (max - min);
}

double AxisScale::valueAt(double f) const {
    if (log) return std::pow(10.0, std::log10(min) + f * (std::log10(max) - std::log10(min)));
    return min + f * (max - min);
}

QString AxisScale::label(double v) const {
    if (log) {
        const double a = std::fabs(v);
        if (a >= 1e-4 && a < 1e7) return trimZero(QString::number(v, 'g', 12));
        return scientific(v);
    }
    if (scientific_) return scientific(v);
    return trimZero(QString::number(v, 'f', decimals_));
}

} // namespace chart
