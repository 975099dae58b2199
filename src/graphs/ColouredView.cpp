/*
 * Applies one fixed palette, surface colour range and viewpoint to whichever chart is passed,
 * keeping no state.
 */
#include "graphs/ColouredView.h"

#include "chart/widget/ChartControl.h"

namespace graphs {

void UseColouredView(chart::ChartControl& chart) {
    chart.setPalette(6);
    chart.setSurfaceColorMin(32);
    chart.setSurfaceColorMax(79);
    chart.setElevation(20);
    chart.setPerspective(15);
    chart.setRotation(45);
}

} // namespace graphs
