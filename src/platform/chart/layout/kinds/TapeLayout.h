#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Tape (13): each set a ribbon, its line of values drawn across the box and drawn out in depth, the
// sets one behind the other (set 1 in front at Rotation 0); shaded by how each piece faces the
// light, drawn from the back to the front. Point p owns the ribbon from halfway to its left
// neighbour to halfway to its right one: a click there reports (set, p).
class TapeLayout : public KindLayout {
public:
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
