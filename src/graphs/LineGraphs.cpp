/*
 * Takes a graph request from the variables dialog to a builder, asking the user questions on the
 * way. LineGraphs settles the overlay and the row range, then hands over to DispatchGraphType,
 * which picks a builder and, for some kinds, an option dialog first. When rows are to be picked,
 * LineGraphs returns early and DispatchGraphType is passed along as the function that continues
 * the request.
 */
#include "graphs/LineGraphs.h"

#include "chart/widget/ChartControl.h"
#include "data/MousePointer.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/frmDataGrid.h"
#include "forms/Forms.h"
#include "graphs/GraphBuilders.h"
#include "graphs/GraphWindow.h"
#include "graphs/RequestSteps.h"
#include "graphs/frmAreaOptions.h"
#include "graphs/frmBoxwhisker.h"
#include "graphs/frmLimit.h"
#include "graphs/frmLineOptions.h"
#include "graphs/frmScatter3D.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

#include <QPointer>

namespace graphs {

namespace {

// The kinds of graph that take an overlay.
bool overlayable(chart::GraphType type) {
    using chart::GraphType;
    for (GraphType kind : {GraphType::Bar, GraphType::Line, GraphType::Area, GraphType::Scatter,
                           GraphType::HighLowClose, GraphType::OpenHighLowClose, GraphType::Candlestick})
        if (type == kind) return true;
    return false;
}

// The overlay step: true when the dispatcher is to go on, false when the request ends here. An
// accepted overlay is written into the request.
bool offerOverlay(forms::Form& active, chart::ChartControl& chart, GraphRequest& request) {
    // An overlay shares the bottom axis, so it is offered only when the chart's bottom title
    // equals the X variable, its type can take one and it has none yet. Otherwise the request goes
    // on as a graph of its own.
    if (chart.BottomTitle() != request.x || !overlayable(chart.graphType()) || chart.OverlayGraph() != 0)
        return true;
    if (ui::MsgBox(QStringLiteral("Overlay Graph?"), ui::vbYesNo, QStringLiteral("Graph Overlay")) !=
        ui::vbYes)
        return true;
    // Checked before the chart is marked, so ending here leaves the target window as it was.
    if (request.ys.size() > 1) {
        ui::MsgBox(QStringLiteral("Only one Y variable can be used for an overlay graph"), ui::vbOKOnly,
                   QStringLiteral("Select One Y Variable"));
        return false;
    }
    // Marks the chart as taken, which the test above reads on the next request. AbandonOverlay
    // sets it back to 0 if the overlay is given up.
    chart.setOverlayGraph(1);
    request.overlay = true;
    // The window's own number: CurrentGraphNumber may name whichever graph window ran last.
    auto* window = dynamic_cast<GraphWindow*>(&active);
    request.overlayTarget = window ? window->MyNumber() : data::State().CurrentGraphNumber;
    request.secondAxis = ui::MsgBox(QStringLiteral("Add second Y axis for overlay"), ui::vbYesNo,
                                    QStringLiteral("Second Y Axis?")) == ui::vbYes;
    request.Publish();
    return true;
}

// The request drawn by the builder once its option dialog has taken the choices into it; a dialog
// left any other way draws nothing, and an overlay is given up.
template <typename Options>
void drawWithOptions(Options& dialog, const std::function<void(const GraphRequest&)>& builder,
                     GraphRequest request) {
    // AskFor works on this function's own copy, so the caller's request stays without the choices.
    if (dialog.AskFor(request))
        DrawGraph(builder, request);
    else
        AbandonOverlay(request);
}

void startRowPick(const GraphRequest& request) {
    data::RowRangeState& r = data::RowRangeState::Current();
    data::ArrowMousePointer();
    r.LimitRows = -1;
    // The pick is given the request and the function that draws it, since LineGraphs returns
    // before the rows are known.
    frmLimit::BeginPick(request, DispatchGraphType);
    ui::MsgBox(QStringLiteral("Select and then double click on first X variable row."), ui::vbOKOnly,
               QStringLiteral("Select First Row"));
    // Without a matching grid the cast gives null, and the focus change and the count reset are
    // skipped.
    if (auto* grid = qobject_cast<data::frmDataGrid*>(FindPickingGrid(ActiveChild().caption()))) {
        FocusWindow(*grid);
        data::State().SuppressListRefresh = -1;
        grid->ResetCount();
    }
    r.PickingRows = -1;
    // The active window is asked for again because FocusWindow may have made the grid the active
    // one.
    r.PickGridCaption = ActiveChild().caption();
}

} // namespace

void DispatchGraphType(const GraphRequest& request) {
    GraphBuilders& b = GraphBuilders::Current();
    switch (request.kind) {
    case GraphKind::Bar:
    case GraphKind::Tape:
    case GraphKind::Bar3D:
    case GraphKind::Polar:
        DrawGraph(b.BuildGraph, request);
        break;
    case GraphKind::Areas:
        drawWithOptions(frmAreaOptions::Instance(), b.BuildGraph, request);
        break;
    case GraphKind::Area3D: {
        // The dialog could be deleted while it is shown, so it is watched through a QPointer, and
        // the cleanup below touches it only if it still exists.
        QPointer<frmAreaOptions> dialog(&frmAreaOptions::Instance());
        dialog->setLogStylesEnabled(false);
        // Exit unloads the dialog, which then comes back with every style anyway.
        vb::ScopeExit restore([dialog] {
            if (dialog && !dialog->isUnloading()) dialog->setLogStylesEnabled(true);
        });
        drawWithOptions(*dialog, b.BuildGraph, request);
        break;
    }
    case GraphKind::Scatter:
        DrawGraph(b.ScatterGraph, request);
        break;
    case GraphKind::BoxWhisker:
        drawWithOptions(frmBoxwhisker::Instance(), b.BoxWhiskerGraph, request);
        break;
    case GraphKind::Scatter3D:
        drawWithOptions(frmScatter3D::Instance(), b.BuildGraph, request);
        break;
    case GraphKind::Line:
    case GraphKind::LogLin:
    case GraphKind::LinLog:
    case GraphKind::LogLog:
        drawWithOptions(frmLineOptions::Instance(), b.BuildGraph, request);
        break;
    default:
        break; // the other kinds have routes of their own
    }
}

void LineGraphs(GraphRequest request) {
    data::RowRangeState& r = data::RowRangeState::Current();
    // Clears a range left by an earlier request in both places, because Publish copies the
    // request's flags into the shared state.
    r.LimitRows = 0;
    r.SeparateYRows = 0;
    request.limitRows = request.separateYRows = false;
    RunRequestStep("LineGraphs", [&] {
        const GraphKind kind = request.kind;
        forms::Form& active = ActiveChild();
        chart::ChartControl* chart = nullptr;
        try {
            chart = &ChartOf(active);
        } catch (const vb::AppError& e) {
            // A window without a chart only rules out an overlay. Any other error goes on to
            // RunRequestStep and ends the request.
            if (e.number() != vb::err::ObjectNoSuchMember) throw;
        }
        if (chart && (kind == GraphKind::Scatter || kind == GraphKind::Line))
            if (!offerOverlay(active, *chart, request)) return;
        GraphBuilders& b = GraphBuilders::Current();
        // Pies and stock graphs are drawn at once and never reach the row-range question.
        switch (kind) {
        case GraphKind::Pie2D:
        case GraphKind::Pie3D:
            DrawGraph(b.PieGraph, request);
            return;
        case GraphKind::HLC:
        case GraphKind::OHLC:
        case GraphKind::Candlesticks:
            DrawGraph(b.StockGraph, request);
            return;
        default:
            break;
        }
        if (ui::MsgBox(QStringLiteral("Limit row range for graph?"), ui::vbYesNo,
                       QStringLiteral("Limit Range?")) == ui::vbYes) {
            startRowPick(request);
            return;
        }
        // The whole source is wanted, so a flag left by an earlier pick is cleared before drawing.
        r.PickingRows = 0;
        DispatchGraphType(request);
    });
}

} // namespace graphs
