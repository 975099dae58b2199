#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Pie (1): a circle of slices of set 1, from 12 o'clock clockwise; pulled-out slices moved out;
// labels per GraphStyle, outside with leader lines when SmartLabels is 1; a legend line per slice.
// A click on slice p reports (1, p). The slices' primitives carry p as their set as well as their
// point, so that a monochrome print hatches each slice as its legend line.
class PieLayout : public KindLayout {
public:
    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
