#pragma once

#include "chart/layout/legend/LegendEntry.h"

#include <QRectF>
#include <vector>

namespace chart {

class LayoutContext;

// The legend box: placed on the side LegendPos names (0 right, 1 bottom, 2 left, 3 top, 4 hidden),
// sized to its texts within bounds (long texts are elided, never overlap), and taken out of the room
// left for the graph.
class LegendLayout {
public:
    // Draws the legend into the scene and shrinks `room` by the space it took. Returns the legend's
    // rectangle (empty when nothing was drawn).
    static QRectF place(LayoutContext& ctx, const std::vector<LegendEntry>& entries, QRectF& room);
    static void drawSwatch(LayoutContext& ctx, const LegendEntry& e, const QRectF& box);
};

} // namespace chart
