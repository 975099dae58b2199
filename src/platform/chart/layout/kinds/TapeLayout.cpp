/*
 * Draws each set as a ribbon in a 3D box. The value range fixes the grid and box first, and the
 * projection follows from them. Each set's line of values is then cut into pieces, and each piece
 * becomes one flat four-cornered face. The faces of all sets gather in one depth-sorted list, so
 * ribbons reach the scene only at emit(), after the back of the box and before the labels.
 */
#include "chart/layout/kinds/TapeLayout.h"

#include "chart/layout/LayoutContext.h"
#include "chart/layout/axes/Grid3DAxes.h"
#include "chart/layout/kinds/DepthSortedFaces.h"
#include "chart/layout/kinds/SeriesPieces3D.h"
#include "chart/model/ValueRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

void TapeLayout::layout(LayoutContext& ctx) const {
    const ChartModel& m = ctx.model;
    const int n = m.NumPoints(), sets = m.NumSets();
    const ValueRange range = ValueRange::ofValues(m, 1, sets, n);
    const Grid3DAxes grid(ctx, n, sets, Grid3DAxes::Placement::Slots, range.lo, range.hi);
    const Box3DAxes& box = grid.box;
    const Projection3D view = Box3DFrame::project(ctx, ctx.contentRect, box);
    ctx.scene.plotRect = ctx.contentRect;
    ctx.scene.xAxis = {0.5, n + 0.5, false, true};
    ctx.scene.yAxis = {box.heights.min, box.heights.max, false, true};
    Box3DFrame::drawBack(ctx, view, box);

    // The ribbon takes 64% of its set's slot in depth, which leaves a gap to the next one.
    const double halfDepth = grid.cellZ() * 0.32;
    const double seam = ctx.stroke(0.7), lineW = ctx.stroke(1.3);
    DepthSortedFaces faces;
    faces.reserve(size_t(2 * n) * size_t(sets));
    for (int s = 1; s <= sets; ++s) {
        const double z0 = grid.zOf(s) - halfDepth, z1 = grid.zOf(s) + halfDepth;
        // The long edge nearer the eye carries the line of values.
        const double zNear =
            view.depth({0, box.height / 2, z0}) < view.depth({0, box.height / 2, z1}) ? z0 : z1;
        const auto value = [&m, s](int p) { return m.value(s, p); };
        const std::vector<int> kept = SeriesPieces3D::visiblePoints(n, grid, view, grid.zOf(s), {value});
        for (const SeriesPieces3D::Piece& piece : SeriesPieces3D::of(n, kept, grid, value)) {
            const double ya = box.worldY(piece.a), yb = box.worldY(piece.b);
            const Vec3 corners[4] = {
                {piece.xa, ya, z0}, {piece.xb, yb, z0}, {piece.xb, yb, z1}, {piece.xa, ya, z1}};
            // At right angles to the piece in the x-y plane: a piece 2 wide that rises by 1 gives
            // (-1, 2, 0). It is turned round when it points away from the eye, so a ribbon seen
            // from below is shaded by its visible side.
            Vec3 normal{-(yb - ya), piece.xb - piece.xa, 0};
            const Vec3 mid{(piece.xa + piece.xb) / 2, (ya + yb) / 2, (z0 + z1) / 2};
            if (!view.facesEye(mid, normal)) normal = {-normal.x, -normal.y, -normal.z};
            const QColor base = ctx.pointColour(s, piece.point);
            const QColor fill = Box3DFrame::shade(base, view, normal);
            DepthSortedFaces::Face f;
            for (const Vec3& c : corners) f.polygon << view.project(c);
            // One depth, taken at the middle, stands for the whole face in the sorting.
            f.depth = view.depth(mid);
            f.brush = QBrush(fill);
            f.pen =
                QPen(fill, seam, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); // hides the seams between pieces
            f.set = s;
            f.point = piece.point;
            // The owning point's own value, not the height at either end of the piece.
            f.value = m.value(s, piece.point);
            f.edge << view.project({piece.xa, ya, zNear}) << view.project({piece.xb, yb, zNear});
            f.edgePen = QPen(base.darker(150), lineW, Qt::SolidLine, Qt::FlatCap);
            faces.add(std::move(f));
        }
    }
    faces.emit(ctx);
    Box3DFrame::drawLabels(ctx, view, box);
    SeriesPieces3D::drawPointLabels(ctx, view, [&](int s, int p) {
        return Vec3{grid.xOf(p), box.worldY(m.value(s, p)), grid.zOf(s)};
    });
}

} // namespace chart
