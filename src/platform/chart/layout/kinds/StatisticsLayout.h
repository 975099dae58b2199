#pragma once

#include "chart/fit/FitRecord.h"

#include <QColor>
#include <vector>

namespace chart {

class CartesianAxes;
class LayoutContext;

// The statistics lines and fitted curve of one set (or of the overlay) on the cartesian kinds.
// Code (TrendSets, OverlayTrendSets) 0..15 chooses the lines, + 16 adds the curve of the set's
// CurveType and CurveOrder.
class StatisticsLayout {
public:
    struct Series {
        int set = 0;
        bool overlay = false;
        bool onSecondAxis = false;
        int code = 0;
        int curveType = 0, curveOrder = 2;
        std::vector<double> xs, ys; // data units; x is the X position or the point number
        QColor colour;
    };
    struct Lines {
        bool mean = false, minMax = false, sd = false, bestFit = false;
    };
    static Lines linesOf(int code);
    // The values the horizontal lines stand at, so the axis can hold them.
    static std::vector<double> lineValues(const Series& s);
    // Draws the lines and the curve; records the fit in the scene when the code asks for a curve.
    static void draw(LayoutContext& ctx, const CartesianAxes& axes, const Series& s);
};

} // namespace chart
