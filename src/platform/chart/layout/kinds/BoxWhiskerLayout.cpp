/*
 * Draws one box per set on a slotted X axis. One pass over the model collects each set's finite
 * samples and statistics and grows the value range, which then fixes the Y axis. Once the axes are
 * placed, a BoxDrawing per set with data maps the statistics to the screen and adds whiskers, box,
 * centre line and dots in that order, since later shapes cover earlier ones. Whiskers, box and
 * dots also register the regions that turn a click into a point number, so the samples are kept
 * even in styles that do not draw them.
 */
#include "chart/layout/kinds/BoxWhiskerLayout.h"

#include "chart/fit/BoxStatistics.h"
#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CartesianAxes.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// The point whose value lies nearest v (the first of equals).
int nearestPoint(const std::vector<std::pair<double, int>>& samples, double v) {
    // Points count from 1, so 0 means no point was found, as with an empty list. The strict
    // comparison keeps the first of equals: with values 2 and 4 at points 1 and 2, v = 3 gives
    // point 1.
    int best = 0;
    double gap = std::numeric_limits<double>::infinity();
    for (const auto& [x, p] : samples)
        if (std::fabs(x - v) < gap) {
            gap = std::fabs(x - v);
            best = p;
        }
    return best;
}

// The share is that of the first colour: 0.42 with white turns a channel of 0.5 into 0.5 * 0.42 +
// 0.58 = 0.79. Alpha is not passed on, so the result is opaque.
QColor blend(const QColor& c, const QColor& with, double share) {
    return QColor::fromRgbF(float(c.redF() * share + with.redF() * (1 - share)),
                            float(c.greenF() * share + with.greenF() * (1 - share)),
                            float(c.blueF() * share + with.blueF() * (1 - share)));
}

using Style = BoxWhiskerLayout::Style;

// The samples and the statistics come from the same finite values. Because gaps are dropped, a
// sample's index is not its point number, which is why the number is stored beside the value.
struct Box {
    std::vector<std::pair<double, int>> samples; // value, point
    BoxStatistics stats;
};

// The box of every set (index 0 unused) and the range the axis must show: every value for the raw
// styles, the whiskers (or the boxes without them) for the parametric one.
std::vector<Box> boxesOf(const ChartModel& m, const Style& style, ValueRange& range) {
    const int sets = m.NumSets(), n = m.NumPoints();
    const bool parametric = style.data == 2;
    std::vector<Box> boxes(size_t(sets) + 1);
    for (int s = 1; s <= sets; ++s) {
        Box& b = boxes[size_t(s)];
        std::vector<double> values;
        for (int p = 1; p <= n; ++p) {
            const double v = m.value(s, p);
            if (!std::isfinite(v)) continue;
            b.samples.emplace_back(v, p);
            values.push_back(v);
        }
        b.stats = parametric ? BoxStatistics::parametric(values) : BoxStatistics::raw(values);
        // A set without finite values keeps its place in the vector, so that the index stays the
        // set number, but adds nothing to the range; layout skips it by the same test.
        if (b.stats.count == 0) continue;
        // The parametric style draws no dots, so the axis need not reach the samples themselves,
        // only the shapes that will be drawn.
        if (parametric) {
            range.take(style.whiskers ? b.stats.whiskerLow : b.stats.boxLow);
            range.take(style.whiskers ? b.stats.whiskerHigh : b.stats.boxHigh);
        } else {
            for (double v : values) range.take(v);
        }
    }
    return boxes;
}

// The drawing of one set's box at its slot.
class BoxDrawing {
public:
    BoxDrawing(LayoutContext& ctx, const CartesianAxes& axes, const Style& style, int set, const Box& box,
               double halfW, bool notched);
    void drawWhiskers() const;
    void drawBox() const;
    void drawMedian() const;
    void drawDots() const;

private:
    double y(double v) const { return axes.mapY(v); }
    // The notch shows when the box has one and its ends lie apart on the screen.
    bool notchShown() const { return notched && std::fabs(nLow - nHigh) > 0.5; }

    static inline const QColor black{28, 28, 32};
    // These references are kept, not copied, so a drawing must not outlive the context, axes,
    // style and box it was made from; layout makes one per loop turn.
    LayoutContext& ctx;
    const CartesianAxes& axes;
    const Style& style;
    const int s;
    const Box& b;
    const BoxStatistics& st;
    const double halfW, line, x, left, right, yLow, yHigh, yCentre, nLow, nHigh, inset;
    const bool notched;
    const QColor c, edge;
};

// Members are initialised in the order of their declaration, and several build on earlier ones:
// left and right need x and halfW, the y values need axes and st, inset needs halfW, and edge
// needs c. Reordering the declarations would read values not yet set.
BoxDrawing::BoxDrawing(LayoutContext& context, const CartesianAxes& a, const Style& look, int set,
                       const Box& box, double half, bool notch)
    : ctx(context), axes(a), style(look), s(set), b(box), st(box.stats), halfW(half), line(ctx.stroke(1.2)),
      x(axes.slotX(s)), left(x - halfW), right(x + halfW), yLow(y(st.boxLow)), yHigh(y(st.boxHigh)),
      yCentre(y(st.centre)), nLow(y(st.notchLow)), nHigh(y(st.notchHigh)), inset(notch ? halfW * 0.45 : 0.0),
      notched(notch), c(ctx.seriesColour(s)), edge(style.blackBorder ? black : c.darker(135)) {}

void BoxDrawing::drawWhiskers() const {
    if (!style.whiskers) return;
    ScenePrimitive w;
    w.shape = PrimitiveShape::Segments;
    w.role = PrimitiveRole::Line;
    w.clipToPlot = true;
    w.set = s;
    w.pen = QPen(edge, line, Qt::SolidLine, Qt::FlatCap);
    // Half of the half width, so the end bars are half as wide as the box.
    const double cap = halfW * 0.5;
    // The eight points form four pairs: upper stem, lower stem, upper end bar, lower end bar. The
    // stems start at the box edges, not at the centre line, so no line runs through the box.
    w.points << QPointF(x, yHigh) << QPointF(x, y(st.whiskerHigh)) << QPointF(x, yLow)
             << QPointF(x, y(st.whiskerLow)) << QPointF(x - cap, y(st.whiskerHigh))
             << QPointF(x + cap, y(st.whiskerHigh)) << QPointF(x - cap, y(st.whiskerLow))
             << QPointF(x + cap, y(st.whiskerLow));
    ctx.scene.add(std::move(w));
    // Widens the click region round the thin lines. It grows sideways and beyond the end bar but
    // stops at the box edge, so that the box keeps its own clicks.
    const double grab = ctx.px(3);
    ctx.scene.addHit(HitRegion::box(
        s, nearestPoint(b.samples, st.whiskerHigh),
        QRectF(QPointF(x - cap - grab, y(st.whiskerHigh) - grab), QPointF(x + cap + grab, yHigh))));
    ctx.scene.addHit(HitRegion::box(
        s, nearestPoint(b.samples, st.whiskerLow),
        QRectF(QPointF(x - cap - grab, yLow), QPointF(x + cap + grab, y(st.whiskerLow) + grab))));
}

// The box, notched at the centre line.
void BoxDrawing::drawBox() const {
    QPolygonF shape;
    if (notchShown()) {
        // Ten corners, clockwise from the top left, with the waist at the centre line. For halfW =
        // 20 the inset is 9, so the box is 40 wide and its waist 22.
        shape << QPointF(left, yHigh) << QPointF(right, yHigh) << QPointF(right, nHigh)
              << QPointF(right - inset, yCentre) << QPointF(right, nLow) << QPointF(right, yLow)
              << QPointF(left, yLow) << QPointF(left, nLow) << QPointF(left + inset, yCentre)
              << QPointF(left, nHigh);
    } else {
        shape << QPointF(left, yHigh) << QPointF(right, yHigh) << QPointF(right, yLow) << QPointF(left, yLow);
    }
    const QPen edgePen(edge, line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ScenePrimitive& box =
        ctx.addPolygon(shape, edgePen, QBrush(blend(c, Qt::white, 0.42)), PrimitiveRole::Bar);
    box.clipToPlot = true;
    box.set = s;
    box.value = st.centre;
    // The click region is the full rectangle even for a notched box, so a click in the cut-out
    // beside the waist still finds the box.
    const int centrePoint = nearestPoint(b.samples, st.centre);
    box.point = centrePoint;
    ctx.scene.addHit(HitRegion::box(s, centrePoint, QRectF(QPointF(left, yHigh), QPointF(right, yLow))));
}

void BoxDrawing::drawMedian() const {
    if (!style.median) return;
    // With a notch the line is shortened by the inset on both sides, so that it ends at the waist
    // instead of sticking out of the box.
    const double in = notchShown() ? inset : 0.0;
    ScenePrimitive& med = ctx.addLine(
        QPointF(left + in, yCentre), QPointF(right - in, yCentre),
        QPen(style.blackBorder ? black : c.darker(170), ctx.stroke(2.2), Qt::SolidLine, Qt::FlatCap),
        PrimitiveRole::StatLine);
    med.clipToPlot = true;
    med.set = s;
    med.value = st.centre;
}

// The samples as dots spread a little sideways, so that equal values stay visible; without them,
// the values beyond the whiskers as open circles.
void BoxDrawing::drawDots() const {
    ScenePrimitive dots;
    dots.shape = PrimitiveShape::Markers;
    dots.role = PrimitiveRole::Marker;
    dots.marker = MarkerShape::Circle;
    dots.clipToPlot = true;
    dots.set = s;
    // Data 0 draws every sample, data 1 only the values outside the whiskers, and only if whiskers
    // are shown. In the other cases the point list stays empty and nothing is added.
    const bool samples = style.data == 0;
    dots.markerSize = samples ? std::clamp(halfW * 0.22, ctx.px(2.2), ctx.px(3.6)) : ctx.px(4);
    QColor dotFill = c.darker(115);
    dotFill.setAlphaF(0.7f);
    dots.pen = samples ? QPen(Qt::NoPen) : QPen(edge, ctx.stroke(1.0));
    dots.brush = samples ? QBrush(dotFill) : QBrush(Qt::white);
    if (samples || (style.data == 1 && style.whiskers)) {
        for (const auto& [v, p] : b.samples) {
            // Values exactly at a whisker's end count as inside and get no circle.
            if (!samples && v >= st.whiskerLow && v <= st.whiskerHigh) continue;
            // Multiples of the golden ratio's fraction spread neighbouring points well apart.
            // Point 1 gives 0.618 - 0.5 = 0.118, about 0.13 halfW to the right; point 2 gives
            // 0.236 - 0.5, about 0.29 halfW to the left. The shift stays within 0.55 halfW, inside
            // the box, and depends only on the point number, so a redraw puts each dot in the same
            // place.
            const double jitter = samples ? (std::fmod(p * 0.6180339887, 1.0) - 0.5) * halfW * 1.1 : 0.0;
            const QPointF at(x + jitter, y(v));
            dots.points << at;
            // Runs parallel to the points: the click regions below pair the two by index.
            dots.pointNumbers.push_back(p);
        }
    }
    if (dots.points.isEmpty()) return;
    // The regions read the dots, so they must be made before the dots are moved into the scene.
    for (qsizetype i = 0; i < dots.points.size(); ++i)
        ctx.scene.addHit(HitRegion::circle(s, dots.pointNumbers[size_t(i)], dots.points[i],
                                           std::max(dots.markerSize / 2 + 1, ctx.px(2.5))));
    ctx.scene.add(std::move(dots));
}

} // namespace

// Bits 4, 8 and 16 switch a part off, while 32 switches the black border on. Style 37 = 32 + 4 + 1
// gives data 1, no notch, whiskers, centre line and black borders. The two low bits can also make
// 3, which is treated as 0.
BoxWhiskerLayout::Style BoxWhiskerLayout::styleOf(int graphStyle) {
    Style s;
    s.data = graphStyle & 3;
    if (s.data == 3) s.data = 0;
    s.notch = !(graphStyle & 4);
    s.whiskers = !(graphStyle & 8);
    s.median = !(graphStyle & 16);
    s.blackBorder = (graphStyle & 32) != 0;
    return s;
}

std::vector<LegendEntry> BoxWhiskerLayout::legendEntries(const LayoutContext&) const {
    return {};
}

void BoxWhiskerLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const Style style = styleOf(m.GraphStyle());
    ValueRange range;
    const std::vector<Box> boxes = boxesOf(m, style, range);
    // A slot per set on the X axis, named by its legend (or number).
    auto setName = [&m](int s) {
        const QString l = m.legend(s);
        return l.trimmed().isEmpty() ? QString::number(s) : l;
    };
    const ValueRange shown = range.orElse(0, 1);
    CartesianAxes axes(ctx, CartesianAxes::slots(m, m.NumSets(), setName, shown.lo, shown.hi));
    axes.place();

    // A notch wider than its box (few samples) is left out: cut to the box it would pinch the box to
    // a point at its corners. Then the notches of every box are left out, so that a graph never
    // shows some boxes notched and others not, as if they meant different things.
    const bool notched = style.notch && std::all_of(boxes.begin() + 1, boxes.end(), [](const Box& b) {
                             // An empty set passes the test, so it does not cost the others their
                             // notches. A box from 10 to 20 with a notch from 9 to 14 fails it,
                             // and then no box is notched.
                             return b.stats.count == 0 || (b.stats.notchLow >= b.stats.boxLow &&
                                                           b.stats.notchHigh <= b.stats.boxHigh);
                         });
    // A box takes 54% of its slot, leaving a gap between neighbours: a slot of 100 gives a half
    // width of 27. The limits keep boxes visible in narrow slots and from growing too broad in
    // wide ones.
    const double halfW = std::clamp(axes.slotWidth() * 0.27, 1.5, ctx.px(36));
    for (int s = 1; s <= m.NumSets(); ++s) {
        const Box& b = boxes[size_t(s)];
        if (b.stats.count == 0) continue;
        const BoxDrawing drawing(ctx, axes, style, s, b, halfW, notched);
        drawing.drawWhiskers();
        drawing.drawBox();
        drawing.drawMedian();
        drawing.drawDots();
    }
    axes.drawAxes();
}

} // namespace chart
