#pragma once

#include <QByteArray>
#include <QImage>

namespace chart {

// A chart's picture as a PNG file's bytes, made for speed: rows filtered by the pixel above (a
// chart's flat areas and straight lines then become runs of zeros) and packed by zlib's quickest
// level, in bands of rows on several threads. Qt's writer tries every filter on every row and takes
// most of a chart's time to save. The resolution goes with it.
class PngEncoder {
public:
    // An opaque picture (every pixel's alpha 255, in any 32-bit format) is written as RGB, any other
    // as RGBA. Empty when zlib fails (out of memory).
    static QByteArray encode(const QImage& image, bool opaque);
};

} // namespace chart
