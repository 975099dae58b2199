#pragma once

#include "chart/layout/axes/AxisScale.h"
#include "chart/layout/axes/Projection3D.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace chart {

class ChartModel;
class LayoutContext;

// The box of the 3D kinds in world units: x across the points, y up the values, z back through the
// sets; with the value scale and the labels of the three axes.
struct Box3DAxes {
    double halfX = 1, height = 1, halfZ = 1;
    AxisScale heights;                                        // the value scale of the vertical axis
    std::vector<std::pair<double, QString>> xLabels, zLabels; // world x (z) of each label and its text
    bool showX = true, showZ = true, showHeight = true;
    bool floorGrid = false; // lines on the floor at the X and depth labels
    bool wallGrid = true;   // lines on the back walls at the height ticks

    double worldY(double value) const; // the height of a value, clamped to the box
    // Depth labels of rows (sets) 1..rows at depth zOf(row), named by ZLabel or their number:
    // ZAxisTicks 0 labels every row, fewer ticks than rows spread over the depth.
    void labelRows(const ChartModel& m, int rows, const std::function<double(int)>& zOf);
};

// What every 3D kind draws around its data: the floor and the two walls at the back (under the data),
// and the labels of the three axes (over it). project() fits the box into a rectangle with room for
// the labels, the same at every Rotation so that a turning view keeps its size.
class Box3DFrame {
public:
    static Projection3D project(const LayoutContext& ctx, const QRectF& room, const Box3DAxes& box);
    static void drawBack(LayoutContext& ctx, const Projection3D& view, const Box3DAxes& box);
    static void drawLabels(LayoutContext& ctx, const Projection3D& view, const Box3DAxes& box);
    // A face colour lit from the upper left front: faces turned away from the light are darker.
    static QColor shade(const QColor& base, const Projection3D& view, const Vec3& outwardNormal);
    // The same in two steps, for many faces of few directions: the light a direction gets, and a
    // colour in that light.
    static double lightOf(const Projection3D& view, const Vec3& outwardNormal);
    static QColor lit(const QColor& base, double light);
    // The convex outline of projected points (for hit regions of boxes and panels).
    static QPolygonF convexHull(std::vector<QPointF> points);
    static QPolygonF convexHull(const QPointF* points, int count); // at most 16 points
};

} // namespace chart
