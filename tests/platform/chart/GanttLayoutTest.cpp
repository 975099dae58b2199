/*
 * Lays out Gantt charts, graph type 5, and checks which bars are drawn, how far they reach, how
 * the rows are spaced and labelled, and what a click on them reports. gantt builds the model from
 * a list of sets, sceneOf turns it into primitives, and xOf converts a value into a pixel through
 * the scene's own ticks, so expected positions follow the axis whatever range it takes.
 */
#include "KindSceneSupport.h"

#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// Sets and points count from 1 in the model, hence the - 1 on both. The first set fixes the number
// of rows, so the other sets must be at least as long.
ChartModel gantt(const std::vector<std::vector<double>>& sets) {
    ChartModel m;
    m.setGraphType(5);
    kinds_test::fill(m, int(sets.size()), int(sets.front().size()),
                     [&](int s, int p) { return sets[size_t(s - 1)][size_t(p - 1)]; });
    return m;
}

// The x pixel of a value, read off two value-axis tick marks.
double xOf(const ChartScene& scene, double v) {
    // Interpolates linearly between the first and last tick, so the axis needs two ticks of
    // different value. The value axis is AxisId::Y although it runs horizontally here.
    const auto ticks = scene.withRole(PrimitiveRole::Tick, AxisId::Y);
    const ScenePrimitive* a = ticks.front();
    const ScenePrimitive* b = ticks.back();
    const double xa = a->points.front().x(), xb = b->points.front().x();
    return xa + (v - a->value) / (b->value - a->value) * (xb - xa);
}

} // namespace

TEST(GanttLayout, SetOneIsTheStartAndTheOtherSetsFollowOneAfterAnother) {
    // Two tasks: starting at 2 and 5, then 3 and 1 of work, then 1 and 2 of slack.
    const ChartScene scene = sceneOf(gantt({{2, 5}, {3, 1}, {1, 2}}));
    const auto bars = scene.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(bars.size(), 4u);
    struct Want {
        int set, point;
        double from, to;
    };
    // Bars come row by row. Row 1 starts at 2: work of 3 ends at 5, slack of 1 at 6. Row 2 starts
    // at 5: work of 1 ends at 6, slack of 2 at 8.
    const Want want[] = {{2, 1, 2, 5}, {3, 1, 5, 6}, {2, 2, 5, 6}, {3, 2, 6, 8}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i]->set, want[i].set);
        EXPECT_EQ(bars[i]->point, want[i].point);
        EXPECT_NEAR(bars[i]->rect.left(), xOf(scene, want[i].from), 0.01) << i;
        EXPECT_NEAR(bars[i]->rect.right(), xOf(scene, want[i].to), 0.01) << i;
    }
    // Row 1 above row 2, labelled on the vertical axis.
    EXPECT_LT(bars[0]->rect.top(), bars[2]->rect.top());
    // The start set has no line in the legend.
    ChartModel named = gantt({{2, 5}, {3, 1}, {1, 2}});
    named.setLegend(1, "Start");
    named.setLegend(2, "Work");
    named.setLegend(3, "Slack");
    std::vector<QString> legend;
    const ChartScene namedScene = sceneOf(named);
    for (const ScenePrimitive* t : namedScene.withRole(PrimitiveRole::LegendText)) legend.push_back(t->text);
    EXPECT_EQ(legend, (std::vector<QString>{"Work", "Slack"}));
}

TEST(GanttLayout, OneSetDrawsBarsFromZero) {
    // With one set there is no start to offset from, so set 1 itself is drawn.
    const ChartScene scene = sceneOf(gantt({{4, 7, 2}}));
    const auto bars = scene.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(bars.size(), 3u);
    for (const ScenePrimitive* b : bars) {
        EXPECT_EQ(b->set, 1);
        EXPECT_NEAR(b->rect.left(), xOf(scene, 0), 0.01);
    }
    EXPECT_NEAR(bars[1]->rect.right(), xOf(scene, 7), 0.01);
}

TEST(GanttLayout, StyleZeroBarsTouchAndStyleOneLeavesAGap) {
    ChartModel m = gantt({{1, 2, 3}, {2, 2, 2}});
    for (int style : {0, 1}) {
        m.setGraphStyle(style);
        const ChartScene scene = sceneOf(m);
        const auto bars = scene.withRole(PrimitiveRole::Bar);
        ASSERT_EQ(bars.size(), 3u);
        // Pixel y grows downwards, so the gap is the top of row 2 minus the bottom of row 1.
        const double gap = bars[1]->rect.top() - bars[0]->rect.bottom();
        if (style == 0)
            EXPECT_NEAR(gap, 0, 0.01);
        else
            EXPECT_GT(gap, 5);
    }
}

TEST(GanttLayout, RowsAreLabelledByTheirLabelTexts) {
    ChartModel m = gantt({{1, 2}, {2, 2}});
    m.setThisPoint(1);
    m.setLabelText("Design");
    m.setThisPoint(2);
    m.setLabelText("Build");
    std::vector<QString> labels;
    const ChartScene scene = sceneOf(m);
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
        labels.push_back(t->text);
    EXPECT_EQ(labels, (std::vector<QString>{"Design", "Build"}));
}

TEST(GanttClicks, EveryDrawnBarReportsItsSetAndRow) {
    const auto seen = kinds_test::clicksOnControl(gantt({{2, 5}, {3, 1}, {1, 2}}),
                                                  {{2, 1}, {3, 1}, {2, 2}, {3, 2}, {1, 1}});
    EXPECT_EQ(seen[0], std::make_pair(2, 1));
    EXPECT_EQ(seen[1], std::make_pair(3, 1));
    EXPECT_EQ(seen[2], std::make_pair(2, 2));
    EXPECT_EQ(seen[3], std::make_pair(3, 2));
    EXPECT_EQ(seen[4], std::make_pair(0, 0)); // the start draws nothing to click
}
