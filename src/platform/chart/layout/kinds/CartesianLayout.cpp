/*
 * Lays out bar, line, scatter and area graphs and their legend entries. The graph type and style
 * are first reduced to a small set of drawing flags, which the legend and the drawing share so
 * that they agree. One pass object then gathers the points, the overlay and the statistics,
 * derives the axis ranges from them, and draws onto the placed axes. The order matters: the ranges
 * need the collected data, bars and sticks need the origin taken from the finished axes, and the
 * drawing of the sets queues the marked points that the last step labels on top.
 */
#include "chart/layout/kinds/CartesianLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CartesianAxes.h"
#include "chart/layout/axes/DateLabels.h"
#include "chart/layout/kinds/StatisticsLayout.h"
#include "chart/model/ValueRange.h"
#include "chart/scene/PolylineThinning.h"
#include "vb/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace chart {

namespace {

enum class Family { Bar, Line, Scatter, Area };

// The defaults describe a plain line graph, and classify() changes just what differs. Bars and
// areas therefore keep lines = true although they don't use it, so code that reads these flags has
// to test the family first.
struct Kind {
    Family family = Family::Line;
    bool logX = false, logY = false;
    bool stacked = false, percent = false; // bars and areas
    bool lines = true, symbols = false, sticks = false, ownDash = false;
    bool statistics = false; // the kinds that draw statistics lines and fits
};

// The style number means something different for each graph type, so it is cast to the enum of its
// type inside each case. Both semi-log area styles set logY, but one of them stacks and the other
// doesn't.
Kind classify(const ChartModel& m) {
    Kind k;
    const GraphType t = m.graphType();
    const int style = m.GraphStyle();
    switch (t) {
    case GraphType::Bar: {
        const auto s = BarStyle(style);
        k.family = Family::Bar;
        k.stacked = s == BarStyle::Stacked || s == BarStyle::StackedPercent;
        k.percent = s == BarStyle::StackedPercent;
        k.statistics = true;
        break;
    }
    case GraphType::Area: {
        const auto s = AreaStyle(style);
        k.family = Family::Area;
        k.stacked =
            s == AreaStyle::Stacked || s == AreaStyle::StackedSemiLog || s == AreaStyle::StackedPercent;
        k.percent = s == AreaStyle::StackedPercent;
        k.logY = s == AreaStyle::StackedSemiLog || s == AreaStyle::AbsoluteSemiLog;
        break;
    }
    // The style number is not consulted here: a scatter is symbols without joining lines whatever
    // its style.
    case GraphType::Scatter:
        k.family = Family::Scatter;
        k.lines = false;
        k.symbols = true;
        k.statistics = true;
        break;
    default: // the line kinds
        k.family = Family::Line;
        k.logY = hasLogY(t);
        k.logX = hasLogX(t);
        k.statistics = true;
        break;
    }
    if (k.family == Family::Line) {
        // Styles past the line styles draw lines only.
        const auto s = style <= int(LineStyle::LinesAndSticks) ? LineStyle(style) : LineStyle::Lines;
        k.lines = s == LineStyle::Lines || s == LineStyle::OwnDashLines || s == LineStyle::LinesAndSymbols ||
                  s == LineStyle::LinesAndSticks;
        k.symbols =
            s == LineStyle::Symbols || s == LineStyle::SticksAndSymbols || s == LineStyle::LinesAndSymbols;
        k.sticks =
            s == LineStyle::Sticks || s == LineStyle::SticksAndSymbols || s == LineStyle::LinesAndSticks;
        k.ownDash = s == LineStyle::OwnDashLines;
    }
    return k;
}

struct LineLook {
    bool lines = true, symbols = false, sticks = false;
};

// Turns the overlay's style number into what to draw: 0 and 4 are lines, 1 symbols, 2 sticks, 3
// sticks with symbols, 5 lines with symbols, 6 lines with sticks. Numbers above 6 fall back to
// lines, so 9 is read as 0.
LineLook overlayLook(int style) {
    const int s = style <= 6 ? style : 0;
    return {s == 0 || s == 4 || s == 5 || s == 6, s == 1 || s == 3 || s == 5, s == 2 || s == 3 || s == 6};
}

// Outside the stacked kinds y equals raw and base stays 0. Keeping raw apart lets a stacked bar
// report the set's own value and lets fits work on it, while y and base say where the piece is
// drawn.
struct Pt {
    double x = 0, y = 0; // y: the value drawn (after stacking or percent)
    double base = 0;     // bars and areas: the bottom of this set's piece
    double raw = 0;      // the set's own value
    int point = 0;
};

// One set as the pass sees it. The spans own nothing, so the model's data must stay unchanged
// while the pass runs. An empty pts tells pointOf() to read through the spans instead.
struct Series {
    int set = 0;
    QColor colour;
    bool ownX = false;                  // drawn at its own X positions
    std::span<const double> values, xs; // as the model stores them
    // The points of sets that stack, worked out across the sets; the other kinds read each point
    // from the model as they draw it, so that a graph of a million points keeps no copy of them.
    std::vector<Pt> pts;
};

// Shrinks the symbols as a set gets denser. The limits are exclusive: 400 points still get 5.2,
// and 401 get 4.2. The count is that of one set, not of the whole graph.
double markerSizeFor(const LayoutContext& ctx, size_t points) {
    if (points > 10000) return ctx.px(2.4);
    if (points > 2000) return ctx.px(3.2);
    if (points > 400) return ctx.px(4.2);
    return ctx.px(5.2);
}

// A point the last step must come back to, queued by the method that drew it. A null bar marks a
// point drawn as a symbol or on a line, and drawPlacedPoints() chooses the outline and the label
// distance by that.
struct Placed {
    int set, point;
    QPointF at;    // where a point label goes (above the point or the bar's end)
    QRectF bar;    // bars
    bool down;     // a negative bar: its label goes under it
    double marker; // marker size (for exploded points)
    QColor colour;
};

// One layout of a Cartesian kind: the points and statistics of the model, then the axes, then each
// thing drawn on them in turn.
struct CartesianPass {
    // The const members are initialised in the order they are declared here, and later ones read
    // earlier ones: numSetsPlusOne needs sets, numericX needs k and dates, secondAxis needs
    // overlay. Moving a declaration can make the constructor read a member before it has its
    // value.
    LayoutContext& ctx;
    const ChartModel& m;
    const Kind k;
    const int n, sets, numSetsPlusOne;
    const bool dates, numericX, overlay, secondAxis;
    std::vector<Series> series;
    std::vector<double> overlayX, overlayY;
    std::vector<StatisticsLayout::Series> stats;
    // Only points with a label or pulled out need a place kept for the last pass.
    std::vector<Placed> placed;
    double origin = 0; // the level bars and sticks grow from: 0, or the axis end nearest to it
    const double lineWidth, hitRadius;

    explicit CartesianPass(LayoutContext& context);
    void collectPoints();
    void collectStatistics();
    CartesianAxes::Setup axesSetup() const;
    void drawBars(const CartesianAxes& axes);
    void drawAreas(const CartesianAxes& axes);
    void drawLinesAndSymbols(const CartesianAxes& axes);
    void drawOverlay(const CartesianAxes& axes);
    void drawPlacedPoints(const CartesianAxes& axes);

    // The test for finite numbers comes before the axes are asked, so they aren't handed a NaN or
    // an infinity from here.
    bool drawable(const CartesianAxes& axes, double x, double y) const {
        return std::isfinite(x) && std::isfinite(y) && axes.x().canShow(x) && axes.y().canShow(y);
    }
    // The question about the whole set comes first, so a set without marks costs no lookup of its
    // individual points.
    bool marked(int set, int point) const {
        return m.hasPointMarks(set) && (m.isExploded(set, point) || !m.pointLabel(set, point).isEmpty());
    }
    // Point i (0-based) of a set.
    Pt pointOf(const Series& se, int i) const {
        // Once a stacking kind has filled pts, callers get the stacked heights from here without
        // knowing about it.
        if (!se.pts.empty()) return se.pts[size_t(i)];
        Pt pt;
        pt.point = i + 1;
        // Without X positions of its own a point sits at its number, so index 0 is at x = 1. An
        // index past the end of a span reads as 0 instead of out of bounds: with three values and
        // n = 5, points 4 and 5 get y = 0.
        pt.x = !se.ownX ? double(pt.point) : size_t(i) < se.xs.size() ? se.xs[size_t(i)] : 0.0;
        pt.raw = pt.y = size_t(i) < se.values.size() ? se.values[size_t(i)] : 0.0;
        return pt;
    }
};

// One set with X positions is enough to make the axis numeric; sets without them are then drawn at
// 1, 2, 3 and so on along it.
bool anyXPositions(const ChartModel& m) {
    for (int s = 1; s <= m.NumSets(); ++s)
        if (m.hasXPositions(s)) return true;
    return false;
}

// A log X axis is numeric in any case. Otherwise X positions make the axis numeric for lines and
// scatters, unless the labels are dates, which keep it categorical. The second axis needs all of
// its conditions at once; failing one, the overlay shares the first Y axis and widens its range.
CartesianPass::CartesianPass(LayoutContext& context)
    : ctx(context), m(context.model), k(classify(context.model)), n(m.NumPoints()), sets(m.NumSets()),
      numSetsPlusOne(sets + 1), dates(m.LabelXType() == 1),
      numericX(k.logX ||
               ((k.family == Family::Line || k.family == Family::Scatter) && anyXPositions(m) && !dates)),
      overlay(m.OverlayGraph() != 0),
      secondAxis(overlay && m.OverlayGraph() == 2 && m.YAxisUse() == 1 && m.YAxisPos() == 2),
      lineWidth(ctx.stroke(m.ThickLines() ? 3.2 : 1.8)), hitRadius(std::max(ctx.px(4), 5.0)) {}

// The points, stacked where the kind stacks.
void CartesianPass::collectPoints() {
    // A negative set count would turn into a huge size_t, so it is raised to 0 first.
    series.resize(size_t(std::max(sets, 0)));
    for (int s = 1; s <= sets; ++s) {
        Series& se = series[size_t(s - 1)];
        se.set = s;
        se.colour = ctx.seriesColour(s);
        // On a categorical axis a set's own X positions are ignored, so that its points stay in
        // their slots.
        se.ownX = numericX && m.hasXPositions(s);
        se.values = m.values(s);
        se.xs = m.xPositions(s);
    }
    if (k.stacked || k.percent) {
        for (Series& se : series) {
            // Filled in a separate vector because pointOf() returns entries of se.pts as soon as
            // that isn't empty. Growing se.pts in place would make it read back unset points
            // instead of the model's values.
            std::vector<Pt> pts(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) pts[size_t(i)] = pointOf(se, i); // from the model: pts is empty
            se.pts = std::move(pts);
        }
        // A missing cell is passed over: it adds nothing to its column, and its own piece is not
        // drawn (its y stays NaN), while the sets above it stack on what is there.
        for (int p = 0; p < n; ++p) {
            // The total adds magnitudes, so that negative values take a share too. For 30, -10 and
            // 60 it is 100, and the percentages are 30, -10 and 60: bars reach 90 upwards and -10
            // downwards, while areas run through 30, 20 and 80.
            double total = 0;
            for (const Series& se : series)
                if (std::isfinite(se.pts[size_t(p)].raw)) total += std::fabs(se.pts[size_t(p)].raw);
            double pos = 0, neg = 0, run = 0;
            for (Series& se : series) {
                Pt& pt = se.pts[size_t(p)];
                double v = pt.raw;
                if (!std::isfinite(v)) {
                    // The base still gets the level reached so far, because axesSetup() takes the
                    // base of each stacked point into the range.
                    pt.base = k.family == Family::Bar ? pos : run;
                    continue;
                }
                // A column whose values are all zero or missing has a total of 0; its shares
                // become 0 rather than the result of a division by zero.
                if (k.percent) v = total > 0 ? v / total * 100.0 : 0.0;
                if (k.family == Family::Bar) {
                    // Bars stack positive and negative parts apart, each from 0.
                    double& acc = v >= 0 ? pos : neg;
                    pt.base = acc;
                    acc += v;
                    pt.y = acc;
                } else {
                    // Areas keep one running sum of both signs, so a negative value lowers the
                    // sets above it: 3, -2 and 4 give the top edges 3, 1 and 5.
                    pt.base = run;
                    run += v;
                    pt.y = run;
                }
            }
        }
    }
}

// Statistics of the sets and of the overlay.
void CartesianPass::collectStatistics() {
    if (overlay) {
        // The overlay has no X positions of its own: it borrows those of set 1, or else stands at
        // the point numbers. Both overlay vectors get n entries and are later read by the same
        // index.
        const bool ownX = numericX && m.hasXPositions(1);
        for (int p = 1; p <= n; ++p) {
            overlayX.push_back(ownX ? m.xPosition(1, p) : double(p));
            overlayY.push_back(m.overlayValue(p));
        }
    }
    if (k.statistics) {
        for (const Series& se : series) {
            // Zero asks for no statistics. Any other code is handed on for StatisticsLayout to
            // interpret.
            const int code = m.trendSets(se.set);
            if (code == 0) continue;
            StatisticsLayout::Series st;
            st.set = se.set;
            st.code = code;
            st.curveType = m.curveType(se.set);
            st.curveOrder = m.curveOrder(se.set);
            st.colour = se.colour;
            for (int i = 0; i < n; ++i) {
                const Pt pt = pointOf(se, i);
                st.xs.push_back(pt.x);
                // The raw value, not the stacked height, so that a mean or a fit describes the set
                // itself and not the sets beneath it.
                st.ys.push_back(pt.raw);
            }
            stats.push_back(std::move(st));
        }
        if (overlay && m.OverlayTrendSets() != 0) {
            // The overlay's curve takes the curve settings of the current set.
            StatisticsLayout::Series st;
            st.set = numSetsPlusOne;
            st.overlay = true;
            st.onSecondAxis = secondAxis;
            st.code = m.OverlayTrendSets();
            st.curveType = m.curveType(m.ThisSet());
            st.curveOrder = m.curveOrder(m.ThisSet());
            st.colour = ctx.seriesColour(numSetsPlusOne);
            // Copied, not moved: axesSetup() and drawOverlay() still read these vectors
            // afterwards.
            st.xs = overlayX;
            st.ys = overlayY;
            stats.push_back(std::move(st));
        }
    }
}

// The axes over the ranges of everything drawn on them.
CartesianAxes::Setup CartesianPass::axesSetup() const {
    // Log axes show no values <= 0: they are left out of the range too.
    ValueRange xr, yr, y2r;
    auto takeY = [&](double v) {
        if (!(k.logY && v <= 0)) yr.take(v);
    };
    auto takeX = [&](double v) {
        if (!(k.logX && v <= 0)) xr.take(v);
    };
    for (const Series& se : series)
        for (int i = 0; i < n; ++i) {
            const Pt pt = pointOf(se, i);
            takeY(pt.y);
            // The bottoms of the pieces count as well as their tops. Plain bars have base 0, which
            // brings zero into the range; on a log axis takeY() drops it again.
            if (k.family == Family::Bar || k.stacked) takeY(pt.base);
            takeX(pt.x);
        }
    // Whatever is filled or raised from zero needs zero in view. Values from 40 to 60 give a range
    // from 0 to 60 with sticks, but 40 to 60 with lines alone.
    if (!k.logY && (k.family == Family::Bar || k.family == Family::Area || k.sticks)) takeY(0);
    if (overlay && !secondAxis)
        for (double v : overlayY) takeY(v);
    if (overlay)
        for (double v : overlayX) takeX(v);
    if (secondAxis)
        for (double v : overlayY) y2r.take(v);
    // A fit can run higher or lower than the points it is made from, so its values widen the axis
    // it is drawn on. This is why the statistics must be collected before the axes are set up.
    for (const StatisticsLayout::Series& st : stats)
        for (double v : StatisticsLayout::lineValues(st)) {
            if (st.onSecondAxis)
                y2r.take(v);
            else
                takeY(v);
        }
    // Fallbacks for a graph with nothing to measure, such as one without points or one whose
    // values were all left out of a log axis. The log fallback runs from 1 to 10, since it can't
    // start at 0.
    yr = yr.orElse(k.logY ? 1 : 0, k.logY ? 10 : 1);
    xr = xr.orElse(1, std::max(n, 1));
    y2r = y2r.orElse(0, 1);
    // A maximum equal to or below the minimum leaves the range automatic. A fixed range replaces
    // the gathered one entirely, zero included, so with 10 to 20 the bars grow from 10.
    const bool fixedY = m.YAxisMax() > m.YAxisMin();
    if (fixedY) yr = {m.YAxisMin(), m.YAxisMax()};

    CartesianAxes::Setup setup;
    setup.xKind = numericX ? CartesianAxes::XKind::Numeric : CartesianAxes::XKind::Categorical;
    setup.xLog = k.logX;
    setup.points = n;
    if (numericX) {
        setup.xMin = xr.lo;
        setup.xMax = xr.hi;
    } else if (k.family == Family::Area && n > 1) {
        setup.xMin = 1;
        setup.xMax = n;
    } else {
        // Half a slot is left at each end so that each point sits in the middle of its slot: four
        // points span 0.5 to 4.5.
        setup.xMin = 0.5;
        setup.xMax = n + 0.5;
    }
    if (!numericX) {
        const DateLabels dl(m.LabelXDateStart(), m.LabelXDateInc(), m.LabelXFormat());
        const bool useDates = dates && dl.valid();
        const bool set1HasX = m.hasXPositions(1);
        // The function is kept in the setup after this method returns, so the local dl is copied
        // into it. The model is captured by reference directly, which leaves the function
        // independent of the pass object.
        setup.categoryLabel = [&m = m, dl, useDates, set1HasX](int p) {
            // A point's own label names it, on a date axis too.
            const QString l = m.label(p);
            if (!l.isEmpty()) return l;
            if (useDates) return dl.textAt(p);
            // Without dates, set 1's X positions still serve as text on the categorical axis,
            // although the points are not drawn at them.
            if (set1HasX) return vb::NumberToText(m.xPosition(1, p));
            return QString::number(p);
        };
    }
    setup.yMin = yr.lo;
    setup.yMax = yr.hi;
    setup.yLog = k.logY;
    setup.yFixed = fixedY;
    setup.hasY2 = secondAxis;
    setup.y2Min = y2r.lo;
    setup.y2Max = y2r.hi;
    setup.y2MinorTicks = m.YAxisMinorTicks() == 1;
    setup.xStyle = m.XAxisStyle();
    setup.yStyle = m.YAxisStyle();
    setup.tickEvery = m.TickEvery();
    setup.labelEvery = m.LabelEvery();
    setup.ticksBetween = k.family == Family::Bar;
    return setup;
}

void CartesianPass::drawBars(const CartesianAxes& axes) {
    const AxisScale& ys = axes.y();
    const double slot = axes.slotWidth();
    const double group = slot * 0.8;
    // Bars side by side share 80% of the slot. With a slot of 100 and four sets each bar is 20
    // wide, set 1 starting 40 left of the centre and set 4 ending 40 right of it. A stacked column
    // is 57.6 wide in the same slot.
    const double barW = k.stacked ? group * 0.72 : group / std::max(sets, 1);
    // The gap between neighbours is a tenth of the bar, dropped once bars are 8 wide or less,
    // where it would cost too much of them.
    const double inner = barW > 8 ? barW * 0.1 : 0;
    const double basePx = axes.mapY(origin);
    for (const Series& se : series)
        for (int i = 0; i < n; ++i) {
            const Pt pt = pointOf(se, i);
            if (!std::isfinite(pt.y)) continue; // a missing cell has no bar
            const double left = k.stacked ? axes.slotX(pt.point) - barW / 2
                                          : axes.slotX(pt.point) - group / 2 + (se.set - 1) * barW;
            // A bar that runs past a fixed axis stops at the axis end. The value stored with the
            // primitive below stays the unclamped one.
            const double top = axes.mapY(std::clamp(pt.y, ys.min, ys.max));
            const double bottom = k.stacked ? axes.mapY(std::clamp(pt.base, ys.min, ys.max)) : basePx;
            // A negative bar has its value end below its base on the screen, so the two are sorted
            // to keep the rectangle's height from turning negative.
            QRectF r(QPointF(left + inner / 2, std::min(top, bottom)),
                     QPointF(left + barW - inner / 2, std::max(top, bottom)));
            const QColor c = ctx.pointColour(se.set, pt.point);
            ScenePrimitive& b =
                ctx.addRect(r, barW > 4 ? QPen(c.darker(122), ctx.stroke(0.8)) : QPen(Qt::NoPen), QBrush(c),
                            PrimitiveRole::Bar);
            b.set = se.set;
            b.point = pt.point;
            b.value = pt.raw;
            b.clipToPlot = true;
            QRectF hit = r;
            // A bar of zero or nearly zero height would be almost impossible to click. Two units
            // are added above and below, so a flat bar gets a target 4 high; the drawn rectangle
            // stays as it is.
            if (hit.height() < 4) hit.adjust(0, -2, 0, 2);
            ctx.scene.addHit(HitRegion::box(se.set, pt.point, hit));
            // A stacked piece is compared with its own bottom, since a piece from -2 to -5 hangs
            // from -2 and not from the origin.
            const bool down = pt.y < (k.stacked ? pt.base : origin);
            if (marked(se.set, pt.point))
                placed.push_back(
                    {se.set, pt.point, QPointF(r.center().x(), down ? r.bottom() : r.top()), r, down, 0, c});
        }
}

void CartesianPass::drawAreas(const CartesianAxes& axes) {
    const AxisScale& ys = axes.y();
    const QRectF& plot = axes.plot();
    const bool absolute = !k.stacked;
    // Absolute areas overlap: the last set first, so the first set stays in front.
    std::vector<const Series*> order;
    for (const Series& se : series) order.push_back(&se);
    if (absolute) std::reverse(order.begin(), order.end());
    // On a log axis a value of zero or below is drawn at the axis floor, so the area dips there
    // instead of breaking as a line does.
    auto clampY = [&](double v) {
        if (ys.log && !(v > 0)) return axes.mapY(ys.min);
        return axes.mapY(std::clamp(v, ys.min, ys.max));
    };
    // Overlapping areas in light tints, so that where they overlap the colours stay clear.
    auto fillOf = [&](const QColor& c) {
        if (!absolute) {
            QColor f = c;
            f.setAlphaF(0.88f);
            return f;
        }
        // Each channel is mixed with 40% white before the alpha applies: a channel of 0 becomes
        // 0.4, and a channel of 1 stays 1.
        return QColor::fromRgbF(float(c.redF() * 0.6 + 0.4), float(c.greenF() * 0.6 + 0.4),
                                float(c.blueF() * 0.6 + 0.4), 0.55f);
    };
    for (const Series* se : order) {
        // A missing cell breaks the set's area; each run of present points is drawn on its own.
        QPolygonF top, bottom;
        // Draws the run gathered so far and empties both edges for the next one. The two edges
        // grow together, so they have equal length here. An empty run is ignored, which lets
        // several missing cells follow one another.
        auto flush = [&] {
            if (top.isEmpty()) return;
            if (top.size() == 1) { // a single point: a narrow column, so it can be seen
                const double w = plot.width() * 0.02;
                // Widened by 2% of the plot to each side, so the column is 4% of the plot wide.
                top = QPolygonF{top[0] - QPointF(w, 0), top[0] + QPointF(w, 0)};
                bottom = QPolygonF{bottom[0] - QPointF(w, 0), bottom[0] + QPointF(w, 0)};
            }
            QPolygonF shape = top;
            // The lower edge is walked backwards so that the outline goes along the top and
            // returns underneath. Appended forwards it would cross itself.
            for (qsizetype i = bottom.size(); i-- > 0;) shape << bottom[i];
            ScenePrimitive& a =
                ctx.addPolygon(shape, QPen(Qt::NoPen), QBrush(fillOf(se->colour)), PrimitiveRole::Area);
            a.set = se->set;
            a.clipToPlot = true;
            ScenePrimitive& e = ctx.addPolyline(top,
                                                QPen(se->colour.darker(absolute ? 105 : 125),
                                                     ctx.stroke(absolute ? 1.8 : 1.4), Qt::SolidLine,
                                                     Qt::RoundCap, Qt::RoundJoin),
                                                PrimitiveRole::Line);
            e.set = se->set;
            e.clipToPlot = true;
            top.clear();
            bottom.clear();
        };
        for (int i = 0; i < n; ++i) {
            const Pt pt = pointOf(*se, i);
            if (std::isnan(pt.y) || !std::isfinite(pt.x)) {
                flush();
                continue;
            }
            const double x = axes.mapX(pt.x);
            top << QPointF(x, clampY(pt.y));
            // An absolute area stands on the origin. A stacked one stands on the top of what is
            // beneath it; the first set's base is 0, which a log axis can't show, so it uses the
            // axis floor.
            bottom << QPointF(x, absolute ? axes.mapY(origin)
                                          : (se->set == 1 && ys.log ? axes.mapY(ys.min) : clampY(pt.base)));
        }
        // The last run has no missing cell after it to end it, so it is drawn here.
        flush();
    }
    // The hit regions are added in set order, whatever order the areas were painted in. They sit
    // on the top edge of each set, which for stacked sets is the summed height and not the raw
    // value.
    for (const Series& se : series)
        for (int i = 0; i < n; ++i) {
            const Pt pt = pointOf(se, i);
            if (!drawable(axes, pt.x, pt.y)) continue;
            const QPointF at(axes.mapX(pt.x), axes.mapY(std::clamp(pt.y, ys.min, ys.max)));
            ctx.scene.addHit(HitRegion::circle(se.set, pt.point, at, hitRadius));
            if (marked(se.set, pt.point))
                placed.push_back({se.set, pt.point, at, {}, false, ctx.px(5.2), se.colour});
        }
}

// Lines, sticks and symbols of the line kinds and the scatter.
void CartesianPass::drawLinesAndSymbols(const CartesianAxes& axes) {
    const AxisScale& ys = axes.y();
    const QRectF& plot = axes.plot();
    // The gap shrinks so that the sticks of all sets together keep within 60% of one point's share
    // of the width. With a plot 600 wide, 100 points and 3 sets it is at most 1.2.
    const double stickGap = std::min(ctx.px(2.2), plot.width() / std::max(n, 1) * 0.6 / std::max(sets, 1));
    for (const Series& se : series) {
        const double marker = markerSizeFor(ctx, size_t(n));
        // Spreads the sets evenly around the true X: three sets shift by -1, 0 and 1 gaps, two
        // sets by -0.5 and 0.5.
        const double stickShift = sets > 1 ? (se.set - (sets + 1) / 2.0) * stickGap : 0.0;
        PolylineThinner run; // thinned as it is made: a set of many points is never held whole
        QPolygonF symbols;
        std::vector<int> symbolPoints;
        if (k.symbols) {
            symbols.reserve(n);
            symbolPoints.reserve(size_t(n));
        }
        // All sticks of the set go into one primitive as pairs of points, foot first and then
        // head.
        ScenePrimitive sticks;
        sticks.shape = PrimitiveShape::Segments;
        sticks.role = PrimitiveRole::Stick;
        sticks.set = se.set;
        sticks.clipToPlot = true;
        sticks.pen = QPen(se.colour, ctx.stroke(m.ThickLines() ? 2.6 : 1.3), Qt::SolidLine, Qt::FlatCap);
        const QPen linePen(se.colour, lineWidth,
                           k.ownDash ? LayoutContext::seriesDash(se.set) : Qt::SolidLine, Qt::RoundCap,
                           Qt::RoundJoin);
        int lonePoint = 0; // the point of a run of one
        // Ends the current run. The count is read before take() hands the points over. Styles
        // without lines add nothing to the run, so for them this draws nothing.
        auto flush = [&] {
            const qsizetype count = run.size();
            const QPolygonF line = run.take();
            if (count >= 2) {
                ScenePrimitive& l = ctx.addPolyline(line, linePen, PrimitiveRole::Line);
                l.set = se.set;
                l.clipToPlot = true;
            } else if (count == 1 && !k.symbols) {
                // A point with no neighbour to join makes no line: it shows as a dot of the line's
                // colour (a table of one row would otherwise draw nothing).
                ctx.addMarkers(line, {lonePoint}, se.set, MarkerShape::Circle,
                               std::max(lineWidth * 2.5, ctx.px(4)), se.colour)
                    .clipToPlot = true;
            }
        };
        for (int i = 0; i < n; ++i) {
            const Pt pt = pointOf(se, i);
            if (!drawable(axes, pt.x, pt.y)) {
                flush(); // a value a log axis cannot show breaks the line
                continue;
            }
            const double fx = axes.x().fraction(pt.x), fy = ys.fraction(pt.y);
            // The shift is part of the point itself, so the symbol, the line, the hit region and
            // the label stay with the stick they belong to.
            const QPointF at(plot.left() + fx * plot.width() + (k.sticks ? stickShift : 0.0),
                             plot.bottom() - fy * plot.height());
            // The small tolerance keeps a point exactly on the axis end from being lost to
            // rounding. Symbols need this test because they are added without clipping to the
            // plot, unlike the lines and sticks.
            const bool inside = fy > -1e-9 && fy < 1 + 1e-9 && fx > -1e-9 && fx < 1 + 1e-9;
            if (k.lines) {
                run.add(at);
                lonePoint = pt.point;
            }
            // Sticks of several sets at one X sit side by side rather than on top of each other.
            if (k.sticks) sticks.points << QPointF(at.x(), axes.mapY(origin)) << at;
            if (k.symbols && inside) {
                symbols << at;
                symbolPoints.push_back(pt.point);
            }
            ctx.scene.addHit(HitRegion::circle(se.set, pt.point, at, std::max(hitRadius, marker / 2 + 2)));
            if (marked(se.set, pt.point))
                placed.push_back(
                    {se.set, pt.point, at, {}, false, marker, ctx.pointColour(se.set, pt.point)});
        }
        flush();
        if (!sticks.points.isEmpty()) ctx.scene.add(std::move(sticks));
        if (!symbols.isEmpty()) {
            const MarkerShape shape = LayoutContext::seriesMarker(se.set);
            // Points with a colour of their own are drawn as markers of their own.
            bool ownColours = false;
            // A colour number of 0 or more means that the point has its own colour. One such point
            // switches the whole set to separate markers.
            for (int p : symbolPoints) ownColours = ownColours || m.colorNumber(se.set, p) >= 0;
            if (!ownColours) {
                // A dense cloud in a translucent colour, so that where points crowd shows.
                QColor fill = se.colour;
                if (symbols.size() > 5000) fill.setAlphaF(0.6f);
                // Every point of the set has its symbol: the numbers go without saying (1, 2, ...).
                if (symbolPoints.size() == size_t(n)) symbolPoints = {};
                ctx.addMarkers(symbols, std::move(symbolPoints), se.set, shape, marker, fill);
            } else {
                // Here each marker is a primitive of its own that carries its point number. The
                // size has a floor of 3.5, because a colour would hardly show on the 2.4 used for
                // very dense sets.
                for (size_t i = 0; i < symbolPoints.size(); ++i) {
                    const int p = symbolPoints[i];
                    ctx.addMarkers(QPolygonF{symbols[qsizetype(i)]}, {p}, se.set, shape,
                                   std::max(marker, ctx.px(3.5)), ctx.pointColour(se.set, p))
                        .point = p;
                }
            }
        }
    }
}

// The overlay is treated as one more set, numbered after the last, in colour, marker and hit
// regions. It doesn't queue points for drawPlacedPoints().
void CartesianPass::drawOverlay(const CartesianAxes& axes) {

    const LineLook look = overlayLook(m.OverlayGraphStyle());
    const QColor c = ctx.seriesColour(numSetsPlusOne);
    const QPen pen(c, ctx.stroke(m.OverlayThickLines() ? 3.2 : 1.9),
                   LayoutContext::patternDash(m.OverlayPattern()), Qt::RoundCap, Qt::RoundJoin);
    const AxisScale& oy = secondAxis ? axes.y2() : axes.y();
    auto mapOy = [&](double v) { return secondAxis ? axes.mapY2(v) : axes.mapY(v); };
    // Worked out anew because the member origin belongs to the first Y axis, while the overlay's
    // sticks may stand on the second, which has a range of its own.
    const double oOrigin = oy.log ? oy.min : std::clamp(0.0, oy.min, oy.max);
    QPolygonF run, symbols;
    std::vector<int> pointsOf;
    ScenePrimitive sticks;
    sticks.shape = PrimitiveShape::Segments;
    sticks.role = PrimitiveRole::Stick;
    sticks.set = numSetsPlusOne;
    sticks.clipToPlot = true;
    sticks.pen = QPen(c, ctx.stroke(1.3));
    auto flush = [&] {
        if (run.size() >= 2) {
            ScenePrimitive& l = ctx.addPolyline(ThinPolyline(run), pen, PrimitiveRole::Line);
            l.set = numSetsPlusOne;
            l.clipToPlot = true;
        }
        run.clear();
    };
    const double marker = markerSizeFor(ctx, overlayY.size());
    for (size_t i = 0; i < overlayY.size(); ++i) {
        const double x = overlayX[i], y = overlayY[i];
        if (!std::isfinite(x) || !axes.x().canShow(x) || !oy.canShow(y)) {
            flush();
            continue;
        }
        const QPointF at(axes.mapX(x), mapOy(y));
        if (look.lines || (!look.symbols && !look.sticks)) run << at;
        if (look.sticks) sticks.points << QPointF(at.x(), mapOy(oOrigin)) << at;
        // The same edge test as for the sets, but against the axis the overlay uses.
        if (look.symbols && oy.fraction(y) > -1e-9 && oy.fraction(y) < 1 + 1e-9) {
            symbols << at;
            pointsOf.push_back(int(i) + 1);
        }
        ctx.scene.addHit(HitRegion::circle(numSetsPlusOne, int(i) + 1, at, hitRadius));
    }
    flush();
    if (!sticks.points.isEmpty()) ctx.scene.add(std::move(sticks));
    if (!symbols.isEmpty())
        ctx.addMarkers(symbols, std::move(pointsOf), numSetsPlusOne,
                       LayoutContext::seriesMarker(numSetsPlusOne), marker, c);
}

// Pulled-out points and point labels, over everything else.
void CartesianPass::drawPlacedPoints(const CartesianAxes& axes) {
    const QRectF& plot = axes.plot();
    const QFontMetricsF& fm = ctx.metrics(ChartModel::LabelFont);
    std::vector<QRectF> labelRects;
    for (const Placed& pl : placed) {
        if (m.isExploded(pl.set, pl.point)) {
            // A bar of value 0 has no height but still a width, so it isn't null and gets the
            // outline rather than the ring.
            if (!pl.bar.isNull()) {
                ScenePrimitive& o = ctx.addRect(pl.bar.adjusted(-1.5, -1.5, 1.5, 1.5),
                                                QPen(QColor(30, 30, 34), ctx.stroke(2.2)),
                                                QBrush(Qt::NoBrush), PrimitiveRole::Exploded);
                o.set = pl.set;
                o.point = pl.point;
            } else {
                ScenePrimitive ring;
                ring.shape = PrimitiveShape::Markers;
                ring.role = PrimitiveRole::Exploded;
                ring.set = pl.set;
                ring.point = pl.point;
                ring.marker = LayoutContext::seriesMarker(pl.set);
                // The enlarged marker starts from at least 5.2, so a pulled-out point stands out
                // even where a dense set shrinks its symbols to 2.4.
                ring.markerSize = std::max(pl.marker, ctx.px(5.2)) * 1.9;
                ring.points = QPolygonF{pl.at};
                ring.pen = QPen(QColor(30, 30, 34), ctx.stroke(1.6));
                ring.brush = QBrush(pl.colour);
                ctx.scene.add(std::move(ring));
            }
        }
        const QString text = m.pointLabel(pl.set, pl.point);
        if (text.isEmpty()) continue;
        const double w = fm.horizontalAdvance(text) + 4, h = fm.height();
        // The lift clears even the enlarged marker: at a marker size of 5.2 it is 6.68, while half
        // the enlarged marker is 4.94. Labels of bars need just a gap of 2 from the bar's end.
        const double lift = pl.bar.isNull() ? std::max(pl.marker, ctx.px(5.2)) * 0.9 + 2 : 2;
        QRectF r(pl.at.x() - w / 2, pl.down ? pl.at.y() + lift : pl.at.y() - lift - h, w, h);
        // Keep inside the plot, and clear of the labels placed before.
        r.moveLeft(std::clamp(r.left(), plot.left(), std::max(plot.left(), plot.right() - w)));
        r.moveTop(std::clamp(r.top(), plot.top() - h * 0.5, plot.bottom() - h));
        // A clashing label moves one label height at a time away from its point, down for negative
        // bars and up otherwise. After four moves it stays where it is, so in a crowd labels can
        // still overlap.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const bool clash = std::any_of(labelRects.begin(), labelRects.end(),
                                           [&](const QRectF& o) { return o.intersects(r); });
            if (!clash) break;
            r.translate(0, pl.down ? h : -h);
        }
        labelRects.push_back(r);
        ScenePrimitive& t = ctx.addText(text, r, Qt::AlignCenter, ChartModel::LabelFont,
                                        PrimitiveRole::PointLabel, QColor(25, 25, 30));
        t.set = pl.set;
        t.point = pl.point;
    }
}

} // namespace

// Uses classify() and overlayLook() just as the drawing does, so a change to either alters the
// graph and its legend together. It works from the model alone and needs no pass.
std::vector<LegendEntry> CartesianLayout::legendEntries(const LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const Kind k = classify(m);
    std::vector<LegendEntry> out;
    for (int s = 1; s <= m.NumSets(); ++s) {
        LegendEntry e;
        e.set = s;
        e.text = m.legend(s);
        e.colour = ctx.seriesColour(s);
        e.marker = LayoutContext::seriesMarker(s);
        // The family is tested before the line flags because bars and areas still carry lines =
        // true. Sticks count as a line in the swatch.
        if (k.family == Family::Bar || k.family == Family::Area)
            e.swatch = LegendEntry::Swatch::Box;
        else if (k.family == Family::Scatter || (!k.lines && !k.sticks))
            e.swatch = LegendEntry::Swatch::Marker;
        else
            e.swatch = k.symbols ? LegendEntry::Swatch::LineAndMarker : LegendEntry::Swatch::Line;
        e.dash = k.ownDash ? LayoutContext::seriesDash(s) : Qt::SolidLine;
        e.lineWidth = m.ThickLines() ? 3 : 2;
        out.push_back(e);
    }
    // The overlay's text, colour and marker are looked up under the number after the last set:
    // with three sets it is entry 4.
    if (m.OverlayGraph() != 0) {
        LegendEntry e;
        e.set = m.NumSets() + 1;
        e.text = m.legend(e.set);
        e.colour = ctx.seriesColour(e.set);
        e.marker = LayoutContext::seriesMarker(e.set);
        const LineLook look = overlayLook(m.OverlayGraphStyle());
        e.swatch = look.lines || look.sticks
                       ? (look.symbols ? LegendEntry::Swatch::LineAndMarker : LegendEntry::Swatch::Line)
                       : LegendEntry::Swatch::Marker;
        e.dash = LayoutContext::patternDash(m.OverlayPattern());
        e.lineWidth = m.OverlayThickLines() ? 3 : 2;
        out.push_back(e);
    }
    return out;
}

void CartesianLayout::layout(LayoutContext& ctx) const {
    CartesianPass pass(ctx);
    pass.collectPoints();
    pass.collectStatistics();
    // The setup reads the points, the overlay and the statistics, so both collecting steps have to
    // be done by now.
    CartesianAxes axes(ctx, pass.axesSetup());
    axes.place();
    // Room for one hit region per point of each set and of the overlay: 1000 points in three sets
    // with an overlay reserve 4000. Points that can't be drawn use less, so this is an upper bound
    // for what the pass adds.
    ctx.scene.hitRegions.reserve(ctx.scene.hitRegions.size() +
                                 size_t(pass.n) * size_t(std::max(pass.sets, 0)) +
                                 (pass.overlay ? size_t(pass.n) : 0));
    const AxisScale& ys = axes.y();
    // Read from the placed axes and not from the setup, so that it matches the range in use. A
    // range from -5 to 20 gives 0, 5 to 20 gives 5, and -20 to -5 gives -5; a log axis gives its
    // lower end.
    pass.origin = ys.log ? ys.min : std::clamp(0.0, ys.min, ys.max);
    switch (pass.k.family) {
    case Family::Bar:
        pass.drawBars(axes);
        break;
    case Family::Area:
        pass.drawAreas(axes);
        break;
    default:
        pass.drawLinesAndSymbols(axes);
        break;
    }
    if (pass.overlay) pass.drawOverlay(axes);
    // Statistics lines go over the data and the overlay, the axes over those, and the labels last,
    // so that nothing drawn here covers them.
    for (const StatisticsLayout::Series& st : pass.stats) StatisticsLayout::draw(ctx, axes, st);
    axes.drawAxes();
    pass.drawPlacedPoints(axes);
}

} // namespace chart
