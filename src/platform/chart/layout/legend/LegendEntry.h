#pragma once

#include "chart/scene/ScenePrimitive.h"

#include <QColor>
#include <QString>

namespace chart {

// One line of the legend, as the kind wants its sets shown.
struct LegendEntry {
    enum class Swatch { Box, Line, Marker, LineAndMarker };
    QString text;
    QColor colour;
    Swatch swatch = Swatch::Box;
    MarkerShape marker = MarkerShape::Circle;
    Qt::PenStyle dash = Qt::SolidLine;
    double lineWidth = 2;
    int set = 0; // 1-based (or the point, for kinds with a legend per point)
};

} // namespace chart
