#include "graphs/GraphBuilders.h"

#include "graphs/BuildGraph.h"
#include "ui/Prompter.h"

namespace graphs {

namespace {
// A builder that is not written yet says so plainly.
std::function<void()> pending() {
    return [] { ui::NotAvailableYet(); };
}

GraphBuilders programBuilders() {
    GraphBuilders b;
    b.BuildGraph = BuildGraph;
    b.ScatterGraph = pending();
    b.PieGraph = pending();
    b.StockGraph = pending();
    b.BubbleGraph = pending();
    b.Bar3DClusterGraph = pending();
    b.BoxWhiskerGraph = pending();
    b.SurfaceGraph = pending();
    b.GanttGraph = pending();
    b.OpenTimeSeriesWindow = pending();
    return b;
}
} // namespace

GraphBuilders& GraphBuilders::Current() {
    static GraphBuilders builders = programBuilders();
    return builders;
}

void GraphBuilders::Restore() {
    Current() = programBuilders();
}

} // namespace graphs
