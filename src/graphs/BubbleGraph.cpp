// The bubble builder: X and Y place each bubble, Z sizes it, the record's first field names it.
#include "chart/widget/ChartControl.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "graphs/BuilderSupport.h"
#include "graphs/KindBuilders.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Numbers.h"

namespace graphs {

void BubbleGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    NewGraphWindow made;
    try {
        const QString x = request.x, y = request.yText, z = request.z;
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        dao::Recordset& rs = *s.CurrentRecordset;
        // A source the 16-bit count cannot hold is refused before any window opens.
        if (RefuseTooManyRows(rs.RecordCount())) {
            CloseDatabaseQuietly();
            return;
        }
        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph();
        made = NewGraphWindow::Active();
        chart::ChartControl& g = *made.graph;
        g.setGraphType(chart::GraphType::Bubble);
        g.setXAxisStyle(1);
        g.setYAxisStyle(1);
        g.setNumSets(2);
        // The full count: one the chart cannot take is refused (380).
        g.setNumPoints(double(rs.RecordCount()));
        g.setGraphTitle(s.CurrentSource);
        g.setLeftTitle(y);
        g.setBottomTitle(x);
        rs.MoveFirst();
        const int n = vb::ToInt16(double(g.NumPoints()));
        for (int p = 1; p <= n; ++p) {
            g.setThisSet(1);
            g.setData(p, rs.Value(z));
            g.setXPos(p, rs.Value(x));
            g.setThisSet(2);
            g.setXPos(p, rs.Value(y));
            g.setLegend(p, rs.Value(0).displayText());
            rs.MoveNext();
        }
        g.setVisible(true);
        g.setDrawMode(3);
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("Error %1 occured.").arg(e.number()), ui::vbOKOnly,
                   QStringLiteral("Error!"));
        made.Close();
    }
    // The database is closed on every way out.
    CloseDatabaseQuietly();
}

} // namespace graphs
