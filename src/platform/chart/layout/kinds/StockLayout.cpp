/*
 * Draws one price mark per point in its own slot: a high-low line with ticks, or a candle with
 * wicks and a body. The layout sets up the axes from the sets the form reads, passes each complete
 * point to StockMarks, and lets it collect segments by colour, bodies and click bands until flush
 * puts them into the scene. The order matters: the axes are placed before StockMarks takes its
 * sizes from the slot width, and flush comes after the last mark. Labels and axes are drawn over
 * the marks.
 */
#include "chart/layout/kinds/StockLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CartesianAxes.h"
#include "chart/layout/axes/CategoryText.h"
#include "chart/model/ChartColors.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace chart {

namespace {

const QColor kRise = ChartColors::standard(2); // a close at or above the open
const QColor kFall = ChartColors::standard(4);

// Two Segments primitives of one colour, in which each pair of points is a separate stroke. They
// are kept apart because their pens and roles differ.
struct Lines {
    ScenePrimitive highLow, ticks;
};

using Form = StockLayout::Form;

// The marks of the points, batched by colour so that thousands of points draw as a few primitives,
// and the click bands along each point's line.
class StockMarks {
public:
    // Here need is the number of sets the form reads, and so the length of the array given to
    // mark. The context and axes are held by reference and must outlive this object.
    StockMarks(LayoutContext& ctx, const CartesianAxes& axes, Form form, int need);
    // The mark of point p with the values v of its sets.
    void mark(int p, const double* v);
    // Into the scene: the lines, then the candle bodies, then the click bands.
    void flush();

private:
    Lines& batch(const QColor& c);
    void addClickBands(int p, const double* v, double x);

    LayoutContext& ctx;
    const CartesianAxes& axes;
    const Form form;
    const int need;
    // Pixel sizes shared by all marks, fixed once in the constructor; reach is half the width of a
    // click band.
    double tick = 0, bodyHalf = 0, width = 0, wickWidth = 0, reach = 0;
    std::map<QRgb, Lines> batches;
    std::vector<ScenePrimitive> bodies;
    std::vector<HitRegion> hits;
};

StockMarks::StockMarks(LayoutContext& context, const CartesianAxes& a, Form f, int sets)
    : ctx(context), axes(a), form(f), need(sets) {
    // Sizes follow the slot within limits. Before clamping, a slot of 10 asks for a tick of 3.2
    // and a body half-width of 3.3, so a body fills about two thirds of its slot.
    const double slot = axes.slotWidth();
    tick = std::clamp(slot * 0.32, 1.0, ctx.px(7));
    bodyHalf = std::clamp(slot * 0.33, 0.5, ctx.px(9));
    width = std::clamp(slot * 0.12, ctx.stroke(1.0), ctx.stroke(2.4));
    wickWidth = std::clamp(slot * 0.08, ctx.stroke(0.8), ctx.stroke(1.6));
    // At least three px units to each side, so that marks in very narrow slots can still be
    // clicked.
    reach = form == Form::Candlestick ? std::max(bodyHalf, ctx.px(3)) : std::max(tick, ctx.px(3));
}

// Finds or creates the primitives for a colour. The returned reference stays valid while other
// colours are added, because a std::map does not move its elements.
Lines& StockMarks::batch(const QColor& c) {
    auto it = batches.find(c.rgba());
    if (it != batches.end()) return it->second;
    Lines l;
    for (ScenePrimitive* p : {&l.highLow, &l.ticks}) {
        p->shape = PrimitiveShape::Segments;
        p->clipToPlot = true;
        p->set = 1;
    }
    l.highLow.role = PrimitiveRole::Line;
    l.ticks.role = PrimitiveRole::Stick;
    const double w = form == Form::Candlestick ? wickWidth : width;
    l.highLow.pen = QPen(c, w, Qt::SolidLine, Qt::FlatCap);
    l.ticks.pen = QPen(c, width, Qt::SolidLine, Qt::FlatCap);
    return batches.emplace(c.rgba(), l).first->second;
}

// Expects need finite values. A candle reads the open from v[0] and the close from v[3].
void StockMarks::mark(int p, const double* v) {
    const ChartModel& m = ctx.model;
    // Taken over all the values rather than from the sets meant as high and low, so the line also
    // reaches an open or close lying outside them.
    const double high = *std::max_element(v, v + need), low = *std::min_element(v, v + need);
    const double x = axes.slotX(p);
    const double yHigh = axes.mapY(high), yLow = axes.mapY(low);
    // A number of zero or more is the point's own colour and wins over the rise, fall or series
    // colour.
    const int own = m.colorNumber(1, p);
    if (form == Form::Candlestick) {
        const double open = v[0], close = v[3];
        const bool rising = close >= open;
        const QColor c = own >= 0 ? ctx.colour(own) : (rising ? kRise : kFall);
        const double yOpen = axes.mapY(open), yClose = axes.mapY(close);
        // Screen y grows downwards, so the larger price has the smaller y and forms the top edge.
        const double top = std::min(yOpen, yClose), bottom = std::max(yOpen, yClose);
        Lines& l = batch(c);
        // Two strokes, high to body top and body bottom to low. A single stroke would show through
        // a rising candle, whose body is not filled.
        l.highLow.points << QPointF(x, yHigh) << QPointF(x, top) << QPointF(x, bottom) << QPointF(x, yLow);
        ScenePrimitive body;
        body.shape = PrimitiveShape::Rect;
        body.role = PrimitiveRole::Bar;
        body.clipToPlot = true;
        body.set = 1;
        body.point = p;
        body.value = close - open;
        // When open equals close the body would have no height; 0.8 keeps it visible as a thin
        // bar.
        body.rect = QRectF(x - bodyHalf, top, 2 * bodyHalf, std::max(bottom - top, 0.8));
        body.pen = QPen(c, ctx.stroke(1.1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        body.brush = rising ? QBrush(Qt::NoBrush) : QBrush(c);
        bodies.push_back(std::move(body));
    } else {
        const QColor c = own >= 0 ? ctx.colour(own) : ctx.seriesColour(1);
        Lines& l = batch(c);
        l.highLow.points << QPointF(x, yHigh) << QPointF(x, yLow);
        // The close is the third value in the three-set form and the fourth when an open comes
        // first. Its tick points right, the open's tick left.
        const double close = form == Form::HighLowClose ? v[2] : v[3];
        l.ticks.points << QPointF(x, axes.mapY(close)) << QPointF(x + tick, axes.mapY(close));
        if (form == Form::OpenHighLowClose)
            l.ticks.points << QPointF(x - tick, axes.mapY(v[0])) << QPointF(x, axes.mapY(v[0]));
    }
    addClickBands(p, v, x);
}

// Each set owns the stretch of the point's line nearest its own value.
void StockMarks::addClickBands(int p, const double* v, double x) {
    // Room for four entries, so need must not exceed 4.
    std::pair<double, int> at[4];
    for (int s = 1; s <= need; ++s) at[s - 1] = {axes.mapY(v[s - 1]), s};
    // Orders the sets from top to bottom on screen; sets at the same height keep their set order.
    std::stable_sort(at, at + need, [](const auto& a, const auto& b) { return a.first < b.first; });
    const double pad = ctx.px(3);
    for (int i = 0; i < need; ++i) {
        // Bands meet halfway between neighbours, and the outer two extend by the pad. Heights 10,
        // 30 and 40 with a pad of 3 give 7 to 20, 20 to 35 and 35 to 43.
        const double top = i == 0 ? at[i].first - pad : (at[i - 1].first + at[i].first) / 2;
        const double bottom = i == need - 1 ? at[i].first + pad : (at[i].first + at[i + 1].first) / 2;
        // Among three or more equal values, the middle ones get a band of no height and are left
        // out.
        if (bottom - top <= 0) continue;
        hits.push_back(HitRegion::box(at[i].second, p, QRectF(x - reach, top, 2 * reach, bottom - top)));
    }
}

// Meant to run once, since bodies and hits are moved out. Batches come out in order of colour
// value, not of points.
void StockMarks::flush() {
    for (auto& [rgb, l] : batches) {
        if (!l.highLow.points.isEmpty()) ctx.scene.add(l.highLow);
        if (!l.ticks.points.isEmpty()) ctx.scene.add(l.ticks);
    }
    for (ScenePrimitive& b : bodies) ctx.scene.add(std::move(b));
    for (HitRegion& h : hits) ctx.scene.addHit(std::move(h));
}

// Point labels above the highs.
void drawPointLabels(LayoutContext& ctx, const CartesianAxes& axes, int points, int need) {
    const ChartModel& m = ctx.model;
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    for (int p = 1; p <= points; ++p)
        for (int s = 1; s <= need; ++s) {
            const QString t = m.pointLabel(s, p);
            if (t.isEmpty()) continue;
            double high = -std::numeric_limits<double>::infinity();
            // Starting from minus infinity, the comparison with a NaN is false, so such a value
            // leaves the highest so far in place.
            for (int k = 1; k <= need; ++k) high = std::max(high, m.value(k, p));
            const double w = fm.horizontalAdvance(t) + 4;
            const QPointF a(axes.slotX(p), axes.mapY(high));
            ScenePrimitive& l = ctx.addText(
                t, QRectF(a.x() - w / 2, a.y() - fm.height() - ctx.px(2), w, fm.height()), Qt::AlignCenter,
                ChartModel::LabelFont, PrimitiveRole::PointLabel, QColor(25, 25, 30));
            l.set = s;
            l.point = p;
        }
}

} // namespace

std::vector<LegendEntry> StockLayout::legendEntries(const LayoutContext& ctx) const {
    // Every set is drawn in the same ink, each as a part of the point's mark: the legend names them
    // with a line of that ink rather than with colours the graph does not show.
    std::vector<LegendEntry> out;
    // Candles change colour with rise and fall, so no single series colour would stand for them; a
    // neutral grey is used instead.
    const QColor ink = form_ == Form::Candlestick ? QColor(70, 72, 80) : ctx.seriesColour(1);
    for (int s = 1; s <= ctx.model.NumSets(); ++s) {
        LegendEntry e;
        e.text = ctx.model.legend(s);
        e.colour = ink;
        e.swatch = LegendEntry::Swatch::Line;
        e.set = s;
        out.push_back(e);
    }
    return out;
}

void StockLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints();
    const int need = setsNeeded();
    // With too few sets the axes stand without a point.
    const int points = m.NumSets() >= need ? n : 0;

    const CategoryText names(m);
    // A slot per point on the X axis, named by its label; the range over the sets the form reads.
    const ValueRange range = ValueRange::ofValues(m, 1, std::min(m.NumSets(), need), n).orElse(0, 1);
    // The lambda refers to names, which is declared earlier and so outlives the axes.
    CartesianAxes::Setup setup = CartesianAxes::slots(
        m, n, [&names](int p) { return names.of(p); }, range.lo, range.hi);
    setup.tickEvery = m.TickEvery();
    setup.labelEvery = m.LabelEvery();
    CartesianAxes axes(ctx, std::move(setup));
    axes.place();

    StockMarks marks(ctx, axes, form_, need);
    for (int p = 1; p <= points; ++p) {
        double v[4];
        bool ok = true;
        for (int s = 1; s <= need; ++s) {
            v[s - 1] = m.value(s, p);
            ok = ok && std::isfinite(v[s - 1]);
        }
        // One value that is not finite drops the whole mark, because the extremes and click bands
        // need all of them. The slot stays empty and the other points keep their places.
        if (ok) marks.mark(p, v);
    }
    marks.flush();
    drawPointLabels(ctx, axes, points, need);
    axes.drawAxes();
}

} // namespace chart
