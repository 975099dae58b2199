/*
 * Draws horizontal statistics lines, a straight best fit and an optional fitted curve over a set's
 * points, and tells the axis beforehand which values those horizontal lines need. Both lineValues
 * and draw decode the code with linesOf and take their figures from FitEngine::statistics, so the
 * room asked for matches the lines drawn. The straight fit and the formula curves are sampled by
 * drawFunction, while curves that come as points are mapped directly. What was fitted is appended
 * to the scene's fits.
 */
#include "chart/layout/kinds/StatisticsLayout.h"

#include "chart/fit/FitEngine.h"
#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CartesianAxes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace chart {

// Reads the low four bits only, so 16 and above choose the same lines as their remainder: 21 gives
// those of 5. The codes mostly act as sums of 1 mean, 2 extremes, 4 deviation and 8 best fit, but
// 11 has the deviation in place of the mean, and 14 equals 15.
StatisticsLayout::Lines StatisticsLayout::linesOf(int code) {
    Lines l;
    switch (code & 15) {
    case 1:
        l.mean = true;
        break;
    case 2:
        l.minMax = true;
        break;
    case 3:
        l.mean = l.minMax = true;
        break;
    case 4:
        l.sd = true;
        break;
    case 5:
        l.sd = l.mean = true;
        break;
    case 6:
        l.sd = l.minMax = true;
        break;
    case 7:
        l.sd = l.minMax = l.mean = true;
        break;
    case 8:
        l.bestFit = true;
        break;
    case 9:
        l.bestFit = l.mean = true;
        break;
    case 10:
        l.bestFit = l.minMax = true;
        break;
    case 11:
        l.bestFit = l.minMax = l.sd = true;
        break;
    case 12:
        l.bestFit = l.sd = true;
        break;
    case 13:
        l.bestFit = l.sd = l.mean = true;
        break;
    case 14:
    case 15:
        l.bestFit = l.sd = l.minMax = l.mean = true;
        break;
    default:
        break;
    }
    return l;
}

// The best fit and the curve add nothing here, only the level lines do. Code 5 with mean 10 and
// deviation 2 gives 10, 8, 12.
std::vector<double> StatisticsLayout::lineValues(const Series& s) {
    std::vector<double> out;
    const Lines l = linesOf(s.code);
    if (s.ys.empty()) return out;
    const SeriesStatistics st = FitEngine::statistics(s.ys);
    if (l.mean) out.push_back(st.mean);
    if (l.minMax) out.insert(out.end(), {st.min, st.max});
    if (l.sd) out.insert(out.end(), {st.mean - st.sd, st.mean + st.sd});
    return out;
}

namespace {

// A function of x drawn over [lo, hi]: sampled evenly along the axis (in decades on a log axis),
// broken where it is undefined or runs far off the plot.
void drawFunction(LayoutContext& ctx, const CartesianAxes& axes, bool y2, double lo, double hi,
                  const QPen& pen, PrimitiveRole role, int set, const std::function<double(double)>& f) {
    const AxisScale& xs = axes.x();
    const double f0 = xs.fraction(lo), f1 = xs.fraction(hi);
    // Stops when the scale cannot place an end, or puts the start absurdly far to the left, where
    // nearly all samples would fall outside the plot.
    if (!std::isfinite(f0) || !std::isfinite(f1) || f0 < -1e6) return;
    const QRectF plot = axes.plot();
    const int samples = 240;
    QPolygonF run;
    // Ends the current stretch. Fewer than two points make no line and are dropped; clearing the
    // run keeps the next stretch from being joined to this one.
    auto flush = [&] {
        if (run.size() >= 2) {
            ScenePrimitive& p = ctx.addPolyline(run, pen, role);
            p.set = set;
            p.clipToPlot = true;
        }
        run.clear();
    };
    for (int i = 0; i <= samples; ++i) {
        // Steps evenly in axis fractions and converts back to x, so sample 120 of 240 lies midway
        // on screen whatever the scale.
        const double x = xs.valueAt(f0 + (f1 - f0) * i / samples);
        const double y = f(x);
        const AxisScale& ys = y2 ? axes.y2() : axes.y();
        if (!std::isfinite(y) || !ys.canShow(y)) {
            flush();
            continue;
        }
        const double py = y2 ? axes.mapY2(y) : axes.mapY(y);
        // Keeps four plot heights of slack on either side: with a plot from 0 to 100, py may run
        // from -400 to 500. Steep parts can thus leave the plot properly and be cut by the clip,
        // without huge coordinates reaching the painter.
        if (py < plot.top() - plot.height() * 4 || py > plot.bottom() + plot.height() * 4) {
            flush();
            continue;
        }
        run << QPointF(axes.mapX(x), py);
    }
    flush();
}

} // namespace

void StatisticsLayout::draw(LayoutContext& ctx, const CartesianAxes& axes, const Series& s) {
    const ChartModel& m = ctx.model;
    const Lines l = linesOf(s.code);
    const bool thick = m.ThickLines() == 1, patterned = m.PatternedLines() == 1;
    const double width = ctx.stroke(thick ? 2.6 : 1.25);
    const QColor c = s.colour.darker(112);
    // The dash style takes effect only when PatternedLines is 1; otherwise each line is solid.
    auto pen = [&](Qt::PenStyle dash) {
        return QPen(c, width, patterned ? dash : Qt::SolidLine, Qt::FlatCap);
    };
    const QRectF plot = axes.plot();
    const AxisScale& ys = s.onSecondAxis ? axes.y2() : axes.y();
    auto horizontal = [&](double v, Qt::PenStyle dash) {
        // A value the scale cannot show is skipped before it is mapped to a pixel.
        if (!ys.canShow(v)) return;
        const double py = s.onSecondAxis ? axes.mapY2(v) : axes.mapY(v);
        ScenePrimitive& p = ctx.addLine(QPointF(plot.left(), py), QPointF(plot.right(), py), pen(dash),
                                        PrimitiveRole::StatLine);
        p.set = s.set;
        p.value = v;
        p.clipToPlot = true;
    };
    if (!s.ys.empty()) {
        const SeriesStatistics st = FitEngine::statistics(s.ys);
        if (l.sd) {
            horizontal(st.mean - st.sd, Qt::DashDotLine);
            horizontal(st.mean + st.sd, Qt::DashDotLine);
        }
        if (l.minMax) {
            horizontal(st.min, Qt::DotLine);
            horizontal(st.max, Qt::DotLine);
        }
        if (l.mean) horizontal(st.mean, Qt::DashLine);
        if (l.bestFit) {
            const CurveFit line = FitEngine::bestFitLine(s.xs, s.ys);
            // The straight fit runs across the whole X axis, unlike the curve below, which stays
            // within the data. The lambda may refer to the local line because drawFunction
            // finishes calling it before it returns.
            if (line.valid)
                drawFunction(ctx, axes, s.onSecondAxis, axes.x().min, axes.x().max, pen(Qt::DashDotDotLine),
                             PrimitiveRole::StatLine, s.set, [&](double x) { return line.evaluate(x); });
        }
    }
    // Lines alone leave no FitRecord; from here on one is appended even when the fit fails, with
    // drawn left unset by this code.
    if (s.code < 16) return;

    FitRecord record;
    record.set = s.set;
    record.overlay = s.overlay;
    record.curveType = s.curveType;
    const CurveFit fit = FitEngine::fit(s.curveType, s.curveOrder, s.xs, s.ys);
    // Takes the order the engine reports, which is not assumed to equal the one requested.
    record.order = fit.order;
    if (fit.valid) {
        record.drawn = true;
        record.coefficients = fit.coefficients;
        record.r = fit.r;
        const QPen curvePen(s.colour.darker(135), ctx.stroke(thick ? 3.0 : 2.0), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin);
        if (fit.isPointCurve()) {
            QPolygonF pts;
            for (size_t i = 0; i < fit.xs.size(); ++i) {
                // Points the scales cannot show are left out and the ones around them are joined,
                // whereas drawFunction breaks its line there.
                if (!axes.x().canShow(fit.xs[i]) || !ys.canShow(fit.ys[i])) continue;
                pts << QPointF(axes.mapX(fit.xs[i]),
                               s.onSecondAxis ? axes.mapY2(fit.ys[i]) : axes.mapY(fit.ys[i]));
            }
            if (pts.size() >= 2) {
                ScenePrimitive& p = ctx.addPolyline(pts, curvePen, PrimitiveRole::FitCurve);
                p.set = s.set;
                p.clipToPlot = true;
            }
        } else {
            // Needs at least one x, since the results are dereferenced at once.
            double lo = *std::min_element(s.xs.begin(), s.xs.end());
            double hi = *std::max_element(s.xs.begin(), s.xs.end());
            // A log axis has no place for zero or less, so the start is raised to the axis
            // minimum. If that, or a single distinct x, leaves no width, no curve is drawn.
            if (axes.x().log) lo = std::max(lo, axes.x().min);
            if (hi > lo)
                drawFunction(ctx, axes, s.onSecondAxis, lo, hi, curvePen, PrimitiveRole::FitCurve, s.set,
                             [&](double x) { return fit.evaluate(x); });
        }
    }
    ctx.scene.fits.push_back(record);
}

} // namespace chart
