#pragma once

#include "chart/layout/legend/LegendEntry.h"

#include <vector>

namespace chart {

class LayoutContext;

// The layout of one graph kind. The frame (background, graph title, legend, axis titles) is done
// around it by ChartLayout; a kind fills ctx.contentRect and sets the scene's plot rectangle, axis
// ranges, hit regions and fits. Each kind lives in its own file and is chosen by ChartLayout.
class KindLayout {
public:
    virtual ~KindLayout() = default;
    // The legend lines: by default one per set (1..NumSets) with a box of the set's colour, and the
    // overlay's entry when an overlay is drawn. Entries with empty text are left out.
    virtual std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const;
    virtual void layout(LayoutContext& ctx) const = 0;

protected:
    // The overlay line's entry, for kinds that draw the overlay.
    static void appendOverlayEntry(const LayoutContext& ctx, std::vector<LegendEntry>& entries);
};

} // namespace chart
