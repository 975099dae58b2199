#include "chart/layout/kinds/Bar3DLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Box3DFrame.h"
#include "chart/layout/kinds/SeriesPieces3D.h"
#include "chart/model/ChartColors.h"
#include "chart/model/ValueRange.h"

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
        const ValueRange range = ValueRange::ofValues(m, 1, sets, n).orElse(0, 1).including(0);
        const double ratio = double(sets) / double(n);
        box.halfX = ratio <= 1 ? 1.0 : std::max(1.0 / ratio, 0.3);
        box.halfZ = ratio <= 1 ? std::max(ratio, 0.3) : 1.0;
        box.height = 1.0;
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
        box.floorGrid = n * sets <= 900;
    }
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
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.depth > b.depth; });
    return cells;
}

struct Face {
    Vec3 normal;
    int corners[4];
};
// Corner i: x sign by bit 0, top by bit 1, z sign by bit 2.
constexpr Face faces[] = {{{0, 1, 0}, {2, 3, 7, 6}}, {{0, -1, 0}, {0, 1, 5, 4}}, {{-1, 0, 0}, {0, 2, 6, 4}},
                          {{1, 0, 0}, {1, 3, 7, 5}}, {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 5, 7, 6}}};

// One pass over the cells, back to front: the seen faces of each box, shaded, as polygons or in a
// shared mesh, and its click region.
class BoxPass {
public:
    BoxPass(LayoutContext& context, const Floor& floor, const Projection3D& view, size_t cellCount);
    void drawBox(const Cell& c);
    void flushMesh();

private:
    // A box's corners in the world and on the screen.
    struct Corners {
        Vec3 world[8];
        QPointF screen[8];
    };
    bool seen(const Face& f, const Vec3* corner) const;
    QColor colourOf(const Cell& c, double v, int& number);
    QRgb litColour(const QColor& colour, int number, int face);
    void emitQuad(const QPointF* quad, QRgb lit, const Cell& c, double v);
    void drawFace(int face, const Corners& box, double y0, double y1, QRgb lit, const Cell& c, double v);
    std::pair<double, double> rangeOf(int set, int point) const;
    const QBrush& brushOf(const QColor& c);
    void startMesh();

    LayoutContext& ctx;
    const ChartModel& m;
    const Floor& floor;
    const Projection3D& view;
    const int n, sets;
    double base = 0;
    bool byHeight = false, outlines = false, touching = false, useMesh = false;
    double halfW = 0, halfD = 0, outlineW = 0;
    bool perspective = false;
    Vec3 eye;
    double light[6] = {};
    ScenePrimitive mesh;
    // Few colours and six directions: colours and brushes are made once each.
    std::array<QColor, 80> heightColours;
    std::array<bool, 80> haveColour{};
    std::unordered_map<QRgb, QBrush> brushes;
    std::array<std::array<QRgb, 6>, 80> litOf{}; // lit height colours by colour number and face
};

BoxPass::BoxPass(LayoutContext& context, const Floor& fl, const Projection3D& v, size_t cellCount)
    : ctx(context), m(context.model), floor(fl), view(v), n(m.NumPoints()), sets(m.NumSets()) {
    const Box3DAxes& box = floor.box;
    base = box.worldY(std::clamp(0.0, box.heights.min, box.heights.max));
    byHeight = Bar3DStyle(m.GraphStyle()) == Bar3DStyle::ColouredByHeight;
    const QPointF a0 = view.project({0, base, 0}), a1 = view.project({floor.cellX, base, 0});
    const QPointF b1 = view.project({0, base, floor.cellZ});
    const double cellPixels =
        std::min(std::hypot(a1.x() - a0.x(), a1.y() - a0.y()), std::hypot(b1.x() - a0.x(), b1.y() - a0.y()));
    // Tiny boxes are drawn without outlines (the outline would cover the face) and without gaps:
    // boxes that touch hide the lower part of each other's sides, which then need not be painted,
    // so a dense grid paints little more than what shows.
    outlines = cellPixels > 7 && cellCount <= 2500;
    touching = cellPixels < 14;
    halfW = floor.cellX * (touching ? 0.5 : 0.31);
    halfD = floor.cellZ * (touching ? 0.5 : 0.31);
    outlineW = ctx.stroke(0.7);
    // Many small faces without outlines go into one mesh primitive, cut only where a pulled-out
    // box's outline must be drawn in between.
    useMesh = !outlines && cellCount > 400;
    startMesh();
    if (useMesh) {
        mesh.points.reserve(qsizetype(cellCount) * 12);
        mesh.polygonSizes.reserve(cellCount * 3);
        mesh.polygonColours.reserve(cellCount * 3);
    }
    ctx.scene.primitives.reserve(ctx.scene.primitives.size() + (useMesh ? 0 : cellCount * 4) + 64);
    ctx.scene.hitRegions.reserve(cellCount);
    perspective = view.eyeDistance() > 0;
    eye = perspective ? view.eyeInWorld() : view.towardsEye();
    for (int i = 0; i < 6; ++i) light[i] = Box3DFrame::lightOf(view, faces[i].normal);
}

void BoxPass::startMesh() {
    mesh = ScenePrimitive();
    mesh.shape = PrimitiveShape::Mesh;
    mesh.role = PrimitiveRole::Face3D;
}

void BoxPass::flushMesh() {
    if (mesh.polygonSizes.empty()) return;
    ctx.scene.add(std::move(mesh));
    startMesh();
}

std::pair<double, double> BoxPass::rangeOf(int set, int point) const {
    const double t = floor.box.worldY(m.value(set, point));
    return {std::min(base, t), std::max(base, t)};
}

const QBrush& BoxPass::brushOf(const QColor& c) {
    auto it = brushes.find(c.rgba());
    if (it == brushes.end()) it = brushes.emplace(c.rgba(), QBrush(c)).first;
    return it->second;
}

// An axis-aligned face is seen when the eye lies beyond its plane (or, in a parallel view, when the
// normal points towards the eye).
bool BoxPass::seen(const Face& f, const Vec3* corner) const {
    const Vec3& a = corner[f.corners[0]];
    const double plane = f.normal.x != 0 ? a.x : f.normal.y != 0 ? a.y : a.z;
    const double eyeAt = f.normal.x != 0 ? eye.x : f.normal.y != 0 ? eye.y : eye.z;
    const double sign = f.normal.x + f.normal.y + f.normal.z;
    return !(perspective ? (eyeAt - plane) * sign <= 1e-12 : eyeAt * sign <= 1e-12);
}

QColor BoxPass::colourOf(const Cell& c, double v, int& number) {
    number = 0;
    if (!byHeight) return ctx.pointColour(c.set, c.point);
    number = ChartColors::wrap(
        ChartColors::heightNumber(floor.box.heights.fraction(v), m.SurfaceColorMin(), m.SurfaceColorMax()));
    if (!haveColour[size_t(number)]) {
        heightColours[size_t(number)] = ctx.colour(number);
        haveColour[size_t(number)] = true;
    }
    return heightColours[size_t(number)];
}

// The lit colour of a face: looked up for the height colours, worked out for the others.
QRgb BoxPass::litColour(const QColor& colour, int number, int face) {
    if (byHeight && litOf[size_t(number)][size_t(face)] != 0) return litOf[size_t(number)][size_t(face)];
    const QRgb lit = Box3DFrame::lit(colour, light[face]).rgba();
    if (byHeight) litOf[size_t(number)][size_t(face)] = lit;
    return lit;
}

void BoxPass::emitQuad(const QPointF* quad, QRgb lit, const Cell& c, double v) {
    if (useMesh) {
        for (int k = 0; k < 4; ++k) mesh.points.append(quad[k]);
        mesh.polygonSizes.push_back(4);
        mesh.polygonColours.push_back(lit);
        return;
    }
    const QColor fc = QColor::fromRgba(lit);
    const QPen pen = outlines ? QPen(fc.darker(135), outlineW) : QPen(Qt::NoPen);
    ScenePrimitive& face = ctx.addPolygon(QPolygonF{quad[0], quad[1], quad[2], quad[3]}, pen, brushOf(fc),
                                          PrimitiveRole::Face3D);
    face.set = c.set;
    face.point = c.point;
    face.value = v;
}

void BoxPass::drawFace(int fi, const Corners& box, double y0, double y1, QRgb lit, const Cell& c, double v) {
    const Face& f = faces[fi];
    const int np = c.point + int(f.normal.x), ns = c.set + int(f.normal.z);
    const bool side = f.normal.y == 0;
    if (!touching || !side || np < 1 || np > n || ns < 1 || ns > sets) {
        const QPointF quad[4] = {box.screen[f.corners[0]], box.screen[f.corners[1]], box.screen[f.corners[2]],
                                 box.screen[f.corners[3]]};
        emitQuad(quad, lit, c, v);
        return;
    }
    // The neighbour on this side covers the part of the face within its own height.
    const auto [n0, n1] = rangeOf(ns, np);
    const std::pair<double, double> pieces[] = {{y0, std::min(y1, n0)}, {std::max(y0, n1), y1}};
    for (const auto& [lo, hi] : pieces) {
        if (hi - lo <= 1e-9) continue;
        QPointF quad[4];
        for (int k = 0; k < 4; ++k) {
            Vec3 q = box.world[f.corners[k]];
            q.y = (f.corners[k] & 2) ? hi : lo;
            quad[k] = view.project(q);
        }
        emitQuad(quad, lit, c, v);
    }
}

void BoxPass::drawBox(const Cell& c) {
    const double v = m.value(c.set, c.point);
    const double top = floor.box.worldY(v);
    const double y0 = std::min(base, top), y1 = std::max(base, top);
    const double cx = floor.xOf(c.point), cz = floor.zOf(c.set);
    Corners box;
    for (int i = 0; i < 8; ++i) {
        box.world[i] = {cx + ((i & 1) ? halfW : -halfW), (i & 2) ? y1 : y0, cz + ((i & 4) ? halfD : -halfD)};
        box.screen[i] = view.project(box.world[i]);
    }
    int colourNumber = 0;
    const QColor colour = colourOf(c, v, colourNumber);
    for (int fi = 0; fi < 6; ++fi) {
        if (!seen(faces[fi], box.world)) continue;
        drawFace(fi, box, y0, y1, litColour(colour, colourNumber, fi), c, v);
    }
    ctx.scene.addHit(HitRegion::hull(c.set, c.point, box.screen, 8));
    if (m.isExploded(c.set, c.point)) {
        flushMesh();
        ScenePrimitive& o =
            ctx.addPolygon(ctx.scene.hitRegions.back().outline(), QPen(QColor(30, 30, 34), ctx.stroke(2.0)),
                           QBrush(Qt::NoBrush), PrimitiveRole::Exploded);
        o.set = c.set;
        o.point = c.point;
    }
}

} // namespace

void Bar3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const Floor floor(m);
    const Box3DAxes& box = floor.box;

    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    const std::vector<Cell> cells = backToFront(view, floor, sets, n);
    BoxPass pass(ctx, floor, view, cells.size());
    for (const Cell& c : cells) pass.drawBox(c);
    pass.flushMesh();
    Box3DFrame::drawLabels(ctx, view, box);
    SeriesPieces3D::drawPointLabels(ctx, view, [&](int s, int p) {
        return Vec3{floor.xOf(p), floor.box.worldY(m.value(s, p)), floor.zOf(s)};
    });
}

} // namespace chart
