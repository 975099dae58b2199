#pragma once

#include "graphs/StatisticsChoice.h"

#include <QString>
#include <functional>
#include <optional>

namespace chart {
class ChartControl;
}

namespace graphs {

// The statistics dialog and the lines it asks for, which the series loader offers after each set.
struct StatisticsSteps {
    // Shows the statistics options modally under this caption: the choice taken with Next, none when
    // the dialog was closed instead.
    std::function<std::optional<StatisticsChoice>(const QString& caption)> ShowOptions;
    // Adds the chosen lines to the chart's current set (ThisSet), for CurrentYVar.
    std::function<void(chart::ChartControl&, const StatisticsChoice&)> AddTrendLines;

    // The program's dialog and lines; tests may replace them and put them back with Restore().
    static StatisticsSteps& Current();
    static void Restore();
};

} // namespace graphs
