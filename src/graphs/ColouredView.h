#pragma once

namespace chart {
class ChartControl;
}

namespace graphs {

// The coloured 3D view of the 3D graph windows, their bar, scatter and surface graphs and the splash
// screen's demonstration: palette 6 with surface colours 32 to 79, seen from an elevation of 20 and
// a rotation of 45, in a perspective of 15.
void UseColouredView(chart::ChartControl& chart);

} // namespace graphs
