#pragma once

#include "chart/layout/legend/LegendEntry.h"

#include <QRectF>
#include <vector>

namespace chart {

class LayoutContext;

// What every kind has around it: the graph title on top, the legend, and the three axis titles
// (LeftTitle along the left, BottomTitle underneath, RightTitle on the right; style 1 of the left
// and right titles puts them horizontally above the plot's top corner).
class ChartFrame {
public:
    explicit ChartFrame(LayoutContext& ctx) : ctx_(ctx) {}
    // Draws the title and the legend and reserves the bands of the axis titles; leaves the room for
    // the kind in ctx.contentRect.
    void placeTitleAndLegend(const std::vector<LegendEntry>& legend);
    // Draws the axis titles along the plot the kind laid out.
    void placeAxisTitles();

private:
    LayoutContext& ctx_;
    QRectF leftBand_, rightBand_, bottomBand_, topBand_;
};

} // namespace chart
