#pragma once

#include "chart/scene/ChartScene.h"

class QPainter;

namespace chart {

// Paints a scene on any QPainter: a widget, an image or a printer. The painter's current transform
// maps scene pixels to the device, so a caller that prints scales first.
class ChartPainter {
public:
    enum class Mode { Colour, Monochrome };

    static void paint(const ChartScene& scene, QPainter& painter, Mode mode = Mode::Colour);
    // PrintStyle 0..3: 0 and 2 monochrome, 1 and 3 colour.
    static Mode modeForPrintStyle(int printStyle) {
        return printStyle == 0 || printStyle == 2 ? Mode::Monochrome : Mode::Colour;
    }
};

} // namespace chart
