#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Surface (20): a mesh over NumSets rows (in depth) by NumPoints columns (across) of Data, one
// four-sided panel between each two neighbouring rows and columns. GraphStyle 0 filled panels with
// boundary lines, 1 lines only (a wire frame), 2 filled panels only; 3, 4 and 5 the same with side
// walls down to the floor. A panel's colour is its mean height on the ramp SurfaceColorMin..Max of
// Palette, shaded a little by the light. Panels are painted row by row from the farthest, which for
// a height field hides exactly what lies behind; each row's boundary lines follow its panels. A click
// reports the grid point nearest to it: each panel is clickable in four quarters, one per corner.
class SurfaceLayout : public KindLayout {
public:
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
