/*
 * Draws the points of set 1 as circles at numeric X and Y places, with an area in proportion to
 * the size of each value. The finite points are gathered first, because their ranges set up the
 * axes; only when the axes are placed can radii and screen positions be worked out. The bubbles
 * are then sorted by radius, an order that both the drawing and the choice of labels depend on.
 * Labels follow after all the bubbles, so that none is covered, and the axes come last.
 */
#include "chart/layout/kinds/BubbleLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CartesianAxes.h"
#include "chart/layout/kinds/PieLabelStyle.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace chart {

namespace {

// The radius and the screen position stay zero until layout has placed the axes and knows the
// largest size.
struct Bubble {
    int point;
    double x, y, size;
    double r = 0;
    QPointF at;
};

// The drawable bubbles, with the ranges of their places and the largest size.
std::vector<Bubble> bubblesOf(const ChartModel& m, ValueRange& xr, ValueRange& yr, double& biggest) {
    const int n = m.NumPoints();
    std::vector<Bubble> bubbles;
    bubbles.reserve(size_t(n));
    for (int p = 1; p <= n; ++p) {
        const Bubble b{p, m.xPosition(1, p), m.xPosition(2, p), m.value(1, p), 0.0, QPointF()};
        // One bad coordinate or size drops the whole point before it can touch the ranges or the
        // largest size.
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.size)) continue;
        xr.take(b.x);
        yr.take(b.y);
        // Sizes are compared by magnitude, so a negative value can set the scale too.
        biggest = std::max(biggest, std::fabs(b.size));
        bubbles.push_back(b);
    }
    return bubbles;
}

// Numeric axes over the places, with room round the outermost bubbles so that the axes do not cut
// them.
CartesianAxes::Setup axesFor(const ChartModel& m, ValueRange xr, ValueRange yr) {
    xr = xr.orElse(0, 1);
    yr = yr.orElse(0, 1);
    double xlo = xr.lo, xhi = xr.hi, ylo = yr.lo, yhi = yr.hi;
    AxisScale::widen(xlo, xhi);
    AxisScale::widen(ylo, yhi);
    // The padding is a share of the span, so it is taken after the ends have been widened. An X
    // span of 0 to 100 becomes -10 to 110, a Y span of 0 to 50 becomes -6 to 56.
    const double padX = (xhi - xlo) * 0.1, padY = (yhi - ylo) * 0.12;
    // Y limits from the model count only when the maximum exceeds the minimum; they are then used
    // as given, without padding.
    const bool fixedY = m.YAxisMax() > m.YAxisMin();
    CartesianAxes::Setup setup;
    setup.xKind = CartesianAxes::XKind::Numeric;
    setup.xMin = xlo - padX;
    setup.xMax = xhi + padX;
    setup.yMin = fixedY ? m.YAxisMin() : ylo - padY;
    setup.yMax = fixedY ? m.YAxisMax() : yhi + padY;
    setup.yFixed = fixedY;
    setup.xStyle = m.XAxisStyle();
    setup.yStyle = m.YAxisStyle();
    return setup;
}

// A bubble: filled, or an outline for a negative size; ringed when pulled out.
void drawBubble(LayoutContext& ctx, const Bubble& b) {
    const QColor c = BubbleLayout::bubbleColour(ctx, b.point);
    QColor fill = c;
    // Partly see-through, so that overlapping bubbles show each other. The label ink below is
    // worked out from the same 0.58 and must change with it.
    fill.setAlphaF(0.58f);
    ScenePrimitive e;
    e.shape = PrimitiveShape::Ellipse;
    e.role = PrimitiveRole::Marker;
    e.clipToPlot = true;
    e.set = 1;
    e.point = b.point;
    e.value = b.size;
    e.rect = QRectF(b.at.x() - b.r, b.at.y() - b.r, 2 * b.r, 2 * b.r);
    // No brush is set for a negative size, and a default brush paints nothing, so only the outline
    // shows; it keeps the plain colour and a thicker pen.
    if (b.size < 0) {
        e.pen = QPen(c, ctx.stroke(1.6));
    } else {
        e.pen = QPen(c.darker(135), ctx.stroke(1.0));
        e.brush = QBrush(fill);
    }
    ctx.scene.add(std::move(e));
    // The least radius keeps a bubble of size zero clickable.
    ctx.scene.addHit(HitRegion::circle(1, b.point, b.at, std::max(b.r, ctx.px(3))));
    if (!ctx.model.isExploded(1, b.point)) return;
    ScenePrimitive o;
    o.shape = PrimitiveShape::Ellipse;
    o.role = PrimitiveRole::Exploded;
    o.clipToPlot = true;
    o.set = 1;
    o.point = b.point;
    // The ring stands clear of the bubble at any size: at one pixel per unit, a radius of 20 gives
    // 25, a radius of 0 still 2.
    const double r = b.r * 1.15 + ctx.px(2);
    o.rect = QRectF(b.at.x() - r, b.at.y() - r, 2 * r, 2 * r);
    o.pen = QPen(QColor(30, 30, 34), ctx.stroke(1.8));
    ctx.scene.add(std::move(o));
}

// Labels: on the bubble where they fit, else just above it; one that would overlap a label already
// written is left out, the biggest bubbles first.
void drawLabels(LayoutContext& ctx, const std::vector<Bubble>& bubbles, const QRectF& plot) {
    const ChartModel& m = ctx.model;
    const int g = ChartModel::LabelFont;
    const QFontMetricsF& fm = ctx.metrics(g);
    std::vector<QRectF> taken;
    for (const Bubble& b : bubbles) {
        QString t = m.pointLabel(1, b.point);
        if (t.isEmpty()) t = m.legend(b.point);
        if (t.trimmed().isEmpty()) continue;
        const double w = fm.horizontalAdvance(t) + 2, h = fm.height();
        // The limits keep the text within the circle: a radius of 20 takes a label up to 36 wide
        // and 26 high. Negative sizes have no fill to write on, so their label goes above.
        const bool onIt = w <= 1.8 * b.r && h <= 1.3 * b.r && b.size >= 0;
        const QRectF r = onIt ? QRectF(b.at.x() - w / 2, b.at.y() - h / 2, w, h)
                              : QRectF(b.at.x() - w / 2, b.at.y() - b.r - h - ctx.px(1), w, h);
        // A label may rise one text height above the plot and stick out slightly at the sides, but
        // not at the bottom; otherwise it is dropped.
        if (!plot.adjusted(-ctx.px(4), -h, ctx.px(4), 0).contains(r)) continue;
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& o) { return o.intersects(r); }))
            continue;
        taken.push_back(r);
        QColor ink(35, 35, 42);
        if (onIt) {
            // The text sits on the bubble's colour blended with the background.
            const QColor c = BubbleLayout::bubbleColour(ctx, b.point);
            const QColor bg = ctx.scene.background;
            const QColor mix = QColor::fromRgbF(0.58f * c.redF() + 0.42f * bg.redF(),
                                                0.58f * c.greenF() + 0.42f * bg.greenF(),
                                                0.58f * c.blueF() + 0.42f * bg.blueF());
            ink = PieLabelStyle::inkOn(mix);
        }
        ScenePrimitive& l = ctx.addText(t, r, Qt::AlignCenter, g, PrimitiveRole::PointLabel, ink);
        l.set = 1;
        l.point = b.point;
    }
}

} // namespace

// A point's own colour number wins; a negative one means it has none. Otherwise each point gets
// its own colour only while the legend can list them all; beyond that limit all share the colour
// of set 1.
QColor BubbleLayout::bubbleColour(const LayoutContext& ctx, int point) {
    const int own = ctx.model.colorNumber(1, point);
    if (own >= 0) return ctx.colour(own);
    return ctx.model.NumPoints() <= MostListed ? ctx.seriesColour(point) : ctx.seriesColour(1);
}

std::vector<LegendEntry> BubbleLayout::legendEntries(const LayoutContext& ctx) const {
    std::vector<LegendEntry> out;
    const int n = ctx.model.NumPoints();
    if (n > MostListed) return out;
    for (int p = 1; p <= n; ++p) {
        LegendEntry e;
        e.text = ctx.model.legend(p);
        e.colour = bubbleColour(ctx, p);
        e.swatch = LegendEntry::Swatch::Marker;
        e.marker = MarkerShape::Circle;
        // The legend lists points here, so the set field carries the point number.
        e.set = p;
        out.push_back(e);
    }
    return out;
}

void BubbleLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    ValueRange xr, yr;
    double biggest = 0;
    std::vector<Bubble> bubbles = bubblesOf(m, xr, yr, biggest);
    const CartesianAxes::Setup setup = axesFor(m, xr, yr);
    CartesianAxes axes(ctx, setup);
    const QRectF plot = axes.place();

    // The width or the height sets the limit, whichever is tighter: a plot of 800 by 480 allows
    // min(50, 80) = 50.
    const double maxR = std::min(plot.width() / 16.0, plot.height() / 6.0);
    for (Bubble& b : bubbles) {
        // The square root makes the area, not the radius, follow the size: with a largest size of
        // 100 and maxR = 50, a size of 25 gets radius 25. If every size is zero, the test avoids
        // dividing by zero.
        b.r = biggest > 0 ? maxR * std::sqrt(std::fabs(b.size) / biggest) : 0.0;
        b.at = QPointF(axes.mapX(b.x), axes.mapY(b.y));
    }
    // The largest first: small bubbles stay visible and clickable on top of big ones.
    std::stable_sort(bubbles.begin(), bubbles.end(),
                     [](const Bubble& a, const Bubble& b) { return a.r > b.r; });
    for (const Bubble& b : bubbles) drawBubble(ctx, b);
    drawLabels(ctx, bubbles, plot);
    axes.drawAxes();
}

} // namespace chart
