/*
 * Holds one process-wide context and answers the library functions from it. A ClickScope sets the
 * chart that GSDataGetAmp reads, and setLastFit supplies what GSGetCC and GSGetCurveCoeff return.
 * Reading a coefficient advances a shared cursor, so the order of calls matters.
 */
#include "chart/fit/GsContext.h"

#include "chart/fit/GsLibrary.h"
#include "chart/model/ChartModel.h"
#include "vb/AppError.h"

namespace gs {

Context& Context::instance() {
    static Context context;
    return context;
}

Context::ClickScope::ClickScope(const chart::ChartModel* chart) : previous_(instance().clickChart_) {
    instance().clickChart_ = chart;
}

Context::ClickScope::~ClickScope() {
    instance().clickChart_ = previous_;
}

void Context::setLastFit(const chart::FitRecord* fit) {
    // The values are copied, so the record need not outlive this call.
    coefficients_ = fit ? fit->coefficients : std::vector<double>{};
    r_ = fit ? fit->r : 0.0;
    cursor_ = 0;
}

double Context::nextCoefficient() {
    return cursor_ < coefficients_.size() ? coefficients_[cursor_++] : 0.0;
}

double GSDataGetAmp(short point0, short set0) {
    const chart::ChartModel* m = Context::instance().clickChart();
    if (!m)
        throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("No point click is being handled"));
    // With two sets, set0 = 2 becomes 3, one past the last set, which is accepted only while an
    // overlay graph is on.
    const int point = int(point0) + 1, set = int(set0) + 1;
    if (point < 1 || point > m->NumPoints() || set < 1 || set > m->NumSets() + 1)
        throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("No such point"));
    if (set == m->NumSets() + 1) {
        if (m->OverlayGraph() == 0)
            throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("No such set"));
        return m->overlayValue(point);
    }
    return m->value(set, point);
}

double GSGetCC() {
    return Context::instance().correlation();
}

double GSGetCurveCoeff() {
    return Context::instance().nextCoefficient();
}

} // namespace gs
