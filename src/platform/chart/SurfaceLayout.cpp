/*
 * Lays out a grid of values as a 3D surface, with sets as rows and points as columns. It finds the
 * value range, builds axes and projection from it, then computes each grid point once into flat
 * arrays that the later steps share by index. Panels are added from the farthest strip to the
 * nearest, since what is added later covers what came before. Back walls of the frame therefore
 * come first, then mesh, side walls and finally labels. A non-finite value leaves a hole in the
 * mesh.
 */
#include "chart/SurfaceLayout.h"

#include "chart/ChartColors.h"
#include "chart/Grid3DAxes.h"
#include "chart/LayoutContext.h"
#include "chart/SeriesPieces3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace chart {

namespace {

// Multiplies the colour channels and leaves alpha alone. The clamp matters for factors above 1: a
// channel of 0.95 times 1.10 would be 1.045 and is held at 1.
QColor scaled(const QColor& c, double k) {
    auto ch = [&](float v) { return float(std::clamp(double(v) * k, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(c.redF()), ch(c.greenF()), ch(c.blueF()), c.alphaF());
}

// The eye's place in the world, or a point far along the line of sight for a parallel view.
Vec3 eyeInWorld(const Projection3D& view) {
    const Vec3 ex = view.toView({1, 0, 0}), ey = view.toView({0, 1, 0}), ez = view.toView({0, 0, 1});
    const Vec3 v0 = view.viewPoint({0, 0, 0});
    const double e = view.eyeDistance() > 0 ? view.eyeDistance() : 1e6;
    // This is the vector from the world origin to the eye in view coordinates, with the eye on the
    // view's z axis at distance e. The dot products with the turned world axes below apply the
    // transposed rotation, which undoes a pure rotation and brings the vector back to world axes.
    const Vec3 u{-v0.x, -v0.y, e - v0.z};
    return {ex.x * u.x + ex.y * u.y + ex.z * u.z, ey.x * u.x + ey.y * u.y + ey.z * u.z,
            ez.x * u.x + ez.y * u.y + ez.z * u.z};
}

// Indices 0..count-1 from the farthest from `eye` to the nearest, by the centres `at(i)`.
std::vector<int> farFirst(int count, double eye, const std::function<double(int)>& at) {
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    // Sorting by distance rather than by coordinate also works when the eye stands over the mesh.
    // With the eye at 0.2 and centres -1, 0, 1 the distances are 1.2, 0.2, 0.8, so the order is 0,
    // 2, 1. Equal distances keep index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::fabs(at(a) - eye) > std::fabs(at(b) - eye); });
    return order;
}

// A panel grown by about half a pixel, so that neighbouring panels overlap and no light seam
// shows between them.
QPolygonF grown(const std::array<QPointF, 4>& q, double by) {
    const QPointF c = (q[0] + q[1] + q[2] + q[3]) / 4;
    QPolygonF out;
    out.reserve(4);
    for (const QPointF& p : q) {
        const QPointF d = p - c;
        const double len = std::hypot(d.x(), d.y());
        // Each corner moves straight away from the centre by the given length. A corner that
        // coincides with the centre has no direction, so it stays put instead of dividing by zero.
        out << (len > 1e-9 ? p + d * (by / len) : p);
    }
    return out;
}

} // namespace

void SurfaceLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int rows = m.NumSets(), cols = m.NumPoints();
    int style = m.GraphStyle();
    // Styles 0 to 2 are the bare surface and 3 to 5 the same three forms with side walls; larger
    // numbers fall back to 0. Style 4, for example, gives lines with walls.
    if (style > 5) style = 0;
    const bool walls = style >= 3;
    const int form = style % 3; // 0 filled + lines, 1 lines, 2 filled
    const bool filled = form != 1, lined = form != 2;

    // The range starts inverted, so if no finite value turns up lo stays above hi, and anyValue
    // below comes out false.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int s = 1; s <= rows; ++s)
        for (int p = 1; p <= cols; ++p) {
            const double v = m.value(s, p);
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const bool anyValue = lo <= hi;
    const Grid3DAxes grid(ctx, cols, rows, Grid3DAxes::Placement::GridLines, lo, hi);
    const Box3DAxes& box = grid.box;
    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {1, double(std::max(cols, 2)), false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    // Every grid point once: its place in the world and on the screen.
    const size_t stride = size_t(cols);
    std::vector<Vec3> world(size_t(rows) * stride);
    std::vector<QPointF> screen(world.size());
    std::vector<double> value(world.size());
    std::vector<uint8_t> ok(world.size());
    for (int s = 1; s <= rows; ++s)
        for (int p = 1; p <= cols; ++p) {
            const size_t i = size_t(s - 1) * stride + size_t(p - 1);
            const double v = m.value(s, p);
            ok[i] = std::isfinite(v);
            value[i] = v;
            // A missing value gets height 0 merely to keep the coordinates finite; the ok flag is
            // what keeps its panels and walls from being drawn.
            world[i] = {grid.xOf(p), ok[i] ? box.worldY(v) : 0.0, grid.zOf(s)};
            screen[i] = view.project(world[i]);
        }
    auto at = [&](int s, int p) { return size_t(s - 1) * stride + size_t(p - 1); };

    // Colours by height, on the ramp the chart names, and a gentle light.
    const int cMin = m.SurfaceColorMin(), cMax = m.SurfaceColorMax();
    std::array<QColor, 80> ramp;
    for (int k = 0; k < 80; ++k) ramp[size_t(k)] = ctx.colour(k);
    auto heightColour = [&](double v) {
        // Maps the value to its fraction of the range: with lo 10 and hi 30, a value of 15 gives
        // 0.25. A flat surface has no range to divide by, so it takes the middle, 0.5.
        const double f = anyValue && hi > lo ? (v - lo) / (hi - lo) : 0.5;
        return ramp[size_t(ChartColors::wrap(ChartColors::heightNumber(f, cMin, cMax)))];
    };
    const double lx = -0.38, ly = 0.80, lz = 0.46, ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    auto lit = [&](const QColor& c, const Vec3& a, const Vec3& b, const Vec3& cc, const Vec3& d) {
        // The panel's normal from its diagonals, turned to the viewer.
        const Vec3 u{cc.x - a.x, cc.y - a.y, cc.z - a.z}, w{d.x - b.x, d.y - b.y, d.z - b.z};
        Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        // The light direction is fixed in view space, so the normal is turned into view space too.
        // Shading thus follows the viewer when the chart is rotated.
        Vec3 vn = view.toView(n);
        const double len = std::sqrt(vn.x * vn.x + vn.y * vn.y + vn.z * vn.z);
        // A panel collapsed to a line or a point has no normal and keeps its unshaded colour.
        if (len <= 0) return c;
        if (vn.z < 0) vn = {-vn.x, -vn.y, -vn.z};
        const double d2 = std::max(0.0, (vn.x * lx + vn.y * ly + vn.z * lz) / (len * ll));
        // The factor runs from 0.80 for a panel turned away from the light to 1.10 for one facing
        // it squarely.
        return scaled(c, 0.80 + 0.30 * d2);
    };

    // Row by row from the farthest: the outer loop runs along the axis the eye looks down.
    const Vec3 eye = eyeInWorld(view);
    // Panels lie between grid lines, so there is one fewer each way. With no sets or no points
    // this is -1, which is why the sizes below are clamped to 0.
    const int panelRows = rows - 1, panelCols = cols - 1;
    const std::vector<int> rowOrder =
        farFirst(panelRows, eye.z, [&](int r) { return (grid.zOf(r + 1) + grid.zOf(r + 2)) / 2; });
    const std::vector<int> colOrder =
        farFirst(panelCols, eye.x, [&](int c) { return (grid.xOf(c + 1) + grid.xOf(c + 2)) / 2; });
    // Compares the eye's distance along each axis relative to the box's half size, written as
    // products to avoid a division. With eye z 6, eye x 4, halfX 2 and halfZ 1, it is 12 against 4
    // and rows form the outer loop.
    const bool rowsOuter = std::fabs(eye.z) * box.halfX >= std::fabs(eye.x) * box.halfZ;
    const std::vector<int>& outer = rowsOuter ? rowOrder : colOrder;
    const std::vector<int>& inner = rowsOuter ? colOrder : rowOrder;
    const int outerCount = rowsOuter ? panelRows : panelCols;
    std::vector<int> rank(size_t(std::max(outerCount, 0)));
    // Inverts the painting order: rank gives the turn at which a strip is painted. For an outer
    // order of 2, 0, 1, strip 2 has rank 0, strip 0 rank 1 and strip 1 rank 2.
    for (size_t k = 0; k < outer.size(); ++k) rank[size_t(outer[k])] = int(k);

    const QPen meshPen(QColor(20, 22, 30, 95), ctx.stroke(0.8), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    const double grow = ctx.stroke(0.5);
    ctx.scene.primitives.reserve(ctx.scene.primitives.size() +
                                 size_t(std::max(panelRows, 0) * std::max(panelCols, 0)) +
                                 size_t(outerCount) + 16);
    ctx.scene.hitRegions.reserve(ctx.scene.hitRegions.size() +
                                 4 * size_t(std::max(panelRows, 0)) * size_t(std::max(panelCols, 0)));

    // Wire frame lines, batched by colour: a wire frame hides nothing, so their order is free.
    std::array<ScenePrimitive, 80> wires;
    std::array<bool, 80> wireUsed{};

    for (int o : outer) {
        // Mesh lines are gathered per strip and added after that strip's panels. They lie on top
        // of their own fills, yet nearer strips added later can still cover them.
        ScenePrimitive lines;
        lines.shape = PrimitiveShape::Segments;
        lines.role = PrimitiveRole::Line;
        lines.pen = meshPen;
        for (int k : inner) {
            const int r = rowsOuter ? o : k, c = rowsOuter ? k : o; // 0-based panel row and column
            const int s = r + 1, p = c + 1;
            const size_t i00 = at(s, p), i01 = at(s, p + 1), i11 = at(s + 1, p + 1), i10 = at(s + 1, p);
            // One missing corner drops the whole panel, including its lines and its click areas.
            if (!ok[i00] || !ok[i01] || !ok[i11] || !ok[i10]) continue;
            const double mean = (value[i00] + value[i01] + value[i11] + value[i10]) / 4;
            // The corners run round the panel: 0 to 1 lies on row s, 3 to 2 on row s + 1, 0 to 3
            // on column p and 1 to 2 on column p + 1. The edge and hit code below relies on this
            // order.
            const std::array<QPointF, 4> q{screen[i00], screen[i01], screen[i11], screen[i10]};
            if (filled) {
                const QColor fill = lit(heightColour(mean), world[i00], world[i01], world[i11], world[i10]);
                ScenePrimitive panel;
                panel.shape = PrimitiveShape::Polygon;
                panel.role = PrimitiveRole::Face3D;
                panel.set = s;
                panel.point = p;
                panel.value = mean;
                panel.points = grown(q, grow);
                panel.brush = QBrush(fill);
                ctx.scene.add(std::move(panel));
            } else {
                const int number = ChartColors::wrap(ChartColors::heightNumber(
                    anyValue && hi > lo ? (mean - lo) / (hi - lo) : 0.5, cMin, cMax));
                // The colour number indexes both the ramp and the batches, so it must lie in 0 to
                // 79. The pen is set up the first time a number occurs.
                ScenePrimitive& w = wires[size_t(number)];
                if (!wireUsed[size_t(number)]) {
                    wireUsed[size_t(number)] = true;
                    w.shape = PrimitiveShape::Segments;
                    w.role = PrimitiveRole::Line;
                    w.pen =
                        QPen(ramp[size_t(number)].darker(115), ctx.stroke(1.0), Qt::SolidLine, Qt::FlatCap);
                }
                // Each panel's far-row and left edges; the last row and column close the mesh.
                w.points << q[0] << q[1] << q[0] << q[3];
                if (s + 1 == rows) w.points << q[3] << q[2];
                if (p + 1 == cols) w.points << q[1] << q[2];
            }
            // Quarter panels: a click finds the corner nearest to it.
            const QPointF centre = (q[0] + q[1] + q[2] + q[3]) / 4;
            const int cornerSet[4] = {s, s, s + 1, s + 1}, cornerPoint[4] = {p, p + 1, p + 1, p};
            for (int k4 = 0; k4 < 4; ++k4) {
                const QPointF& corner = q[size_t(k4)];
                // Adding 3 modulo 4 steps back one corner without going negative. For corner 0 the
                // neighbours are 1 and 3, and its quarter is bounded by the midpoints towards them
                // and the panel's centre.
                const QPointF next = (corner + q[size_t((k4 + 1) % 4)]) / 2,
                              prev = (corner + q[size_t((k4 + 3) % 4)]) / 2;
                ctx.scene.addHit(
                    HitRegion::shape(cornerSet[k4], cornerPoint[k4], QPolygonF{corner, next, centre, prev}));
            }
            if (lined && filled) {
                // This row's lines: across it at each column, and along its two edges where the row on
                // the other side of the edge was painted before it (or there is none).
                if (rowsOuter) {
                    lines.points << q[0] << q[3];
                    if (c == panelCols - 1) lines.points << q[1] << q[2];
                    // An edge shared by two strips is left to the one painted later. Drawn by the
                    // earlier one, it would be partly covered by the later strip's grown panels.
                    const bool farDone = r == 0 || rank[size_t(r - 1)] < rank[size_t(r)];
                    const bool nearDone = r == panelRows - 1 || rank[size_t(r + 1)] < rank[size_t(r)];
                    if (farDone) lines.points << q[0] << q[1];
                    if (nearDone) lines.points << q[3] << q[2];
                } else {
                    lines.points << q[0] << q[1];
                    if (r == panelRows - 1) lines.points << q[3] << q[2];
                    const bool leftDone = c == 0 || rank[size_t(c - 1)] < rank[size_t(c)];
                    const bool rightDone = c == panelCols - 1 || rank[size_t(c + 1)] < rank[size_t(c)];
                    if (leftDone) lines.points << q[0] << q[3];
                    if (rightDone) lines.points << q[1] << q[2];
                }
            }
        }
        if (!lines.points.isEmpty()) ctx.scene.add(std::move(lines));
    }
    for (size_t k = 0; k < wires.size(); ++k)
        if (wireUsed[k]) ctx.scene.add(std::move(wires[k]));

    if (walls && rows >= 1 && cols >= 1) {
        // The sides facing the eye, from the mesh's edge down to the floor, after the mesh: nothing of
        // the mesh lies in front of them.
        struct Edge {
            Vec3 normal;
            std::vector<size_t> along;
        };
        // Front and back edges follow the first and last row, the other two the first and last
        // column. With a single row there are no panels, but edges 0 and 1 both run along it with
        // opposite normals, so it can still show as a wall.
        std::vector<Edge> edges(4);
        edges[0].normal = {0, 0, -1};
        edges[1].normal = {0, 0, 1};
        edges[2].normal = {-1, 0, 0};
        edges[3].normal = {1, 0, 0};
        for (int p = 1; p <= cols; ++p)
            edges[0].along.push_back(at(1, p)), edges[1].along.push_back(at(rows, p));
        for (int s = 1; s <= rows; ++s)
            edges[2].along.push_back(at(s, 1)), edges[3].along.push_back(at(s, cols));
        for (const Edge& e : edges) {
            for (size_t k = 0; k + 1 < e.along.size(); ++k) {
                const size_t a = e.along[k], b = e.along[k + 1];
                if (!ok[a] || !ok[b]) continue;
                const Vec3 fa{world[a].x, 0, world[a].z}, fb{world[b].x, 0, world[b].z};
                // The floor is at world y 0, so the wall's middle is at half the mean height of
                // its two top corners, hence the 4. Heights 2 and 4 give 1.5.
                const Vec3 mid{(world[a].x + world[b].x) / 2, (world[a].y + world[b].y) / 4,
                               (world[a].z + world[b].z) / 2};
                if (!view.facesEye(mid, e.normal)) continue;
                const QPolygonF poly{screen[a], screen[b], view.project(fb), view.project(fa)};
                // Walls take the ramp colour of their upper edge's mean value, darkened by a fixed
                // factor instead of being lit, which sets them off from the surface.
                const QColor c = scaled(heightColour((value[a] + value[b]) / 2), 0.72);
                ScenePrimitive w;
                w.shape = PrimitiveShape::Polygon;
                w.role = PrimitiveRole::Wall3D;
                w.points = filled ? grown({poly[0], poly[1], poly[2], poly[3]}, grow) : poly;
                w.brush = filled ? QBrush(c) : QBrush(Qt::NoBrush);
                w.pen = filled ? (lined ? meshPen : QPen(Qt::NoPen)) : QPen(c.darker(110), ctx.stroke(1.0));
                ctx.scene.add(std::move(w));
            }
        }
    }

    // Texts are added last so that neither mesh nor walls cover them.
    Box3DFrame::drawLabels(ctx, view, box);
    SeriesPieces3D::drawPointLabels(ctx, view, grid, [&](int s, int p) { return world[at(s, p)]; });
}

} // namespace chart
