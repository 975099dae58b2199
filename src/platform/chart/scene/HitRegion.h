#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSharedData>
#include <cstdint>

namespace chart {

// The clickable place of one drawn data point. Kept as a rectangle, circle or polygon rather than a
// general path, and small (a scatter holds one region per point: a million-point graph holds a
// million of them): the bounds in single precision, which is ample for pixels, and the corners of a
// polygon only where there is one. path() gives the general form.
struct HitRegion {
    // Hull: the convex outline of up to eight points (a box of a 3D view).
    enum class Kind : uint8_t { Rect, Ellipse, Polygon, Hull };
    // 1-based (a set up to 32,768, the overlay beside the most sets; a point up to 32,767): two bytes
    // each, so that with the bounds and the corners' pointer a region takes 32 bytes.
    uint16_t set = 0, point = 0;
    Kind kind = Kind::Rect;

    // The bounds: a Rect's or an Ellipse's shape, and the bounds of a Polygon or Hull.
    QRectF rect() const { return QRectF(QPointF(x0_, y0_), QPointF(x1_, y1_)); }
    bool contains(const QPointF& p) const;
    QPointF centre() const;
    QPainterPath path() const;
    // The outline as a polygon (a Rect's or Ellipse's bounds as four corners).
    QPolygonF outline() const;

    static HitRegion box(int set, int point, const QRectF& r);
    static HitRegion circle(int set, int point, const QPointF& centre, double radius);
    static HitRegion shape(int set, int point, const QPolygonF& polygon);
    static HitRegion hull(int set, int point, const QPointF* points, int count); // count <= 8

private:
    struct Corners : QSharedData {
        QPolygonF points;
    };
    void setBounds(const QRectF& r);
    static QExplicitlySharedDataPointer<const Corners> cornersOf(const QPolygonF& polygon);

    float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    QExplicitlySharedDataPointer<const Corners> corners_; // Polygon and Hull; shared by copies
};

} // namespace chart
