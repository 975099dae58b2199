#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// 3D area (14): each set a filled slab from its base up to its line of values, drawn out in depth.
// GraphStyle 0 stacked (the sets one on top of the other in a single slab row), 1 absolute (each set
// its own row from 0, set 1 in front at Rotation 0); 3 stacked to percentages of each point's total;
// 2 and 4 (logarithmic in the flat kind) draw as 0 and 1. Faces shaded, back to front; point p owns
// the slab from halfway to its left neighbour to halfway to its right one.
class Area3DLayout : public KindLayout {
public:
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
