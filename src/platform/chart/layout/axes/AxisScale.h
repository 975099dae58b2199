#pragma once

#include <QString>
#include <vector>

namespace chart {

// The numbers of one value axis: its range, its major ticks in 1-2-5 steps (or decades on a
// logarithmic axis), minor ticks, and how a tick value is written.
class AxisScale {
public:
    // A range with round limits that holds lo..hi, at most about maxTicks major ticks.
    static AxisScale nice(double lo, double hi, int maxTicks);
    // A fixed range (YAxisMin..YAxisMax) with round ticks inside it.
    static AxisScale fixed(double lo, double hi, int maxTicks);
    // Decades holding lo..hi (both > 0); minor ticks at 2..9 of each decade.
    static AxisScale logarithmic(double lo, double hi);
    // A flat or empty range widened so that an axis is never degenerate.
    static void widen(double& lo, double& hi);
    // The 1-2-5 step nearest above raw.
    static double niceStep(double raw);

    double min = 0, max = 1;
    double step = 0.2; // major step (a decade exponent step of 1 on a log axis)
    bool log = false;
    std::vector<double> major, minor;

    // Where a value lies along the axis: 0 at min, 1 at max (log axes: in decades).
    double fraction(double v) const;
    double valueAt(double fraction) const;
    bool canShow(double v) const { return !log || v > 0; }
    QString label(double v) const;
    // Adds minor ticks between the majors of a linear axis (n - 1 between two majors).
    void addLinearMinors(int n);
    // Thins the ticks of a log axis `length` pixels long: decades closer than labelSpace keep a
    // major tick in a regular step counted down from the top decade (so the decade holding the
    // largest values is labelled), the decades between tick as minors, and minor ticks closer than
    // minGap are left out (2..9, then only 2 and 5, then none).
    void thinDecades(double length, double minGap, double labelSpace);

private:
    void makeLinearTicks();
    int decimals_ = 0;
    bool scientific_ = false;
};

} // namespace chart
