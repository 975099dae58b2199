#include "chart/Bar3DLayout.h"

#include "chart/Box3DFrame.h"
#include "chart/ChartColors.h"
#include "chart/LayoutContext.h"
#include "chart/SeriesPieces3D.h"
#include "chart/ValueRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace chart {

namespace {

// The floor of the boxes: a cell per point (across) and set (in depth), the box in proportion to
// their counts, and the labels of the three axes.
struct Floor {
    Box3DAxes box;
    double cellX = 1, cellZ = 1;

    explicit Floor(const ChartModel& m) {
        const int n = m.NumPoints(), sets = m.NumSets();
        // Zero is part of the range because the boxes stand on it; without any values the range is
        // 0 to 1.
        const ValueRange range = ValueRange::ofValues(m, 1, sets, n).orElse(0, 1).including(0);
        // The longer side of the floor gets half-width 1 and the other its share, but not below
        // 0.3. With 12 points and 3 sets the ratio is 0.25, so halfX is 1 and halfZ is 0.3.
        const double ratio = double(sets) / double(n);
        box.halfX = ratio <= 1 ? 1.0 : std::max(1.0 / ratio, 0.3);
        box.halfZ = ratio <= 1 ? std::max(ratio, 0.3) : 1.0;
        box.height = 1.0;
        // Limits set in the model win if they form a real range; otherwise round limits are
        // derived from the data.
        box.heights = m.YAxisMax() > m.YAxisMin() ? AxisScale::fixed(m.YAxisMin(), m.YAxisMax(), 5)
                                                  : AxisScale::nice(range.lo, range.hi, 5);
        cellX = 2 * box.halfX / n;
        cellZ = 2 * box.halfZ / sets;
        for (int p = 1; p <= n; ++p) {
            QString t = m.label(p);
            if (t.isEmpty()) t = QString::number(p);
            box.xLabels.emplace_back(xOf(p), t);
        }
        box.labelRows(m, sets, [this](int s) { return zOf(s); });
        box.showX = m.XAxisStyle() != 2;
        box.showHeight = m.YAxisStyle() != 2;
        box.showZ = m.ZAxisStyle() != 2;
        // Grid lines on the floor are dropped for more than 900 cells, for instance beyond 30 by
        // 30.
        box.floorGrid = n * sets <= 900;
    }
    // Centre of a cell, with the box centred on 0: for 4 points and halfX 1, cellX is 0.5 and the
    // centres run from -0.75 to 0.75.
    double xOf(int p) const { return -box.halfX + (p - 0.5) * cellX; }
    double zOf(int s) const { return -box.halfZ + (s - 0.5) * cellZ; }
};

struct Cell {
    int set, point;
    double depth;
};

// Back to front: a box never hides one drawn after it.
std::vector<Cell> backToFront(const Projection3D& view, const Floor& floor, int sets, int n) {
    std::vector<Cell> cells;
    cells.reserve(size_t(n) * size_t(sets));
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p) cells.push_back({s, p, view.floorDepth(floor.xOf(p), floor.zOf(s))});
    // Larger depth means farther away. The stable sort leaves cells of equal depth in set and
    // point order, so the drawing order does not depend on the sort's internals.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.depth > b.depth; });
    return cells;
}

} // namespace

void Bar3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const Floor floor(m);
    const Box3DAxes& box = floor.box;
    const double cellX = floor.cellX, cellZ = floor.cellZ;
    auto xOf = [&](int p) { return floor.xOf(p); };
    auto zOf = [&](int s) { return floor.zOf(s); };

    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    const std::vector<Cell> cells = backToFront(view, floor, sets, n);

    const double base = box.worldY(std::clamp(0.0, box.heights.min, box.heights.max));
    const bool byHeight = m.GraphStyle() == 6;
    const QPointF a0 = view.project({0, base, 0}), a1 = view.project({cellX, base, 0});
    const QPointF b1 = view.project({0, base, cellZ});
    const double cellPixels =
        std::min(std::hypot(a1.x() - a0.x(), a1.y() - a0.y()), std::hypot(b1.x() - a0.x(), b1.y() - a0.y()));
    // Tiny boxes are drawn without outlines (the outline would cover the face) and without gaps:
    // boxes that touch hide the lower part of each other's sides, which then need not be painted,
    // so a dense grid paints little more than what shows.
    const bool outlines = cellPixels > 7 && cells.size() <= 2500;
    const bool touching = cellPixels < 14;
    const double halfW = cellX * (touching ? 0.5 : 0.31), halfD = cellZ * (touching ? 0.5 : 0.31);
    auto rangeOf = [&](int set, int point) {
        const double t = box.worldY(m.value(set, point));
        return std::pair<double, double>(std::min(base, t), std::max(base, t));
    };
    const double outlineW = ctx.stroke(0.7);
    struct Face {
        Vec3 normal;
        int corners[4];
    };
    // Many small faces without outlines go into one mesh primitive, cut only where a pulled-out
    // box's outline must be drawn in between.
    const bool useMesh = !outlines && cells.size() > 400;
    ScenePrimitive mesh;
    mesh.shape = PrimitiveShape::Mesh;
    mesh.role = PrimitiveRole::Face3D;
    auto flushMesh = [&] {
        if (mesh.polygonSizes.empty()) return;
        ctx.scene.add(std::move(mesh));
        mesh = ScenePrimitive();
        mesh.shape = PrimitiveShape::Mesh;
        mesh.role = PrimitiveRole::Face3D;
    };
    if (useMesh) {
        mesh.points.reserve(qsizetype(cells.size()) * 12);
        mesh.polygonSizes.reserve(cells.size() * 3);
        mesh.polygonColours.reserve(cells.size() * 3);
    }
    ctx.scene.primitives.reserve(ctx.scene.primitives.size() + (useMesh ? 0 : cells.size() * 4) + 64);
    ctx.scene.hitRegions.reserve(cells.size());
    // Few colours and six directions: colours and brushes are made once each.
    std::array<QColor, 80> heightColours;
    std::array<bool, 80> haveColour{};
    std::unordered_map<QRgb, QBrush> brushes;
    std::array<std::array<QRgb, 6>, 80> litOf{}; // lit height colours by colour number and face
    auto brushOf = [&](const QColor& c) -> const QBrush& {
        auto it = brushes.find(c.rgba());
        if (it == brushes.end()) it = brushes.emplace(c.rgba(), QBrush(c)).first;
        return it->second;
    };
    // Corner i: x sign by bit 0, top by bit 1, z sign by bit 2.
    static const Face faces[] = {{{0, 1, 0}, {2, 3, 7, 6}},  {{0, -1, 0}, {0, 1, 5, 4}},
                                 {{-1, 0, 0}, {0, 2, 6, 4}}, {{1, 0, 0}, {1, 3, 7, 5}},
                                 {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 5, 7, 6}}};
    const bool perspective = view.eyeDistance() > 0;
    const Vec3 eye = perspective ? view.eyeInWorld() : view.towardsEye();
    double light[6];
    for (int i = 0; i < 6; ++i) light[i] = Box3DFrame::lightOf(view, faces[i].normal);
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
        int colourNumber = 0;
        if (byHeight) {
            const int number = ChartColors::wrap(
                ChartColors::heightNumber(box.heights.fraction(v), m.SurfaceColorMin(), m.SurfaceColorMax()));
            if (!haveColour[size_t(number)]) {
                heightColours[size_t(number)] = ctx.colour(number);
                haveColour[size_t(number)] = true;
            }
            colour = heightColours[size_t(number)];
            colourNumber = number;
        } else {
            colour = ctx.pointColour(c.set, c.point);
        }
        for (int fi = 0; fi < 6; ++fi) {
            const Face& f = faces[fi];
            // An axis-aligned face is seen when the eye lies beyond its plane (or, in a parallel
            // view, when the normal points towards the eye).
            const Vec3& a = corner[f.corners[0]];
            const double plane = f.normal.x != 0 ? a.x : f.normal.y != 0 ? a.y : a.z;
            const double eyeAt = f.normal.x != 0 ? eye.x : f.normal.y != 0 ? eye.y : eye.z;
            const double sign = f.normal.x + f.normal.y + f.normal.z;
            if (perspective ? (eyeAt - plane) * sign <= 1e-12 : eyeAt * sign <= 1e-12) continue;
            // The lit colour of a face: looked up for the height colours, worked out for the others.
            QRgb litColour;
            if (byHeight && litOf[size_t(colourNumber)][size_t(fi)] != 0) {
                litColour = litOf[size_t(colourNumber)][size_t(fi)];
            } else {
                litColour = Box3DFrame::lit(colour, light[fi]).rgba();
                if (byHeight) litOf[size_t(colourNumber)][size_t(fi)] = litColour;
            }
            auto emit = [&](const QPointF* quad) {
                if (useMesh) {
                    for (int k = 0; k < 4; ++k) mesh.points.append(quad[k]);
                    mesh.polygonSizes.push_back(4);
                    mesh.polygonColours.push_back(litColour);
                    return;
                }
                const QColor fc = QColor::fromRgba(litColour);
                const QPen pen = outlines ? QPen(fc.darker(135), outlineW) : QPen(Qt::NoPen);
                ScenePrimitive& face = ctx.addPolygon(QPolygonF{quad[0], quad[1], quad[2], quad[3]}, pen,
                                                      brushOf(fc), PrimitiveRole::Face3D);
                face.set = c.set;
                face.point = c.point;
                face.value = v;
            };
            const int np = c.point + int(f.normal.x), ns = c.set + int(f.normal.z);
            const bool side = f.normal.y == 0;
            if (!touching || !side || np < 1 || np > n || ns < 1 || ns > sets) {
                const QPointF quad[4] = {screen[f.corners[0]], screen[f.corners[1]], screen[f.corners[2]],
                                         screen[f.corners[3]]};
                emit(quad);
                continue;
            }
            // The neighbour on this side covers the part of the face within its own height.
            const auto [n0, n1] = rangeOf(ns, np);
            const std::pair<double, double> pieces[] = {{y0, std::min(y1, n0)}, {std::max(y0, n1), y1}};
            for (const auto& [lo, hi] : pieces) {
                if (hi - lo <= 1e-9) continue;
                QPointF quad[4];
                for (int k = 0; k < 4; ++k) {
                    Vec3 q = corner[f.corners[k]];
                    q.y = (f.corners[k] & 2) ? hi : lo;
                    quad[k] = view.project(q);
                }
                emit(quad);
            }
        }
        ctx.scene.addHit(HitRegion::hull(c.set, c.point, screen, 8));
        if (m.isExploded(c.set, c.point)) {
            flushMesh();
            ScenePrimitive& o = ctx.addPolygon(ctx.scene.hitRegions.back().outline(),
                                               QPen(QColor(30, 30, 34), ctx.stroke(2.0)), QBrush(Qt::NoBrush),
                                               PrimitiveRole::Exploded);
            o.set = c.set;
            o.point = c.point;
        }
    }
    flushMesh();
    Box3DFrame::drawLabels(ctx, view, box);
    SeriesPieces3D::drawPointLabels(ctx, view, [&](int s, int p) {
        return Vec3{floor.xOf(p), floor.box.worldY(m.value(s, p)), floor.zOf(s)};
    });
}

} // namespace chart
