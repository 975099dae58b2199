/*
 * Cuts a series into pieces that each belong to one point, and places the point labels of 3D
 * charts. The cutter reads its values through a callback with 1-based point numbers, so the model
 * overload merely binds a set and forwards. Labels go through the view's projection and end up as
 * tagged text in the scene.
 */
#include "chart/SeriesPieces3D.h"

#include "chart/Grid3DAxes.h"
#include "chart/LayoutContext.h"

#include <cmath>

namespace chart {

std::vector<SeriesPieces3D::Piece> SeriesPieces3D::of(int n, const Grid3DAxes& grid,
                                                      const std::function<double(int)>& value) {
    std::vector<Piece> out;
    if (n < 1) return out;
    if (n == 1) {
        // A lone point has no neighbour to reach towards, so it gets a level piece 0.4 cells wide,
        // centred on its x.
        const double v = value(1);
        if (std::isfinite(v))
            out.push_back({1, grid.xOf(1) - grid.cellX() * 0.2, grid.xOf(1) + grid.cellX() * 0.2, v, v});
        return out;
    }
    out.reserve(size_t(2 * n));
    // Slot 0 stays unused so that indices match point numbers; the callback runs once per point
    // although neighbours reuse its value.
    std::vector<double> v(size_t(n) + 1);
    for (int p = 1; p <= n; ++p) v[size_t(p)] = value(p);
    for (int p = 1; p <= n; ++p) {
        const double here = v[size_t(p)];
        if (!std::isfinite(here)) continue;
        // Both sides of a midpoint use the same average, so pieces join without a step. Values 2,
        // 6, 4 give point 2 the pieces 4 to 6 and 6 to 5. A missing neighbour leaves that side
        // out.
        if (p > 1 && std::isfinite(v[size_t(p - 1)]))
            out.push_back({p, grid.xBetween(p - 1, p), grid.xOf(p), (v[size_t(p - 1)] + here) / 2, here});
        if (p < n && std::isfinite(v[size_t(p + 1)]))
            out.push_back({p, grid.xOf(p), grid.xBetween(p, p + 1), here, (here + v[size_t(p + 1)]) / 2});
    }
    return out;
}

std::vector<SeriesPieces3D::Piece> SeriesPieces3D::of(const ChartModel& m, const Grid3DAxes& grid, int set) {
    return of(m.NumPoints(), grid, [&](int p) { return m.value(set, p); });
}

void SeriesPieces3D::drawPointLabels(LayoutContext& ctx, const Projection3D& view, const Grid3DAxes&,
                                     const std::function<Vec3(int, int)>& at) {
    const ChartModel& m = ctx.model;
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    for (int s = 1; s <= m.NumSets(); ++s)
        for (int p = 1; p <= m.NumPoints(); ++p) {
            const QString t = m.pointLabel(s, p);
            if (t.isEmpty()) continue;
            const QPointF a = view.project(at(s, p));
            if (!std::isfinite(a.x()) || !std::isfinite(a.y())) continue; // a missing cell
            const double w = fm.horizontalAdvance(t) + 4;
            // The box is centred on the point and its bottom edge sits a small gap above it.
            ScenePrimitive& l = ctx.addText(
                t, QRectF(a.x() - w / 2, a.y() - fm.height() - ctx.px(2), w, fm.height()), Qt::AlignCenter,
                ChartModel::LabelFont, PrimitiveRole::PointLabel, QColor(25, 25, 30));
            l.set = s;
            l.point = p;
        }
}

} // namespace chart
