#pragma once

#include "graphs/GraphRequest.h"

#include <functional>

namespace graphs {

// The builders that draw a graph once its request is complete: each is given the request and reads
// the record source opened just before. The dispatcher, the row pick and the Graph commands reach
// them only through here, so that a builder not written yet says so instead of doing nothing.
struct GraphBuilders {
    std::function<void(const GraphRequest&)>
        BuildGraph; // line, log, polar, area, tape, bar, 3D area/bar/scatter
    std::function<void(const GraphRequest&)> ScatterGraph; // scatter
    std::function<void(const GraphRequest&)> PieGraph;     // pie and 3D pie
    std::function<void(const GraphRequest&)> StockGraph;  // high-low-close, open-high-low-close, candlesticks
    std::function<void(const GraphRequest&)> BubbleGraph; // bubble
    std::function<void(const GraphRequest&)> Bar3DClusterGraph; // 3D bars in Z clusters
    std::function<void(const GraphRequest&)> BoxWhiskerGraph;   // box-whisker
    std::function<void(const GraphRequest&)> SurfaceGraph;      // 3D surface
    std::function<void(const GraphRequest&)> GanttGraph;        // Gantt; opens the source itself
    std::function<void()> OpenTimeSeriesWindow; // the data-bound line's window (through Addgraph2)

    // The program's builders; tests may replace one and put it back with Restore().
    static GraphBuilders& Current();
    static void Restore();
};

} // namespace graphs
