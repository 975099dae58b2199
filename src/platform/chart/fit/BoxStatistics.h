#pragma once

#include <vector>

namespace chart {

// The figures of one box of a box-whisker graph, in data units.
//
// From raw data: the box spans the quartiles Q1..Q3 (linear interpolation between the order
// statistics, so 1..9 gives 3, 5 and 7), the whiskers reach the most extreme values within 1.5 IQR
// of the box, and the notch spans median +- 1.57 IQR / sqrt(n).
// Parametric: the box is mean +- 1 SD, the whiskers +- 2 SD, the centre line the mean, and the notch
// the mean +- 1.96 SD / sqrt(n) (the mean's 95 % interval, as the median's notch is for the median).
struct BoxStatistics {
    int count = 0;
    double boxLow = 0, centre = 0, boxHigh = 0;
    double whiskerLow = 0, whiskerHigh = 0;
    double notchLow = 0, notchHigh = 0;
    double mean = 0, sd = 0; // sample SD (n - 1); 0 for fewer than two values

    static BoxStatistics raw(std::vector<double> values);
    static BoxStatistics parametric(const std::vector<double>& values);
    // The q-quantile (0..1) of sorted values by linear interpolation.
    static double quantile(const std::vector<double>& sorted, double q);
};

} // namespace chart
