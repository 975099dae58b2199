#pragma once

#include "chart/layout/axes/Box3DFrame.h"

namespace chart {

class LayoutContext;

// The box of the 3D kinds that lay their points out along X and their sets (or rows) in depth: tape,
// 3D area and surface. Points stand at slots across the box (tape, area) or at grid lines from one
// side to the other (surface); rows the same in depth. Labels: X by the category rule (Label, X
// position, number, or date), depth by ZLabel (one per row, or ZAxisTicks of them spread over the
// rows), heights by round numbers. XAxisStyle, YAxisStyle and ZAxisStyle 2 hide an axis's labels;
// 1 adds grid lines on the floor.
class Grid3DAxes {
public:
    enum class Placement { Slots, GridLines };

    Grid3DAxes(const LayoutContext& ctx, int points, int rows, Placement placement, double lo, double hi);

    Box3DAxes box;
    double xOf(int point) const;
    double zOf(int row) const;
    double cellX() const { return cellX_; }
    double cellZ() const { return cellZ_; }
    // The point halfway between two neighbours (the edge of a slot).
    double xBetween(int left, int right) const { return (xOf(left) + xOf(right)) / 2; }

private:
    Placement placement_;
    int points_, rows_;
    double cellX_ = 1, cellZ_ = 1;
};

} // namespace chart
