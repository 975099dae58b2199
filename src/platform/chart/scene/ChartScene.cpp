/*
 * Looks things up in a finished scene by linear scans that change nothing, with region searches
 * running backwards so that the region added last wins an overlap.
 */
#include "chart/scene/ChartScene.h"

namespace chart {

std::optional<HitRegion> ChartScene::hitTest(const QPointF& pixel) const {
    for (auto it = hitRegions.rbegin(); it != hitRegions.rend(); ++it)
        if (it->contains(pixel)) return *it;
    return std::nullopt;
}

std::optional<QPointF> ChartScene::hitCentre(int set, int point) const {
    for (auto it = hitRegions.rbegin(); it != hitRegions.rend(); ++it)
        if (it->set == set && it->point == point) return it->centre();
    return std::nullopt;
}

double ChartScene::sdkInfo(int item) const {
    switch (item) {
    case 1:
        return xAxis.max;
    case 2:
        return xAxis.min;
    case 3:
        return yAxis.max;
    case 4:
        return yAxis.min;
    case 5:
        return xAxis.max - xAxis.min;
    case 6:
        return yAxis.max - yAxis.min;
    default:
        return 0;
    }
}

// The first fit with this set number, or null when there is none. The pointer goes into fits, so a
// change to that vector can leave it dangling.
const FitRecord* ChartScene::fitOf(int set) const {
    for (const FitRecord& f : fits)
        if (f.set == set) return &f;
    return nullptr;
}

// The pointers keep painting order and go into primitives; an add() that makes the vector grow
// invalidates them.
std::vector<const ScenePrimitive*> ChartScene::withRole(PrimitiveRole role) const {
    std::vector<const ScenePrimitive*> out;
    for (const ScenePrimitive& p : primitives)
        if (p.role == role) out.push_back(&p);
    return out;
}

std::vector<const ScenePrimitive*> ChartScene::withRole(PrimitiveRole role, AxisId axis) const {
    std::vector<const ScenePrimitive*> out;
    for (const ScenePrimitive& p : primitives)
        if (p.role == role && p.axis == axis) out.push_back(&p);
    return out;
}

} // namespace chart
