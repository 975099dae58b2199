#pragma once

#include <QString>
#include <cstdint>

namespace graphs {

// The series loader's own variables, read by the date labels and the statistical lines.
struct SeriesState {
    int16_t NumYSets = 0;
    QString CurrentYVar; // the Y field whose statistical lines are being added
    int16_t XPointCount = 0;
    int16_t YPointCount = 0;
    double PointCounter = 0; // rows counted over the date span
    double DateStep = 0;     // whole days (after the date labels: months or years) between two points

    static SeriesState& Current();
};

} // namespace graphs
