#pragma once

#include "graphs/StatisticsChoice.h"

#include <QString>
#include <vector>

namespace chart {
class ChartControl;
}

namespace graphs {

// The regression equation of a fitted curve: the text of its window and of the set's legend, from
// the coefficients in data units. `choice` is the curve option (1 Linear, 2 Polynomial, 3..11 the
// other forms by their chart CurveType + 2); `order` the polynomial order fitted. Empty texts when
// the form has no equation.
struct RegressionEquation {
    QString window;
    QString legend;
};
RegressionEquation EquationFor(int choice, int curveType, int order, const QString& y, double r,
                               const std::vector<double>& c, double fx, double fy);

// The chart's polynomial order for a typed order: at least 2, at most 9, below the point count.
int ClampedCurveOrder(double typed, int numPoints);

// Applies the statistics choices to the current set of the chart, whichever window is active, asks
// whether the regression equation is wanted, writes it into the set's legend and a new text window,
// and has the chart draw. With EquationOnly set (a point click) it only offers the equation of the
// graph as drawn. The first form works on the active graph window's chart with the statistics
// dialog's choices as they stand.
void AddTrendLines();
void AddTrendLines(chart::ChartControl& chart, const StatisticsChoice& choice);

} // namespace graphs
