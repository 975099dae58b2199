// The pie builder: one slice per record of the source, from its first record on.
#include "chart/model/ChartColors.h"
#include "chart/widget/ChartControl.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "graphs/BuilderSupport.h"
#include "graphs/KindBuilders.h"
#include "vb/AppError.h"
#include "vb/Numbers.h"

namespace graphs {

void PieGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    const QString x = request.x, y = request.yText;
    NewGraphWindow made;
    try {
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        dao::Recordset& rs = *s.CurrentRecordset;
        // The rows counted are those graphed: a sort, limit or merge query's, not its base table's.
        s.NumRecords = GraphRecordCount(rs.RecordCount());
        s.SuppressListRefresh = -1;
        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph();
        made = NewGraphWindow::Active();
        chart::ChartControl& g = *made.graph;
        g.setGraphType(request.kind == GraphKind::Pie3D ? chart::GraphType::Pie3D : chart::GraphType::Pie);
        g.setNumPoints(int(s.NumRecords));
        g.setGraphTitle(s.CurrentSource);
        g.setLeftTitle(y);
        g.setBottomTitle(x);
        g.setBackground(7);
        g.setAutoInc(0);
        for (int k = 1; !rs.Eof(); ++k) {
            // Written once the slice is current, so that no two neighbouring slices share a colour.
            // Colour k + 1 would give slice 6 the light grey of the background, slice 14 white and
            // every slice past the 15th a near-identical step of the grey ramp: the sets' cycle of
            // distinct hues keeps every slice visible and apart from its neighbours.
            g.setThisPoint(k);
            g.setColorData(chart::ChartColors::cycleNumber(k));
            g.setData(k, rs.Value(y));
            g.setLabelText(rs.Value(x).displayText());
            g.setLegend(k, rs.Value(x).displayText());
            rs.MoveNext();
        }
        g.setSmartLabels(1);
        g.setGraphStyle(6);
        g.setLegendPos(0);
        g.setBottomTitle(x);
        if (data::MainWindow* main = data::MainWindow::Current()) g.setGraphTitle(main->chosenTable());
        g.setVisible(true);
        g.setDrawMode(2);
        CloseDatabaseQuietly();
    } catch (const vb::AppError& e) {
        ReportGridOrPieError(e, made, "pie graph");
    }
}

} // namespace graphs
