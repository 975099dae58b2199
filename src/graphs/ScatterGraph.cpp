/*
 * Draws a scatter graph, either in a window of its own or as an overlay on an open one.
 * ScatterGraph first examines the X value of the first record and turns away dates and text before
 * a window is made, then build sets up the chart and plots. CurrentRecordset has to be open
 * already. AppErrors are handled here and do not reach DrawGraph, so each path that gives up calls
 * AbandonOverlay itself.
 */
#include "graphs/ScatterGraph.h"
#include "graphs/BuilderSupport.h"

#include "chart/widget/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "graphs/GraphWindow.h"
#include "graphs/RequestSteps.h"
#include "graphs/SeriesLoader.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/Variant.h"

namespace graphs {

namespace {

void build(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
    s.NumRecords = GraphRecordCount(s.CurrentRecordset->RecordCount());
    s.SuppressListRefresh = -1;
    const bool overlay = request.overlay;
    // AddGraph has to run before ActiveChild below, which is then expected to return the new
    // window.
    if (data::MainWindow* main = data::MainWindow::Current(); main && !overlay) main->AddGraph();
    // An overlay goes into its own target, whichever window the focus has passed to meanwhile.
    forms::Form* window = overlay ? OverlayTargetWindow(request) : &ActiveChild();
    if (!window) throw vb::AppError(vb::err::ObjectNotSet); // the target was closed meanwhile
    chart::ChartControl& chart = ChartOf(*window);
    if (overlay) {
        chart.setOverlayGraphStyle(1);
        chart.setOverlayThickLines(0);
        chart.setOverlayPattern(4);
    } else {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphType(chart::GraphType::Scatter);
        chart.setGraphTitle(s.CurrentSource);
    }
    // Comes after the full count so that the size of the picked range replaces it.
    if (request.limitRows) chart.setNumPoints(request.limitCount);
    SetYSets(request, chart);
    // The overlay's set is named after the variable it plots.
    if (overlay) {
        // The number follows those of the chart's own sets: with 2 sets the overlay's legend is
        // number 3.
        chart.setLegend(chart.NumSets() + 1, s.YVars.value(0));
    } else {
        chart.setLeftTitle(s.YVars.value(0));
        chart.setBottomTitle(request.x);
    }
    // At least one record exists here, because ScatterGraph has already turned an empty source
    // away.
    s.CurrentRecordset->MoveFirst();
    PlotDataSets(request, *window);
    s.SuppressListRefresh = 0;
    s.YVars.clear();
}

} // namespace

void ScatterGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    request.Publish();
    try {
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        dao::Recordset& rs = *s.CurrentRecordset;
        // An empty source has no first row, and so no numeric X either.
        const bool empty = rs.RecordCount() == 0;
        if (!empty) rs.MoveFirst();
        // Null takes the place of the missing value, and the numeric test below then rejects it.
        const vb::Variant x = empty || rs.Eof() ? vb::Variant::null() : rs.Value(request.x);
        // Dates are tested first because they get a message of their own.
        if (IsDateLike(x) || x.isDate()) {
            ui::MsgBox(
                QStringLiteral("Date data types are not available for scatter graphs. Convert\r\ndates to "
                               "time intervals such as days, years, etc. or use a\r\nline graph."),
                ui::vbOKOnly, QStringLiteral("Can't Use Dates For Scatter Graphs"));
            AbandonOverlay(request);
            return;
        }
        if (x.isNull() || x.isEmptyCell() || !x.looksNumeric()) {
            ui::MsgBox(
                QStringLiteral(
                    "Data for the X axis must be numeric for a scatter graph. Try using a line graph."),
                ui::vbOKOnly | ui::vbCritical, QStringLiteral("Numeric Data For X"));
            AbandonOverlay(request);
            return;
        }
    } catch (const vb::AppError& e) {
        AbandonOverlay(request);
        if (e.number() == vb::err::ItemNotFound) {
            ReportMissingTable();
            return;
        }
        ui::ShowUnexpected(lcGraphs(), "ScatterGraph", e, {vb::err::Overflow});
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            build(request);
            return;
        } catch (const vb::AppError& e) {
            // Error 438, which ChartOf raises for a window without a chart, earns one more pass.
            // It is tested before the cleanup, so the overlay is still in place for that pass. If
            // it comes up again, it is handled like the other errors.
            if (e.number() == vb::err::ObjectNoSuchMember && attempt == 0) continue;
            s.YVars.clear();
            AbandonOverlay(request);
            if (e.number() == vb::err::ItemNotFound) {
                ReportMissingTable();
                return;
            }
            ui::ShowUnexpected(lcGraphs(), "ScatterGraph", e, {vb::err::Overflow});
            return;
        }
    }
}

} // namespace graphs
