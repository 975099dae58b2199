/*
 * Builds, sizes and draws the labels of a pie, leaving the choice of their positions to
 * PieLabelPlacer. The caller makes the labels first, passes them to fitRadius, which may replace
 * them all, and only then fills in anchors and outlines and has them placed. Drawing comes last,
 * as it reads the shown, box and leader fields the placer sets. Labels and slices are matched by
 * point number, not by index.
 */
#include "chart/layout/kinds/PieLabelStyle.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/kinds/PieGeometry.h"

#include <algorithm>

namespace chart {

std::vector<PieLabelPlacer::Label> PieLabelStyle::make(const LayoutContext& ctx,
                                                       const std::vector<PieSlice>& slices, double maxWidth) {
    std::vector<PieLabelPlacer::Label> out;
    const int style = ctx.model.GraphStyle();
    const bool styled = PieGeometry::styleHasLabels(style);
    const int g = ChartModel::LabelFont;
    const double h = ctx.metrics(g).height();
    for (const PieSlice& s : slices) {
        PieLabelPlacer::Label l;
        l.point = s.point;
        if (styled) l.text = PieGeometry::labelText(style, ctx.model.label(s.point), s.value, s.percent);
        // A point label (the value a click wrote) goes with the slice's own label, whatever the style.
        const QString pointText = ctx.model.pointLabel(1, s.point);
        if (!pointText.isEmpty())
            l.text = l.text.isEmpty() ? pointText : l.text + QStringLiteral(" – ") + pointText;
        // A slice without text gets no label, so the result can be shorter than the slices.
        if (l.text.isEmpty()) continue;
        // Shortened before it is measured, so that the size belongs to the text actually drawn.
        l.text = ctx.elided(l.text, g, maxWidth);
        l.size = QSizeF(ctx.metrics(g).horizontalAdvance(l.text) + 2, h);
        l.midDeg = s.midDeg();
        l.weight = s.spanDeg;
        out.push_back(l);
    }
    return out;
}

double PieLabelStyle::widest(const std::vector<PieLabelPlacer::Label>& labels) {
    double w = 0;
    for (const auto& l : labels) w = std::max(w, l.size.width());
    return w;
}

double PieLabelStyle::fitRadius(const LayoutContext& ctx, const std::vector<PieSlice>& slices,
                                std::vector<PieLabelPlacer::Label>& labels, double grow, double tall) {
    const QRectF room = ctx.contentRect;
    const double gap = ctx.px(3), ext = ctx.px(8);
    const double lineH = ctx.metrics(ChartModel::LabelFont).height();
    double r;
    if (labels.empty()) {
        r = std::min(room.width() / 2 / grow, room.height() / tall) * 0.94;
    } else if (ctx.model.SmartLabels() == 1) {
        // Room on both sides for the stacks of labels; a pie never shrinks below a fifth of the room.
        const double side = widest(labels) + ext + 2 * gap;
        // Example with grow 1, tall 2, a 400 x 300 room, gap 3, ext 8, line height 20 and a widest
        // label of 120: side is 134 and r = min(66, 140) = 66. The least radius is min(80, 75) =
        // 75, so r becomes 75 and the labels are made again at most 200 - 75 - 8 - 6 = 111 wide.
        r = std::min((room.width() - 2 * side) / 2 / grow, (room.height() - lineH) / tall);
        const double least = std::min(room.width() * 0.2, room.height() / tall * 0.5);
        if (r < least) {
            r = least;
            const double maxW = room.width() / 2 - r * grow - ext - 2 * gap;
            labels = make(ctx, slices, std::max(maxW, lineH * 2));
        }
    } else {
        r = std::min(room.width() / 2 / grow, room.height() / tall) * 0.80;
    }
    return std::max(r, 4.0);
}

QColor PieLabelStyle::inkOn(const QColor& fill) {
    // Weighted brightness from 0 to 1: pure yellow gives 0.886 and takes dark ink, pure red gives
    // 0.299 and takes white.
    const double lum = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return lum > 0.62 ? QColor(30, 30, 34) : QColor(255, 255, 255);
}

void PieLabelStyle::draw(LayoutContext& ctx, const std::vector<PieLabelPlacer::Label>& labels,
                         const std::vector<PieSlice>& slices) {
    const QPen leaderPen(QColor(110, 112, 120), ctx.stroke(0.9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const auto& l : labels) {
        // A leader needs two points; labels inside their slice have an empty one.
        if (!l.shown || l.leader.size() < 2) continue;
        ScenePrimitive& p = ctx.addPolyline(l.leader, leaderPen, PrimitiveRole::Other);
        p.set = 1;
        p.point = l.point;
    }
    for (const auto& l : labels) {
        if (!l.shown) continue;
        QColor ink(45, 45, 52);
        if (l.inside) {
            auto it = std::find_if(slices.begin(), slices.end(),
                                   [&](const PieSlice& s) { return s.point == l.point; });
            if (it != slices.end()) ink = inkOn(it->colour);
        }
        ScenePrimitive& t = ctx.addText(l.text, l.box, Qt::AlignCenter, ChartModel::LabelFont,
                                        PrimitiveRole::PointLabel, ink);
        t.set = 1;
        t.point = l.point;
    }
}

} // namespace chart
