#pragma once

#include "chart/Projection3D.h"

#include <functional>
#include <vector>

namespace chart {

class ChartModel;
class Grid3DAxes;
class LayoutContext;

// A set's line of values cut into pieces that each belong to one point: point p owns the line from
// halfway to its left neighbour to halfway to its right one, so a click anywhere on a tape or slab
// finds the nearest point. A single point owns a short flat piece.
class SeriesPieces3D {
public:
    struct Piece {
        int point = 0;
        double xa = 0, xb = 0; // world x of the ends
        double a = 0, b = 0;   // the values at the ends, in data units
    };
    static std::vector<Piece> of(int points, const Grid3DAxes& grid, const std::function<double(int)>& value);
    static std::vector<Piece> of(const ChartModel& m, const Grid3DAxes& grid, int set);

    // PointLabel texts above their points; at(set, point) is the point's place in the world.
    static void drawPointLabels(LayoutContext& ctx, const Projection3D& view,
                                const std::function<Vec3(int, int)>& at);
};

} // namespace chart
