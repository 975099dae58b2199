/*
 * Turns a row of values into short sloped pieces that a 3D tape or slab can be built from, and
 * sets text over points in the same 3D view. A caller with a long row first asks visiblePoints
 * which points matter on screen, then hands that list to the overload of of that takes kept
 * points. A short row can go to of directly. Values that are not finite mark gaps: they yield no
 * piece, and their neighbours yield none on the side facing them. No state is held between calls.
 */
#include "chart/layout/kinds/SeriesPieces3D.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Grid3DAxes.h"

#include <algorithm>
#include <cmath>

namespace chart {

std::vector<SeriesPieces3D::Piece> SeriesPieces3D::of(int n, const Grid3DAxes& grid,
                                                      const std::function<double(int)>& value) {
    std::vector<Piece> out;
    if (n < 1) return out;
    // With no neighbour to slope towards, the piece is level and 0.4 of a cell wide, centred on
    // the point.
    if (n == 1) {
        const double v = value(1);
        if (std::isfinite(v))
            out.push_back({1, grid.xOf(1) - grid.cellX() * 0.2, grid.xOf(1) + grid.cellX() * 0.2, v, v});
        return out;
    }
    out.reserve(size_t(2 * n));
    // One slot more than n, so that the 1-based point number is the index; slot 0 is not read.
    std::vector<double> v(size_t(n) + 1);
    for (int p = 1; p <= n; ++p) v[size_t(p)] = value(p);
    for (int p = 1; p <= n; ++p) {
        const double here = v[size_t(p)];
        if (!std::isfinite(here)) continue;
        // Both neighbours compute the same midpoint, so their pieces meet without a step. Values
        // 10 and 20 give point 1 the stretch from 10 to 15 and point 2 the stretch from 15 to 20.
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

std::vector<SeriesPieces3D::Piece> SeriesPieces3D::of(int n, const std::vector<int>& kept,
                                                      const Grid3DAxes& grid,
                                                      const std::function<double(int)>& value) {
    if (n <= 1 || kept.size() == size_t(n)) return of(n, grid, value);
    std::vector<Piece> out;
    out.reserve(2 * kept.size());
    std::vector<double> v(kept.size());
    for (size_t j = 0; j < kept.size(); ++j) v[j] = value(kept[j]);
    for (size_t j = 0; j < kept.size(); ++j) {
        const double here = v[j];
        if (!std::isfinite(here)) continue;
        const int p = kept[j];
        // Neighbours are taken from the kept list, not by p - 1. A gap survives only if its
        // missing point is in that list, where its value stops both sides from joining.
        if (j > 0 && std::isfinite(v[j - 1]))
            out.push_back({p, grid.xBetween(kept[j - 1], p), grid.xOf(p), (v[j - 1] + here) / 2, here});
        if (j + 1 < kept.size() && std::isfinite(v[j + 1]))
            out.push_back({p, grid.xOf(p), grid.xBetween(p, kept[j + 1]), here, (here + v[j + 1]) / 2});
    }
    return out;
}

std::vector<int> SeriesPieces3D::visiblePoints(int n, const Grid3DAxes& grid, const Projection3D& view,
                                               double z,
                                               const std::vector<std::function<double(int)>>& values) {
    std::vector<int> kept;
    if (n < 1) return kept;
    const double y = grid.box.height / 2;
    std::vector<QPointF> at(size_t(n) + 1);
    for (int p = 1; p <= n; ++p) at[size_t(p)] = view.project({grid.xOf(p), y, z});
    // Every point when they stand a pixel or more apart: nothing to gain.
    const QPointF span = at[size_t(n)] - at[1];
    // Compares the end-to-end length on screen with n - 1 steps, so it tests the average spacing:
    // 1000 points need 999 pixels.
    if (n < 3 || std::hypot(span.x(), span.y()) >= n - 1) {
        kept.resize(size_t(n));
        for (int p = 1; p <= n; ++p) kept[size_t(p - 1)] = p;
        return kept;
    }
    auto missing = [&](int p) {
        for (const auto& value : values)
            if (!std::isfinite(value(p))) return true;
        return false;
    };
    // A run: consecutive present points within two pixels of its first along the line.
    constexpr double RunPixels = 2.0;
    std::vector<int> run;
    // Adds the run's ends and each value's extremes to kept. A run 5 to 9 with values 3, 8, 1, 4,
    // 6 keeps 5, 6, 7 and 9. Sorting and removing duplicates keeps the list ascending, since one
    // point can be both an end and an extreme.
    auto flush = [&] {
        if (run.empty()) return;
        std::vector<int> keep = {run.front(), run.back()};
        for (const auto& value : values) {
            int lo = run.front(), hi = run.front();
            for (int p : run) {
                if (value(p) < value(lo)) lo = p;
                if (value(p) > value(hi)) hi = p;
            }
            keep.push_back(lo);
            keep.push_back(hi);
        }
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        kept.insert(kept.end(), keep.begin(), keep.end());
        run.clear();
    };
    QPointF start;
    for (int p = 1; p <= n; ++p) {
        if (missing(p)) {
            // The open run goes out first, or the missing point would land before smaller numbers.
            flush();
            kept.push_back(p);
            continue;
        }
        const QPointF d = at[size_t(p)] - start;
        // The distance counts only while a run is open. After this flush the run is empty, so the
        // next line makes p the start of a new one.
        if (!run.empty() && std::hypot(d.x(), d.y()) >= RunPixels) flush();
        if (run.empty()) start = at[size_t(p)];
        run.push_back(p);
    }
    flush();
    return kept;
}

void SeriesPieces3D::drawPointLabels(LayoutContext& ctx, const Projection3D& view,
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
            ScenePrimitive& l = ctx.addText(
                t, QRectF(a.x() - w / 2, a.y() - fm.height() - ctx.px(2), w, fm.height()), Qt::AlignCenter,
                ChartModel::LabelFont, PrimitiveRole::PointLabel, QColor(25, 25, 30));
            l.set = s;
            l.point = p;
        }
}

} // namespace chart
