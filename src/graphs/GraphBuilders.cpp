#include "graphs/GraphBuilders.h"

#include "data/MainWindow.h"
#include "graphs/KindBuilders.h"
#include "ui/Prompter.h"

namespace graphs {

namespace {
// A builder that is not written yet says so plainly.
std::function<void()> pending() {
    return [] { ui::MsgBox(QStringLiteral("This graph is not available yet."), ui::vbOKOnly); };
}

GraphBuilders programBuilders() {
    GraphBuilders b;
    b.BuildGraph = pending();
    b.ScatterGraph = pending();
    b.PieGraph = PieGraph;
    b.StockGraph = pending();
    b.BubbleGraph = BubbleGraph;
    b.Bar3DClusterGraph = Bar3DClusterGraph;
    b.BoxWhiskerGraph = pending();
    b.SurfaceGraph = SurfaceGraph;
    b.GanttGraph = pending();
    b.OpenTimeSeriesWindow = [] { data::Main().Addgraph2(); };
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
