#include "chart/layout/kinds/Scatter3DLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Box3DFrame.h"
#include "chart/model/ValueRange.h"
#include "vb/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace chart {

namespace {

struct Dot {
    int set, point;
    Vec3 world;
    QPointF at;
    double depth;
};

// The symbols far to near; each run of one set's symbols becomes one primitive, with its sticks first.
std::vector<size_t> paintingOrder(const std::vector<Dot>& dots) {
    std::vector<size_t> order(dots.size());
    std::iota(order.begin(), order.end(), 0);
    constexpr int kDepthSlices = 32;
    if (dots.size() <= size_t(Scatter3DLayout::MostSortedOneByOne)) {
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return dots[a].depth > dots[b].depth; });
    } else {
        // Very large graphs: in slices of depth, far to near, and within a slice set by set, so that
        // the symbols make a few large primitives and still mostly cover what lies behind them.
        double nearest = std::numeric_limits<double>::infinity(), farthest = -nearest;
        for (const Dot& d : dots) {
            nearest = std::min(nearest, d.depth);
            farthest = std::max(farthest, d.depth);
        }
        const double span = std::max(farthest - nearest, 1e-12);
        std::vector<int> slice(dots.size());
        for (size_t i = 0; i < dots.size(); ++i)
            slice[i] = std::min(kDepthSlices - 1, int((farthest - dots[i].depth) / span * kDepthSlices));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (slice[a] != slice[b]) return slice[a] < slice[b];
            if (dots[a].set != dots[b].set) return dots[a].set < dots[b].set;
            return dots[a].depth > dots[b].depth;
        });
    }
    return order;
}

// A tone between the set's colour and white reads as a light stick; opaque, because translucent
// lines by the thousand are very slow to paint.
QColor stickTone(const LayoutContext& ctx, int s) {
    const QColor c = ctx.seriesColour(s);
    return QColor::fromRgbF(0.55f * c.redF() + 0.45f, 0.55f * c.greenF() + 0.45f, 0.55f * c.blueF() + 0.45f);
}

// Thousands of sticks: all of them first, far to near, as thin four-sided faces for the chart's own
// rasterizer; the symbols then stand on top. Beyond MostSticks they merge into a curtain, so only
// every k-th point's stick is drawn.
void drawStickMesh(LayoutContext& ctx, const Projection3D& view, const std::vector<Dot>& dots,
                   const std::vector<size_t>& order, int sets) {
    ScenePrimitive st;
    st.shape = PrimitiveShape::Mesh;
    st.role = PrimitiveRole::Stick;
    const double half = ctx.stroke(0.8) / 2;
    std::vector<QRgb> tone(size_t(sets) + 1);
    for (int s = 1; s <= sets; ++s) tone[size_t(s)] = stickTone(ctx, s).rgba();
    st.points.reserve(qsizetype(4 * order.size()));
    st.polygonSizes.reserve(order.size());
    st.polygonColours.reserve(order.size());
    const size_t every = (order.size() + Scatter3DLayout::MostSticks - 1) / Scatter3DLayout::MostSticks;
    for (size_t k = 0; k < order.size(); k += every) {
        const Dot& d = dots[order[k]];
        const QPointF foot = view.project({d.world.x, 0, d.world.z});
        const QPointF dir = foot - d.at;
        const double len = std::sqrt(dir.x() * dir.x() + dir.y() * dir.y());
        if (len <= 1e-9) continue;
        const QPointF n(-dir.y() / len * half, dir.x() / len * half);
        st.points << d.at + n << foot + n << foot - n << d.at - n;
        st.polygonSizes.push_back(4);
        st.polygonColours.push_back(tone[size_t(d.set)]);
    }
    ctx.scene.add(std::move(st));
}

// Pulled-out points: an enlarged outline over the symbol.
void drawPulledOut(LayoutContext& ctx, const std::vector<Dot>& dots, double size) {
    const ChartModel& m = ctx.model;
    for (const Dot& d : dots) {
        if (!m.isExploded(d.set, d.point)) continue;
        ScenePrimitive o;
        o.shape = PrimitiveShape::Markers;
        o.role = PrimitiveRole::Exploded;
        o.set = d.set;
        o.point = d.point;
        o.marker = LayoutContext::seriesMarker(d.set);
        o.markerSize = size * 1.9;
        o.points = QPolygonF{d.at};
        o.pen = QPen(QColor(30, 30, 34), ctx.stroke(1.5));
        ctx.scene.add(std::move(o));
    }
}

void drawPointLabels(LayoutContext& ctx, const std::vector<Dot>& dots, double size) {
    const ChartModel& m = ctx.model;
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    for (const Dot& d : dots) {
        const QString t = m.pointLabel(d.set, d.point);
        if (t.isEmpty()) continue;
        const double w = fm.horizontalAdvance(t) + 4;
        ScenePrimitive& l = ctx.addText(
            t, QRectF(d.at.x() + size * 0.7, d.at.y() - fm.height() / 2 - size * 0.7, w, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, ChartModel::LabelFont, PrimitiveRole::PointLabel,
            QColor(25, 25, 30));
        l.set = d.set;
        l.point = d.point;
    }
}

// A point's X: its X position, or its number; its depth: its Z position, or its set's number.
double xOf(const ChartModel& m, int s, int p) {
    return m.hasXPositions(s) ? m.xPosition(s, p) : double(p);
}
double zOf(const ChartModel& m, int s, int p) {
    return m.hasZPositions(s) ? m.zPosition(s, p) : double(s);
}

// The box and the scales across and in depth, from the ranges of the drawable points.
struct Cloud {
    Box3DAxes box;
    AxisScale xs, zs;

    explicit Cloud(const ChartModel& m);
    Vec3 toWorld(double x, double y, double z) const {
        return Vec3{-box.halfX + std::clamp(xs.fraction(x), 0.0, 1.0) * 2 * box.halfX, box.worldY(y),
                    -box.halfZ + std::clamp(zs.fraction(z), 0.0, 1.0) * 2 * box.halfZ};
    }
};

Cloud::Cloud(const ChartModel& m) {
    const int sets = m.NumSets(), n = m.NumPoints();
    bool anyZ = false;
    for (int s = 1; s <= sets; ++s) anyZ = anyZ || m.hasZPositions(s);
    ValueRange xr, yr, zr;
    for (int s = 1; s <= sets; ++s)
        for (int p = 1; p <= n; ++p) {
            const double x = xOf(m, s, p), y = m.value(s, p), z = zOf(m, s, p);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
            xr.take(x);
            yr.take(y);
            zr.take(z);
        }
    xr = xr.orElse(1, std::max(n, 2));
    yr = yr.orElse(0, 1);
    zr = zr.orElse(1, std::max(sets, 2));

    box.halfX = 1;
    box.halfZ = 0.85;
    box.height = 1;
    box.heights = m.YAxisMax() > m.YAxisMin() ? AxisScale::fixed(m.YAxisMin(), m.YAxisMax(), 5)
                                              : AxisScale::nice(yr.lo, yr.hi, 5);
    // X: round numbers over the X positions (or the point numbers).
    xs = AxisScale::nice(xr.lo, xr.hi, 6);
    for (double v : xs.major)
        box.xLabels.emplace_back(-box.halfX + xs.fraction(v) * 2 * box.halfX, xs.label(v));
    // Depth: round numbers over the Z positions; without them a slot per set named by ZLabel.
    if (!anyZ) {
        zs.min = 0.5;
        zs.max = sets + 0.5;
        box.labelRows(m, sets, [&](int s) { return -box.halfZ + zs.fraction(s) * 2 * box.halfZ; });
    } else {
        zs = AxisScale::nice(zr.lo, zr.hi, m.ZAxisTicks() > 1 ? std::min(m.ZAxisTicks(), 12) : 6);
        for (double v : zs.major)
            box.zLabels.emplace_back(-box.halfZ + zs.fraction(v) * 2 * box.halfZ, zs.label(v));
    }
    box.showX = m.XAxisStyle() != 2;
    box.showHeight = m.YAxisStyle() != 2;
    box.showZ = m.ZAxisStyle() != 2;
    box.floorGrid = true;
}

// The drawable points set after set; firstOfSet[s] is where set s starts (and [sets + 1] the end).
std::vector<Dot> dotsOf(const ChartModel& m, const Cloud& cloud, const Projection3D& view,
                        std::vector<size_t>& firstOfSet) {
    const int sets = m.NumSets(), n = m.NumPoints();
    std::vector<Dot> dots;
    dots.reserve(size_t(sets) * size_t(n));
    firstOfSet.assign(size_t(sets) + 2, 0);
    for (int s = 1; s <= sets; ++s) {
        firstOfSet[size_t(s)] = dots.size();
        for (int p = 1; p <= n; ++p) {
            const double x = xOf(m, s, p), y = m.value(s, p), z = zOf(m, s, p);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
            const Vec3 w = cloud.toWorld(x, y, z);
            dots.push_back({s, p, w, view.project(w), view.depth(w)});
        }
    }
    firstOfSet[size_t(sets) + 1] = dots.size();
    return dots;
}

// Lines joining each set's points in order, under the symbols.
void drawJoins(LayoutContext& ctx, const std::vector<Dot>& dots, const std::vector<size_t>& firstOfSet,
               double lineW) {
    for (int s = 1; s + 1 < int(firstOfSet.size()); ++s) {
        ScenePrimitive line;
        line.shape = PrimitiveShape::Polyline;
        line.role = PrimitiveRole::Line;
        line.set = s;
        // Opaque: a translucent line of thousands of points is very slow to paint.
        line.pen = QPen(ctx.seriesColour(s), lineW, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        for (size_t i = firstOfSet[size_t(s)]; i < firstOfSet[size_t(s) + 1]; ++i) line.points << dots[i].at;
        if (line.points.size() >= 2) ctx.scene.add(std::move(line));
    }
}

// One run of a set's symbols in painting order, with its sticks first when they are drawn one by one.
void drawRun(LayoutContext& ctx, const Projection3D& view, const std::vector<Dot>& dots,
             const std::vector<size_t>& order, size_t from, size_t to, bool sticks, double size) {
    if (from >= to) return;
    const int s = dots[order[from]].set;
    const QColor c = ctx.seriesColour(s);
    if (sticks) {
        ScenePrimitive st;
        st.role = PrimitiveRole::Stick;
        st.set = s;
        st.shape = PrimitiveShape::Segments;
        st.pen = QPen(stickTone(ctx, s), ctx.stroke(1.0), Qt::SolidLine, Qt::FlatCap);
        for (size_t k = from; k < to; ++k) {
            const Dot& d = dots[order[k]];
            st.points << d.at << view.project({d.world.x, 0, d.world.z});
        }
        ctx.scene.add(std::move(st));
    }
    QPolygonF at;
    std::vector<int> numbers;
    at.reserve(qsizetype(to - from));
    numbers.reserve(to - from);
    for (size_t k = from; k < to; ++k) {
        const Dot& d = dots[order[k]];
        at << d.at;
        numbers.push_back(d.point);
    }
    ctx.addMarkers(at, std::move(numbers), s, LayoutContext::seriesMarker(s), size, c);
}

} // namespace

std::vector<LegendEntry> Scatter3DLayout::legendEntries(const LayoutContext& ctx) const {
    std::vector<LegendEntry> out = KindLayout::legendEntries(ctx);
    for (LegendEntry& e : out) {
        e.swatch = LegendEntry::Swatch::Marker;
        e.marker = LayoutContext::seriesMarker(e.set);
    }
    return out;
}

void Scatter3DLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int sets = m.NumSets();
    const auto style = Scatter3DStyle(m.GraphStyle() & 3);
    const bool sticks =
        style == Scatter3DStyle::SymbolsAndSticks || style == Scatter3DStyle::SymbolsSticksAndLines;
    const bool joined =
        style == Scatter3DStyle::SymbolsAndLines || style == Scatter3DStyle::SymbolsSticksAndLines;

    const Cloud cloud(m);
    const Box3DAxes& box = cloud.box;
    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {cloud.xs.min, cloud.xs.max, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    std::vector<size_t> firstOfSet;
    const std::vector<Dot> dots = dotsOf(m, cloud, view, firstOfSet);
    const int total = int(dots.size());
    const bool dense = total > 2000;
    const double size = total > 2000 ? ctx.px(3.2) : ctx.px(5);
    const double lineW = ctx.stroke(total > 2000 ? 0.8 : 1.2);
    if (joined) drawJoins(ctx, dots, firstOfSet, lineW);

    const std::vector<size_t> order = paintingOrder(dots);
    if (sticks && dense) drawStickMesh(ctx, view, dots, order, sets);
    size_t runStart = 0;
    for (size_t k = 1; k <= order.size(); ++k)
        if (k == order.size() || dots[order[k]].set != dots[order[runStart]].set) {
            drawRun(ctx, view, dots, order, runStart, k, sticks && !dense, size);
            runStart = k;
        }
    const double grab = std::max(size / 2 + 1, ctx.px(3));
    ctx.scene.hitRegions.reserve(ctx.scene.hitRegions.size() + order.size());
    for (size_t i : order) ctx.scene.addHit(HitRegion::circle(dots[i].set, dots[i].point, dots[i].at, grab));

    drawPulledOut(ctx, dots, size);

    Box3DFrame::drawLabels(ctx, view, box);
    drawPointLabels(ctx, dots, size);
}

} // namespace chart
