#pragma once

#include <vector>

namespace chart {

// A fitted curve in data units. Coefficients follow the order of the curve form: c0, c1, ..., cN for
// a polynomial, (a, b) for the two-constant forms, none for the spline and the moving averages.
struct CurveFit {
    bool valid = false;
    int curveType = 0;
    int order = 0; // polynomial order, or the moving-average span
    std::vector<double> coefficients;
    double r = 0;
    // The spline's knots and second derivatives; the moving average's points.
    std::vector<double> xs, ys, second;

    // The curve's value at x; NaN where the form is undefined or outside the spline's knots.
    double evaluate(double x) const;
    // Curves drawn through points of their own (the moving averages) rather than evaluated.
    bool isPointCurve() const { return curveType == 11 || curveType == 12; }
};

} // namespace chart
