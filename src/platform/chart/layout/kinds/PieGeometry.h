#pragma once

#include "chart/layout/kinds/PieSlice.h"
#include "chart/layout/legend/LegendEntry.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <vector>

namespace chart {

class LayoutContext;

// What the flat and the 3D pie share: the slices of set 1 (values <= 0 give none), starting at
// 12 o'clock and going clockwise; their colours (ColorData, else one colour of the cycle per slice);
// the label texts of the label styles; the legend with a line per slice.
class PieGeometry {
public:
    // A pulled-out slice moves out by this share of the radius.
    static constexpr double ExplodeShare = 0.10;

    static std::vector<PieSlice> slices(const LayoutContext& ctx);
    static QColor sliceColour(const LayoutContext& ctx, int point);
    static bool anyExploded(const std::vector<PieSlice>& slices);

    // Label styles: 0 none, 1 values, 2 percents, 3 labels, 4 labels + values, 5 values + percents,
    // 6 labels + percents; other styles show no labels.
    static bool styleHasLabels(int style) { return style >= 1 && style <= 6; }
    static QString labelText(int style, const QString& label, double value, double percent);
    static QString percentText(double percent);

    static std::vector<LegendEntry> legendEntries(const LayoutContext& ctx);

    // A point of an ellipse (a circle when rx = ry) at an angle clockwise from 12 o'clock.
    static QPointF onEllipse(const QPointF& centre, double rx, double ry, double deg);
    // The arc from a to b degrees, with points close enough that the edge looks round.
    static QPolygonF arc(const QPointF& centre, double rx, double ry, double fromDeg, double toDeg);
    // How far a slice moves when pulled out.
    static QPointF explodeOffset(const PieSlice& slice, double rx, double ry);
};

} // namespace chart
