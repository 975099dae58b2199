/*
 * Holds the arithmetic of a pie: which points become slices, at what angles, and with what colour
 * and text. Slices are laid end to end clockwise from 12 o'clock, and the legend is built from the
 * same list so that both agree. Angles are in degrees throughout, and the ellipse helpers turn
 * them into screen points.
 */
#include "chart/layout/kinds/PieGeometry.h"

#include "chart/layout/LayoutContext.h"
#include "chart/model/ChartColors.h"
#include "vb/Numbers.h"

#include <algorithm>
#include <cmath>

namespace chart {

// A negative colour number means that the point has none of its own.
QColor PieGeometry::sliceColour(const LayoutContext& ctx, int point) {
    const int n = ctx.model.colorNumber(1, point);
    // Without a colour of its own each slice takes the next colour of the cycle, so that
    // neighbours differ.
    return n >= 0 ? ctx.colour(n) : ctx.seriesColour(point);
}

std::vector<PieSlice> PieGeometry::slices(const LayoutContext& ctx) {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints();
    double total = 0;
    for (int p = 1; p <= n; ++p) {
        const double v = m.value(1, p);
        if (v > 0 && std::isfinite(v)) total += v;
    }
    std::vector<PieSlice> out;
    // Without a positive, finite total there are no shares to work out, so callers must be ready
    // for an empty list.
    if (!(total > 0) || !std::isfinite(total)) return out;
    double at = 0;
    for (int p = 1; p <= n; ++p) {
        const double v = m.value(1, p);
        // Skipped points keep their number: values 1, -2 and 3 give point 1 from 0 to 90 degrees
        // and point 3 from 90 to 360.
        if (!(v > 0) || !std::isfinite(v)) continue;
        PieSlice s;
        s.point = p;
        s.value = v;
        s.percent = v / total * 100.0;
        s.startDeg = at;
        s.spanDeg = v / total * 360.0;
        s.exploded = m.isExploded(1, p);
        s.colour = sliceColour(ctx, p);
        at += s.spanDeg;
        out.push_back(s);
    }
    if (!out.empty()) out.back().spanDeg = 360.0 - out.back().startDeg; // no gap from rounding
    return out;
}

bool PieGeometry::anyExploded(const std::vector<PieSlice>& slices) {
    return std::any_of(slices.begin(), slices.end(), [](const PieSlice& s) { return s.exploded; });
}

QString PieGeometry::percentText(double percent) {
    QString t = QString::number(percent, 'f', 1);
    // Whole percentages lose their decimal: 25.04 becomes 25%, while 33.33 becomes 33.3%.
    if (t.endsWith(QLatin1String(".0"))) t.chop(2);
    return t + u'%';
}

QString PieGeometry::labelText(int style, const QString& label, double value, double percent) {
    const QString v = vb::NumberToText(value), pc = percentText(percent);
    const QString l = label.trimmed();
    // Without a label the number stands alone, with no leading colon.
    auto join = [](const QString& a, const QString& b) {
        return a.isEmpty() ? b : a + QStringLiteral(": ") + b;
    };
    switch (PieStyle(style)) {
    case PieStyle::Values:
        return v;
    case PieStyle::Percents:
        return pc;
    case PieStyle::Labels:
        return l;
    case PieStyle::LabelsAndValues:
        return join(l, v);
    case PieStyle::ValuesAndPercents:
        return v + QStringLiteral(" (") + pc + u')';
    case PieStyle::LabelsAndPercents:
        return join(l, pc);
    default:
        return {};
    }
}

std::vector<LegendEntry> PieGeometry::legendEntries(const LayoutContext& ctx) {
    std::vector<LegendEntry> out;
    for (const PieSlice& s : slices(ctx)) {
        LegendEntry e;
        e.text = ctx.model.legend(s.point);
        e.colour = s.colour;
        e.set = s.point;
        out.push_back(e);
    }
    return out;
}

QPointF PieGeometry::onEllipse(const QPointF& c, double rx, double ry, double deg) {
    const double a = deg * M_PI / 180.0;
    // Screen y grows downwards, so the cosine is subtracted: 0 degrees is the top and 90 the
    // right.
    return QPointF(c.x() + rx * std::sin(a), c.y() - ry * std::cos(a));
}

// The end may lie before the start; the arc then runs backwards, which closes shapes such as a
// rim.
QPolygonF PieGeometry::arc(const QPointF& c, double rx, double ry, double fromDeg, double toDeg) {
    const double span = toDeg - fromDeg;
    // About one point per 3 pixels of rim, at least one per 6 degrees.
    const double perimeter = std::fabs(span) * M_PI / 180.0 * std::max(rx, ry);
    // A quarter turn at radius 100 is about 157 long, so the 53 steps by length win over the 15 by
    // angle.
    const int steps = std::max({1, int(std::ceil(std::fabs(span) / 6.0)), int(std::ceil(perimeter / 3.0))});
    QPolygonF out;
    out.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) out << onEllipse(c, rx, ry, fromDeg + span * i / steps);
    return out;
}

QPointF PieGeometry::explodeOffset(const PieSlice& s, double rx, double ry) {
    if (!s.exploded) return {};
    const double a = s.midDeg() * M_PI / 180.0;
    // Each axis is scaled by its own radius, so the slice moves within the plane of a tilted disc.
    return QPointF(ExplodeShare * rx * std::sin(a), -ExplodeShare * ry * std::cos(a));
}

} // namespace chart
