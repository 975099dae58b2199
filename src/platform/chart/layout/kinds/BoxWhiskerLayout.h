#pragma once

#include "chart/layout/kinds/KindLayout.h"

namespace chart {

// Box-whisker (17): one box per set, at a slot of the X axis labelled by Legend(s), from the set's
// values Data(s, 1..NumPoints). GraphStyle = d + flags: d 0 raw data with the samples drawn as dots,
// 1 raw data without them (values beyond the whiskers then show as open circles), 2 parametric;
// + 4 no notch, + 8 no whiskers, + 16 no median line, + 32 black borders. The sets are named under
// their boxes, so there is no legend box. A click on a box reports the sample nearest its centre
// line, on a whisker the sample at its end, on a dot that sample.
class BoxWhiskerLayout : public KindLayout {
public:
    struct Style {
        int data = 0; // 0 raw with samples, 1 raw, 2 parametric
        bool notch = true, whiskers = true, median = true, blackBorder = false;
    };
    static Style styleOf(int graphStyle);

    std::vector<LegendEntry> legendEntries(const LayoutContext& ctx) const override;
    void layout(LayoutContext& ctx) const override;
};

} // namespace chart
