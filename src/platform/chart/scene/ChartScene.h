#pragma once

#include "chart/fit/FitRecord.h"
#include "chart/scene/AxisRange.h"
#include "chart/scene/HitRegion.h"
#include "chart/scene/ScenePrimitive.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace chart {

// What a layout produces for one target size: primitives to paint in order, the clickable regions of
// the data points, the axis ranges of the plot and the fits. Painting, images, printing, the image
// map and clicks all use the same scene, so what the user clicks is what was drawn.
class ChartScene {
public:
    QSizeF size;
    double dpi = 96;
    QColor background = Qt::white;
    QRectF plotRect; // the data area; primitives marked clipToPlot are clipped to it
    std::vector<ScenePrimitive> primitives;
    std::vector<HitRegion> hitRegions; // in drawing order: later regions lie in front
    AxisRange xAxis, yAxis, y2Axis;
    std::vector<FitRecord> fits; // one per set with a curve, in set order, the overlay last

    ScenePrimitive& add(ScenePrimitive p) {
        primitives.push_back(std::move(p));
        return primitives.back();
    }
    void addHit(HitRegion h) { hitRegions.push_back(std::move(h)); }

    // The front-most region under a pixel.
    std::optional<HitRegion> hitTest(const QPointF& pixel) const;
    // The centre of the region of (set, point); nullopt when that point was not drawn.
    std::optional<QPointF> hitCentre(int set, int point) const;
    // SDKInfo(1..6): X max, X min, Y max, Y min, X span, Y span of the drawn plot.
    double sdkInfo(int item) const;
    const FitRecord* fitOf(int set) const;

    // For tests and the map writer.
    std::vector<const ScenePrimitive*> withRole(PrimitiveRole role) const;
    std::vector<const ScenePrimitive*> withRole(PrimitiveRole role, AxisId axis) const;
};

} // namespace chart
