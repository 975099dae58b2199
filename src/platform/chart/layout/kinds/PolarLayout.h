#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Polar (10): angle XPos in degrees (evenly spaced when a set has no X positions), radius Data;
// rings with radius labels, spokes every 30 degrees, angle 0 to the right and counter-clockwise,
// each set a closed line with symbols.
class PolarLayout : public KindLayout {
public:
    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
