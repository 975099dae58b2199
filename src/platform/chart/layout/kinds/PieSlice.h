#pragma once

#include <QColor>

namespace chart {

// One slice of a pie: angles in degrees clockwise from 12 o'clock.
struct PieSlice {
    int point = 0; // 1-based point of set 1
    double value = 0;
    double percent = 0;
    double startDeg = 0, spanDeg = 0;
    bool exploded = false;
    QColor colour;

    double midDeg() const { return startDeg + spanDeg / 2; }
    double endDeg() const { return startDeg + spanDeg; }
};

} // namespace chart
