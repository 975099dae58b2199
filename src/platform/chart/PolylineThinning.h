#pragma once

#include <QPolygonF>

namespace chart {

// Drops the points of a polyline that cannot change its picture: of consecutive points within one
// pixel column only the first, the lowest, the highest and the last are kept. A line of 32,767
// points across a thousand pixels then strokes a few thousand points and looks the same.
QPolygonF ThinPolyline(const QPolygonF& line);

} // namespace chart
