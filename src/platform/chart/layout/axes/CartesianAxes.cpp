/*
 * Fits the plot rectangle and its X, Y and optional second Y axis into the content area, then
 * draws grid, ticks and labels. Label widths depend on the ticks and the ticks on the plot's size,
 * so fit() estimates, measures and then builds the scales again. chooseXLabels() leaves pixel
 * positions that both drawing methods reuse, so they hold only for the plot rectangle they were
 * computed with. place() must run before drawAxes() and before any value is mapped, as it sets the
 * rectangle and the scales.
 */
#include "chart/layout/axes/CartesianAxes.h"

#include "chart/layout/LayoutContext.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

const QColor kAxisInk(84, 84, 92);
const QColor kLabelInk(64, 64, 72);
const QColor kGrid(226, 228, 234);
const QColor kMinorGrid(240, 241, 245);

} // namespace

// Setup for points 1..count, each in the middle of a slot one unit wide: four points span 0.5 to
// 4.5. The model's Y limits replace lo and hi only when its maximum exceeds its minimum, so equal
// limits leave the range automatic.
CartesianAxes::Setup CartesianAxes::slots(const ChartModel& m, int count, std::function<QString(int)> label,
                                          double lo, double hi) {
    const bool fixedY = m.YAxisMax() > m.YAxisMin();
    Setup setup;
    setup.xKind = XKind::Categorical;
    setup.xMin = 0.5;
    setup.xMax = count + 0.5;
    setup.points = count;
    setup.categoryLabel = std::move(label);
    setup.yMin = fixedY ? m.YAxisMin() : lo;
    setup.yMax = fixedY ? m.YAxisMax() : hi;
    setup.yFixed = fixedY;
    setup.xStyle = m.XAxisStyle();
    setup.yStyle = m.YAxisStyle();
    return setup;
}

CartesianAxes::CartesianAxes(LayoutContext& ctx, Setup setup) : ctx_(ctx), setup_(std::move(setup)) {}

// Not clamped: a value outside the scale maps outside the plot.
double CartesianAxes::mapX(double v) const {
    return plot_.left() + x_.fraction(v) * plot_.width();
}

// Measured up from the bottom, because page coordinates grow downward.
double CartesianAxes::mapY(double v) const {
    return plot_.bottom() - y_.fraction(v) * plot_.height();
}

double CartesianAxes::mapY2(double v) const {
    return plot_.bottom() - y2_.fraction(v) * plot_.height();
}

// Pixels per X unit, which is one slot on a categorical axis: 400 pixels over 0.5..4.5 gives 100.
double CartesianAxes::slotWidth() const {
    return plot_.width() / std::max(x_.max - x_.min, 1e-9);
}

AxisScale CartesianAxes::makeY(double lo, double hi, bool log, bool fixed, double length) const {
    const double lh = ctx_.metrics(ChartModel::LabelFont).height();
    // One tick per 2.3 label heights: 300 pixels with labels 13 high allows 10.
    const int maxTicks = std::clamp(int(length / (lh * 2.3)), 2, 11);
    if (log) {
        AxisScale s = AxisScale::logarithmic(lo, hi);
        // The decades are built whole first, then cut back to the fixed limits. Limits that a log
        // axis can't use are ignored and the whole decades stay.
        if (fixed && lo > 0 && hi > lo) {
            s.min = lo;
            s.max = hi;
            auto inside = [&](std::vector<double>& v) {
                v.erase(std::remove_if(v.begin(), v.end(),
                                       [&](double t) { return t < lo * (1 - 1e-9) || t > hi * (1 + 1e-9); }),
                        v.end());
            };
            inside(s.major);
            inside(s.minor);
        }
        // Comes after the cut, because the thinning spreads the length over the final min..max.
        s.thinDecades(length, ctx_.px(2), lh * 1.15);
        return s;
    }
    return fixed ? AxisScale::fixed(lo, hi, maxTicks) : AxisScale::nice(lo, hi, maxTicks);
}

double CartesianAxes::yLabelWidth(const AxisScale& s) const {
    const QFontMetricsF& fm = ctx_.metrics(ChartModel::LabelFont);
    double w = 0;
    for (double v : s.major) w = std::max(w, fm.horizontalAdvance(s.label(v)));
    return w;
}

// Works in two passes: a provisional plot to learn how high the X labels are, then the Y scales
// and margins again for the real height.
void CartesianAxes::fit(const QRectF& room) {
    const QFontMetricsF& fm = ctx_.metrics(ChartModel::LabelFont);
    const double lh = fm.height(), tick = ctx_.px(3.5), gap = ctx_.px(2.5);
    const bool xShown = setup_.xStyle != 2, yShown = setup_.yStyle != 2;

    // The plot height isn't known yet, so four fifths of the room stands in for it.
    y_ = makeY(setup_.yMin, setup_.yMax, setup_.yLog, setup_.yFixed, room.height() * 0.8);
    if (setup_.hasY2) {
        y2_ = makeY(setup_.y2Min, setup_.y2Max, false, false, room.height() * 0.8);
        if (setup_.y2MinorTicks) y2_.addLinearMinors(5);
    }
    double left = yShown ? yLabelWidth(y_) + tick + 2 * gap : ctx_.px(4);
    double right = setup_.hasY2 ? yLabelWidth(y2_) + tick + 2 * gap : ctx_.px(8);
    const double bottomBase = xShown ? tick + gap : ctx_.px(4);
    const double top = lh * 0.6;
    plot_ = QRectF(room.left() + left, room.top() + top, room.width() - left - right,
                   room.height() - top - bottomBase - (xShown ? lh : 0));

    // A categorical axis needs only the range for mapping; its ticks and labels are kept as pixel
    // positions instead.
    if (setup_.xKind == XKind::Categorical) {
        x_ = AxisScale();
        x_.min = setup_.xMin;
        x_.max = setup_.xMax;
        x_.major.clear();
    }
    // This pass matters for the label height, which turned labels increase; its positions are
    // replaced by the last call.
    chooseXLabels();
    if (xShown) plot_.setBottom(room.bottom() - bottomBase - xLabelHeight_);

    // The new height can change the number of ticks, and with it the widest label, so the side
    // margins are measured again too.
    y_ = makeY(setup_.yMin, setup_.yMax, setup_.yLog, setup_.yFixed, plot_.height());
    if (setup_.hasY2) {
        y2_ = makeY(setup_.y2Min, setup_.y2Max, false, false, plot_.height());
        if (setup_.y2MinorTicks) y2_.addLinearMinors(5);
        right = yLabelWidth(y2_) + tick + 2 * gap;
    }
    left = yShown ? yLabelWidth(y_) + tick + 2 * gap : ctx_.px(4);
    plot_.setLeft(room.left() + left);
    // The last X label is centred on the plot's right edge: keep room for its half.
    double overhang = 0;
    // Half the label less its distance to the edge: a 60 pixel label centred 20 pixels inside
    // needs 10 more. Turned labels run down to the left, so they are left out.
    if (xShown && !xLabels_.empty() && !rotateX_)
        overhang = fm.horizontalAdvance(xLabels_.back().text) / 2 - (plot_.right() - xLabels_.back().at);
    // The second axis and the overhanging label share the same strip, so the larger margin is
    // enough.
    plot_.setRight(room.right() - std::max(right, overhang + ctx_.px(2)));
    // A tiny room still yields a plot with a positive size, even if it then reaches beyond the
    // room.
    if (plot_.width() < 10) plot_.setWidth(std::max(10.0, room.width() * 0.5));
    if (plot_.height() < 10) plot_.setHeight(std::max(10.0, room.height() * 0.5));
    // The plot's edges have moved since the first pass, so the stored pixel positions must be
    // computed again.
    chooseXLabels();
}

// Rebuilds the X ticks, the labels, whether they are turned and how high they are, from the
// current plot_. For a numeric axis it builds x_ too; for a categorical one x_ must already hold
// the range.
void CartesianAxes::chooseXLabels() {
    const QFontMetricsF& fm = ctx_.metrics(ChartModel::LabelFont);
    const double lh = fm.height(), gap = ctx_.px(3);
    xTicks_.clear();
    xLabels_.clear();
    rotateX_ = false;
    xLabelHeight_ = lh;

    if (setup_.xKind == XKind::Numeric) {
        auto makeX = [&](int maxTicks) {
            if (setup_.xLog) return AxisScale::logarithmic(setup_.xMin, setup_.xMax);
            return AxisScale::nice(setup_.xMin, setup_.xMax, maxTicks);
        };
        // A trial scale that shows how wide the labels get; the tick count is then chosen from
        // that width.
        x_ = makeX(10);
        double widest = 0;
        for (double v : x_.major) widest = std::max(widest, fm.horizontalAdvance(x_.label(v)));
        if (!setup_.xLog) {
            // With labels 40 wide and a gap of 3, each takes 49 pixels, so 400 pixels hold 8
            // intervals and 9 ticks.
            const int maxTicks = std::clamp(int(plot_.width() / (widest + 3 * gap)) + 1, 2, 12);
            x_ = makeX(maxTicks);
        } else {
            x_.thinDecades(plot_.width(), ctx_.px(2), widest + gap * 1.5);
        }
        double lastRight = -1e18;
        for (double v : x_.major) {
            const double at = mapX(v);
            xTicks_.push_back(at);
            const QString t = x_.label(v);
            const double w = fm.horizontalAdvance(t);
            // A crowded label is dropped but its tick, already stored, stays.
            if (at - w / 2 < lastRight + gap) continue;
            xLabels_.push_back({at, t, v});
            lastRight = at + w / 2;
        }
        return;
    }

    // Categorical: ticks every TickEvery points and labels every LabelEvery, thinned further so that
    // neither crowd.
    const int n = std::max(setup_.points, 1);
    const double slot = slotWidth();
    const int tickEvery = std::max(setup_.tickEvery, 1), labelEvery = std::max(setup_.labelEvery, 1);
    // A multiple of tickEvery, so thinned ticks still fall on the requested points. With slots of
    // 0.5 pixels and 2.5 pixels wanted, every 5th point is marked.
    const int tickStep =
        tickEvery * std::max(1, int(std::ceil(ctx_.px(2.5) / std::max(slot * tickEvery, 1e-9))));
    // Ticks between points stand on the slot edges, of which there are n + 1.
    if (setup_.ticksBetween) {
        for (int p = 1; p <= n + 1; p += tickStep) xTicks_.push_back(slotX(p) - slot / 2);
        // Closes the axis when the step misses the last edge: for n = 10 and step 3 the loop marks
        // the left edges of slots 1, 4, 7 and 10, and this adds the right edge of 10. For n = 9
        // the loop reaches it by itself.
        if ((n % tickStep) != 0) xTicks_.push_back(slotX(n) + slot / 2);
    } else {
        for (int p = 1; p <= n; p += tickStep) xTicks_.push_back(slotX(p));
    }
    if (!setup_.categoryLabel) return;

    double widest = 0;
    // Measures about 300 labels at most on a long axis. A wider one that was not sampled is still
    // caught by the overlap test below.
    const int sampleStep = std::max(1, n / 300);
    for (int p = 1; p <= n; p += sampleStep * labelEvery)
        widest = std::max(widest, fm.horizontalAdvance(setup_.categoryLabel(p)));
    const double spacing = slot * labelEvery;
    // How many label intervals one level label (kH) or one turned label (kR) needs. With slots of
    // 10, a widest text of 40, a gap of 3 and a line height of 12, level labels fit at every 5th
    // point and turned ones at every 2nd.
    const int kH = std::max(1, int(std::ceil((widest + 2 * gap) / std::max(spacing, 1e-9))));
    const int kR = std::max(1, int(std::ceil(lh * 1.5 / std::max(spacing, 1e-9))));
    // Labels are turned only when they stand whole that way: cut short, labels that share a start
    // (dates, codes) would all read the same, so a short chart thins level labels instead.
    const double maxRotated = std::max(lh * 3, ctx_.pixels.height() * 0.22);
    // Turned only if level labels would be thinned, turning shows more of them, the text is
    // clearly longer than it is high, and the widest measured one fits uncut.
    rotateX_ = kH > 1 && kR < kH && widest > lh * 1.5 && widest <= maxRotated;
    const int step = labelEvery * (rotateX_ ? kR : kH);
    double lastRight = -1e18;
    double tallest = lh;
    for (int p = 1; p <= n; p += step) {
        QString t = setup_.categoryLabel(p);
        if (t.isEmpty()) continue;
        const double at = slotX(p);
        if (rotateX_) {
            // Still needed, since a label outside the sample can be longer than the limit.
            t = ctx_.elided(t, ChartModel::LabelFont, maxRotated);
            // Three quarters of a line on both sides makes up the 1.5 line heights that kR was
            // computed from.
            if (at - lh * 0.75 < lastRight) continue;
            lastRight = at + lh * 0.75;
            // Height of a w by lh box turned by 45 degrees: (40 + 12) * 0.7071 is about 37 pixels.
            tallest = std::max(tallest, (fm.horizontalAdvance(t) + lh) * 0.7071);
        } else {
            const double w = fm.horizontalAdvance(t);
            if (at - w / 2 < lastRight + gap) continue;
            lastRight = at + w / 2;
        }
        xLabels_.push_back({at, t, double(p)});
    }
    xLabelHeight_ = rotateX_ ? tallest : lh;
}

// Computes the layout, hands the final ranges to the scene and draws the grid. The axes are left
// to drawAxes(), so the caller can add its data in between. The returned reference is to this
// object's own rectangle.
const QRectF& CartesianAxes::place() {
    fit(ctx_.contentRect);
    ctx_.scene.plotRect = plot_;
    ctx_.scene.xAxis = {x_.min, x_.max, x_.log, true};
    ctx_.scene.yAxis = {y_.min, y_.max, y_.log, true};
    if (setup_.hasY2) ctx_.scene.y2Axis = {y2_.min, y2_.max, false, true};
    drawGrid();
    return plot_;
}

// Style 1 is the one that asks for a grid. The fainter minor lines exist only on log axes and are
// added before the major ones.
void CartesianAxes::drawGrid() const {
    const double w = ctx_.stroke(1.0);
    if (setup_.yStyle == 1) {
        if (y_.log)
            for (double v : y_.minor)
                ctx_.addLine(QPointF(plot_.left(), mapY(v)), QPointF(plot_.right(), mapY(v)),
                             QPen(kMinorGrid, w), PrimitiveRole::GridLine)
                    .axis = AxisId::Y;
        for (double v : y_.major) {
            const double yy = mapY(v);
            // A line within half a pixel of the bottom would coincide with the X axis line.
            if (std::fabs(yy - plot_.bottom()) < 0.5) continue;
            ScenePrimitive& p = ctx_.addLine(QPointF(plot_.left(), yy), QPointF(plot_.right(), yy),
                                             QPen(kGrid, w), PrimitiveRole::GridLine);
            p.axis = AxisId::Y;
            p.value = v;
        }
    }
    if (setup_.xStyle == 1) {
        if (x_.log && setup_.xKind == XKind::Numeric)
            for (double v : x_.minor)
                ctx_.addLine(QPointF(mapX(v), plot_.top()), QPointF(mapX(v), plot_.bottom()),
                             QPen(kMinorGrid, w), PrimitiveRole::GridLine)
                    .axis = AxisId::X;
        // Uses the stored tick positions, so the grid lines up with the ticks, even where a label
        // was dropped.
        for (double xx : xTicks_) {
            if (std::fabs(xx - plot_.left()) < 0.5) continue;
            ctx_.addLine(QPointF(xx, plot_.top()), QPointF(xx, plot_.bottom()), QPen(kGrid, w),
                         PrimitiveRole::GridLine)
                .axis = AxisId::X;
        }
    }
}

// Style 2 hides the X or Y axis completely; the second Y axis depends only on hasY2.
void CartesianAxes::drawAxes() const {
    const QFontMetricsF& fm = ctx_.metrics(ChartModel::LabelFont);
    const double lh = fm.height(), tick = ctx_.px(3.5), gap = ctx_.px(2.5), minor = ctx_.px(2);
    const QPen axisPen(kAxisInk, ctx_.stroke(1.0), Qt::SolidLine, Qt::FlatCap);
    const int g = ChartModel::LabelFont;

    if (setup_.yStyle != 2) {
        ctx_.addLine(plot_.bottomLeft(), plot_.topLeft(), axisPen, PrimitiveRole::AxisLine).axis = AxisId::Y;
        if (y_.log)
            for (double v : y_.minor) {
                const double yy = mapY(v);
                ctx_.addLine(QPointF(plot_.left() - minor, yy), QPointF(plot_.left(), yy), axisPen,
                             PrimitiveRole::MinorTick)
                    .axis = AxisId::Y;
            }
        // The majors ascend, so the loop climbs the page, and this holds the top of the last label
        // written.
        double lastTop = 1e18;
        for (double v : y_.major) {
            const double yy = mapY(v);
            ScenePrimitive& t = ctx_.addLine(QPointF(plot_.left() - tick, yy), QPointF(plot_.left(), yy),
                                             axisPen, PrimitiveRole::Tick);
            t.axis = AxisId::Y;
            t.value = v;
            if (yy + lh / 2 > lastTop) continue; // thinned: would overlap the label below
            lastTop = yy - lh / 2;
            // Reaches a line height past the content's left edge. The text is right-aligned, so
            // the spare width lies on the far side and its distance to the tick stays the same.
            const double w = plot_.left() - tick - gap - ctx_.contentRect.left() + lh;
            ScenePrimitive& l =
                ctx_.addText(y_.label(v), QRectF(plot_.left() - tick - gap - w, yy - lh / 2, w, lh),
                             Qt::AlignRight | Qt::AlignVCenter, g, PrimitiveRole::TickLabel, kLabelInk);
            l.axis = AxisId::Y;
            l.value = v;
        }
    }
    if (setup_.hasY2) {
        ctx_.addLine(plot_.bottomRight(), plot_.topRight(), axisPen, PrimitiveRole::AxisLine).axis =
            AxisId::Y2;
        // Empty unless the setup asked for minor ticks on this axis.
        for (double v : y2_.minor)
            ctx_.addLine(QPointF(plot_.right(), mapY2(v)), QPointF(plot_.right() + minor, mapY2(v)), axisPen,
                         PrimitiveRole::MinorTick)
                .axis = AxisId::Y2;
        for (double v : y2_.major) {
            const double yy = mapY2(v);
            ScenePrimitive& t = ctx_.addLine(QPointF(plot_.right(), yy), QPointF(plot_.right() + tick, yy),
                                             axisPen, PrimitiveRole::Tick);
            t.axis = AxisId::Y2;
            t.value = v;
            const double w = ctx_.contentRect.right() - plot_.right() + lh;
            ScenePrimitive& l =
                ctx_.addText(y2_.label(v), QRectF(plot_.right() + tick + gap, yy - lh / 2, w, lh),
                             Qt::AlignLeft | Qt::AlignVCenter, g, PrimitiveRole::TickLabel, kLabelInk);
            l.axis = AxisId::Y2;
            l.value = v;
        }
    }
    if (setup_.xStyle != 2) {
        ctx_.addLine(plot_.bottomLeft(), plot_.bottomRight(), axisPen, PrimitiveRole::AxisLine).axis =
            AxisId::X;
        if (setup_.xKind == XKind::Numeric && x_.log)
            for (double v : x_.minor)
                ctx_.addLine(QPointF(mapX(v), plot_.bottom()), QPointF(mapX(v), plot_.bottom() + minor),
                             axisPen, PrimitiveRole::MinorTick)
                    .axis = AxisId::X;
        if (!xTicks_.empty()) {
            // One primitive for all ticks: a categorical axis can have thousands.
            ScenePrimitive ticks;
            ticks.shape = PrimitiveShape::Segments;
            ticks.role = PrimitiveRole::Tick;
            ticks.axis = AxisId::X;
            ticks.pen = axisPen;
            for (double xx : xTicks_) {
                ticks.points << QPointF(xx, plot_.bottom()) << QPointF(xx, plot_.bottom() + tick);
            }
            ctx_.scene.add(std::move(ticks));
        }
        // fit() keeps the tick, a full gap and the label height free below the plot; starting at
        // 0.6 of the gap leaves a little air under level labels.
        const double top = plot_.bottom() + tick + gap * 0.6;
        for (const XLabel& l : xLabels_) {
            if (rotateX_) {
                const double w = fm.horizontalAdvance(l.text);
                const QPointF anchor(l.at + lh * 0.25, top + lh * 0.35);
                // Steps back from the anchor by half the text's length along the 45 degree slope,
                // 0.3536 being half of 0.7071, so the end of the text meets its tick. A text 40
                // wide is centred about 14 pixels left of and below the anchor.
                const QPointF c(anchor.x() - 0.3536 * w, anchor.y() + 0.3536 * w);
                ScenePrimitive& t = ctx_.addText(l.text, QRectF(c.x() - w / 2 - 1, c.y() - lh / 2, w + 2, lh),
                                                 Qt::AlignRight | Qt::AlignVCenter, g,
                                                 PrimitiveRole::TickLabel, kLabelInk, 45);
                t.axis = AxisId::X;
                t.value = l.value;
            } else {
                const double w = fm.horizontalAdvance(l.text) + 2;
                ScenePrimitive& t = ctx_.addText(l.text, QRectF(l.at - w / 2, top, w, lh), Qt::AlignCenter, g,
                                                 PrimitiveRole::TickLabel, kLabelInk);
                t.axis = AxisId::X;
                t.value = l.value;
            }
        }
    }
}

} // namespace chart
