#pragma once

#include <vector>

namespace chart {

// The fitted curve of one set as drawn: what GSGetCC and GSGetCurveCoeff report.
struct FitRecord {
    int set = 0; // 1-based; NumSets + 1 for the overlay
    bool overlay = false;
    int curveType = 0;
    int order = 0;                    // polynomial order actually fitted, or the moving-average span
    bool drawn = false;               // a curve was drawn (enough usable points)
    std::vector<double> coefficients; // in the order of the curve form
    double r = 0;                     // correlation coefficient (0 without a curve)
};

} // namespace chart
