#pragma once

#include <QPointF>
#include <QRectF>
#include <array>

namespace chart {

// A point of the 3D kinds' world: x across (points), y up (values), z in depth (sets, away from a
// viewer at Rotation 0).
struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// The view of the 3D kinds: a turn about the vertical axis by Rotation degrees, a tilt by Elevation
// degrees (positive looks down on the floor), and a perspective divide whose eye comes nearer as
// Perspective grows (0 is a parallel projection). fitTo() scales and centres a world box into a
// rectangle so that it fits at every rotation: the graph keeps its size while it turns.
class Projection3D {
public:
    Projection3D(double rotationDegrees, double elevationDegrees, int perspective);

    // Fits the box [-halfX, halfX] x [0, height] x [-halfZ, halfZ] into target.
    void fitTo(const QRectF& target, double halfX, double height, double halfZ);

    QPointF project(const Vec3& p) const {
        // The turn and the tilt, then the perspective divide, then the fit (inline: a dense view
        // projects a few hundred thousand points per frame).
        const double qx = p.x - centre_.x, qy = p.y - centre_.y, qz = p.z - centre_.z;
        const double x1 = qx * cr_ + qz * sr_;
        const double z1 = -qx * sr_ + qz * cr_;
        const double y2 = qy * ce_ + z1 * se_;
        const double towards = qy * se_ - z1 * ce_;
        double f = 1.0;
        if (eye_ > 0) {
            const double d = eye_ - towards;
            f = eye_ / (d > eye_ * 0.05 ? d : eye_ * 0.05);
        }
        return QPointF(x1 * f * scale_ + offset_.x(), -y2 * f * scale_ + offset_.y());
    }
    // Distance along the line of sight from the world's centre: larger is farther from the eye.
    double depth(const Vec3& p) const;
    // A world direction turned into view space (x right, y up, z towards the eye).
    Vec3 toView(const Vec3& direction) const;
    // A world point in view space, before the perspective divide.
    Vec3 viewPoint(const Vec3& p) const { return rotate(p); }
    // Whether a face with this outward normal through this point faces the eye.
    bool facesEye(const Vec3& pointOnFace, const Vec3& outwardNormal) const;
    // Where the eye is in world units (a perspective view), or the world direction towards it (a
    // parallel view): a face whose outward normal points there is seen.
    Vec3 eyeInWorld() const;
    Vec3 towardsEye() const;
    // The turn about the vertical axis alone: how far back a floor point lies (larger is farther).
    double floorDepth(double x, double z) const { return -x * sr_ + z * cr_; }
    // The eye distance in world units (0 for a parallel projection).
    double eyeDistance() const { return eye_; }

private:
    Vec3 rotate(const Vec3& p) const; // into view space before the perspective divide
    QPointF raw(const Vec3& p) const; // projected, before fitting
    double cr_, sr_, ce_, se_;
    int perspective_;
    double eye_ = 0;
    double scale_ = 1;
    QPointF offset_;
    Vec3 centre_;
};

} // namespace chart
