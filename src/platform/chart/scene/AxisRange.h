#pragma once

namespace chart {

// The data range an axis of the drawn plot spans. Never degenerate: a flat range is widened.
struct AxisRange {
    double min = 0, max = 1;
    bool logarithmic = false;
    bool present = false; // the kind has this axis
};

} // namespace chart
