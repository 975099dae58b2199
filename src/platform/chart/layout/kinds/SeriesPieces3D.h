#pragma once

#include "chart/layout/axes/Projection3D.h"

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
    // The same over the kept points only (ascending): each owns the line halfway to its kept
    // neighbours.
    static std::vector<Piece> of(int points, const std::vector<int>& kept, const Grid3DAxes& grid,
                                 const std::function<double(int)>& value);

    // The points of a line at depth z that can change its picture. Of consecutive points within two
    // pixels of one another along the line on screen, only the first, the last, and the lowest and
    // highest of each value are kept, and every missing point, so that no gap is bridged: the
    // outline and the peaks stay where they are. Points a pixel or more apart are all kept. A tape
    // of 32,767 points across a thousand pixels is then made of a few thousand pieces.
    static std::vector<int> visiblePoints(int points, const Grid3DAxes& grid, const Projection3D& view,
                                          double z, const std::vector<std::function<double(int)>>& values);

    // PointLabel texts above their points; at(set, point) is the point's place in the world.
    static void drawPointLabels(LayoutContext& ctx, const Projection3D& view,
                                const std::function<Vec3(int, int)>& at);
};

} // namespace chart
