#include "graphs/ScatterGraph.h"
#include "graphs/BuilderSupport.h"

#include "chart/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "graphs/GraphWindow.h"
#include "graphs/LineGraphs.h"
#include "graphs/SeriesLoader.h"
#include "graphs/frmVariables.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/Variant.h"

namespace graphs {

namespace {

void build(const QStringList& selectedY) {
    data::ProgramState& s = data::State();
    const data::RowRangeState& r = data::RowRangeState::Current();
    if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
    s.NumRecords = GraphRecordCount(s.CurrentRecordset->RecordCount());
    // The new window's activation must not refill the lists the build still reads.
    s.SuppressListRefresh = -1;
    if (r.OverlayMode == 0) data::Main().AddGraph();
    chart::ChartControl& chart = ChartOf(ActiveChild());
    if (r.OverlayMode != 0) {
        chart.setOverlayGraphStyle(1);
        chart.setOverlayThickLines(0);
        chart.setOverlayPattern(4);
    } else {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphType(9);
        chart.setGraphTitle(s.CurrentSource);
    }
    if (r.LimitRows == -1) chart.setNumPoints(r.LimitCount);
    SetYSets(selectedY);
    // The overlay's set is named after the variable it plots.
    if (r.OverlayMode != 0) chart.setLegend(chart.NumSets() + 1, s.YVars.value(0));
    if (r.OverlayMode == 0) {
        chart.setLeftTitle(s.YVars.value(0));
        chart.setBottomTitle(s.XVar);
    }
    s.CurrentRecordset->MoveFirst();
    PlotDataSets();
    s.SuppressListRefresh = 0;
    s.YVars.clear();
}

} // namespace

void ScatterGraph() {
    data::ProgramState& s = data::State();
    // The choices are read before the new window opens: its activation may refill the lists.
    const QStringList selectedY = frmVariables::Instance().SelectedY();
    try {
        s.XVar = frmVariables::Instance().SelectedX();
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        s.CurrentRecordset->MoveFirst();
        const vb::Variant x =
            s.CurrentRecordset->Eof() ? vb::Variant::null() : s.CurrentRecordset->Value(s.XVar);
        if (IsDateLike(x) || x.isDate()) {
            ui::MsgBox(
                QStringLiteral("Date data types are not available for scatter graphs. Convert\r\ndates to "
                               "time intervals such as days, years, etc. or use a\r\nline graph."),
                ui::vbOKOnly, QStringLiteral("Can't Use Dates For Scatter Graphs"));
            return;
        }
        if (x.isNull() || x.isEmptyCell() || !x.looksNumeric()) {
            ui::MsgBox(
                QStringLiteral(
                    "Data for the X axis must be numeric for a scatter graph. Try using a line graph."),
                ui::vbOKOnly | ui::vbCritical, QStringLiteral("Numeric Data For X"));
            return;
        }
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::ItemNotFound) {
            ReportMissingTable();
            return;
        }
        ui::ShowUnexpected(lcGraphs(), "ScatterGraph", e, {vb::err::Overflow});
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            build(selectedY);
            return;
        } catch (const vb::AppError& e) {
            if (e.number() == vb::err::ObjectNoSuchMember && attempt == 0) continue;
            s.YVars.clear();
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
