/*
 * Makes the whole content rectangle the plot rectangle and draws nothing.
 */
#include "chart/layout/kinds/EmptyKindLayout.h"

#include "chart/layout/LayoutContext.h"

namespace chart {

void EmptyKindLayout::layout(LayoutContext& ctx) const {
    ctx.scene.plotRect = ctx.contentRect;
}

} // namespace chart
