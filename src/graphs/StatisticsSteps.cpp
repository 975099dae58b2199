/*
 * Binds the two replaceable steps to the scatter options dialog and the trend-line code, in one
 * shared object built on first use.
 */
#include "graphs/StatisticsSteps.h"

#include "graphs/AddTrendLines.h"
#include "graphs/frmScatter.h"

namespace graphs {

namespace {
StatisticsSteps programStatistics() {
    StatisticsSteps s;
    s.ShowOptions = [](const QString& caption) { return frmScatter::Instance().AskFor(caption); };
    s.AddTrendLines = [](chart::ChartControl& chart, const StatisticsChoice& choice) {
        AddTrendLines(chart, choice);
    };
    return s;
}
} // namespace

StatisticsSteps& StatisticsSteps::Current() {
    static StatisticsSteps steps = programStatistics();
    return steps;
}

void StatisticsSteps::Restore() {
    // Assigns into the shared object, so references already taken from Current() stay valid.
    Current() = programStatistics();
}

} // namespace graphs
