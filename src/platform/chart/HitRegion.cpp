/*
 * Builds the hit areas of data points and answers whether a point lies in one, where its centre is
 * and what its path looks like. The factory functions store the bounds in rect for each kind they
 * make, and the queries rely on it.
 */
#include "chart/HitRegion.h"

namespace chart {

bool HitRegion::contains(const QPointF& p) const {
    switch (kind) {
    case Kind::Rect:
        return rect.contains(p);
    case Kind::Ellipse: {
        const double rx = rect.width() / 2, ry = rect.height() / 2;
        // Guards the divisions below; a circle of radius 0 therefore contains nothing.
        if (rx <= 0 || ry <= 0) return false;
        const QPointF c = rect.center();
        // Scales the ellipse to a unit circle. With centre (10, 10) and radius 5, (13, 13) gives
        // 0.72 and is inside, (14, 14) gives 1.28 and is not.
        const double dx = (p.x() - c.x()) / rx, dy = (p.y() - c.y()) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    case Kind::Polygon:
        // The bounds test is a cheap rejection before the walk along the edges.
        return rect.contains(p) && polygon.containsPoint(p, Qt::OddEvenFill);
    }
    return false;
}

QPointF HitRegion::centre() const {
    if (kind != Kind::Polygon || polygon.isEmpty()) return rect.center();
    // The centroid of the polygon's area: inside for the convex shapes the layouts make.
    double a = 0, cx = 0, cy = 0;
    for (int i = 0, n = int(polygon.size()); i < n; ++i) {
        const QPointF p = polygon[i], q = polygon[(i + 1) % n];
        const double cross = p.x() * q.y() - q.x() * p.y();
        // Sums to twice the signed area, hence 3 * a below where the centroid formula has six
        // times the area. The sign cancels, so either winding works. The square from (0, 0) to (2,
        // 2) gives a = 8, cx = 24 and x = 1.
        a += cross;
        cx += (p.x() + q.x()) * cross;
        cy += (p.y() + q.y()) * cross;
    }
    // A polygon without area would divide by zero, so the middle of its bounds serves instead.
    if (qFuzzyIsNull(a)) return rect.center();
    return QPointF(cx / (3 * a), cy / (3 * a));
}

QPainterPath HitRegion::path() const {
    QPainterPath path;
    switch (kind) {
    case Kind::Rect:
        path.addRect(rect);
        break;
    case Kind::Ellipse:
        path.addEllipse(rect);
        break;
    case Kind::Polygon:
        path.addPolygon(polygon);
        path.closeSubpath();
        break;
    }
    return path;
}

HitRegion HitRegion::box(int set, int point, const QRectF& r) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Rect;
    // Normalized so that a rectangle given with negative width or height keeps the same area with
    // positive sizes.
    h.rect = r.normalized();
    return h;
}

HitRegion HitRegion::circle(int set, int point, const QPointF& c, double radius) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Ellipse;
    h.rect = QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    return h;
}

HitRegion HitRegion::shape(int set, int point, const QPolygonF& polygon) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Polygon;
    h.polygon = polygon;
    h.rect = polygon.boundingRect();
    return h;
}

} // namespace chart
