#pragma once

namespace chart {

// The summary figures of one set's values: what the mean, min/max and SD lines stand at.
struct SeriesStatistics {
    int count = 0;
    double mean = 0, min = 0, max = 0;
    double sd = 0; // sample standard deviation (n - 1); 0 for fewer than two values
};

} // namespace chart
