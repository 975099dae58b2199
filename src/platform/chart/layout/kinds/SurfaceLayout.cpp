#include "chart/layout/kinds/SurfaceLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Grid3DAxes.h"
#include "chart/layout/kinds/SeriesPieces3D.h"
#include "chart/model/ChartColors.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace chart {

namespace {

QColor scaled(const QColor& c, double k) {
    auto ch = [&](float v) { return float(std::clamp(double(v) * k, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(c.redF()), ch(c.greenF()), ch(c.blueF()), c.alphaF());
}

// The eye's place in the world, or a point far along the line of sight for a parallel view.
Vec3 eyeOf(const Projection3D& view) {
    if (view.eyeDistance() > 0) return view.eyeInWorld();
    const Vec3 d = view.towardsEye();
    return {d.x * 1e6, d.y * 1e6, d.z * 1e6};
}

// A line as a thin four-sided polygon, for lines painted among the faces of a mesh.
void appendLine(ScenePrimitive& mesh, const QPointF& a, const QPointF& b, double width, QRgb colour) {
    const QPointF d = b - a;
    const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
    if (len <= 1e-9) return;
    const QPointF n(-d.y() / len * width / 2, d.x() / len * width / 2);
    mesh.points << a + n << b + n << b - n << a - n;
    mesh.polygonSizes.push_back(4);
    mesh.polygonColours.push_back(colour);
}

// Indices 0..count-1 from the farthest from `eye` to the nearest, by the centres `at(i)`.
std::vector<int> farFirst(int count, double eye, const std::function<double(int)>& at) {
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::fabs(at(a) - eye) > std::fabs(at(b) - eye); });
    return order;
}

// A panel moved out from (by > 0) or in towards (by < 0) its centre by about `by` pixels, its
// corners appended to `out`. Grown, neighbouring panels overlap so that no light seam shows between
// them; shrunk, what is left inside its boundary line.
void appendResized(QPolygonF& out, const std::array<QPointF, 4>& q, double by) {
    if (by == 0) {
        out << q[0] << q[1] << q[2] << q[3];
        return;
    }
    const QPointF c = (q[0] + q[1] + q[2] + q[3]) / 4;
    for (const QPointF& p : q) {
        const QPointF d = p - c;
        const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (len <= 1e-9 || len + by <= 0)
            out << c;
        else
            out << p + d * (by / len);
    }
}

QPolygonF resized(const std::array<QPointF, 4>& q, double by) {
    QPolygonF out;
    out.reserve(4);
    appendResized(out, q, by);
    return out;
}

// One layout of a surface: the grid points, their colours and light, then the panels, the walls and
// the click regions in turn.
struct SurfacePass {
    LayoutContext& ctx;
    const ChartModel& m;
    const int rows, cols;
    const bool walls, filled, lined;
    const ValueRange range;
    const double lo, hi;
    const bool spread;
    const Grid3DAxes grid;
    const Box3DAxes& box;
    const Projection3D view;
    // Every grid point once: its value, its place in the world and on the screen.
    const size_t stride, count;
    std::vector<Vec3> world;
    std::vector<QPointF> screen;
    std::vector<double> value;
    std::vector<uint8_t> ok;
    // Colours by height on the ramp SurfaceColorMin..Max, and a gentle light in a few steps, so that
    // panels of one colour and light share one brush.
    static constexpr int kLightSteps = 24;
    // A boundary line is the rim of its panel in a darker tone, round a smaller copy of the panel:
    // every face stays a plain filled polygon, painted in depth order with the rest.
    static constexpr double kRimTone = 0.64;
    std::array<QColor, 80> ramp;
    std::vector<QBrush> brushes = std::vector<QBrush>(size_t(2 * 80 * kLightSteps));
    std::vector<uint8_t> brushMade = std::vector<uint8_t>(size_t(2 * 80 * kLightSteps), 0);
    const double grow, rim;
    size_t panels = 0;
    ScenePrimitive proto; // copied, which is cheaper than making each primitive anew

    SurfacePass(LayoutContext& context, SurfaceStyle style);
    size_t at(int s, int p) const { return size_t(s - 1) * stride + size_t(p - 1); }
    int numberOf(double v) const {
        return ChartColors::wrap(ChartColors::heightNumber(spread ? (v - lo) / (hi - lo) : 0.5,
                                                           m.SurfaceColorMin(), m.SurfaceColorMax()));
    }
    int lightStep(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const;
    const QBrush& brushOf(int number, int step, bool rim);
    void drawPanels();
    void drawWalls();
    void addClickRegions();
};

SurfacePass::SurfacePass(LayoutContext& context, SurfaceStyle style)
    : ctx(context), m(context.model), rows(m.NumSets()), cols(m.NumPoints()),
      walls(style >= SurfaceStyle::PanelsAndLinesWithWall),
      filled(style != SurfaceStyle::LinesOnly && style != SurfaceStyle::LinesOnlyWithWall),
      lined(style != SurfaceStyle::PanelsOnly && style != SurfaceStyle::PanelsOnlyWithWall),
      range(ValueRange::ofValues(m, 1, rows, cols)), lo(range.lo), hi(range.hi), spread(lo < hi),
      grid(ctx, cols, rows, Grid3DAxes::Placement::GridLines, lo, hi), box(grid.box),
      view(Box3DFrame::project(ctx, ctx.contentRect, box)), stride(size_t(std::max(cols, 1))),
      count(size_t(std::max(rows, 0)) * stride), world(count), screen(count), value(count), ok(count),
      grow(ctx.stroke(0.5)), rim(ctx.stroke(0.75)) {
    for (int s = 1; s <= rows; ++s)
        for (int p = 1; p <= cols; ++p) {
            const size_t i = at(s, p);
            value[i] = m.value(s, p);
            ok[i] = std::isfinite(value[i]);
            world[i] = {grid.xOf(p), ok[i] ? box.worldY(value[i]) : 0.0, grid.zOf(s)};
            screen[i] = view.project(world[i]);
        }
    for (int k = 0; k < 80; ++k) ramp[size_t(k)] = ctx.colour(k);
    panels = size_t(std::max(rows - 1, 0)) * size_t(std::max(cols - 1, 0));
    proto.shape = PrimitiveShape::Polygon;
    proto.role = PrimitiveRole::Face3D;
}

int SurfacePass::lightStep(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const {
    const double lx = -0.38, ly = 0.80, lz = 0.46, ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const Vec3 u{c.x - a.x, c.y - a.y, c.z - a.z}, w{d.x - b.x, d.y - b.y, d.z - b.z};
    Vec3 n = view.toView({u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x});
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len <= 0) return kLightSteps / 2;
    if (n.z < 0) n = {-n.x, -n.y, -n.z}; // the side the viewer sees
    const double d2 = std::max(0.0, (n.x * lx + n.y * ly + n.z * lz) / (len * ll));
    return std::clamp(int(std::lround(d2 * (kLightSteps - 1))), 0, kLightSteps - 1);
}

const QBrush& SurfacePass::brushOf(int number, int step, bool rimTone) {
    const size_t k = (size_t(number) * kLightSteps + size_t(step)) * 2 + (rimTone ? 1 : 0);
    if (!brushMade[k]) {
        brushMade[k] = 1;
        const double light = 0.80 + 0.30 * step / (kLightSteps - 1);
        brushes[k] = QBrush(scaled(ramp[size_t(number)], rimTone ? light * kRimTone : light));
    }
    return brushes[k];
}

void SurfacePass::drawPanels() {
    // The painting order of a height field: panel rows from the farthest from the eye to the nearest
    // (from both ends when the eye is above the grid), and in each row the columns likewise.
    const Vec3 eye = eyeOf(view);
    const int panelRows = rows - 1, panelCols = cols - 1;
    const std::vector<int> rowOrder =
        farFirst(panelRows, eye.z, [&](int r) { return (grid.zOf(r + 1) + grid.zOf(r + 2)) / 2; });
    const std::vector<int> colOrder =
        farFirst(panelCols, eye.x, [&](int c) { return (grid.xOf(c + 1) + grid.xOf(c + 2)) / 2; });
    const bool rowsOuter = std::fabs(eye.z) * box.halfX >= std::fabs(eye.x) * box.halfZ;
    const std::vector<int>& outer = rowsOuter ? rowOrder : colOrder;
    const std::vector<int>& inner = rowsOuter ? colOrder : rowOrder;

    const double wireWidth = ctx.stroke(1.0);
    // A dense mesh goes into one primitive, filled by the chart's own rasterizer: tens of thousands
    // of faces one by one would be slow to make and to paint. The painter grows mesh faces a little
    // to close their seams, so the faces are given at their own size.
    constexpr double kMeshGrowth = 0.35;
    const bool useMesh = panels > 400;
    ScenePrimitive mesh;
    mesh.shape = PrimitiveShape::Mesh;
    mesh.role = PrimitiveRole::Face3D;
    if (useMesh) {
        const size_t faces = filled ? (lined ? 2 : 1) * panels : 2 * panels + size_t(rows + cols);
        mesh.points.reserve(qsizetype(4 * faces));
        mesh.polygonSizes.reserve(faces);
        mesh.polygonColours.reserve(faces);
    }
    auto meshFace = [&](const std::array<QPointF, 4>& q, double by, QRgb colour) {
        appendResized(mesh.points, q, by);
        mesh.polygonSizes.push_back(4);
        mesh.polygonColours.push_back(colour);
    };
    // Room for the panels and what follows them (walls, labels), so that the list never moves.
    ctx.scene.primitives.reserve(ctx.scene.primitives.size() +
                                 (useMesh ? 1 : (filled && lined ? 2 : 1) * panels) +
                                 4 * size_t(rows + cols) + 600);

    // A wire frame hides nothing, so its lines are batched by colour.
    std::array<ScenePrimitive, 80> wires;
    std::array<bool, 80> wireUsed{};

    for (int o : outer)
        for (int k : inner) {
            const int r = rowsOuter ? o : k, c = rowsOuter ? k : o; // 0-based panel row and column
            const int s = r + 1, p = c + 1;
            const size_t i00 = at(s, p), i01 = at(s, p + 1), i11 = at(s + 1, p + 1), i10 = at(s + 1, p);
            if (!ok[i00] || !ok[i01] || !ok[i11] || !ok[i10]) continue;
            const double mean = (value[i00] + value[i01] + value[i11] + value[i10]) / 4;
            const std::array<QPointF, 4> q{screen[i00], screen[i01], screen[i11], screen[i10]};
            const int number = numberOf(mean);
            if (filled) {
                const int step = lightStep(world[i00], world[i01], world[i11], world[i10]);
                if (useMesh) {
                    meshFace(q, 0, brushOf(number, step, lined).color().rgba());
                    if (lined) meshFace(q, -(rim + kMeshGrowth), brushOf(number, step, false).color().rgba());
                    continue;
                }
                ScenePrimitive& panel = ctx.scene.add(proto);
                panel.set = s;
                panel.point = p;
                panel.value = mean;
                panel.points = resized(q, grow);
                panel.brush = brushOf(number, step, lined);
                if (lined) {
                    panel.role = PrimitiveRole::Line; // the rim: the panel's boundary line
                    ScenePrimitive& face = ctx.scene.add(proto);
                    face.set = s;
                    face.point = p;
                    face.value = mean;
                    face.points = resized(q, -rim);
                    face.brush = brushOf(number, step, false);
                }
                continue;
            }
            // Each panel's far and left edges; the last row and column close the mesh.
            const QColor ink = ramp[size_t(number)].darker(115);
            std::pair<QPointF, QPointF> edges[4] = {{q[0], q[1]}, {q[0], q[3]}, {}, {}};
            int count = 2;
            if (s + 1 == rows) edges[count++] = {q[3], q[2]};
            if (p + 1 == cols) edges[count++] = {q[1], q[2]};
            if (useMesh) {
                for (int e = 0; e < count; ++e)
                    appendLine(mesh, edges[e].first, edges[e].second, wireWidth, ink.rgba());
                continue;
            }
            ScenePrimitive& w = wires[size_t(number)];
            if (!wireUsed[size_t(number)]) {
                wireUsed[size_t(number)] = true;
                w.shape = PrimitiveShape::Segments;
                w.role = PrimitiveRole::Line;
                w.pen = QPen(ink, wireWidth, Qt::SolidLine, Qt::FlatCap);
            }
            for (int e = 0; e < count; ++e) w.points << edges[e].first << edges[e].second;
        }
    if (useMesh && !mesh.polygonSizes.empty()) ctx.scene.add(std::move(mesh));
    for (size_t k = 0; k < wires.size(); ++k)
        if (wireUsed[k]) ctx.scene.add(std::move(wires[k]));
}

// The sides facing the eye, from the mesh's edge down to the floor, after the mesh: nothing of the
// mesh lies in front of them.
void SurfacePass::drawWalls() {
    struct Edge {
        Vec3 normal;
        std::vector<size_t> along;
    };
    Edge edges[4] = {{{0, 0, -1}, {}}, {{0, 0, 1}, {}}, {{-1, 0, 0}, {}}, {{1, 0, 0}, {}}};
    for (int p = 1; p <= cols; ++p) {
        edges[0].along.push_back(at(1, p));
        edges[1].along.push_back(at(rows, p));
    }
    for (int s = 1; s <= rows; ++s) {
        edges[2].along.push_back(at(s, 1));
        edges[3].along.push_back(at(s, cols));
    }
    for (const Edge& e : edges)
        for (size_t k = 0; k + 1 < e.along.size(); ++k) {
            const size_t a = e.along[k], b = e.along[k + 1];
            if (!ok[a] || !ok[b]) continue;
            const Vec3 mid{(world[a].x + world[b].x) / 2, (world[a].y + world[b].y) / 4,
                           (world[a].z + world[b].z) / 2};
            if (!view.facesEye(mid, e.normal)) continue;
            const std::array<QPointF, 4> q{screen[a], screen[b], view.project({world[b].x, 0, world[b].z}),
                                           view.project({world[a].x, 0, world[a].z})};
            const QColor c = scaled(ramp[size_t(numberOf((value[a] + value[b]) / 2))], 0.72);
            ScenePrimitive& w = ctx.scene.add(proto);
            w.role = PrimitiveRole::Wall3D;
            if (!filled) {
                w.points = QPolygonF{q[0], q[1], q[2], q[3]};
                w.pen = QPen(c.darker(110), ctx.stroke(1.0));
                w.brush = QBrush(Qt::NoBrush);
                continue;
            }
            w.points = resized(q, grow);
            w.brush = QBrush(lined ? scaled(c, kRimTone) : c);
            if (lined) {
                ScenePrimitive& inside = ctx.scene.add(proto);
                inside.role = PrimitiveRole::Wall3D;
                inside.points = resized(q, -rim);
                inside.brush = QBrush(c);
            }
        }
}

// Click regions: round each grid point the parts of its (up to four) panels nearest to it, out to
// the middles of its edges and the panels' centres; the farthest first.
void SurfacePass::addClickRegions() {
    auto panelCentre = [&](int s, int p, QPointF& out) {
        // The panel whose first corner is grid point (s, p).
        if (s < 1 || p < 1 || s >= rows || p >= cols) return false;
        const size_t a = at(s, p), b = at(s, p + 1), c = at(s + 1, p + 1), d = at(s + 1, p);
        if (!ok[a] || !ok[b] || !ok[c] || !ok[d]) return false;
        out = (screen[a] + screen[b] + screen[c] + screen[d]) / 4;
        return true;
    };
    std::vector<size_t> vertices;
    vertices.reserve(count);
    std::vector<double> depth(count);
    for (size_t i = 0; i < count; ++i)
        if (ok[i]) {
            vertices.push_back(i);
            depth[i] = view.depth(world[i]);
        }
    std::stable_sort(vertices.begin(), vertices.end(),
                     [&](size_t a, size_t b) { return depth[a] > depth[b]; });
    ctx.scene.hitRegions.reserve(ctx.scene.hitRegions.size() + vertices.size());
    for (size_t i : vertices) {
        const int s = int(i / stride) + 1, p = int(i % stride) + 1;
        const QPointF v = screen[i];
        auto mid = [&](int ns, int np) {
            if (ns < 1 || np < 1 || ns > rows || np > cols || !ok[at(ns, np)]) return v;
            return (v + screen[at(ns, np)]) / 2;
        };
        auto centre = [&](int ps, int pp) {
            QPointF c;
            return panelCentre(ps, pp, c) ? c : v;
        };
        const QPointF ring[8] = {mid(s, p + 1), centre(s, p),         mid(s + 1, p), centre(s, p - 1),
                                 mid(s, p - 1), centre(s - 1, p - 1), mid(s - 1, p), centre(s - 1, p)};
        // Kept as the outline of these points: no allocation per grid point.
        QPointF distinct[8];
        int n = 0;
        for (const QPointF& q : ring)
            if (std::none_of(distinct, distinct + n,
                             [&](const QPointF& d) { return d.x() == q.x() && d.y() == q.y(); }))
                distinct[n++] = q;
        if (n < 3) continue;
        ctx.scene.addHit(HitRegion::hull(s, p, distinct, n));
    }
}

} // namespace

void SurfaceLayout::layout(LayoutContext& ctx) const {
    // Styles past the surface styles draw the first.
    const int style = ctx.model.GraphStyle();
    SurfacePass pass(ctx, style <= int(SurfaceStyle::PanelsOnlyWithWall) ? SurfaceStyle(style)
                                                                         : SurfaceStyle::PanelsAndLines);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {1, double(std::max(pass.cols, 2)), false, true};
    ctx.scene.yAxis = {pass.box.heights.min, pass.box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, pass.view, pass.box);
    pass.drawPanels();
    if (pass.walls && pass.rows >= 1 && pass.cols >= 1) pass.drawWalls();
    if (pass.panels > 0) pass.addClickRegions();
    Box3DFrame::drawLabels(ctx, pass.view, pass.box);
    SeriesPieces3D::drawPointLabels(ctx, pass.view, [&](int s, int p) { return pass.world[pass.at(s, p)]; });
}

} // namespace chart
