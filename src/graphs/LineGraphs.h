#pragma once

#include "graphs/GraphRequest.h"

namespace graphs {

// The graph dispatcher of the Graph commands, after the variables dialog: offers an overlay into the
// active graph window (Scatter and Line requests), asks whether the graph is limited to a range of
// rows picked in the grid window, and draws through the option dialog or builder of the request's
// kind. With a row range it returns as soon as the pick has started; the row-range dialog draws later.
void LineGraphs(GraphRequest request);

// The graph-type dispatch on the request's kind: an option dialog, or the source opened and a
// builder run.
void DispatchGraphType(const GraphRequest& request);

} // namespace graphs
