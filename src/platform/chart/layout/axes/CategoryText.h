#pragma once

#include "chart/layout/axes/DateLabels.h"

#include <QString>

namespace chart {

class ChartModel;

// The text of category slot p on the kinds that place points at slots (stock, tape, 3D area,
// surface): Label(p), else the date of a date axis (LabelXType 1), else set 1's X position, else p.
class CategoryText {
public:
    explicit CategoryText(const ChartModel& model);
    QString of(int point) const;

private:
    const ChartModel& model_;
    DateLabels dates_;
    bool useDates_ = false;
    bool set1HasX_ = false;
};

} // namespace chart
