/*
 * Draws sets of angle and radius values around a common centre. The layout first fixes the radius
 * scale, the centre and the page radius in a Polar, and the drawing helpers then convert through
 * that one object, so grid, labels and data agree. The page radius must be final before the first
 * helper runs. The grid is added first, then the radius labels, then the sets one after another.
 */
#include "chart/layout/kinds/PolarLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/AxisScale.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

const QColor kGrid(222, 224, 230), kInk(64, 64, 72);

// The polar plot: its centre and radius on the page, the radius scale, the angle of every point.
struct Polar {
    // Held by reference, so a Polar must not outlive the model it was built from.
    const ChartModel& m;
    AxisScale radius;
    QPointF c;
    double R = 10;

    // Values below the scale's minimum land on the centre instead of flipping to the opposite
    // side. The sine is subtracted because y grows downwards on the page: with R 100, a fraction
    // of 0.5 at 90 degrees lies 50 above the centre.
    QPointF at(double angleDeg, double r) const {
        const double f = std::max(0.0, radius.fraction(r)) * R, a = angleDeg * M_PI / 180.0;
        return QPointF(c.x() + f * std::cos(a), c.y() - f * std::sin(a));
    }
    // Points count from 1, so without X positions point 1 is at 0 degrees and point 4 of 12 at 90.
    // Given X positions are passed on as they are and may lie outside 0 to 360.
    double angleOf(int s, int p) const {
        return m.hasXPositions(s) ? m.xPosition(s, p) : (p - 1) * 360.0 / m.NumPoints();
    }
};

// The rings of the radius scale, and a spoke with its angle every 30 degrees.
void drawGrid(LayoutContext& ctx, const Polar& pl) {
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    const double thin = ctx.stroke(1.0);
    const QPointF c = pl.c;
    for (double v : pl.radius.major) {
        // The ring at the minimum would have no size.
        if (v <= pl.radius.min) continue;
        const double f = pl.radius.fraction(v) * pl.R;
        ScenePrimitive ring;
        ring.shape = PrimitiveShape::Ellipse;
        ring.role = PrimitiveRole::GridLine;
        ring.axis = AxisId::Radius;
        ring.value = v;
        ring.rect = QRectF(c.x() - f, c.y() - f, 2 * f, 2 * f);
        // The ring at the scale's maximum is darker, as the rim of the plot.
        ring.pen = QPen(std::fabs(v - pl.radius.max) < 1e-12 ? QColor(150, 150, 158) : kGrid, thin);
        ctx.scene.add(std::move(ring));
    }
    for (int a = 0; a < 360; a += 30) {
        ScenePrimitive& spoke =
            ctx.addLine(c, pl.at(a, pl.radius.max), QPen(kGrid, thin), PrimitiveRole::GridLine);
        spoke.axis = AxisId::Angle;
        spoke.value = a;
        const double rad = a * M_PI / 180.0;
        const QPointF out(c.x() + (pl.R + ctx.px(3)) * std::cos(rad),
                          c.y() - (pl.R + ctx.px(3)) * std::sin(rad));
        const QString t = QStringLiteral("%1°").arg(a);
        const double w = fm.horizontalAdvance(t), h = fm.height();
        // Anchored on the side facing away from the centre, so labels never touch the circle.
        const QPointF centre(out.x() + std::cos(rad) * w / 2, out.y() - std::sin(rad) * h / 2);
        ScenePrimitive& l =
            ctx.addText(t, QRectF(centre.x() - w / 2 - 1, centre.y() - h / 2, w + 2, h), Qt::AlignCenter,
                        ChartModel::LabelFont, PrimitiveRole::TickLabel, kInk);
        l.axis = AxisId::Angle;
        l.value = a;
    }
}

// Radius labels along the direction between two spokes that the fewest points lie near, each
// centred on its ring, so that they never sit under the markers (a 0 degree spoke often holds one
// point of every set).
void drawRadiusLabels(LayoutContext& ctx, const Polar& pl) {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    // Starting from infinity lets the first candidate win at once; after that only a strictly
    // smaller count replaces it, so ties go to the earlier candidate in the list.
    double labelAngle = 15, fewest = std::numeric_limits<double>::infinity();
    for (double candidate :
         {15.0, 345.0, 45.0, 315.0, 75.0, 285.0, 105.0, 255.0, 135.0, 225.0, 165.0, 195.0}) {
        int near = 0;
        for (int s = 1; s <= sets; ++s)
            for (int p = 1; p <= n; ++p) {
                // Distance the short way round, whatever turn the angle is given in: a point at
                // -10 against candidate 345 differs by 355, which is really 5, and so counts as
                // near.
                const double d = std::fmod(std::fabs(pl.angleOf(s, p) - candidate), 360.0);
                near += std::min(d, 360.0 - d) < 12;
            }
        if (near < fewest) fewest = near, labelAngle = candidate;
    }
    std::vector<QRectF> radiusLabels;
    for (double v : pl.radius.major) {
        const QPointF p = pl.at(labelAngle, v);
        const QString t = pl.radius.label(v);
        const double w = fm.horizontalAdvance(t) + 2, h = fm.height();
        const QRectF box(p.x() - w / 2, p.y() - h / 2, w, h);
        // On tightly spaced rings a label that would overlap one already kept is skipped; its ring
        // stays.
        if (std::any_of(radiusLabels.begin(), radiusLabels.end(),
                        [&](const QRectF& o) { return o.intersects(box); }))
            continue;
        radiusLabels.push_back(box);
        ScenePrimitive& l =
            ctx.addText(t, box, Qt::AlignCenter, ChartModel::LabelFont, PrimitiveRole::TickLabel, kInk);
        l.axis = AxisId::Radius;
        l.value = v;
    }
}

// Set s: its closed line, its markers and click regions, its pulled-out points and point labels.
void drawSet(LayoutContext& ctx, const Polar& pl, int s, double marker, double width) {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints();
    const QFontMetricsF& lfm = ctx.metrics(ChartModel::LabelFont);
    const QColor col = ctx.seriesColour(s);
    QPolygonF pts;
    std::vector<int> numbers;
    for (int p = 1; p <= n; ++p) {
        const QPointF q = pl.at(pl.angleOf(s, p), m.value(s, p));
        pts << q;
        numbers.push_back(p);
        // The click circle has a radius of at least 5, whatever the size of the marker.
        ctx.scene.addHit(HitRegion::circle(s, p, q, std::max(ctx.px(4), 5.0)));
    }
    if (pts.size() >= 2) {
        // The line is closed in a copy, because pts must keep exactly one entry per point for the
        // markers and for the lookup by p - 1 below.
        QPolygonF closed = pts;
        closed << pts.front();
        ScenePrimitive& line = ctx.addPolyline(
            closed, QPen(col, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), PrimitiveRole::Line);
        line.set = s;
    }
    // The numbers are moved away here and must not be read afterwards.
    ctx.addMarkers(pts, std::move(numbers), s, LayoutContext::seriesMarker(s), marker, col);
    for (int p = 1; p <= n; ++p) {
        const QPointF q = pts[p - 1];
        if (m.isExploded(s, p)) {
            ScenePrimitive ring;
            ring.shape = PrimitiveShape::Markers;
            ring.role = PrimitiveRole::Exploded;
            ring.set = s;
            ring.point = p;
            ring.marker = LayoutContext::seriesMarker(s);
            // A pulled-out point keeps its place and gets a second, larger marker added after the
            // plain one: 5 becomes 9.5.
            ring.markerSize = marker * 1.9;
            ring.points = QPolygonF{q};
            ring.pen = QPen(QColor(30, 30, 34), ctx.stroke(1.6));
            ring.brush = QBrush(col);
            ctx.scene.add(std::move(ring));
        }
        const QString text = m.pointLabel(s, p);
        if (text.isEmpty()) continue;
        const double w = lfm.horizontalAdvance(text) + 4, h = lfm.height();
        ScenePrimitive& t =
            ctx.addText(text, QRectF(q.x() - w / 2, q.y() - marker - h, w, h), Qt::AlignCenter,
                        ChartModel::LabelFont, PrimitiveRole::PointLabel, QColor(25, 25, 30));
        t.set = s;
        t.point = p;
    }
}

} // namespace

std::vector<LegendEntry> PolarLayout::legendEntries(const LayoutContext& ctx) const {
    std::vector<LegendEntry> out = KindLayout::legendEntries(ctx);
    for (LegendEntry& e : out) {
        e.swatch = LegendEntry::Swatch::LineAndMarker;
        // The same marker choice as in drawSet, so that the legend shows the symbol used in the
        // plot.
        e.marker = LayoutContext::seriesMarker(e.set);
    }
    return out;
}

void PolarLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const ValueRange range = ValueRange::ofValues(m, 1, sets, n).orElse(0, 1);
    // Zero is included in the range, so for values from 20 to 80 the scale is asked to cover 0 to
    // 80; with negative values the low end follows the smallest one.
    Polar pl{m, AxisScale::nice(std::min(range.lo, 0.0), range.hi, 6), ctx.contentRect.center()};

    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    const double angleLabelW = fm.horizontalAdvance(QStringLiteral("330°")) + ctx.px(4);
    const QRectF room = ctx.contentRect;
    // Room is kept for angle labels on all sides, using a three-digit angle for the width. In a
    // 400 x 300 room with a label width of 40 and a line height of 20, R = min(320, 248) / 2 =
    // 124. The floor of 10 keeps the radius positive in a tiny room.
    pl.R = std::max(10.0, std::min(room.width() - 2 * angleLabelW, room.height() - 2.6 * fm.height()) / 2);
    ctx.scene.plotRect = QRectF(pl.c.x() - pl.R, pl.c.y() - pl.R, 2 * pl.R, 2 * pl.R);
    ctx.scene.xAxis = {0, 360, false, true};
    ctx.scene.yAxis = {pl.radius.min, pl.radius.max, false, true};

    drawGrid(ctx, pl);
    drawRadiusLabels(ctx, pl);
    // Sets with more than 400 points get smaller markers, and their pulled-out markers shrink in
    // proportion.
    const double marker = ctx.px(n > 400 ? 3.4 : 5.0);
    const double width = ctx.stroke(m.ThickLines() ? 3.0 : 1.8);
    for (int s = 1; s <= sets; ++s) drawSet(ctx, pl, s, marker, width);
}

} // namespace chart
