/*
 * Gives the whole content area to the plot and draws nothing in it.
 */
#include "chart/EmptyKindLayout.h"

#include "chart/LayoutContext.h"

namespace chart {

void EmptyKindLayout::layout(LayoutContext& ctx) const {
    ctx.scene.plotRect = ctx.contentRect;
}

} // namespace chart
