#pragma once

#include "chart/scene/ScenePrimitive.h"

#include <QPen>
#include <QPolygonF>
#include <vector>

namespace chart {

class LayoutContext;

// Faces of the 3D kinds gathered, then painted from the farthest to the nearest (the painter's
// algorithm), each with its click region in the same order so that what lies in front is what a
// click finds. Faces of one solid share a depth and keep the order they were added in.
class DepthSortedFaces {
public:
    struct Face {
        QPolygonF polygon;
        double depth = 0; // larger is farther from the eye
        QBrush brush;
        QPen pen = QPen(Qt::NoPen);
        PrimitiveRole role = PrimitiveRole::Face3D;
        int set = 0, point = 0;
        double value = 0;
        bool clickable = true;
        QPolygonF edge; // an open line drawn over the face, such as the data line along a tape
        QPen edgePen;
    };

    void add(Face face) { faces_.push_back(std::move(face)); }
    void reserve(size_t n) { faces_.reserve(n); }
    size_t size() const { return faces_.size(); }
    void emit(LayoutContext& ctx);

private:
    std::vector<Face> faces_;
};

} // namespace chart
