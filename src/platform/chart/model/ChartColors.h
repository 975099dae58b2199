#pragma once

#include <QColor>

namespace chart {

// Colour numbers: 0..15 the sixteen standard colours (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9..14 the bright variants, 15 white), 16..79 the
// 64 steps of the ramp the Palette property chooses; larger numbers wrap onto 1..79. The standard
// colours are softened versions of the old primaries, so that graphs are pleasant to look at while a
// number still means the colour it always meant.
class ChartColors {
public:
    static constexpr int RampSteps = 64;
    static constexpr int PaletteCount = 8;

    static QColor standard(int number);                // 0..15
    static QColor ramp(int palette, double fraction);  // fraction 0..1 along the Palette ramp
    static QColor fromNumber(int number, int palette); // any colour number
    static int wrap(int number);                       // onto 0..79
    // The colour number of the n-th set (1-based) when it has no colour of its own.
    static int cycleNumber(int set);
    static QColor series(int set, int palette) { return fromNumber(cycleNumber(set), palette); }
    // The colour number that a value takes on a height scale from lowNumber to highNumber.
    static int heightNumber(double fraction, int lowNumber, int highNumber);
    // A grey of the same lightness, for monochrome output.
    static QColor grey(const QColor& c);
};

} // namespace chart
