#pragma once

#include "chart/scene/ChartPainter.h"
#include "chart/scene/ChartScene.h"

#include <QByteArray>
#include <QString>

namespace chart {

// Writes a scene as a placeable Windows metafile of vector records: pens, brushes and fonts, lines,
// polygons, rectangles, ellipses and text, in logical units scaled so that the largest side fits in
// 16 bits (at most 1440 units per inch). Text outside Latin-1 is written as filled outlines, since a
// metafile's text records carry single-byte characters; an image (which the chart paints only on
// raster devices) becomes one stretched bitmap record.
class WmfWriter {
public:
    static QByteArray write(const ChartScene& scene, ChartPainter::Mode mode = ChartPainter::Mode::Colour);
    // Replaces path through a temporary file: 76 when its folder is missing, 75 when it cannot be
    // written.
    static void save(const ChartScene& scene, const QString& path);
    // Logical units per inch used for a scene of this size.
    static int unitsPerInch(const ChartScene& scene);
};

} // namespace chart
