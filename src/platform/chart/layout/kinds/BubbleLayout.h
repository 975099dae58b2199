#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

class LayoutContext;

// Bubble (12): a circle per point at x = XPos(1, p), y = XPos(2, p), its area in proportion to
// abs(Data(1, p)), the largest about an eighth of the plot wide; semi-transparent, the largest drawn
// first so that small bubbles stay on top and clickable; negative sizes are outlined only. Legend(p)
// is written on (or over) its bubble; the legend box lists the bubbles only up to 20 of them, and
// only then does each bubble get a colour of its own.
class BubbleLayout : public KindLayout {
public:
    static constexpr int MostListed = 20;

    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;

    static QColor bubbleColour(const LayoutContext& ctx, int point);
};

} // namespace chart
