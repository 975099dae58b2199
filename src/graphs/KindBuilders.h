#pragma once

#include "graphs/GraphRequest.h"

namespace graphs {

// The builders of the graph kinds that fill their chart record by record. Each runs after the
// record source is open (the Gantt builder opens it itself), opens a new graph window, draws, and
// reports what it cannot draw.

// A 3D surface, and 3D bars clustered by Z, over the X and Z grid of the source sorted by Z then X.
void SurfaceGraph(const GraphRequest& request);
void Bar3DClusterGraph(const GraphRequest& request);
// A pie or 3D pie, one slice per record.
void PieGraph(const GraphRequest& request);
// A high-low-close, open-high-low-close or candlestick graph.
void StockGraph(const GraphRequest& request);
// A Gantt graph; it opens the record source itself.
void GanttGraph(const GraphRequest& request);
// A box-whisker graph, loaded by the series loader.
void BoxWhiskerGraph(const GraphRequest& request);
// A bubble graph: X and Y place each bubble, Z sizes it, the record's first field names it.
void BubbleGraph(const GraphRequest& request);

} // namespace graphs
