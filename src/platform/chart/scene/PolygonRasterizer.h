#pragma once

#include <QImage>
#include <QPointF>
#include <vector>

namespace chart {

// Fills convex polygons straight into an ARGB32 premultiplied image, anti-aliased (four samples a
// pixel row, exact coverage along it). Far quicker than QPainter for the thousands of small faces of
// a dense 3D view, where QPainter's per-polygon set-up dominates. Polygons are clipped to the image.
class PolygonRasterizer {
public:
    explicit PolygonRasterizer(QImage& target);
    // Works on rows firstRow..lastRow of a buffer of rows of width pixels only (a band).
    PolygonRasterizer(uchar* bits, qsizetype bytesPerLine, int width, int firstRow, int lastRow);
    void fillConvex(const QPointF* points, int count, QRgb premultiplied);

    // Fills count polygons in order (sizes[i] corners each, taken one after another from points,
    // shifted by offset), cutting the image into bands filled side by side on several threads when
    // there is much to fill. The picture is the same as filling them one by one.
    // grow moves each corner that many pixels away from the polygon's centre, so that faces which
    // share an edge leave no seam.
    static void fillMany(QImage& target, const QPointF* points, const int* sizes, const QRgb* premultiplied,
                         int count, QPointF offset, double grow = 0);

    // Moves every edge of a convex polygon outwards by d (corners along their bisectors): faces that
    // share an edge then overlap by a hair, and no background seam shows between them.
    static void growConvex(QPointF* points, int count, double d);

private:
    bool fillByArea(const QPointF* points, int count, QRgb premultiplied); // false: falls outside
    uchar* bits_;
    qsizetype stride_;
    int width_, firstRow_, lastRow_;
    std::vector<float> edge_; // per pixel of a row: the coverage summed so far
    std::vector<float> area_; // signed area over a polygon's bounds
    std::vector<int> span_;   // per row of those bounds: the first and last column an edge touches
};

} // namespace chart
