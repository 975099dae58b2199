#pragma once

#include <QString>

namespace chart {
class ChartControl;
}

namespace graphs {

// How a date X axis is labelled: the start date, the increment between two points and the label
// format, chosen by the size of the step; the step comes back in the unit of the increment (days,
// months or years).
struct DateAxis {
    QString start;     // "yyyy:mm:dd"
    QString increment; // "yyyy:mm:dd"
    QString format;    // "m/d", "yy/mm/dd", "yyyy/mm" or "yyyy"
    double step;
};
DateAxis DateAxisFor(double firstDateSerial, double dayStep);

// Points between two ticks and two labels of the X axis for a span of `points` rows.
int TickSpacingFor(double points);

// Writes the date axis of the chart from the first date and the step in days; returns the step in
// the unit of the increment written. Then sets the tick and label spacing for `points` rows.
double SetDateLabels(chart::ChartControl& chart, double firstDateSerial, double dayStep, double points);
void SetTickSpacing(chart::ChartControl& chart, double points);

} // namespace graphs
