#pragma once

namespace graphs {

// The builders of the graph kinds that fill their chart record by record. Each runs after the
// record source is open (the Gantt builder opens it itself), opens a new graph window, draws, and
// reports what it cannot draw.

// A 3D surface, and 3D bars clustered by Z, over the X and Z grid of the source sorted by Z then X.
void SurfaceGraph();
void Bar3DClusterGraph();
// A pie or 3D pie (GraphKind "Pie 3D"), one slice per record.
void PieGraph();
// A bubble graph: X and Y place each bubble, Z sizes it, the record's first field names it.
void BubbleGraph();

} // namespace graphs
