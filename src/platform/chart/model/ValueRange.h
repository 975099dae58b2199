#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

class ChartModel;

// The span of the numbers a kind draws, scanned the same way by every kind: finite numbers only,
// with the span an empty scan falls back to.
struct ValueRange {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    void take(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return !(lo <= hi); }
    // The span, or [fallbackLo, fallbackHi] when nothing was taken.
    ValueRange orElse(double fallbackLo, double fallbackHi) const {
        return empty() ? ValueRange{fallbackLo, fallbackHi} : *this;
    }
    // Stretched to hold v (the 0 that bars grow from).
    ValueRange including(double v) const { return {std::min(lo, v), std::max(hi, v)}; }

    // The values of sets first..last at points 1..points.
    static ValueRange ofValues(const ChartModel& m, int firstSet, int lastSet, int points);
};

} // namespace chart
