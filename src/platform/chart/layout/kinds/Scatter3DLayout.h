#pragma once

#include <cstddef>

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// 3D scatter (21): a symbol per point at x = XPos(s, p) (or p), height Data(s, p), depth ZPos(s, p)
// (or s when the set has no Z positions), in a box with a floor grid. GraphStyle 0 symbols,
// 1 with sticks down to the floor, 2 with lines joining each set's points in order, 3 both. Symbols
// and colours by set; the symbols are painted from the farthest to the nearest (for very large
// graphs in slices of depth, set by set within a slice). The depth axis is labelled unless
// ZAxisStyle is 2.
class Scatter3DLayout : public KindLayout {
public:
    // Above this many points the symbols are painted in slices of depth rather than one by one.
    static constexpr int MostSortedOneByOne = 4000;
    // More sticks than this merge into a curtain: only every k-th point gets one.
    static constexpr size_t MostSticks = 8192;

    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
