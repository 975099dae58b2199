// The Gantt builder: one bar row per record, set 1 the start and the other sets the durations after
// it, one set per selected Y variable. It opens the record source itself.
#include "chart/widget/ChartControl.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "graphs/BuilderSupport.h"
#include "graphs/KindBuilders.h"
#include "graphs/SeriesLoader.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Numbers.h"

namespace graphs {

void GanttGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    NewGraphWindow made;
    // Every step is covered, opening the source, the window and the sets included.
    try {
        request.Publish();
        data::OpenRecordSource(request.z, request.x);
        // A source the 16-bit count cannot hold is refused before any window opens.
        if (RefuseTooManyRows(s.CurrentRecordset->RecordCount())) {
            CloseDatabaseQuietly();
            return;
        }
        s.SuppressListRefresh = -1;
        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph();
        made = NewGraphWindow::Active();
        SetYSets(request, *made.graph);
        s.XVar = request.x;
        chart::ChartControl& g = *made.graph;
        dao::Recordset& rs = *s.CurrentRecordset;
        g.setNumPoints(double(rs.RecordCount()));
        g.setGraphType(chart::GraphType::Gantt);
        const int answer = ui::MsgBox(QStringLiteral("Place a space between bars?"), ui::vbYesNo,
                                      QStringLiteral("Space Bars"));
        g.setGraphStyle(answer == ui::vbYes ? 1 : 0);
        rs.MoveFirst();
        const int16_t n = GraphRecordCount(rs.RecordCount());
        for (int p = 1; p <= n; ++p) {
            g.setThisPoint(p);
            g.setLabelText(rs.Value(s.XVar).displayText());
            for (int set = 1; set <= g.NumSets(); ++set) {
                g.setThisSet(set);
                g.setData(p, rs.Value(s.YVars[set - 1]));
            }
            rs.MoveNext();
        }
        g.setDrawMode(3);
        g.setVisible(true);
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::InvalidPropertyValue)
            ui::MsgBox(QStringLiteral("Table does't contain data!"), ui::vbOKOnly,
                       QStringLiteral("Data Not Found!"));
        else
            ui::MsgBox(QStringLiteral("Error number %1 occured").arg(e.number()), ui::vbOKOnly,
                       QStringLiteral("Error %1").arg(e.number()));
        made.Close();
    }
    CloseDatabaseQuietly();
}

} // namespace graphs
