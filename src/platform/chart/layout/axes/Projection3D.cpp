#include "chart/layout/axes/Projection3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

Projection3D::Projection3D(double rotationDegrees, double elevationDegrees, int perspective)
    : perspective_(std::clamp(perspective, 0, 100)) {
    const double r = rotationDegrees * M_PI / 180.0, e = elevationDegrees * M_PI / 180.0;
    cr_ = std::cos(r);
    sr_ = std::sin(r);
    ce_ = std::cos(e);
    se_ = std::sin(e);
}

Vec3 Projection3D::rotate(const Vec3& p) const {
    const Vec3 q{p.x - centre_.x, p.y - centre_.y, p.z - centre_.z};
    // Turn about the vertical axis, then tilt: far points rise on the screen as the eye goes up.
    const double x1 = q.x * cr_ + q.z * sr_;
    const double z1 = -q.x * sr_ + q.z * cr_; // positive: away from the eye
    const double y2 = q.y * ce_ + z1 * se_;
    const double z2 = z1 * ce_ - q.y * se_;
    return {x1, y2, -z2}; // view space: z towards the eye
}

Vec3 Projection3D::toView(const Vec3& d) const {
    const double x1 = d.x * cr_ + d.z * sr_;
    const double z1 = -d.x * sr_ + d.z * cr_;
    return {x1, d.y * ce_ + z1 * se_, -(z1 * ce_ - d.y * se_)};
}

QPointF Projection3D::raw(const Vec3& p) const {
    const Vec3 v = rotate(p);
    const double f = eye_ > 0 ? eye_ / std::max(eye_ - v.z, eye_ * 0.05) : 1.0;
    return QPointF(v.x * f, -v.y * f);
}

double Projection3D::depth(const Vec3& p) const {
    return -rotate(p).z;
}

void Projection3D::fitTo(const QRectF& target, double halfX, double height, double halfZ) {
    centre_ = {0, height / 2, 0};
    const double radius = std::sqrt(halfX * halfX + halfZ * halfZ + height * height / 4);
    // Perspective 1..100 brings the eye from far away to about 1.6 radii from the centre.
    eye_ = perspective_ == 0 ? 0.0 : radius * (1.0 + 60.0 / perspective_);
    scale_ = 1;
    offset_ = QPointF(0, 0);
    // The bounds over a full turn, so that the fit does not change while the view revolves.
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    const double savedC = cr_, savedS = sr_;
    for (int step = 0; step < 36; ++step) {
        const double a = step * M_PI / 18.0;
        cr_ = std::cos(a);
        sr_ = std::sin(a);
        for (int i = 0; i < 8; ++i) {
            const Vec3 c{(i & 1) ? halfX : -halfX, (i & 2) ? height : 0.0, (i & 4) ? halfZ : -halfZ};
            const QPointF q = raw(c);
            minX = std::min(minX, q.x());
            maxX = std::max(maxX, q.x());
            minY = std::min(minY, q.y());
            maxY = std::max(maxY, q.y());
        }
    }
    cr_ = savedC;
    sr_ = savedS;
    const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
    scale_ = std::min(target.width() / w, target.height() / h);
    offset_ = QPointF(target.center().x() - (minX + maxX) / 2 * scale_,
                      target.center().y() - (minY + maxY) / 2 * scale_);
}

Vec3 Projection3D::towardsEye() const {
    // The view's +z taken back through the tilt and the turn.
    return {sr_ * ce_, se_, -cr_ * ce_};
}

Vec3 Projection3D::eyeInWorld() const {
    const Vec3 d = towardsEye();
    return {centre_.x + d.x * eye_, centre_.y + d.y * eye_, centre_.z + d.z * eye_};
}

bool Projection3D::facesEye(const Vec3& point, const Vec3& normal) const {
    const Vec3 n = toView(normal);
    if (eye_ <= 0) return n.z > 1e-12;
    const Vec3 v = rotate(point);
    return n.x * (0 - v.x) + n.y * (0 - v.y) + n.z * (eye_ - v.z) > 1e-12;
}

} // namespace chart
