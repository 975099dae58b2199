#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// 3D pie (2): the pie as a tilted disc with a rim of 30 % of its radius, the rim and the cut faces of
// pulled-out slices shaded; pulled-out slices move out in the plane of the disc. The tilt follows
// Elevation (kept between 10 and 80 degrees so that the disc stays readable); the first slice always
// starts at 12 o'clock, so Rotation and Perspective do not turn or distort it.
class Pie3DLayout : public KindLayout {
public:
    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
