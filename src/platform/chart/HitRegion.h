#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <array>

namespace chart {

// The clickable place of one drawn data point. Kept as a rectangle, circle or polygon rather than a
// general path, so that a graph of 32,767 points lays out quickly; path() gives the general form.
struct HitRegion {
    // Hull: the convex outline of up to eight points kept in place (a box of a 3D view), so that
    // a view of ten thousand boxes makes no allocation per box.
    enum class Kind { Rect, Ellipse, Polygon, Hull };
    int set = 0, point = 0; // 1-based
    Kind kind = Kind::Rect;
    QRectF rect;                    // Rect and Ellipse; the bounds of a Polygon or Hull
    QPolygonF polygon;              // Polygon
    std::array<float, 16> hullXY{}; // Hull: up to eight corners, x and y in turn (kept small: a
    int cornerCount = 0;            // scatter holds one region per point)

    bool contains(const QPointF& p) const;
    QPointF centre() const;
    QPainterPath path() const;
    // The outline as a polygon (the hull of a Hull; a Rect's or Ellipse's bounds as four corners).
    QPolygonF outline() const;

    static HitRegion box(int set, int point, const QRectF& r);
    static HitRegion circle(int set, int point, const QPointF& centre, double radius);
    static HitRegion shape(int set, int point, const QPolygonF& polygon);
    static HitRegion hull(int set, int point, const QPointF* points, int count); // count <= 8
};

} // namespace chart
