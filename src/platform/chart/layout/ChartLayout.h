#pragma once

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartScene.h"

#include <QSizeF>

namespace chart {

class KindLayout;

// The pure layout: a model laid out for a target of so many pixels at a dpi gives a scene. The same
// model and target always give the same scene.
class ChartLayout {
public:
    static ChartScene layout(const ChartModel& model, QSizeF pixels, double dpi);
    // The layout of a GraphType (1..21). Kinds not built yet get the frame only.
    static const KindLayout& kindFor(int graphType);
    // A scene of the background only: a chart never drawn.
    static ChartScene blank(const ChartModel& model, QSizeF pixels, double dpi);
};

} // namespace chart
