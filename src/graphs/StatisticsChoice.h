#pragma once

#include <QString>

namespace graphs {

// The statistics options of one data set, as the statistics dialog took them: its statistical
// lines, a fitted curve with its type and polynomial order, and thick or patterned lines.
struct StatisticsChoice {
    int statistics = 0;      // the statistical-line option, 0 (points only) to 15 (all lines)
    bool curve = false;      // a curve is fitted
    int curveChoice = 1;     // the curve type, 1..14 (1 Linear, 2 Polynomial, ...); 0 when none is chosen
    QString order;           // the polynomial order as typed
    bool thickLines = false; // thick lines rather than patterned ones
};

} // namespace graphs
