// The box-whisker builder: one box per selected Y variable, loaded by the series loader, in the
// style of the box-whisker options.
#include "chart/widget/ChartControl.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "graphs/BuilderSupport.h"
#include "graphs/KindBuilders.h"
#include "graphs/SeriesLoader.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QCheckBox>

namespace graphs {

void BoxWhiskerGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    try {
        request.Publish();
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        dao::Recordset& rs = *s.CurrentRecordset;
        // The rows counted are those graphed: a sort, limit or merge query's, not its base table's.
        s.NumRecords = GraphRecordCount(rs.RecordCount());
        rs.MoveFirst();
        s.SuppressListRefresh = -1;
        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph();
        const NewGraphWindow made = NewGraphWindow::Active();
        chart::ChartControl& g = *made.graph;
        g.setGraphType(chart::GraphType::BoxWhisker);
        g.setLeftTitle(QStringLiteral("Percentile"));
        if (request.graphStyle >= 0) g.setGraphStyle(request.graphStyle);
        g.setNumPoints(int(s.NumRecords));
        g.setGraphTitle(s.CurrentSource);
        SetYSets(request, g);
        g.setBottomTitle(s.XVar);
        PlotDataSets(request, *made.window);
        g.setVisible(true);
        g.setDrawMode(2);
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::ItemNotFound)
            ui::MsgBox(QStringLiteral("An error occured. Please select or open the data table for graph."),
                       ui::vbOKOnly, QStringLiteral("Can't Find Table"));
        else
            // More records than 16 bits count, or a source the second recordset cannot open.
            ui::ShowUnexpected(lcGraphs(), "box-whisker graph", e,
                               {vb::err::Overflow, vb::err::ObjectNotFound});
    }
}

} // namespace graphs
