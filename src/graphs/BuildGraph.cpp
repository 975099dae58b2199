#include "graphs/BuildGraph.h"
#include "graphs/BuilderSupport.h"
#include "graphs/ColouredView.h"

#include "chart/widget/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "forms/Form.h"
#include "forms/Modal.h"
#include "graphs/GraphWindow.h"
#include "graphs/RequestSteps.h"
#include "graphs/SeriesLoader.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QPointer>
#include <optional>

namespace graphs {

namespace {

using chart::GraphType;

struct KindSettings {
    GraphKind kind;
    bool window3D;
    std::optional<GraphType> graphType; // none: set later
};
constexpr KindSettings Kinds[] = {
    {GraphKind::Line, false, GraphType::Line},     {GraphKind::LogLin, false, GraphType::LogLin},
    {GraphKind::LinLog, false, GraphType::LinLog}, {GraphKind::LogLog, false, GraphType::LogLog},
    {GraphKind::Polar, false, GraphType::Polar},   {GraphKind::Bar, false, GraphType::Bar},
    {GraphKind::Areas, false, GraphType::Area},    {GraphKind::Tape, true, GraphType::Tape},
    {GraphKind::Area3D, true, GraphType::Area3D},  {GraphKind::Scatter3D, true, GraphType::Scatter3D},
    {GraphKind::Bar3D, true, std::nullopt},
};

const KindSettings* settingsOf(GraphKind kind) {
    for (const KindSettings& k : Kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

void build(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    const KindSettings* k = settingsOf(request.kind);
    if (!k) return;
    if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
    // More records than a 16-bit count holds end the build here (6), before any window opens.
    s.NumRecords = GraphRecordCount(s.CurrentRecordset->RecordCount());
    // A graph of no rows would be an empty window: it is refused before one opens.
    if (RefuseNoRows(s.NumRecords)) {
        CloseDatabaseQuietly();
        AbandonOverlay(request);
        return;
    }
    s.SuppressListRefresh = -1;
    const bool overlay = request.overlay;
    if (data::MainWindow* main = data::MainWindow::Current(); main && k->window3D)
        main->AddGraph3D();
    else if (main && !overlay)
        main->AddGraph();
    s.CurrentRecordset->MoveFirst();
    // An overlay goes into its own target, whichever window the focus has passed to meanwhile.
    forms::Form* target = overlay && !k->window3D ? OverlayTargetWindow(request) : &ActiveChild();
    if (!target) throw vb::AppError(vb::err::ObjectNotSet); // the target was closed meanwhile
    QPointer<forms::Form> window(target);
    chart::ChartControl& chart = ChartOf(*window);
    SetYSets(request, chart);
    // A variable the source no longer holds is reported here (3265), not passed over by the loader.
    for (const QString& field :
         QStringList{request.x} + s.YVars + (request.z.isEmpty() ? QStringList{} : QStringList{request.z}))
        s.CurrentRecordset->Fields(field);
    if (k->graphType) chart.setGraphType(*k->graphType);
    const GraphKind kind = request.kind;
    const bool lineKind = chart::isLineKind(chart.graphType());
    if (lineKind) chart.setThickLines(request.thickLines);
    if (lineKind || kind == GraphKind::Areas || kind == GraphKind::Area3D) {
        if (request.graphStyle >= 0) {
            chart.setGraphStyle(request.graphStyle);
            if (overlay) chart.setOverlayGraphStyle(request.graphStyle);
        }
    }
    if (kind == GraphKind::Scatter3D) {
        chart.setZAxisStyle(1);
        UseColouredView(chart);
        chart.setAutoInc(0);
        chart.setGraphTitle(s.CurrentSource);
        if (request.graphStyle >= 0) chart.setGraphStyle(request.graphStyle);
    }
    if (kind == GraphKind::Bar3D) {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphType(GraphType::Bar3D);
        UseColouredView(chart);
    }
    if (overlay) {
        // The overlay's set is named after the variable it plots.
        chart.setLegend(chart.NumSets() + 1, s.YVars.value(0));
        chart.setOverlayThickLines(0);
    } else {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphTitle(s.CurrentSource);
        chart.setLeftTitle(s.YVars.value(0));
        chart.setBottomTitle(request.x);
        chart.setRightTitle(request.z);
    }
    if (request.limitRows || request.separateYRows) chart.setNumPoints(request.limitCount);
    PlotDataSets(request, *window);
    // The loader closes the window when the statistics were given up; nothing more is drawn then.
    if (window && !window->isUnloading()) {
        chart.setVisible(true);
        chart.setDrawMode(2);
    }
    s.YVars.clear();
    s.SuppressListRefresh = 0;
}

} // namespace

void BuildGraph(const GraphRequest& request) {
    forms::DoEvents();
    request.Publish();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            build(request);
            return;
        } catch (const vb::AppError& e) {
            if (e.number() == vb::err::ItemNotFound) {
                AbandonOverlay(request);
                ReportMissingTable();
                return;
            }
            // The active window had no chart: once more, from the record count.
            if (e.number() == vb::err::ObjectNoSuchMember && attempt == 0) continue;
            AbandonOverlay(request);
            // A source of more than 32,767 records ends the build without a message.
            ui::ShowUnexpected(lcGraphs(), "BuildGraph", e, {vb::err::Overflow});
            return;
        }
    }
}

} // namespace graphs
