#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// 3D bar (4): a floor of points (across) by sets (in depth) with one box per cell as high as its
// value; faces shaded, drawn back to front. Style 6 colours each box by its height through
// SurfaceColorMin..SurfaceColorMax of the Palette; other styles colour by set (or ColorData).
class Bar3DLayout : public KindLayout {
public:
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
