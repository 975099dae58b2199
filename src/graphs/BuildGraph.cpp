#include "graphs/BuildGraph.h"
#include "graphs/BuilderSupport.h"

#include "chart/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "forms/Form.h"
#include "forms/Modal.h"
#include "graphs/GraphWindow.h"
#include "graphs/LineGraphs.h"
#include "graphs/SeriesLoader.h"
#include "graphs/frmAreaOptions.h"
#include "graphs/frmLineOptions.h"
#include "graphs/frmScatter3D.h"
#include "graphs/frmVariables.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QPointer>

namespace graphs {

namespace {

struct KindSettings {
    const char* kind;
    bool window3D;
    int graphType; // 0: none here
};
constexpr KindSettings Kinds[] = {
    {"Line", false, 6},   {"Log/Lin", false, 7},   {"Lin/Log", false, 16}, {"Log/Log", false, 15},
    {"Polar", false, 10}, {"Bar", false, 3},       {"Areas", false, 8},    {"Tape", true, 13},
    {"Area3D", true, 14}, {"Scatter3D", true, 21}, {"Bar3D", true, 0},
};

const KindSettings* settingsOf(const QString& kind) {
    for (const KindSettings& k : Kinds)
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

void colouredView(chart::ChartControl& chart) {
    chart.setPalette(6);
    chart.setSurfaceColorMin(32);
    chart.setSurfaceColorMax(79);
    chart.setElevation(20);
    chart.setPerspective(15);
    chart.setRotation(45);
}

void build(const QStringList& selectedY) {
    data::ProgramState& s = data::State();
    const data::RowRangeState& r = data::RowRangeState::Current();
    const KindSettings* k = settingsOf(s.GraphKind);
    if (!k) return;
    if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
    // More records than a 16-bit count holds end the build here (6), before any window opens.
    s.NumRecords = GraphRecordCount(s.CurrentRecordset->RecordCount());
    // The new window's activation must not refill the lists the build still reads its Y variables
    // from; the activation lets them go again.
    s.SuppressListRefresh = -1;
    if (k->window3D)
        data::Main().AddGraph3D();
    else if (r.OverlayMode == 0)
        data::Main().AddGraph();
    s.CurrentRecordset->MoveFirst();
    QPointer<forms::Form> window(&ActiveChild());
    chart::ChartControl& chart = ChartOf(*window);
    SetYSets(selectedY);
    // A variable the source no longer holds is reported here (3265), not passed over by the loader.
    for (const QString& field :
         QStringList{s.XVar} + s.YVars + (s.ZVar.isEmpty() ? QStringList{} : QStringList{s.ZVar}))
        s.CurrentRecordset->Fields(field);
    if (k->graphType) chart.setGraphType(k->graphType);
    const bool overlay = r.OverlayMode == -1;
    const int type = chart.GraphType();
    if (type == 6 || type == 7 || type == 15 || type == 16) {
        frmLineOptions& line = frmLineOptions::Instance();
        chart.setThickLines(line.ThickLines());
        if (const int style = line.GraphStyle(); style >= 0) {
            chart.setGraphStyle(style);
            if (overlay) chart.setOverlayGraphStyle(style);
        }
    }
    if (s.GraphKind == QStringLiteral("Scatter3D")) {
        chart.setZAxisStyle(1);
        colouredView(chart);
        chart.setAutoInc(0);
        chart.setGraphTitle(s.CurrentSource);
        if (const int style = frmScatter3D::Instance().GraphStyle(); style >= 0) chart.setGraphStyle(style);
    }
    if (s.GraphKind == QStringLiteral("Areas") || s.GraphKind == QStringLiteral("Area3D")) {
        if (const int style = frmAreaOptions::Instance().GraphStyle(); style >= 0) {
            chart.setGraphStyle(style);
            if (overlay) chart.setOverlayGraphStyle(style);
        }
    }
    if (s.GraphKind == QStringLiteral("Bar3D")) {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphType(4);
        colouredView(chart);
    }
    if (r.OverlayMode != 0) {
        // The overlay's set is named after the variable it plots.
        chart.setLegend(chart.NumSets() + 1, s.YVars.value(0));
        chart.setOverlayThickLines(0);
    } else {
        chart.setNumPoints(s.NumRecords);
        chart.setGraphTitle(s.CurrentSource);
        chart.setLeftTitle(s.YVars.value(0));
        chart.setBottomTitle(s.XVar);
        chart.setRightTitle(s.ZVar);
    }
    if (r.LimitRows == -1 || r.SeparateYRows == -1) chart.setNumPoints(r.LimitCount);
    PlotDataSets();
    // The loader closes the window when the statistics were given up; nothing more is drawn then.
    if (window && !window->isUnloading()) {
        chart.setVisible(true);
        chart.setDrawMode(2);
    }
    s.YVars.clear();
    s.SuppressListRefresh = 0;
}

} // namespace

void BuildGraph() {
    forms::DoEvents();
    data::ProgramState& s = data::State();
    frmVariables& vars = frmVariables::Instance();
    // The choices are read before the new window opens: its activation may refill the lists.
    s.XVar = vars.SelectedX();
    s.ZVar = vars.SelectedZ();
    const QStringList selectedY = vars.SelectedY();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            build(selectedY);
            return;
        } catch (const vb::AppError& e) {
            if (e.number() == vb::err::ItemNotFound) {
                ReportMissingTable();
                return;
            }
            // The active window had no chart: once more, from the record count.
            if (e.number() == vb::err::ObjectNoSuchMember && attempt == 0) continue;
            // A source of more than 32,767 records ends the build without a message.
            ui::ShowUnexpected(lcGraphs(), "BuildGraph", e, {vb::err::Overflow});
            return;
        }
    }
}

} // namespace graphs
