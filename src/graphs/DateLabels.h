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

// Writes the date axis of the chart from the first date and the step in days, and returns it (its
// step in the unit of the increment written). Then sets the tick and label spacing for `points` rows.
DateAxis SetDateLabels(chart::ChartControl& chart, double firstDateSerial, double dayStep, double points);
void SetTickSpacing(chart::ChartControl& chart, double points);

// The label of one point of a date axis: the point's own date in the axis's label format, with the
// year when the axis's dates fall in more than one year ("m/d" becomes "m/d/yy", two digits as in
// the "yy/mm/dd" form, so that a label stays short enough to be shown whole). The axis's own
// labels, a whole-day step on from the first date, name dates the points do not have once months
// of 28 to 31 days or irregular dates are plotted: every point is labelled with its own date.
QString PointDateLabel(double dateSerial, const QString& format, bool withYear);

} // namespace graphs
