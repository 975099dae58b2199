/*
 * Turns a first date and a step in days into the strings a chart needs for its date axis, and
 * spaces ticks by row count. SetDateLabels computes the axis, writes it and returns it; the
 * returned format is what PointDateLabel takes to label single points in the same style.
 */
#include "graphs/DateLabels.h"

#include "chart/widget/ChartControl.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

#include <cmath>

namespace graphs {

namespace {
// Drops any fraction and adds no padding, so callers supply the leading zeros.
QString digits(double v) {
    return QString::number(static_cast<long long>(v));
}
} // namespace

DateAxis DateAxisFor(double firstDateSerial, double d) {
    DateAxis a;
    a.start = vb::DateTimeFromSerial(firstDateSerial).date().toString(QStringLiteral("yyyy:MM:dd"));
    a.step = d;
    a.format = QStringLiteral("m/d");
    if (d < 10) {
        // A step of 7 days gives "0000:00:07"; one of 14 takes the next branch and gives
        // "0000:00:14".
        a.increment = QStringLiteral("0000:00:0") + digits(d);
    } else if (d <= 30) {
        a.increment = QStringLiteral("0000:00:") + digits(d);
    } else if (d <= 1825) {
        // A step of 91 days gives floor(2.98) = 2 months, so the increment is "0000:02:00" and the
        // returned step is 2, not 91.
        const double m = std::floor(d / 30.5);
        a.step = m;
        a.increment =
            (m < 10 ? QStringLiteral("0000:0") : QStringLiteral("0000:")) + digits(m) + QStringLiteral(":00");
    } else if (d <= 3650) {
        const double y = std::floor(d / 365);
        a.step = y;
        a.increment = QStringLiteral("000") + digits(y) + QStringLiteral(":00:00");
        a.format = QStringLiteral("yy/mm/dd");
    } else if (d <= 36500) {
        const double y = std::floor(d / 365);
        a.step = y;
        a.increment = QStringLiteral("00") + digits(y) + QStringLiteral(":00:00");
        a.format = QStringLiteral("yyyy/mm");
    } else {
        a.increment = QStringLiteral("0100:00:00");
        a.format = QStringLiteral("yyyy");
    }
    return a;
}

int TickSpacingFor(double n) {
    if (n < 21) return 1;
    // Bands are 20 points wide: 45 lies between 40 and 61, so band 2 returns 3. Beyond 180 a tenth
    // of the count is used, so the spacing jumps from 9 at 180 to 18 at 181.
    for (int band = 1; band <= 8; ++band)
        if (n > band * 20 && n < band * 20 + 21) return band + 1;
    return vb::ToInt16(n / 10);
}

void SetTickSpacing(chart::ChartControl& chart, double points) {
    const int v = TickSpacingFor(points);
    chart.setTickEvery(v);
    chart.setLabelEvery(v);
}

DateAxis SetDateLabels(chart::ChartControl& chart, double firstDateSerial, double dayStep, double points) {
    const DateAxis a = DateAxisFor(firstDateSerial, dayStep);
    chart.setLabelXType(1);
    chart.setLabelXDateStart(a.start);
    chart.setLabelXFormat(a.format);
    chart.setLabelXDateInc(a.increment);
    SetTickSpacing(chart, points);
    return a;
}

QString PointDateLabel(double dateSerial, const QString& format, bool withYear) {
    const QDate d = vb::DateTimeFromSerial(dateSerial).date();
    // The axis formats are translated because Qt reads lower-case "mm" as minutes; months need
    // "MM".
    if (format == QStringLiteral("yy/mm/dd")) return d.toString(QStringLiteral("yy/MM/dd"));
    if (format == QStringLiteral("yyyy/mm")) return d.toString(QStringLiteral("yyyy/MM"));
    if (format == QStringLiteral("yyyy")) return d.toString(QStringLiteral("yyyy"));
    return d.toString(withYear ? QStringLiteral("M/d/yy") : QStringLiteral("M/d"));
}

} // namespace graphs
