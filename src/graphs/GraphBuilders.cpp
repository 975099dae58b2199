/*
 * Holds one shared table of builders, filled on the first call to Current(), which returns a
 * reference, so a replaced entry serves later callers too.
 */
#include "graphs/GraphBuilders.h"

#include "data/MainWindow.h"
#include "graphs/BuildGraph.h"
#include "graphs/KindBuilders.h"
#include "graphs/ScatterGraph.h"

namespace graphs {

namespace {
GraphBuilders programBuilders() {
    GraphBuilders b;
    b.BuildGraph = BuildGraph;
    b.ScatterGraph = ScatterGraph;
    b.PieGraph = PieGraph;
    b.StockGraph = StockGraph;
    b.BubbleGraph = BubbleGraph;
    b.Bar3DClusterGraph = Bar3DClusterGraph;
    b.BoxWhiskerGraph = BoxWhiskerGraph;
    b.SurfaceGraph = SurfaceGraph;
    b.GanttGraph = GanttGraph;
    b.OpenTimeSeriesWindow = [] {
        // The main window is looked up at each call, and without one nothing happens.
        if (data::MainWindow* main = data::MainWindow::Current()) main->Addgraph2();
    };
    return b;
}
} // namespace

GraphBuilders& GraphBuilders::Current() {
    static GraphBuilders builders = programBuilders();
    return builders;
}

void GraphBuilders::Restore() {
    // Overwrites the table in place, so references already taken from Current() stay valid.
    Current() = programBuilders();
}

} // namespace graphs
