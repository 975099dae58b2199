/*
 * Computes the box, whiskers, notch, mean and deviation of one sample, either from its order
 * statistics or from mean and deviation alone. Both routes drop non-finite values first, and count
 * holds what remains; with nothing left, all figures stay 0.
 */
#include "chart/fit/BoxStatistics.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// In extended precision, whose range holds the squares of the largest values a chart draws.
void meanAndSd(const std::vector<double>& v, double& mean, double& sd) {
    mean = 0;
    sd = 0;
    if (v.empty()) return;
    long double sum = 0;
    for (double x : v) sum += x;
    const long double m = sum / v.size();
    mean = double(m);
    if (v.size() < 2) return;
    long double ss = 0;
    for (double x : v) ss += (x - m) * (x - m);
    sd = double(std::sqrt(ss / (v.size() - 1)));
}

} // namespace

// The values must already be in ascending order. For 10, 20, 30, 40 and q 0.25 the position is
// 0.75, which gives 17.5.
double BoxStatistics::quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    const double h = (double(sorted.size()) - 1) * std::clamp(q, 0.0, 1.0);
    const size_t lo = size_t(std::floor(h));
    // At q 1, or with a single value, there is no upper neighbour to interpolate towards.
    if (lo + 1 >= sorted.size()) return sorted.back();
    return sorted[lo] + (h - double(lo)) * (sorted[lo + 1] - sorted[lo]);
}

BoxStatistics BoxStatistics::raw(std::vector<double> values) {
    BoxStatistics b;
    // This must precede the sort, because NaN breaks the ordering std::sort requires.
    values.erase(std::remove_if(values.begin(), values.end(), [](double x) { return !std::isfinite(x); }),
                 values.end());
    b.count = int(values.size());
    if (values.empty()) return b;
    std::sort(values.begin(), values.end());
    meanAndSd(values, b.mean, b.sd);
    b.boxLow = quantile(values, 0.25);
    b.centre = quantile(values, 0.5);
    b.boxHigh = quantile(values, 0.75);
    const double iqr = b.boxHigh - b.boxLow;
    const double lowFence = b.boxLow - 1.5 * iqr, highFence = b.boxHigh + 1.5 * iqr;
    // Whiskers end on actual data. For 1 to 8 and 20 the fences are -3 and 13, so they reach 1 and
    // 8. The box lies within the fences, so both searches find a value.
    b.whiskerLow = *std::lower_bound(values.begin(), values.end(), lowFence);
    b.whiskerHigh = *(std::upper_bound(values.begin(), values.end(), highFence) - 1);
    const double half = 1.57 * iqr / std::sqrt(double(values.size()));
    b.notchLow = b.centre - half;
    b.notchHigh = b.centre + half;
    return b;
}

BoxStatistics BoxStatistics::parametric(const std::vector<double>& all) {
    std::vector<double> values;
    for (double x : all)
        if (std::isfinite(x)) values.push_back(x);
    BoxStatistics b;
    b.count = int(values.size());
    if (values.empty()) return b;
    // No sorting is needed here. A single value has deviation 0, so all the limits fall on the
    // mean.
    meanAndSd(values, b.mean, b.sd);
    b.centre = b.mean;
    b.boxLow = b.mean - b.sd;
    b.boxHigh = b.mean + b.sd;
    b.whiskerLow = b.mean - 2 * b.sd;
    b.whiskerHigh = b.mean + 2 * b.sd;
    const double half = 1.96 * b.sd / std::sqrt(double(values.size()));
    b.notchLow = b.mean - half;
    b.notchHigh = b.mean + half;
    return b;
}

} // namespace chart
