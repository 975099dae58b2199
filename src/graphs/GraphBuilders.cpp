#include "graphs/GraphBuilders.h"

#include "data/MainWindow.h"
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
    b.PieGraph = pending();
    b.StockGraph = pending();
    b.BubbleGraph = pending();
    b.Bar3DClusterGraph = pending();
    b.BoxWhiskerGraph = pending();
    b.SurfaceGraph = pending();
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
