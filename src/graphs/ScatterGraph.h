#pragma once

namespace graphs {

// The scatter graph of the X variable against each selected Y variable, one set each: refuses an X
// whose first value is a date or not a number, opens a new 2D window (or takes the active one for an
// overlay), and loads the sets, whose statistics dialog and lines draw the chart. The source is open.
void ScatterGraph();

} // namespace graphs
