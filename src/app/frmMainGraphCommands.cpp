// The Graph menu's commands and the two graph-type toolbars: one table, one common sequence. Each
// command checks that a source is open, asks for the variables (the dialog's modal result says
// whether Next took them), records the graph kind and hands over to its route.
#include "app/GraphCommands.h"
#include "app/frmMain.h"

#include "data/CancelHandshake.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "forms/Modal.h"
#include "graphs/GraphBuilders.h"
#include "graphs/LineGraphs.h"
#include "graphs/RequestSteps.h"
#include "graphs/frmLimit.h"
#include "graphs/frmSurface.h"
#include "graphs/frmTimeSeries.h"
#include "graphs/frmVariables.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/ScopeExit.h"

#include <QAction>

namespace app {

namespace {

using graphs::GraphRequest;

void bubbleRoute(const GraphRequest& request) {
    graphs::DrawGraph(graphs::GraphBuilders::Current().BubbleGraph, request);
}
void bar3DClusterRoute(const GraphRequest& request) {
    data::State().SortByZX = -1;
    graphs::DrawGraph(graphs::GraphBuilders::Current().Bar3DClusterGraph, request);
}
void ganttRoute(const GraphRequest& request) {
    // The Gantt builder opens the source itself.
    graphs::RunRequestStep("GanttGraph",
                           [&request] { graphs::GraphBuilders::Current().GanttGraph(request); });
}
void surfaceRoute(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    s.SortByZX = -1;
    // The options' Next has the graph drawn; a window closed instead draws nothing, and no later
    // graph is sorted.
    GraphRequest styled = request;
    if (graphs::frmSurface::Instance().AskFor(styled))
        graphs::DrawGraph(graphs::GraphBuilders::Current().SurfaceGraph, styled);
    s.SortByZX = 0;
}
void timeSeriesRoute(const GraphRequest&) {
    // The line's settings, then its window, which reads them.
    if (graphs::frmTimeSeries::Instance().Ask()) graphs::GraphBuilders::Current().OpenTimeSeriesWindow();
}
void lineGraphsRoute(const GraphRequest& request) {
    graphs::LineGraphs(request);
}

constexpr const char* First = "tbToolBar";
constexpr const char* Second = "Toolbar1";
constexpr ZList NoZ = ZList::None;
using K = graphs::GraphKind;

} // namespace

const std::vector<GraphCommand>& GraphCommands() {
    // menu item, caption, toolbar, slot, key, tooltip, icon, kind, reset, Z list, kind first,
    // data bound, route
    static const std::vector<GraphCommand> table = {
        {"mnuGraphScatter", "Scatter", First, 0, "Scatter", "Scatter", "scatter", K::Scatter, true, NoZ,
         false, false, lineGraphsRoute},
        {"mnuGraphLine", "Line", First, 1, "Line", "Line", "line", K::Line, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphTape", "Tape 3D", Second, 0, "Tape", "3D Tape", "tape", K::Tape, false, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphLogLin", "Log/Lin", Second, 1, "LogLin", "Log/Linear", "loglin", K::LogLin, true, NoZ,
         false, false, lineGraphsRoute},
        {"mnuGraphLogLog", "Log/Log", Second, 2, "LogLog", "Log/Log", "loglog", K::LogLog, true, NoZ, false,
         false, lineGraphsRoute},
        {"mnuGraphLinLog", "Lin/Log", Second, 3, "LinLog", "Linear/Log", "linlog", K::LinLog, true, NoZ,
         false, false, lineGraphsRoute},
        {"mnuGraphPolar", "Polar", Second, 4, "Polar", "Polar", "polar", K::Polar, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphArea", "Area", Second, 5, "Area", "Area", "area", K::Areas, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphArea3D", "Area 3D", First, 6, "3DArea", "3D Area", "area3d", K::Area3D, true, NoZ, false,
         false, lineGraphsRoute},
        {"mnuGraphBubble", "Bubble", Second, 6, "Bubble", "Bubble", "bubble", K::Bubble, true,
         ZList::Optional, false, false, bubbleRoute},
        {"mnugraphbar", "Bar 2D", First, 2, "Bar", "Bar", "bar", K::Bar, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnugraphbar3d", "Bar 3D", First, 3, "3DBar", "3D Bar", "bar3d", K::Bar3D, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnugraphbar3dcluster", "Bar 3D - Z Cluster", First, 8, "3D Bar Z - Cluster", "3D Bar Z - Cluster",
         "bar3dcluster", K::Bar3DCluster, true, ZList::Required, true, false, bar3DClusterRoute},
        {"mnuGraphBoxWhisker", "Box-whisker", Second, 7, "BoxWhisker", "Box Whisker", "boxwhisker",
         K::BoxWhisker, true, NoZ, false, false, lineGraphsRoute},
        {"mnuGraphPie", "Pie", First, 4, "Pie", "Pie", "pie", K::Pie2D, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphPie3D", "Pie 3D", Second, 8, "3DPie", "3D Pie", "pie3d", K::Pie3D, true, NoZ, false, false,
         lineGraphsRoute},
        {"mnuGraphOHLC", "Open High Low Close", Second, 9, "OHLC", "Open-High-Low-Close", "ohlc", K::OHLC,
         true, NoZ, false, false, lineGraphsRoute},
        {"mnuGraphCandlesticks", "Candlesticks", Second, 10, "Candle", "Candle Stick", "candle",
         K::Candlesticks, true, NoZ, false, false, lineGraphsRoute},
        {"mnuGraphHLC", "High Low Close", Second, 11, "HLC", "High-Low-Close", "hlc", K::HLC, true, NoZ,
         false, false, lineGraphsRoute},
        {"mnuGraphGantt", "Gantt", Second, 12, "Gantt", "Gantt", "gantt", K::None, true, NoZ, false, false,
         ganttRoute},
        {"mnuGraphScatter3D", "Scatter 3D", First, 5, "3DScatter", "3D Scatter", "scatter3d", K::Scatter3D,
         false, ZList::Required, false, false, lineGraphsRoute},
        {"mnugraphSurface3D", "Surface 3D", First, 7, "3DSurface", "3D Surface", "surface3d", K::None, false,
         ZList::Required, false, false, surfaceRoute},
        {"mnuGraphTimeSeries", "Data Bound Line", First, 9, "Data Bound Line", "Data Bound Line", "databound",
         K::None, false, NoZ, false, true, timeSeriesRoute},
    };
    return table;
}

const GraphCommand* GraphCommandForKey(const char* toolbar, const QString& key) {
    for (const GraphCommand& c : GraphCommands())
        if (qstrcmp(c.toolbar, toolbar) == 0 && key == QLatin1String(c.key)) return &c;
    return nullptr;
}

// A button runs its command's menu item, exactly as a click on the item does.
void frmMain::tbToolBar_ButtonClick(const QString& key) {
    if (const GraphCommand* c = GraphCommandForKey(First, key))
        if (QAction* a = menuItem(QString::fromLatin1(c->menuItem))) a->trigger();
}

void frmMain::Toolbar1_ButtonClick(const QString& key) {
    if (const GraphCommand* c = GraphCommandForKey(Second, key))
        if (QAction* a = menuItem(QString::fromLatin1(c->menuItem))) a->trigger();
}

void frmMain::ResetBooleans() {
    data::RowRangeState& r = data::RowRangeState::Current();
    r.LimitRows = 0;
    r.SeparateYRows = 0;
    data::State().SuppressListRefresh = 0;
}

int16_t frmMain::CheckDataTable() {
    if (graphs::frmVariables::Instance().cmbX().ListCount() > 0) return 0;
    ui::MsgBox(QStringLiteral("Open or select a data table before plotting."), ui::vbOKOnly,
               QStringLiteral("Open Data Table First"));
    return -1;
}

int16_t frmMain::ExitSub() {
    return data::ExitSub();
}

void frmMain::LineGraphs() {
    graphs::GraphRequest request = graphs::frmVariables::Instance().Accepted();
    request.kind = graphs::GraphKindOf(data::State().GraphKind);
    graphs::LineGraphs(request);
}

namespace {
// Shows the variables dialog; true when its Next accepted a choice.
bool askVariables(graphs::frmVariables& vars) {
    return forms::showModal(vars) == forms::ModalResult::Accepted;
}
} // namespace

void frmMain::RunGraphCommand(const GraphCommand& command) {
    data::ProgramState& s = data::State();
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    // No request inherits the second axis of one that ended before its graph was drawn, and an
    // overlay whose rows were still being picked is given up.
    graphs::frmLimit::AbandonPendingRequest();
    data::RowRangeState::Current().SecondYAxis = 0;
    if (command.dataBound) {
        // The variables, then the line's settings and its window, all in data-bound mode.
        s.DataBoundMode = -1;
        vb::ScopeExit leave([&s] { s.DataBoundMode = 0; });
        try {
            if (askVariables(vars)) command.route(vars.Accepted());
        } catch (const vb::AppError& e) {
            ui::ShowError(lcApp(), command.menuItem, e);
        }
        return;
    }
    if (command.reset) ResetBooleans();
    if (CheckDataTable() == -1) return;
    const bool withZ = command.z != ZList::None;
    if (withZ) vars.cmbZ().setEnabled(true);
    vb::ScopeExit disableZ([&vars, withZ] {
        if (withZ) vars.cmbZ().setEnabled(false);
    });
    if (command.kindBeforeDialog) s.GraphKind = graphs::GraphKindWord(command.kind);
    if (!askVariables(vars)) return;
    // The request is what Next accepted; nothing later reads the lists.
    graphs::GraphRequest request = vars.Accepted();
    if (command.z == ZList::Required && request.z.isEmpty()) {
        ui::MsgBox(QStringLiteral("Select a variable for the z axis!"), ui::vbOKOnly,
                   QStringLiteral("Select Z"));
        return;
    }
    if (command.kind != graphs::GraphKind::None) s.GraphKind = graphs::GraphKindWord(command.kind);
    // A command without a kind of its own draws for the word GraphKind holds.
    request.kind = graphs::GraphKindOf(s.GraphKind);
    command.route(request);
}

} // namespace app
