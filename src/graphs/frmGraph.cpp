/*
 * Handles focus and point clicks for a graph window built on GraphForm. Taking the focus writes
 * the window's number into the shared program state, which makes it the current graph. A click is
 * sorted by graph type and by the chart's click action, and ends in an exploded point, a call to
 * AddTrendLines or a value label.
 */
#include "graphs/frmGraph.h"

#include "chart/widget/ChartControl.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"

namespace graphs {

using data::Command;

namespace {
constexpr int DesignWidth = 10455;
constexpr int DesignHeight = 5250;

bool lineLike(chart::GraphType graphType) {
    using chart::GraphType;
    switch (graphType) {
    case GraphType::Line:
    case GraphType::LogLin:
    case GraphType::Scatter:
    case GraphType::Polar:
    case GraphType::Tape:
    case GraphType::LogLog:
    case GraphType::LinLog:
        return true;
    default:
        return false;
    }
}
} // namespace

frmGraph::frmGraph() : GraphForm(QStringLiteral("frmGraph"), DesignWidth, DesignHeight) {
    // The chart's design settings: a graph that writes no title of its own keeps this one.
    graph().setGraphType(chart::GraphType::Line);
    graph().setGraphTitle(QStringLiteral("Tessary Graph"));
}

const GraphForm::MenuTable& frmGraph::menus() const {
    // The table is built on the first call and shared by all windows of this class.
    static const MenuTable table{{Command::ZoomMenu, Command::FileWriteMap, Command::EditCopy,
                                  Command::FileSaveAs, Command::PasteSpecialMenu},
                                 {Command::ZoomMenu, Command::FileClose, Command::EditCopy,
                                  Command::PasteSpecialMenu, Command::FileSaveAs, Command::FileWriteMap},
                                 {}};
    return table;
}

void frmGraph::Form_GotFocus() {
    data::State().CurrentGraphNumber = MyNumber();
}

void frmGraph::focusInEvent(QFocusEvent* e) {
    GraphForm::focusInEvent(e);
    Form_GotFocus();
}

void frmGraph::graph_PointClick(short set, short point) {
    // While OverlayMode is -1 a click changes nothing on the chart.
    if (data::RowRangeState::Current().OverlayMode == -1) return;
    chart::ChartControl& g = graph();
    g.setClickStartMode(3);
    const chart::GraphType type = g.graphType();
    if (type == chart::GraphType::Pie || type == chart::GraphType::Pie3D) {
        g.setPointExplode(point, 1);
        g.setDrawMode(2);
        return;
    }
    // Both conditions must hold: a line-like chart with another click action goes on to the value
    // label, and so does a type that lineLike does not list.
    if (lineLike(type) && g.ClickAction() == 3) {
        g.setPointExplode(point, 1);
        g.setDrawMode(3);
        data::ProgramState& s = data::State();
        s.EquationOnly = -1;
        // The flag is cleared however the question ends.
        struct Clear {
            // The destructor also runs when AddTrendLines throws, which a plain reset after the
            // call would miss.
            ~Clear() { data::State().EquationOnly = 0; }
        } clear;
        if (calls().AddTrendLines) calls().AddTrendLines();
        return;
    }
    WriteValueLabel(g, set, point);
}

} // namespace graphs
