#pragma once

#include "chart/fit/CurveFit.h"
#include "chart/fit/SeriesStatistics.h"

#include <vector>

namespace chart {

// Statistics and curve fits of one set, in data units.
//   CurveType 0 polynomial of order CurveOrder (least squares by QR on centred, scaled x, mapped
//   back to powers of x); 1 y = a + b ln x; 2 y = a e^(bx); 3 y = a x e^(-bx); 4 y = a x^b;
//   5 y = a + b/x; 6 y = a/(b + x); 7 y = 1/(a + bx); 8 y = x/(ax + b); 9 y = 1/(a + bx)^2 (each by
//   least squares on its linearised form); 10 natural cubic spline; 11/12 moving average over
//   CurveOrder points plotted at the midpoint / the end point.
// Points a form cannot use are left out (x <= 0 for ln x and the power; y <= 0 where ln y or sqrt y
// is taken; x = 0 or y = 0 where they are divided by). Too few usable points give an invalid fit
// with r = 0.
class FitEngine {
public:
    static constexpr int MaxPolynomialOrder = 30;

    static SeriesStatistics statistics(const std::vector<double>& ys);
    // The least-squares line: coefficients (intercept, slope) and Pearson's r with the slope's sign.
    static CurveFit bestFitLine(const std::vector<double>& xs, const std::vector<double>& ys);
    static CurveFit fit(int curveType, int curveOrder, const std::vector<double>& xs,
                        const std::vector<double>& ys);

private:
    static CurveFit polynomial(int order, const std::vector<double>& xs, const std::vector<double>& ys);
    static CurveFit linearised(int curveType, const std::vector<double>& xs, const std::vector<double>& ys);
    static CurveFit spline(const std::vector<double>& xs, const std::vector<double>& ys);
    static CurveFit movingAverage(int curveType, int span, const std::vector<double>& xs,
                                  const std::vector<double>& ys);
};

} // namespace chart
