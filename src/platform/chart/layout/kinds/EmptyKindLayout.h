#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// A kind without a layout of its own yet: the frame only (background, titles, legend).
class EmptyKindLayout : public KindLayout {
public:
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
