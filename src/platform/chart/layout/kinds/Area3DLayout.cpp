#include "chart/layout/kinds/Area3DLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Grid3DAxes.h"
#include "chart/layout/kinds/DepthSortedFaces.h"
#include "chart/layout/kinds/SeriesPieces3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

struct Column {
    double xa, xb;
    double lowA, lowB, highA, highB; // data units
};

// A piece of slab whose top crosses its base is cut where they meet, so that each part is a simple
// four-sided solid.
std::vector<Column> columnsOf(double xa, double xb, double baseA, double baseB, double topA, double topB) {
    const double da = topA - baseA, db = topB - baseB;
    auto make = [](double x0, double x1, double b0, double b1, double t0, double t1) {
        return Column{x0, x1, std::min(b0, t0), std::min(b1, t1), std::max(b0, t0), std::max(b1, t1)};
    };
    if (da * db >= 0) return {make(xa, xb, baseA, baseB, topA, topB)};
    const double t = da / (da - db);
    const double xc = xa + (xb - xa) * t, bc = baseA + (baseB - baseA) * t;
    return {make(xa, xc, baseA, bc, topA, bc), make(xc, xb, bc, baseB, bc, topB)};
}

// Base and top of every set at every point: stacked (as values or as percents of the point's total)
// or each from 0.
struct Slabs {
    std::vector<std::vector<double>> base, top;
    double lo = 0, hi = 0; // over every drawn base and top, and 0

    Slabs(const ChartModel& m, bool absolute, bool percent);
};

Slabs::Slabs(const ChartModel& m, bool absolute, bool percent) {
    const int n = m.NumPoints(), sets = m.NumSets();
    base.assign(size_t(sets) + 1, std::vector<double>(size_t(n) + 1, 0.0));
    top = base;
    for (int p = 1; p <= n; ++p) {
        double total = 0;
        if (percent)
            for (int s = 1; s <= sets; ++s) total += std::isfinite(m.value(s, p)) ? m.value(s, p) : 0.0;
        double at = 0;
        for (int s = 1; s <= sets; ++s) {
            double v = m.value(s, p);
            // A missing cell is passed over: neither its base nor its top is drawn, so the set's slab
            // breaks there while the rest of it and the sets above stand as they are.
            if (!std::isfinite(v)) {
                base[size_t(s)][size_t(p)] = top[size_t(s)][size_t(p)] = v;
                continue;
            }
            if (percent) v = total != 0 ? v / total * 100.0 : 0.0;
            base[size_t(s)][size_t(p)] = absolute ? 0.0 : at;
            top[size_t(s)][size_t(p)] = absolute ? v : at + v;
            at += v;
        }
    }
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p)
            for (double v : {base[size_t(s)][size_t(p)], top[size_t(s)][size_t(p)]})
                if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
}

// Where a set's slab stands: its depth from z0 to z1 and the x of its first and last columns.
struct SlabPlace {
    int set;
    double z0, z1, firstX, lastX;
};

// The faces of one column of a slab that face the eye, with the line of values along the top's
// edge nearer the eye.
void addColumnFaces(DepthSortedFaces& faces, LayoutContext& ctx, const Projection3D& view,
                    const Box3DAxes& box, const Column& c, const SlabPlace& at, int p, const QColor& colour) {
    const double z0 = at.z0, z1 = at.z1;
    const double seam = ctx.stroke(0.7), lineW = ctx.stroke(1.2);
    const double la = box.worldY(c.lowA), lb = box.worldY(c.lowB);
    const double ha = box.worldY(c.highA), hb = box.worldY(c.highB);
    const Vec3 centre{(c.xa + c.xb) / 2, (la + lb + ha + hb) / 4, (z0 + z1) / 2};
    const double depth = view.depth(centre);
    struct Side {
        Vec3 corners[4];
        Vec3 normal;
        bool line;
    };
    std::vector<Side> sides = {
        {{{c.xa, la, z0}, {c.xb, lb, z0}, {c.xb, hb, z0}, {c.xa, ha, z0}}, {0, 0, -1}, false},
        {{{c.xa, la, z1}, {c.xb, lb, z1}, {c.xb, hb, z1}, {c.xa, ha, z1}}, {0, 0, 1}, false},
        {{{c.xa, ha, z0}, {c.xb, hb, z0}, {c.xb, hb, z1}, {c.xa, ha, z1}},
         {-(hb - ha), c.xb - c.xa, 0},
         true},
        {{{c.xa, la, z0}, {c.xb, lb, z0}, {c.xb, lb, z1}, {c.xa, la, z1}},
         {lb - la, -(c.xb - c.xa), 0},
         false},
    };
    if (c.xa <= at.firstX + 1e-12)
        sides.push_back(
            {{{c.xa, la, z0}, {c.xa, ha, z0}, {c.xa, ha, z1}, {c.xa, la, z1}}, {-1, 0, 0}, false});
    if (c.xb >= at.lastX - 1e-12)
        sides.push_back({{{c.xb, lb, z0}, {c.xb, hb, z0}, {c.xb, hb, z1}, {c.xb, lb, z1}}, {1, 0, 0}, false});
    for (const Side& sd : sides) {
        const Vec3 mid{(sd.corners[0].x + sd.corners[2].x) / 2, (sd.corners[0].y + sd.corners[2].y) / 2,
                       (sd.corners[0].z + sd.corners[2].z) / 2};
        if (!view.facesEye(mid, sd.normal)) continue;
        DepthSortedFaces::Face f;
        for (const Vec3& v : sd.corners) f.polygon << view.project(v);
        const QColor fill = Box3DFrame::shade(colour, view, sd.normal);
        f.depth = depth;
        f.brush = QBrush(fill);
        f.pen = QPen(fill, seam, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        f.set = at.set;
        f.point = p;
        f.value = ctx.model.value(at.set, p);
        if (sd.line) {
            const double zNear =
                view.depth({centre.x, centre.y, z0}) < view.depth({centre.x, centre.y, z1}) ? z0 : z1;
            f.edge << view.project({c.xa, ha, zNear}) << view.project({c.xb, hb, zNear});
            f.edgePen = QPen(colour.darker(145), lineW, Qt::SolidLine, Qt::FlatCap);
        }
        faces.add(std::move(f));
    }
}

} // namespace

void Area3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const auto style = AreaStyle(m.GraphStyle());
    const bool absolute = style == AreaStyle::Absolute || style == AreaStyle::AbsoluteSemiLog;
    const bool percent = style == AreaStyle::StackedPercent;
    const Slabs slabs(m, absolute, percent);

    const int rows = absolute ? sets : 1;
    Grid3DAxes grid(ctx, n, rows, Grid3DAxes::Placement::Slots, slabs.lo, slabs.hi);
    if (!absolute) grid.box.zLabels.clear(); // one row: the legend tells the sets apart
    const Box3DAxes& box = grid.box;
    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    const double halfDepth = grid.cellZ() * (absolute ? 0.36 : 0.42);
    DepthSortedFaces faces;
    for (int s = 1; s <= sets; ++s) {
        const int row = absolute ? s : 1;
        const auto topOf = [&](int p) { return slabs.top[size_t(s)][size_t(p)]; };
        const auto baseOf = [&](int p) { return slabs.base[size_t(s)][size_t(p)]; };
        const std::vector<int> kept =
            SeriesPieces3D::visiblePoints(n, grid, view, grid.zOf(row), {topOf, baseOf});
        const auto tops = SeriesPieces3D::of(n, kept, grid, topOf);
        const auto bases = SeriesPieces3D::of(n, kept, grid, baseOf);
        if (tops.size() != bases.size()) continue;
        const SlabPlace at{s, grid.zOf(row) - halfDepth, grid.zOf(row) + halfDepth,
                           tops.empty() ? 0 : tops.front().xa, tops.empty() ? 0 : tops.back().xb};
        for (size_t i = 0; i < tops.size(); ++i) {
            const int p = tops[i].point;
            const QColor colour = ctx.pointColour(s, p);
            for (const Column& c :
                 columnsOf(tops[i].xa, tops[i].xb, bases[i].a, bases[i].b, tops[i].a, tops[i].b))
                addColumnFaces(faces, ctx, view, box, c, at, p, colour);
        }
    }
    faces.emit(ctx);
    Box3DFrame::drawLabels(ctx, view, box);
    SeriesPieces3D::drawPointLabels(ctx, view, [&](int s, int p) {
        return Vec3{grid.xOf(p), box.worldY(slabs.top[size_t(s)][size_t(p)]), grid.zOf(absolute ? s : 1)};
    });
}

} // namespace chart
