#pragma once

#include "graphs/GraphRequest.h"

namespace graphs {

// The builder of line, log/lin, lin/log, log/log, polar, 2D bar, area, 3D tape, 3D area, 3D scatter
// and 3D bar graphs: opens the window of the request's kind (or takes its overlay's target window), sets
// the chart's type, style, 3D view and titles, loads the sets and draws. The source is open.
void BuildGraph(const GraphRequest& request);

} // namespace graphs
