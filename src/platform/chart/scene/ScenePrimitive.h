#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace chart {

enum class PrimitiveShape : uint8_t {
    Rect,     // rect
    Polygon,  // points, closed and filled
    Polyline, // points, open
    Segments, // points taken in pairs, each pair one line
    Ellipse,  // rect
    Text,     // text in rect (the unrotated box), turned by angle degrees about its centre
    Markers,  // a symbol of markerSize pixels at each of points
    Mesh,     // many filled convex polygons without outlines, in drawing order: their corners one
              // after another in points, their corner counts in polygonSizes, their colours in
              // polygonColours (a dense 3D view, whose thousands of faces would be slow one by one)
};

// What a primitive shows, so that tests and the monochrome painter can tell the parts apart.
enum class PrimitiveRole : uint8_t {
    Background,
    PlotArea,
    Title,     // GraphTitle
    AxisTitle, // LeftTitle, BottomTitle, RightTitle
    AxisLine,
    Tick,
    MinorTick,
    TickLabel,
    GridLine,
    LegendFrame,
    LegendSwatch,
    LegendText,
    Bar,
    Line,
    Marker,
    Stick,
    Area,
    StatLine, // mean, min, max, +- SD and best-fit lines
    FitCurve,
    PointLabel,
    Exploded, // the enlarged outline of a pulled-out point
    Face3D,   // a face of a 3D box or panel
    Floor3D,
    Wall3D,
    Slice,
    Other,
};

enum class MarkerShape : uint8_t { Circle, Square, Triangle, Diamond, TriangleDown, Cross, Plus, Star };

// Which axis a tick, label or grid line belongs to.
enum class AxisId : uint8_t { None, X, Y, Y2, Depth, Height, Radius, Angle };

// One drawing instruction in pixel coordinates of the scene.
struct ScenePrimitive {
    PrimitiveShape shape = PrimitiveShape::Rect;
    PrimitiveRole role = PrimitiveRole::Other;
    AxisId axis = AxisId::None;
    MarkerShape marker = MarkerShape::Circle;
    bool clipToPlot = false; // clipped to the scene's plot rectangle when painted
    int set = 0, point = 0;  // 1-based; 0 when the primitive belongs to no set or point
    double value = 0;        // the data value a tick, label or line stands for
    double angle = 0;        // text rotation in degrees, counter-clockwise positive
    double markerSize = 0;   // Markers: symbol size in pixels
    int textFlags = 0;       // Qt::Alignment flags of a text within rect
    QRectF rect;
    QPolygonF points;
    std::vector<int> pointNumbers;    // Markers: the point number of each symbol (empty: 1, 2, ...)
    std::vector<int> polygonSizes;    // Mesh
    std::vector<QRgb> polygonColours; // Mesh: unpremultiplied colours
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
    QString text;
    QFont font;
};

} // namespace chart
