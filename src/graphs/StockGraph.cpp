// The stock builder: high-low-close, open-high-low-close and candlesticks, one point per record up
// to the first without an X value, one set per Y variable in the order of the Y list.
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

namespace graphs {

// Reads the recordset twice: the first pass counts the points, the second fills the chart once
// SetYSets has named the sets and their number fits the kind.
void StockGraph(const GraphRequest& request) {
    data::ProgramState& s = data::State();
    const QString x = request.x;
    // Declared outside the try so that the catch block can still close the window.
    NewGraphWindow made;
    try {
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        dao::Recordset& rs = *s.CurrentRecordset;
        if (rs.Bof() && rs.Eof()) return; // an empty source ends here, before any window opens
        rs.MoveFirst();
        int16_t points = 0;
        // The count stops at the first empty X, so rows with the X values 1, 2, empty, 4 give two
        // points.
        while (!rs.Eof() && !rs.Value(x).isEmptyCell()) {
            // A row past what the 16-bit count holds ends the build, saying why.
            if (points == INT16_MAX) GraphRecordCount(rs.RecordCount());
            ++points;
            rs.MoveNext();
        }
        // The count left the cursor past the last counted row; the fill below must start again at
        // the first.
        rs.MoveFirst();

        s.SuppressListRefresh = -1;
        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph();
        made = NewGraphWindow::Active();
        // Fills s.YVars, which the check below counts. It needs the chart, so a wrong number of
        // variables is found only after the window is open, which then has to be closed again.
        SetYSets(request, *made.graph);
        chart::ChartControl& g = *made.graph;
        const bool fourSets = request.kind == GraphKind::Candlesticks || request.kind == GraphKind::OHLC;
        const int sets = fourSets ? 4 : 3;
        if (s.YVars.size() != sets) {
            ui::MsgBox(fourSets ? QStringLiteral("Select four Y variables for this graph type!")
                                : QStringLiteral("Select three Y variables for this graph type!"),
                       ui::vbOKOnly, QStringLiteral("Select Y Variables"));
            made.Close();
            return;
        }
        // The sizes are set before the fill, because its loops take their bounds back from the
        // chart.
        g.setNumSets(sets);
        g.setNumPoints(int(points));
        g.setGraphType(!fourSets                         ? chart::GraphType::HighLowClose
                       : request.kind == GraphKind::OHLC ? chart::GraphType::OpenHighLowClose
                                                         : chart::GraphType::Candlestick);
        g.setGraphTitle(s.CurrentSource);
        g.setLeftTitle(QStringLiteral("Price"));
        g.setBottomTitle(x);
        g.setAutoInc(0);
        for (int j = 1; j <= g.NumPoints(); ++j) {
            g.setThisPoint(j);
            g.setLabelText(rs.Value(x).displayText());
            for (int k = 1; k <= g.NumSets(); ++k) {
                g.setThisSet(k);
                // Sets count from 1 and YVars from 0, so set 1 takes YVars[0] and set 4 takes
                // YVars[3].
                g.setGraphData(rs.Value(s.YVars[k - 1]));
            }
            rs.MoveNext();
        }
        g.setBottomTitle(x);
        if (data::MainWindow* main = data::MainWindow::Current()) g.setGraphTitle(main->chosenTable());
        g.setVisible(true);
        g.setDrawMode(2);
        CloseDatabaseQuietly();
    } catch (const vb::AppError& e) {
        // Only this error closes the window here; after any other it is left open.
        if (e.number() == vb::err::InvalidPropertyValue) {
            ShowUnsuitableValues();
            made.Close();
        } else {
            ui::ShowUnexpected(lcGraphs(), "stock graph", e, {vb::err::Overflow});
        }
    }
}

} // namespace graphs
