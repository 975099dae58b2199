// The surface and Z-cluster builders: one data set per Z value, one point per X value, from the
// source sorted by Z then X.
#include "chart/widget/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "graphs/BuilderSupport.h"
#include "graphs/ColouredView.h"
#include "graphs/KindBuilders.h"
#include "vb/AppError.h"
#include "vb/Variant.h"

#include <vector>

namespace graphs {

namespace {

struct GridCell {
    vb::Variant x, y, z;
};

// Numbers compare by value, texts case-sensitively; an empty cell matches nothing.
bool sameValue(const vb::Variant& a, const vb::Variant& b) {
    if (a.isEmptyCell() || b.isEmptyCell()) return false;
    if (a.isString() || b.isString()) return a.isString() && b.isString() && a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

// The source's rows as a grid: as many sets as there are rows with the first row's X, each of the
// same number of points; every set holds one Z and the X values of the first set, in order. An
// empty or incomplete grid gives no sets.
struct Grid {
    std::vector<GridCell> cells;
    int sets = 0;
    int points = 0;
};

Grid readGrid(dao::Recordset& rs, const QString& x, const QString& y, const QString& z) {
    const int xi = rs.Fields(x)->OrdinalPosition();
    const int yi = rs.Fields(y)->OrdinalPosition();
    const int zi = rs.Fields(z)->OrdinalPosition();
    Grid g;
    const long long rows = rs.RecordCount();
    g.cells.reserve(size_t(rows));
    for (long long r = 0; r < rows; ++r) {
        const std::vector<vb::Variant>& row = rs.RowAt(r);
        g.cells.push_back({row[size_t(xi)], row[size_t(yi)], row[size_t(zi)]});
    }
    if (g.cells.empty()) return g;
    int sets = 0;
    for (const GridCell& c : g.cells) sets += sameValue(c.x, g.cells[0].x) ? 1 : 0;
    if (sets == 0 || g.cells.size() % size_t(sets) != 0) return g;
    const size_t points = g.cells.size() / size_t(sets);
    if (sets > 32767 || points > 32767) return g;
    for (size_t s = 0; s < size_t(sets); ++s) {
        const GridCell& first = g.cells[s * points];
        for (size_t p = 0; p < points; ++p) {
            const GridCell& c = g.cells[s * points + p];
            if (!sameValue(c.z, first.z) || !sameValue(c.x, g.cells[p].x)) return g;
        }
    }
    g.sets = sets;
    g.points = int(points);
    return g;
}

void gridGraph(const GraphRequest& request, chart::GraphType graphType, int graphStyle) {
    data::ProgramState& s = data::State();
    const QString x = request.x, y = request.yText, z = request.z;
    NewGraphWindow made;
    try {
        if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
        // The whole grid is read and checked before a window opens for it.
        const Grid grid = readGrid(*s.CurrentRecordset, x, y, z);
        if (grid.sets == 0)
            throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("incomplete grid"));

        if (data::MainWindow* main = data::MainWindow::Current()) main->AddGraph3D();
        made = NewGraphWindow::Active();
        chart::ChartControl& g = *made.graph;
        g.setGraphType(graphType);
        if (graphStyle >= 0) g.setGraphStyle(graphStyle);
        UseColouredView(g);
        g.setAutoInc(0);
        g.setGraphTitle(s.CurrentSource);
        g.setLeftTitle(y);
        g.setBottomTitle(x);
        g.setRightTitle(z);
        g.setNumSets(grid.sets);
        g.setNumPoints(grid.points);
        g.setZAxisTicks(grid.points);
        // The labels are the values as read: signs kept, texts as texts.
        size_t next = 0;
        for (int set = 1; set <= g.NumSets(); ++set) {
            g.setThisSet(set);
            g.setZLabel(set, grid.cells[next].z.displayText());
            for (int p = 1; p <= g.NumPoints(); ++p, ++next) {
                g.setThisPoint(p);
                g.setLabelText(grid.cells[next].x.displayText());
                g.setData(p, grid.cells[next].y);
            }
        }
        g.setVisible(true);
        g.setDrawMode(3);
        CloseDatabaseQuietly();
    } catch (const vb::AppError& e) {
        ReportGridOrPieError(e, made, "surface graph");
    }
}

} // namespace

void SurfaceGraph(const GraphRequest& request) {
    gridGraph(request, chart::GraphType::Surface, request.graphStyle);
}

void Bar3DClusterGraph(const GraphRequest& request) {
    gridGraph(request, chart::GraphType::Bar3D, int(chart::Bar3DStyle::ColouredByHeight));
}

} // namespace graphs
