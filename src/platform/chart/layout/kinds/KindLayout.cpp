/*
 * Builds the default legend, one entry per set in set order, and a separate line entry for the
 * overlay, which a kind adds by calling appendOverlayEntry itself.
 */
#include "chart/layout/kinds/KindLayout.h"

#include "chart/layout/LayoutContext.h"

namespace chart {

std::vector<LegendEntry> KindLayout::legendEntries(const LayoutContext& ctx) const {
    std::vector<LegendEntry> out;
    for (int s = 1; s <= ctx.model.NumSets(); ++s) {
        LegendEntry e;
        e.text = ctx.model.legend(s);
        e.colour = ctx.seriesColour(s);
        e.set = s;
        out.push_back(e);
    }
    return out;
}

void KindLayout::appendOverlayEntry(const LayoutContext& ctx, std::vector<LegendEntry>& entries) {
    if (ctx.model.OverlayGraph() == 0) return;
    LegendEntry e;
    // The overlay counts as the set after the last: with 3 sets it takes the text and colour of
    // set 4.
    e.set = ctx.model.NumSets() + 1;
    e.text = ctx.model.legend(e.set);
    e.colour = ctx.seriesColour(e.set);
    e.swatch = LegendEntry::Swatch::Line;
    e.dash = LayoutContext::patternDash(ctx.model.OverlayPattern());
    entries.push_back(e);
}

} // namespace chart
