/*
 * Folds a block of model values into one span; firstSet above lastSet, or points below 1, leaves
 * it empty.
 */
#include "chart/model/ValueRange.h"

#include "chart/model/ChartModel.h"

namespace chart {

ValueRange ValueRange::ofValues(const ChartModel& m, int firstSet, int lastSet, int points) {
    ValueRange r;
    for (int s = firstSet; s <= lastSet; ++s)
        for (int p = 1; p <= points; ++p) r.take(m.value(s, p));
    return r;
}

} // namespace chart
