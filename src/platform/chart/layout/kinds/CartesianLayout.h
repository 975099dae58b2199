#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Bar (3), line (6), log/lin (7), area (8), scatter (9), log/log (15) and lin/log (16): the kinds
// drawn on X and Y axes, with statistics lines, fitted curves and the overlay.
class CartesianLayout : public KindLayout {
public:
    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
