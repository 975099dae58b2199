#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// The stock kinds, one point per slot of a categorical X axis:
// - high-low-close (11): a line from the low to the high (the least and the greatest of sets 1..3,
//   whatever their order), a tick to the right at the close (set 3);
// - open-high-low-close (18): the same over sets 1..4, a tick to the left at the open (set 1) and one
//   to the right at the close (set 4);
// - candlesticks (19): a body from the open (set 1) to the close (set 4), hollow when the close is at
//   or above the open and filled when below, wicks to the greatest and least of the four sets.
// With too few sets nothing is drawn for the points. In the scene the high-low lines and wicks have
// the role Line, the open and close ticks Stick, the candle bodies Bar. A click on a point reports
// the set whose value lies nearest the click along the point's line.
class StockLayout : public KindLayout {
public:
    enum class Form { HighLowClose, OpenHighLowClose, Candlestick };
    explicit StockLayout(Form form) : form_(form) {}

    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;

    // The number of sets the form reads.
    int setsNeeded() const { return form_ == Form::HighLowClose ? 3 : 4; }

private:
    Form form_;
};

} // namespace chart
