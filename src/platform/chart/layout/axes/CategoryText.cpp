#include "chart/layout/axes/CategoryText.h"

#include "chart/model/ChartModel.h"
#include "vb/Numbers.h"

namespace chart {

CategoryText::CategoryText(const ChartModel& model)
    : model_(model), dates_(model.LabelXDateStart(), model.LabelXDateInc(), model.LabelXFormat()) {
    useDates_ = model.LabelXType() == 1 && dates_.valid();
    set1HasX_ = model.hasXPositions(1);
}

QString CategoryText::of(int point) const {
    // A point's own label names it, on a date axis too.
    const QString l = model_.label(point);
    if (!l.isEmpty()) return l;
    if (useDates_) return dates_.textAt(point);
    if (set1HasX_) return vb::NumberToText(model_.xPosition(1, point));
    return QString::number(point);
}

} // namespace chart
