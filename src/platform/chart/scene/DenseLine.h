#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>

namespace chart {

// A line of many points drawn straight into an image, pixel column by pixel column: in each of
// four sample lines of a column the pen's round-ended stroke of every segment near it covers one
// span of rows, and the pixel takes the share of those spans it holds. A line whose points go left
// to right only covers one span in each sample line, so that the picture is the stroked line's at
// pixel resolution, at the cost of the pixels it inks rather than of the segments stroked (a line
// of 32,767 points across a thousand columns strokes as slowly as thirty thousand short lines).
class DenseLine {
public:
    // Whether a line can be drawn this way: points going left to right (x never falling), finite.
    static bool suits(const QPolygonF& line);
    // Paints line with a solid round pen of the given width and premultiplied colour onto an
    // ARGB32 premultiplied image, within clip (image pixels).
    static void paint(QImage& image, const QPolygonF& line, double width, QRgb premultiplied,
                      const QRectF& clip);
};

} // namespace chart
