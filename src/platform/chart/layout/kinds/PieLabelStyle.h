#pragma once

#include "chart/layout/kinds/PieLabelPlacer.h"
#include "chart/layout/kinds/PieSlice.h"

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
    // The frame of a flat or tilted pie: the radius of a pie whose picture is 2 x grow radii wide and
    // `tall` radii high in the content room, with room at both sides for smart labels (the labels
    // are made again narrower when the pie would shrink below its least size).
    static double fitRadius(const LayoutContext& ctx, const std::vector<PieSlice>& slices,
                            std::vector<PieLabelPlacer::Label>& labels, double grow, double tall);
    // Draws the placed labels: leader lines, then texts. Inside labels get a text colour that reads on
    // their slice.
    static void draw(LayoutContext& ctx, const std::vector<PieLabelPlacer::Label>& labels,
                     const std::vector<PieSlice>& slices);
    static QColor inkOn(const QColor& fill);
};

} // namespace chart
