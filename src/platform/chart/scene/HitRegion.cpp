/*
 * Builds the clickable shape of a data point and answers whether a pixel lies in it, where its
 * middle is and what its outline looks like. Each factory fills the float bounds; hull and polygon
 * regions also carry a corner list behind a counted pointer, while boxes and circles are described
 * by their bounds alone. The queries choose their method by kind, so kind, bounds and corners have
 * to agree.
 */
#include "chart/scene/HitRegion.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// The sign tells which way the path o, a, b turns; zero means the three lie on one line.
double cross(const QPointF& o, const QPointF& a, const QPointF& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

QPolygonF hullOf(const QPointF* points, int count) {
    std::array<QPointF, 8> p{};
    count = std::clamp(count, 0, 8);
    std::copy(points, points + count, p.begin());
    std::sort(p.begin(), p.begin() + count, [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    QPolygonF out;
    if (count < 3) {
        for (int i = 0; i < count; ++i) out << p[size_t(i)];
        return out;
    }
    std::array<QPointF, 18> h{};
    int k = 0;
    // Monotone chain over the sorted points: one side from left to right, then the other side
    // back. Popping at <= 0 also drops duplicates and points in the middle of an edge, such as
    // (1,0) between (0,0) and (2,0).
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && cross(h[size_t(k - 2)], h[size_t(k - 1)], p[size_t(i)]) <= 0) --k;
        h[size_t(k++)] = p[size_t(i)];
    }
    // t keeps the finished first side from being popped while the second is built.
    for (int i = count - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[size_t(k - 2)], h[size_t(k - 1)], p[size_t(i - 1)]) <= 0) --k;
        h[size_t(k++)] = p[size_t(i - 1)];
    }
    for (int i = 0; i < k - 1; ++i) out << h[size_t(i)];
    return out;
}

} // namespace

QExplicitlySharedDataPointer<const HitRegion::Corners> HitRegion::cornersOf(const QPolygonF& polygon) {
    // The intrusive pointer owns what it is given: eight bytes in every region, where a shared_ptr
    // would take sixteen.
    auto* corners = new Corners;
    corners->points = polygon;
    return QExplicitlySharedDataPointer<const Corners>(corners);
}

void HitRegion::setBounds(const QRectF& r) {
    // Puts reversed edges in order: left 10 with width -4 is kept as 6 to 10.
    const QRectF n = r.normalized();
    x0_ = float(n.left());
    y0_ = float(n.top());
    x1_ = float(n.right());
    y1_ = float(n.bottom());
}

bool HitRegion::contains(const QPointF& p) const {
    const QRectF bounds = rect();
    switch (kind) {
    case Kind::Rect:
        return bounds.contains(p);
    case Kind::Ellipse: {
        const double rx = bounds.width() / 2, ry = bounds.height() / 2;
        // An ellipse without extent can't be hit; returning here also keeps the divisions below
        // from a zero.
        if (rx <= 0 || ry <= 0) return false;
        const QPointF c = bounds.center();
        const double dx = (p.x() - c.x()) / rx, dy = (p.y() - c.y()) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    case Kind::Polygon:
    case Kind::Hull:
        return bounds.contains(p) && corners_ && corners_->points.containsPoint(p, Qt::OddEvenFill);
    }
    return false;
}

QPointF HitRegion::centre() const {
    if (kind != Kind::Polygon && kind != Kind::Hull) return rect().center();
    const QPolygonF polygon = outline();
    if (polygon.isEmpty()) return rect().center();
    // The centroid of the polygon's area: inside for the convex shapes the layouts make.
    double a = 0, cx = 0, cy = 0;
    for (int i = 0, n = int(polygon.size()); i < n; ++i) {
        const QPointF p = polygon[i], q = polygon[(i + 1) % n];
        const double cross = p.x() * q.y() - q.x() * p.y();
        a += cross;
        cx += (p.x() + q.x()) * cross;
        cy += (p.y() + q.y()) * cross;
    }
    // Corners on one line, or fewer than three, enclose no area to divide by.
    if (qFuzzyIsNull(a)) return rect().center();
    // a is twice the signed area, so 3a is six areas, and the sign cancels for either winding. The
    // square from (0,0) to (2,2) has a = 8 and cx = 24, which gives 1.
    return QPointF(cx / (3 * a), cy / (3 * a));
}

QPainterPath HitRegion::path() const {
    QPainterPath path;
    switch (kind) {
    case Kind::Rect:
        path.addRect(rect());
        break;
    case Kind::Ellipse:
        path.addEllipse(rect());
        break;
    case Kind::Polygon:
    case Kind::Hull:
        path.addPolygon(outline());
        path.closeSubpath();
        break;
    }
    return path;
}

// An ellipse gives its bounding rectangle here, not its curve; path() has the curve.
QPolygonF HitRegion::outline() const {
    if (kind == Kind::Polygon || kind == Kind::Hull) return corners_ ? corners_->points : QPolygonF();
    return QPolygonF(rect());
}

HitRegion HitRegion::hull(int set, int point, const QPointF* points, int count) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Hull;
    count = std::clamp(count, 0, 8);
    h.corners_ = cornersOf(hullOf(points, count));
    h.setBounds(h.corners_->points.boundingRect());
    return h;
}

HitRegion HitRegion::box(int set, int point, const QRectF& r) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Rect;
    h.setBounds(r);
    return h;
}

HitRegion HitRegion::circle(int set, int point, const QPointF& c, double radius) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Ellipse;
    // fabs stands in for the normalizing in setBounds: a negative radius can't put x0_ to the
    // right of x1_.
    const double r = std::fabs(radius); // set straight: a scatter makes a million of them
    h.x0_ = float(c.x() - r);
    h.y0_ = float(c.y() - r);
    h.x1_ = float(c.x() + r);
    h.y1_ = float(c.y() + r);
    return h;
}

HitRegion HitRegion::shape(int set, int point, const QPolygonF& polygon) {
    HitRegion h;
    h.set = set;
    h.point = point;
    h.kind = Kind::Polygon;
    h.setBounds(polygon.boundingRect());
    h.corners_ = cornersOf(polygon);
    return h;
}

} // namespace chart
