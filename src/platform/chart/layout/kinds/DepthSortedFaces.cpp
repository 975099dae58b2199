/*
 * Paints the gathered faces into the scene from the largest depth to the smallest, each with its
 * click region, its filled polygon and any line drawn over it, and leaves the list empty for the
 * next use.
 */
#include "chart/layout/kinds/DepthSortedFaces.h"

#include "chart/layout/LayoutContext.h"

#include <algorithm>

namespace chart {

void DepthSortedFaces::emit(LayoutContext& ctx) {
    std::stable_sort(faces_.begin(), faces_.end(),
                     [](const Face& a, const Face& b) { return a.depth > b.depth; });
    for (Face& f : faces_) {
        // The click region needs the points, so it is made before the move below takes them out of
        // the face.
        if (f.clickable) ctx.scene.addHit(HitRegion::shape(f.set, f.point, f.polygon));
        ScenePrimitive p;
        p.shape = PrimitiveShape::Polygon;
        p.role = f.role;
        p.set = f.set;
        p.point = f.point;
        p.value = f.value;
        p.points = std::move(f.polygon);
        p.pen = f.pen;
        p.brush = f.brush;
        ctx.scene.add(std::move(p));
        if (f.edge.size() >= 2) {
            ScenePrimitive e;
            e.shape = PrimitiveShape::Polyline;
            e.role = PrimitiveRole::Line;
            e.set = f.set;
            e.point = f.point;
            e.points = std::move(f.edge);
            e.pen = f.edgePen;
            ctx.scene.add(std::move(e));
        }
    }
    faces_.clear();
}

} // namespace chart
