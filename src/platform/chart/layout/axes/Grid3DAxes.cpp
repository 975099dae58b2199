/*
 * Sizes the floor of a 3D box from the numbers of points and rows, then sets its height scale,
 * labels and visibility flags. The placement selects both the cell size and the matching position
 * formula, so the constructor and the two position methods must change together. Box sizes and
 * cells have to be set before the labels, which are placed through xOf and zOf.
 */
#include "chart/layout/axes/Grid3DAxes.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/CategoryText.h"

#include <algorithm>
#include <cmath>

namespace chart {

Grid3DAxes::Grid3DAxes(const LayoutContext& ctx, int points, int rows, Placement placement, double lo,
                       double hi)
    : placement_(placement), points_(std::max(points, 1)), rows_(std::max(rows, 1)) {
    const ChartModel& m = ctx.model;
    if (placement == Placement::GridLines) {
        // A surface looks best on a squarish floor: the shorter side is at least half the longer.
        const double ratio = double(std::max(rows_ - 1, 1)) / double(std::max(points_ - 1, 1));
        // For 11 points and 5 rows the ratio is 0.4, so halfX is 1 and halfZ is raised to 0.55.
        box.halfX = ratio <= 1 ? 1.0 : std::max(1.0 / ratio, 0.55);
        box.halfZ = ratio <= 1 ? std::max(ratio, 0.55) : 1.0;
        cellX_ = points_ > 1 ? 2 * box.halfX / (points_ - 1) : 2 * box.halfX;
        cellZ_ = rows_ > 1 ? 2 * box.halfZ / (rows_ - 1) : 2 * box.halfZ;
    } else {
        const double ratio = double(rows_) / double(points_);
        box.halfX = ratio <= 1 ? 1.0 : std::max(1.0 / ratio, 0.3);
        box.halfZ = ratio <= 1 ? std::clamp(ratio, 0.3, 1.0) : 1.0;
        cellX_ = 2 * box.halfX / points_;
        cellZ_ = 2 * box.halfZ / rows_;
    }
    box.height = 1.0;
    // Written as a negation so that a NaN bound also falls back to 0..1.
    if (!(lo <= hi)) lo = 0, hi = 1;
    box.heights = m.YAxisMax() > m.YAxisMin() ? AxisScale::fixed(m.YAxisMin(), m.YAxisMax(), 5)
                                              : AxisScale::nice(lo, hi, 5);

    const CategoryText names(m);
    for (int p = 1; p <= points_; ++p) box.xLabels.emplace_back(xOf(p), names.of(p));
    box.labelRows(m, rows_, [this](int s) { return zOf(s); });
    box.showX = m.XAxisStyle() != 2;
    box.showHeight = m.YAxisStyle() != 2;
    box.showZ = m.ZAxisStyle() != 2;
    box.floorGrid = m.XAxisStyle() == 1 || m.ZAxisStyle() == 1;
}

double Grid3DAxes::xOf(int p) const {
    if (placement_ == Placement::GridLines) return points_ > 1 ? -box.halfX + (p - 1) * cellX_ : 0.0;
    // Slot centres: 4 points with halfX 1 give cells 0.5 wide, with point 1 at -0.75.
    return -box.halfX + (p - 0.5) * cellX_;
}

double Grid3DAxes::zOf(int s) const {
    if (placement_ == Placement::GridLines) return rows_ > 1 ? -box.halfZ + (s - 1) * cellZ_ : 0.0;
    return -box.halfZ + (s - 0.5) * cellZ_;
}

} // namespace chart
