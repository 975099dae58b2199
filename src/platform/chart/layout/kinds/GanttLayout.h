#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Gantt (5): a row per point, top to bottom, labelled on the vertical axis; a numeric value axis
// along the bottom. Set 1 is the start of each row and draws nothing; sets 2..n are durations drawn
// one after the other from it, each in its set's colour. With one set a bar runs from 0 to the value.
// GraphStyle 0 draws the rows' bars touching, 1 leaves a gap between rows. The value axis follows
// YAxisStyle (1: grid lines at its ticks), the row axis XAxisStyle (1: lines between the rows).
class GanttLayout : public KindLayout {
public:
    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
