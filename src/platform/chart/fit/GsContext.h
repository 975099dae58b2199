#pragma once

#include "chart/fit/FitRecord.h"

#include <cstddef>
#include <vector>

namespace chart {
class ChartModel;
}

namespace gs {

// The state behind the chart library functions, shared by every chart of the process: the chart
// whose PointClick is being emitted, and the fit of the chart drawn last with its read cursor.
class Context {
public:
    static Context& instance();

    const chart::ChartModel* clickChart() const { return clickChart_; }
    // Marks a chart as the one whose click is being handled, for as long as the scope lives; scopes
    // nest (a handler that makes another chart emit restores the outer chart afterwards).
    class ClickScope {
    public:
        explicit ClickScope(const chart::ChartModel* chart);
        ~ClickScope();
        ClickScope(const ClickScope&) = delete;
        ClickScope& operator=(const ClickScope&) = delete;

    private:
        const chart::ChartModel* previous_;
    };

    // A chart going away while its click is handled.
    void forget(const chart::ChartModel* chart) {
        if (clickChart_ == chart) clickChart_ = nullptr;
    }

    // The fit drawn last (nullptr: the last draw fitted nothing). Resets the coefficient cursor.
    void setLastFit(const chart::FitRecord* fit);
    double correlation() const { return r_; }
    double nextCoefficient(); // 0 once every coefficient was read

private:
    const chart::ChartModel* clickChart_ = nullptr;
    std::vector<double> coefficients_;
    std::size_t cursor_ = 0;
    double r_ = 0;
};

} // namespace gs
