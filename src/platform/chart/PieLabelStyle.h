#pragma once

#include "chart/PieLabelPlacer.h"
#include "chart/PieSlice.h"

#include <QColor>
#include <vector>

namespace chart {

class LayoutContext;

// The labels of a pie's slices as the two pies build, place and draw them.
class PieLabelStyle {
public:
    // The label of each slice in the model's GraphStyle, measured; texts no wider than maxWidth.
    static std::vector<PieLabelPlacer::Label> make(const LayoutContext& ctx,
                                                   const std::vector<PieSlice>& slices, double maxWidth);
    static double widest(const std::vector<PieLabelPlacer::Label>& labels);
    // Draws the placed labels: leader lines, then texts. Inside labels get a text colour that reads on
    // their slice.
    static void draw(LayoutContext& ctx, const std::vector<PieLabelPlacer::Label>& labels,
                     const std::vector<PieSlice>& slices);
    static QColor inkOn(const QColor& fill);
};

} // namespace chart
