#include "chart/Bar3DLayout.h"

#include "chart/Box3DFrame.h"
#include "chart/ChartColors.h"
#include "chart/LayoutContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

void Bar3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();

    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p) {
            const double v = m.value(s, p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!(lo <= hi)) lo = 0, hi = 1;
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);

    Box3DAxes box;
    const double ratio = double(sets) / double(n);
    box.halfX = ratio <= 1 ? 1.0 : std::max(1.0 / ratio, 0.3);
    box.halfZ = ratio <= 1 ? std::max(ratio, 0.3) : 1.0;
    box.height = 1.0;
    box.heights = m.YAxisMax() > m.YAxisMin() ? AxisScale::fixed(m.YAxisMin(), m.YAxisMax(), 5)
                                              : AxisScale::nice(lo, hi, 5);
    const double cellX = 2 * box.halfX / n, cellZ = 2 * box.halfZ / sets;
    auto xOf = [&](int p) { return -box.halfX + (p - 0.5) * cellX; };
    auto zOf = [&](int s) { return -box.halfZ + (s - 0.5) * cellZ; };
    for (int p = 1; p <= n; ++p) {
        QString t = m.label(p);
        if (t.isEmpty()) t = QString::number(p);
        box.xLabels.emplace_back(xOf(p), t);
    }
    // ZAxisTicks: 0 gives a tick per set; fewer ticks than sets spread over the depth.
    const int ticks = m.ZAxisTicks();
    const int depthStep = ticks > 0 && ticks < sets ? int(std::ceil(double(sets) / ticks)) : 1;
    for (int s = 1; s <= sets; s += depthStep) {
        QString t = m.zLabel(s);
        if (t.isEmpty()) t = QString::number(s);
        box.zLabels.emplace_back(zOf(s), t);
    }
    box.showX = m.XAxisStyle() != 2;
    box.showHeight = m.YAxisStyle() != 2;
    box.showZ = m.ZAxisStyle() != 2;
    box.floorGrid = n * sets <= 900;

    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    struct Cell {
        int set, point;
        double depth;
    };
    std::vector<Cell> cells;
    cells.reserve(size_t(n) * size_t(sets));
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p) cells.push_back({s, p, view.floorDepth(xOf(p), zOf(s))});
    // Back to front: a box never hides one drawn after it.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.depth > b.depth; });

    const double halfW = cellX * 0.31, halfD = cellZ * 0.31;
    const double base = box.worldY(std::clamp(0.0, box.heights.min, box.heights.max));
    const bool byHeight = m.GraphStyle() == 6;
    // Tiny boxes are drawn without outlines: the outline would cover the face.
    const QPointF a0 = view.project({0, base, 0}), a1 = view.project({cellX, base, 0});
    const bool outlines = std::hypot(a1.x() - a0.x(), a1.y() - a0.y()) > 7;
    const double outlineW = ctx.stroke(0.7);
    struct Face {
        Vec3 normal;
        int corners[4];
    };
    // Corner i: x sign by bit 0, top by bit 1, z sign by bit 2.
    static const Face faces[] = {{{0, 1, 0}, {2, 3, 7, 6}},  {{0, -1, 0}, {0, 1, 5, 4}},
                                 {{-1, 0, 0}, {0, 2, 6, 4}}, {{1, 0, 0}, {1, 3, 7, 5}},
                                 {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 5, 7, 6}}};
    for (const Cell& c : cells) {
        const double v = m.value(c.set, c.point);
        const double top = box.worldY(v);
        const double y0 = std::min(base, top), y1 = std::max(base, top);
        const double cx = xOf(c.point), cz = zOf(c.set);
        Vec3 corner[8];
        QPointF screen[8];
        for (int i = 0; i < 8; ++i) {
            corner[i] = {cx + ((i & 1) ? halfW : -halfW), (i & 2) ? y1 : y0, cz + ((i & 4) ? halfD : -halfD)};
            screen[i] = view.project(corner[i]);
        }
        QColor colour;
        if (byHeight) {
            const double f = box.heights.fraction(v);
            colour = ctx.colour(ChartColors::heightNumber(f, m.SurfaceColorMin(), m.SurfaceColorMax()));
        } else {
            colour = ctx.pointColour(c.set, c.point);
        }
        for (const Face& f : faces) {
            const Vec3& a = corner[f.corners[0]];
            const Vec3& b = corner[f.corners[2]];
            const Vec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
            if (!view.facesEye(mid, f.normal)) continue;
            const QColor fc = Box3DFrame::shade(colour, view, f.normal);
            QPolygonF poly{screen[f.corners[0]], screen[f.corners[1]], screen[f.corners[2]],
                           screen[f.corners[3]]};
            ScenePrimitive& face =
                ctx.addPolygon(poly, outlines ? QPen(fc.darker(135), outlineW) : QPen(Qt::NoPen), QBrush(fc),
                               PrimitiveRole::Face3D);
            face.set = c.set;
            face.point = c.point;
            face.value = v;
        }
        ctx.scene.addHit(HitRegion::shape(c.set, c.point,
                                          Box3DFrame::convexHull(std::vector<QPointF>(screen, screen + 8))));
        if (m.isExploded(c.set, c.point)) {
            ScenePrimitive& o =
                ctx.addPolygon(ctx.scene.hitRegions.back().polygon, QPen(QColor(30, 30, 34), ctx.stroke(2.0)),
                               QBrush(Qt::NoBrush), PrimitiveRole::Exploded);
            o.set = c.set;
            o.point = c.point;
        }
    }
    Box3DFrame::drawLabels(ctx, view, box);
    // Point labels above their boxes.
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p) {
            const QString t = m.pointLabel(s, p);
            if (t.isEmpty()) continue;
            const QPointF a = view.project({xOf(p), box.worldY(m.value(s, p)), zOf(s)});
            const double w = fm.horizontalAdvance(t) + 4;
            ScenePrimitive& l = ctx.addText(t, QRectF(a.x() - w / 2, a.y() - fm.height() - 2, w, fm.height()),
                                            Qt::AlignCenter, ChartModel::LabelFont, PrimitiveRole::PointLabel,
                                            QColor(25, 25, 30));
            l.set = s;
            l.point = p;
        }
}

} // namespace chart
