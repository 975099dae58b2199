/*
 * Turns the slices of set 1 into filled polygons, click regions and labels. Label widths help
 * decide the radius, so the labels are made before any geometry exists. The slice loop then gives
 * each label its anchor, outline and inner point, which the placer needs before the labels can be
 * drawn.
 */
#include "chart/layout/kinds/PieLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/kinds/PieGeometry.h"
#include "chart/layout/kinds/PieLabelPlacer.h"
#include "chart/layout/kinds/PieLabelStyle.h"

#include <algorithm>
#include <cmath>

namespace chart {

std::vector<LegendEntry> PieLayout::legendEntries(const LayoutContext& ctx) const {
    return PieGeometry::legendEntries(ctx);
}

void PieLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const QRectF room = ctx.contentRect;
    const std::vector<PieSlice> slices = PieGeometry::slices(ctx);
    const bool smart = m.SmartLabels() == 1;
    // With a pulled-out slice the picture is 1.1 radii wide on each side, so a radius of 100 takes
    // a plot rectangle of 220.
    const double grow = PieGeometry::anyExploded(slices) ? 1.0 + PieGeometry::ExplodeShare : 1.0;
    const double gap = ctx.px(3), ext = ctx.px(8);

    std::vector<PieLabelPlacer::Label> labels = PieLabelStyle::make(ctx, slices, room.width() * 0.3);
    const double r = PieLabelStyle::fitRadius(ctx, slices, labels, grow, 2 * grow);
    const QPointF centre = room.center();
    ctx.scene.plotRect = QRectF(centre.x() - r * grow, centre.y() - r * grow, 2 * r * grow, 2 * r * grow);

    // Without slices there are no labels either; a bare outline marks the place and nothing can be
    // clicked.
    if (slices.empty()) {
        ScenePrimitive& e = ctx.scene.add(ScenePrimitive{});
        e.shape = PrimitiveShape::Ellipse;
        e.role = PrimitiveRole::Other;
        e.rect = QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        e.pen = QPen(QColor(200, 202, 208), ctx.stroke(1.0));
        return;
    }

    // Thin light seams between the slices read better than dark outlines.
    const QPen seam(QColor(255, 255, 255, 235), ctx.stroke(1.3), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    for (const PieSlice& s : slices) {
        const QPointF c = centre + PieGeometry::explodeOffset(s, r, r);
        QPolygonF poly;
        // A full circle leaves out the centre point, which would add an edge from the middle to
        // the rim. Its arc ends where it began, so the last point goes. The tolerance absorbs
        // rounding in the summed angles.
        if (s.spanDeg >= 359.999) {
            poly = PieGeometry::arc(c, r, r, 0, 360);
            poly.removeLast();
        } else {
            poly << c;
            poly += PieGeometry::arc(c, r, r, s.startDeg, s.endDeg());
        }
        ScenePrimitive& p = ctx.addPolygon(poly, slices.size() > 1 ? seam : QPen(Qt::NoPen), QBrush(s.colour),
                                           PrimitiveRole::Slice);
        // A slice carries its point as its set too: a monochrome print hatches it as its legend line.
        p.set = s.point;
        p.point = s.point;
        p.value = s.value;
        ctx.scene.addHit(HitRegion::shape(1, s.point, poly));
        // A lone slice has its label in the middle; otherwise it sits at 0.64 of the radius,
        // measured from the slice's own, possibly moved, centre.
        const double inner = slices.size() == 1 ? 0.0 : r * 0.64;
        for (auto& l : labels) {
            if (l.point != s.point) continue;
            l.anchor = PieGeometry::onEllipse(c, r, r, s.midDeg());
            l.slice = poly;
            l.inner = PieGeometry::onEllipse(c, inner, inner, s.midDeg());
        }
    }
    // The margin ext must match the one in fitRadius, which reserves the side room for smart
    // labels with it.
    const PieLabelPlacer::KeepOut keep{centre, r * grow + ext, r * grow + ext, 0};
    if (smart)
        PieLabelPlacer::placeOutside(labels, keep, room, gap);
    else
        PieLabelPlacer::placeInside(labels, keep, room, gap);
    PieLabelStyle::draw(ctx, labels, slices);
}

} // namespace chart
