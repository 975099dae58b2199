/*
 * Turns each row of the model into a run of value spans and draws them as horizontal bars with a
 * grid and two axes. The GanttPass constructor collects the spans, their range and the label
 * width. placePlot then fixes the scale, the plot rectangle and the row height, which the draw
 * methods read through mapV and rowTop, so it has to run before them. The grid goes into the scene
 * before the bars and the axes after them.
 */
#include "chart/layout/kinds/GanttLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/AxisScale.h"
#include "chart/layout/axes/CategoryText.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

const QColor kAxisInk(84, 84, 92);
const QColor kLabelInk(64, 64, 72);
const QColor kGrid(226, 228, 234);

// One bar in value units. A negative duration gives a `to` below `from`, so code that needs a left
// and a right end must order them itself.
struct Span {
    int set;
    double from, to;
};

// The bars of row p: with several sets, set 1 is where the row starts and each further set a
// duration after the one before; with one set a bar from 0.
std::vector<Span> rowSpans(const ChartModel& m, int p) {
    std::vector<Span> out;
    const int sets = m.NumSets();
    if (sets == 1) {
        const double v = m.value(1, p);
        if (std::isfinite(v)) out.push_back({1, 0.0, v});
        return out;
    }
    double at = m.value(1, p);
    // Without a finite start there is nothing to count the durations from, so the row stays empty
    // whatever its other sets hold.
    if (!std::isfinite(at)) return out;
    // Sets holding 10, 5 and 3 give the spans 10 to 15 for set 2 and 15 to 18 for set 3.
    for (int s = 2; s <= sets; ++s) {
        const double d = m.value(s, p);
        // A missing duration adds no bar and leaves `at` alone, so the next bar joins the one
        // before the hole.
        if (!std::isfinite(d)) continue;
        out.push_back({s, at, at + d});
        at += d;
    }
    return out;
}

// The steps of a Gantt layout, in order: the bars of every row and their range, the plot and value
// scale, the grid, the bars, and the two axes.
class GanttPass {
public:
    explicit GanttPass(LayoutContext& context);
    void placePlot();
    void drawGrid() const;
    void drawBars() const;
    void drawRowAxis() const;
    void drawValueAxis() const;

private:
    AxisScale scaleFor(double width) const;
    double mapV(double v) const { return plot.left() + scale.fraction(v) * plot.width(); }
    double rowTop(int p) const { return plot.top() + (p - 1) * rowH; }

    static constexpr int g = ChartModel::LabelFont;
    // Members are initialised in the order declared here, and later ones are computed from earlier
    // ones (n from m, lh from fm), so this order matters.
    LayoutContext& ctx;
    const ChartModel& m;
    const int n;
    const QRectF room;
    const QFontMetricsF& fm;
    const double lh, tickLen, gap, thin;
    const bool valueShown, rowsShown;
    const CategoryText names;
    // Indexed by point number from 1; slot 0 stays empty, hence the size of n + 1.
    std::vector<std::vector<Span>> rows;
    double lo = 0, hi = 1, labelW = 0;
    AxisScale scale;
    QRectF plot;
    double rowH = 0;
};

GanttPass::GanttPass(LayoutContext& context)
    : ctx(context), m(context.model), n(m.NumPoints()), room(context.contentRect), fm(context.metrics(g)),
      lh(fm.height()), tickLen(ctx.px(3.5)), gap(ctx.px(2.5)), thin(ctx.stroke(1.0)),
      valueShown(m.YAxisStyle() != 2), rowsShown(m.XAxisStyle() != 2), names(m), rows(size_t(n) + 1) {
    ValueRange range;
    for (int p = 1; p <= n; ++p) {
        rows[size_t(p)] = rowSpans(m, p);
        for (const Span& s : rows[size_t(p)]) {
            range.take(s.from);
            range.take(s.to);
        }
    }
    range = range.orElse(0, 1);
    if (m.NumSets() == 1) range = range.including(0);
    lo = range.lo;
    hi = range.hi;
    // Measures a sample of the names when there are many: 1000 rows give a step of 2, so 500 are
    // measured. A longer name that was passed over is shortened to labelW when it is drawn.
    const int sample = std::max(1, n / 400);
    for (int p = 1; p <= n; p += sample) labelW = std::max(labelW, fm.horizontalAdvance(names.of(p)));
    // Names may take at most 30 % of the width, so that long ones cannot squeeze out the bars.
    labelW = std::min(labelW, room.width() * 0.3);
}

AxisScale GanttPass::scaleFor(double width) const {
    // Allows one tick per 1.6 widths of five digits, kept between 2 and 11: a width of 400 with
    // digits 30 wide gives 400 / 48, so 8.
    const int maxTicks =
        std::clamp(int(width / (fm.horizontalAdvance(QStringLiteral("00000")) * 1.6)), 2, 11);
    // The model's own limits count only when the maximum lies above the minimum; otherwise the
    // scale is built from the range of the spans.
    return m.YAxisMax() > m.YAxisMin() ? AxisScale::fixed(m.YAxisMin(), m.YAxisMax(), maxTicks)
                                       : AxisScale::nice(lo, hi, maxTicks);
}

void GanttPass::placePlot() {
    const double left = rowsShown ? labelW + tickLen + 2 * gap : ctx.px(4);
    // A first scale, needed only to learn the last tick label: half its width sticks out to the
    // right and must be kept free. The final scale is made below, once the plot's real width is
    // known.
    scale = scaleFor(room.width() - left);
    double lastHalf = 0;
    if (!scale.major.empty())
        lastHalf = fm.horizontalAdvance(scale.label(scale.major.back())) / 2 + ctx.px(2);
    plot =
        QRectF(room.left() + left, room.top() + lh * 0.5, room.width() - left - std::max(lastHalf, ctx.px(8)),
               room.height() - lh * 0.5 - (valueShown ? lh + tickLen + gap : ctx.px(4)));
    // In a very small content rectangle the margins can use up all the room. These floors keep the
    // width and height positive, even if the plot then reaches past the content rectangle.
    if (plot.width() < 10) plot.setWidth(std::max(10.0, room.width() * 0.5));
    if (plot.height() < 10) plot.setHeight(std::max(10.0, room.height() * 0.5));
    scale = scaleFor(plot.width());
    ctx.scene.plotRect = plot;
    // Point p lies at the middle of its row, so four rows span 0.5 to 4.5.
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {scale.min, scale.max, false, true};
    // The lower bound of 1 avoids a division by zero when there are no points.
    rowH = plot.height() / std::max(n, 1);
}

void GanttPass::drawGrid() const {
    if (m.YAxisStyle() == 1)
        for (double v : scale.major) {
            const double x = mapV(v);
            // A grid line this close to the left edge would only double the row axis.
            if (std::fabs(x - plot.left()) < 0.5) continue;
            ScenePrimitive& gl = ctx.addLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()),
                                             QPen(kGrid, thin), PrimitiveRole::GridLine);
            gl.axis = AxisId::Y;
            gl.value = v;
        }
    if (m.XAxisStyle() == 1 && n > 1) {
        ScenePrimitive lines;
        lines.shape = PrimitiveShape::Segments;
        lines.role = PrimitiveRole::GridLine;
        lines.axis = AxisId::X;
        lines.pen = QPen(kGrid, thin);
        // Starts at row 2 because the lines run between rows: n rows get n - 1 lines, each a pair
        // of points in a single primitive.
        for (int p = 2; p <= n; ++p)
            lines.points << QPointF(plot.left(), rowTop(p)) << QPointF(plot.right(), rowTop(p));
        ctx.scene.add(std::move(lines));
    }
}

void GanttPass::drawBars() const {
    // Bars: touching, or with a gap between the rows.
    const double fillShare = GanttStyle(m.GraphStyle()) == GanttStyle::Spaced ? 0.62 : 1.0;
    // Rows thinner than one unit still get a bar one unit high, so crowded rows overlap instead of
    // vanishing.
    const double barH = std::max(rowH * fillShare, 1.0);
    // On thinner bars an outline would cover much of the fill.
    const bool outlined = barH > 5;
    for (int p = 1; p <= n; ++p) {
        // Centres the bar in its row: a spaced row 20 high has a bar of 12.4 with 3.8 free above
        // and below.
        const double y = rowTop(p) + (rowH - barH) / 2;
        for (const Span& s : rows[size_t(p)]) {
            // Orders the ends for drawing only: a span from 15 to 12 is drawn from 12 to 15, while
            // its stored value stays -3.
            const double x0 = mapV(std::min(s.from, s.to)), x1 = mapV(std::max(s.from, s.to));
            const QRectF r(x0, y, std::max(x1 - x0, 0.0), barH);
            const QColor c = ctx.pointColour(s.set, p);
            ScenePrimitive& b =
                ctx.addRect(r, outlined ? QPen(c.darker(140), ctx.stroke(0.8)) : QPen(Qt::NoPen), QBrush(c),
                            PrimitiveRole::Bar);
            // Limits set in the model may be narrower than the data, so a span can run past the
            // scale.
            b.clipToPlot = true;
            b.set = s.set;
            b.point = p;
            b.value = s.to - s.from;
            // Bars narrower than 4 get a click region 4 wider to the right, so that even a
            // duration of 0 can be clicked.
            ctx.scene.addHit(HitRegion::box(s.set, p, r.adjusted(0, 0, r.width() < 4 ? 4 : 0, 0)));
            if (m.isExploded(s.set, p)) {
                // An exploded bar keeps its place and gets a dark frame 1.5 outside its edges.
                ScenePrimitive& o =
                    ctx.addRect(r.adjusted(-1.5, -1.5, 1.5, 1.5), QPen(QColor(30, 30, 34), ctx.stroke(2)),
                                QBrush(Qt::NoBrush), PrimitiveRole::Exploded);
                o.set = s.set;
                o.point = p;
            }
            const QString t = m.pointLabel(s.set, p);
            if (!t.isEmpty()) {
                const double w = fm.horizontalAdvance(t) + 4;
                ScenePrimitive& l = ctx.addText(t, QRectF(x1 + gap, y + barH / 2 - lh / 2, w, lh),
                                                Qt::AlignLeft | Qt::AlignVCenter, g,
                                                PrimitiveRole::PointLabel, QColor(25, 25, 30));
                l.set = s.set;
                l.point = p;
            }
        }
    }
}

void GanttPass::drawRowAxis() const {
    if (!rowsShown) return;
    const QPen axisPen(kAxisInk, thin, Qt::SolidLine, Qt::FlatCap);
    ctx.addLine(plot.topLeft(), plot.bottomLeft(), axisPen, PrimitiveRole::AxisLine).axis = AxisId::X;
    // Labels at every row that has room, thinned evenly.
    const int every = std::max(1, int(std::ceil(lh * 1.05 / std::max(rowH, 1e-9))));
    ScenePrimitive ticks;
    ticks.shape = PrimitiveShape::Segments;
    ticks.role = PrimitiveRole::Tick;
    ticks.axis = AxisId::X;
    ticks.pen = axisPen;
    // A line height of 14 with rows 5 high gives a step of ceil(14.7 / 5) = 3, so rows 1, 4, 7 and
    // so on get a tick and a name.
    for (int p = 1; p <= n; p += every) {
        const double cy = rowTop(p) + rowH / 2;
        ticks.points << QPointF(plot.left() - tickLen, cy) << QPointF(plot.left(), cy);
        const QString t = ctx.elided(names.of(p), g, labelW);
        ScenePrimitive& l =
            ctx.addText(t, QRectF(room.left(), cy - lh / 2, plot.left() - tickLen - gap - room.left(), lh),
                        Qt::AlignRight | Qt::AlignVCenter, g, PrimitiveRole::TickLabel, kLabelInk);
        l.axis = AxisId::X;
        l.value = p;
    }
    ctx.scene.add(std::move(ticks));
}

void GanttPass::drawValueAxis() const {
    if (!valueShown) return;
    const QPen axisPen(kAxisInk, thin, Qt::SolidLine, Qt::FlatCap);
    ctx.addLine(plot.bottomLeft(), plot.bottomRight(), axisPen, PrimitiveRole::AxisLine).axis = AxisId::Y;
    // Far enough to the left that the first label always finds room.
    double lastRight = -1e18;
    for (double v : scale.major) {
        const double x = mapV(v);
        ScenePrimitive& t = ctx.addLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tickLen),
                                        axisPen, PrimitiveRole::Tick);
        t.axis = AxisId::Y;
        t.value = v;
        const QString text = scale.label(v);
        const double w = fm.horizontalAdvance(text) + 2;
        // A label that would touch the last one drawn is left out, but its tick stays.
        if (x - w / 2 < lastRight + gap) continue;
        lastRight = x + w / 2;
        ScenePrimitive& l = ctx.addText(text, QRectF(x - w / 2, plot.bottom() + tickLen + gap * 0.6, w, lh),
                                        Qt::AlignCenter, g, PrimitiveRole::TickLabel, kLabelInk);
        l.axis = AxisId::Y;
        l.value = v;
    }
}

} // namespace

std::vector<LegendEntry> GanttLayout::legendEntries(const LayoutContext& ctx) const {
    // The base class lists the sets in order from 1, so the first entry belongs to the start set.
    std::vector<LegendEntry> out = KindLayout::legendEntries(ctx);
    // The start set draws nothing, so it has no line in the legend.
    if (ctx.model.NumSets() > 1 && !out.empty()) out.erase(out.begin());
    return out;
}

void GanttLayout::layout(LayoutContext& ctx) const {
    GanttPass pass(ctx);
    pass.placePlot();
    pass.drawGrid();
    pass.drawBars();
    pass.drawRowAxis();
    pass.drawValueAxis();
}

} // namespace chart
