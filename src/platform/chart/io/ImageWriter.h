#pragma once

#include "chart/scene/ChartPainter.h"
#include "chart/scene/ChartScene.h"

#include <QImage>
#include <QString>

namespace chart {

// Writes a drawn scene as an image file in the format its extension names (ignoring case): png,
// jpg or jpeg (quality 90), bmp, wmf (WmfWriter). Other extensions raise 380; a missing folder raises 76 and
// a file that cannot be written 75.
class ImageWriter {
public:
    enum class Format { Png, Jpeg, Bmp, Wmf, Unknown };
    static Format formatOf(const QString& path);
    static QImage render(const ChartScene& scene, ChartPainter::Mode mode = ChartPainter::Mode::Colour);
    static void write(const ChartScene& scene, const QString& path);
};

} // namespace chart
