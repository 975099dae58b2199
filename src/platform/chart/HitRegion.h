#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace chart {

// The clickable place of one drawn data point. Kept as a rectangle, circle or polygon rather than a
// general path, so that a graph of 32,767 points lays out quickly; path() gives the general form.
struct HitRegion {
    enum class Kind { Rect, Ellipse, Polygon };
    int set = 0, point = 0; // 1-based
    Kind kind = Kind::Rect;
    QRectF rect;       // Rect and Ellipse; the bounds of a Polygon
    QPolygonF polygon; // Polygon

    bool contains(const QPointF& p) const;
    QPointF centre() const;
    QPainterPath path() const;

    static HitRegion box(int set, int point, const QRectF& r);
    static HitRegion circle(int set, int point, const QPointF& centre, double radius);
    static HitRegion shape(int set, int point, const QPolygonF& polygon);
};

} // namespace chart
