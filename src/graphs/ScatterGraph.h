#pragma once

#include "graphs/GraphRequest.h"

namespace graphs {

// The scatter graph of the X variable against each selected Y variable, one set each: refuses an X
// whose first value is a date or not a number, opens a new 2D window (or takes the overlay's target
// window), and loads the sets, whose statistics dialog and lines draw the chart. The source is open.
void ScatterGraph(const GraphRequest& request);

} // namespace graphs
