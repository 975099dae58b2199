#include "KindSceneSupport.h"

#include "chart/fit/BoxStatistics.h"
#include "chart/layout/kinds/BoxWhiskerLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace chart;
using kinds_test::sceneOf;

namespace {

ChartModel boxes(const std::vector<std::vector<double>>& sets, int style) {
    ChartModel m;
    m.setGraphType(17);
    m.setGraphStyle(style);
    // All sets are filled with the first one's point count, so a shorter set would be read past
    // its end. This is refused before the model is filled.
    for (const std::vector<double>& set : sets)
        if (set.size() != sets.front().size()) throw std::invalid_argument("sets of unequal length");
    kinds_test::fill(m, int(sets.size()), int(sets.front().size()),
                     [&](int s, int p) { return sets[size_t(s - 1)][size_t(p - 1)]; });
    return m;
}

// The order is shuffled so that nothing passes on sorted input alone. The click test relies on the
// positions: 9 is point 2, 1 is point 3 and 5 is point 5.
const std::vector<double> kOneToNine = {3, 9, 1, 7, 5, 2, 8, 4, 6};

} // namespace

TEST(BoxStatistics, QuartilesWhiskersAndNotchOfRawData) {
    const BoxStatistics b = BoxStatistics::raw(kOneToNine);
    EXPECT_EQ(b.count, 9);
    EXPECT_DOUBLE_EQ(b.boxLow, 3);
    EXPECT_DOUBLE_EQ(b.centre, 5);
    EXPECT_DOUBLE_EQ(b.boxHigh, 7);
    EXPECT_DOUBLE_EQ(b.whiskerLow, 1);
    EXPECT_DOUBLE_EQ(b.whiskerHigh, 9);
    // The notch reaches 1.57 x IQR / sqrt(n) to each side of the median: the IQR is 7 - 3 = 4 and
    // sqrt(9) = 3, so about 2.09.
    EXPECT_NEAR(b.notchHigh - b.centre, 1.57 * 4 / 3, 1e-12);
    // A far value stays beyond the whisker, which stops at the last value within 1.5 IQR.
    std::vector<double> withOutlier = kOneToNine;
    withOutlier.push_back(40);
    const BoxStatistics o = BoxStatistics::raw(withOutlier);
    EXPECT_DOUBLE_EQ(o.whiskerHigh, 9);
    // Even counts interpolate.
    EXPECT_DOUBLE_EQ(BoxStatistics::raw({1, 2, 3, 4}).centre, 2.5);
}

// The eight values add up to 40, so the mean is 5. Their squared deviations add up to 32 and are
// divided by n - 1 = 7. The box reaches one standard deviation to each side, the whiskers two, and
// the notch 1.96 standard errors.
TEST(BoxStatistics, ParametricBoxesStandOnTheMeanAndTheStandardDeviation) {
    const BoxStatistics b = BoxStatistics::parametric({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_DOUBLE_EQ(b.centre, 5);
    EXPECT_NEAR(b.sd, std::sqrt(32.0 / 7), 1e-12);
    EXPECT_NEAR(b.boxHigh - b.boxLow, 2 * b.sd, 1e-12);
    EXPECT_NEAR(b.whiskerHigh - b.whiskerLow, 4 * b.sd, 1e-12);
    EXPECT_NEAR(b.notchHigh - b.centre, 1.96 * b.sd / std::sqrt(8.0), 1e-12);
}

TEST(BoxWhiskerLayout, ABoxOfOneToNineHasItsMedianAtFive) {
    const ChartScene scene = sceneOf(boxes({kOneToNine}, 1));
    const auto medians = scene.withRole(PrimitiveRole::StatLine);
    ASSERT_EQ(medians.size(), 1u);
    EXPECT_DOUBLE_EQ(medians.front()->value, 5);
    const auto box = scene.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(box.size(), 1u);
    const QRectF r = box.front()->points.boundingRect();
    // 5 lies halfway between the quartiles 3 and 7.
    EXPECT_NEAR(medians.front()->points.front().y(), r.center().y(), 1e-9);
}

TEST(BoxWhiskerLayout, EveryStyleFlagTakesItsPartAway) {
    struct Case {
        int style;
        bool notch, whiskers, median, black;
        size_t dots;
    };
    // The style is a sum of flags: 4 drops the notch, 8 the whiskers, 16 the median line, and 32
    // makes the border black. So 9 is 8 + 1, and 60 is 4 + 8 + 16 + 32 with the raw samples still
    // drawn.
    const Case cases[] = {
        {0, true, true, true, false, 10},   // raw, samples drawn
        {1, true, true, true, false, 1},    // raw, only the value beyond the whiskers
        {2, true, true, true, false, 0},    // parametric
        {4, false, true, true, false, 10},  // no notch
        {9, true, false, true, false, 0},   // no whiskers (and so no outliers)
        {16, true, true, false, false, 10}, // no median line
        {32, true, true, true, true, 10},   // black border
        {60, false, false, false, true, 10},
    };
    std::vector<double> values = kOneToNine;
    // The added 40 makes ten samples with one beyond the whiskers, which is why the dot counts are
    // 10, 1 or 0.
    values.push_back(40);
    for (const Case& c : cases) {
        const ChartScene scene = sceneOf(boxes({values}, c.style));
        const auto box = scene.withRole(PrimitiveRole::Bar);
        ASSERT_EQ(box.size(), 1u) << c.style;
        // A notched box is a polygon of ten corners, a plain one of four.
        EXPECT_EQ(box.front()->points.size(), c.notch ? 10 : 4) << c.style;
        EXPECT_EQ(kinds_test::dataWithRole(scene, PrimitiveRole::Line).size(), c.whiskers ? 1u : 0u)
            << c.style;
        EXPECT_EQ(scene.withRole(PrimitiveRole::StatLine).size(), c.median ? 1u : 0u) << c.style;
        EXPECT_EQ(box.front()->pen.color().lightness() < 40, c.black) << c.style;
        // One marker primitive can hold many dots, so the points are added up and not the
        // primitives.
        size_t dots = 0;
        for (const ScenePrimitive* d : scene.withRole(PrimitiveRole::Marker))
            dots += size_t(d->points.size());
        EXPECT_EQ(dots, c.dots) << c.style;
    }
}

// A notch that reaches beyond the box (few samples) is not drawn, rather than pinch the box.
TEST(BoxWhiskerLayout, ANotchWiderThanTheBoxIsLeftOut) {
    // 1..5: box 2..4, notch 3 +- 1.57 x 2 / sqrt 5 = 1.6..4.4.
    const ChartScene few = sceneOf(boxes({{1, 2, 3, 4, 5}}, 1));
    const auto box = few.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box.front()->points.size(), 4u);
    const auto median = few.withRole(PrimitiveRole::StatLine);
    ASSERT_EQ(median.size(), 1u);
    // With no notch to narrow the box, the median line starts at the box's left edge.
    EXPECT_NEAR(median.front()->points.front().x(), box.front()->points.boundingRect().left(), 1e-9);
    // Many samples: the notch lies within the box and is drawn.
    std::vector<double> many;
    // The sine gives scattered values that are the same on each run. With 60 samples the notch
    // reaches only 1.57 / sqrt(60), about 0.2 of the IQR, to each side.
    for (int i = 0; i < 60; ++i) many.push_back(std::sin(i * 1.7) * 10);
    EXPECT_EQ(sceneOf(boxes({many}, 1)).withRole(PrimitiveRole::Bar).front()->points.size(), 10u);
}

// Whether boxes are notched is one look for the whole graph: when one box's notch would reach
// beyond it, no box is notched.
TEST(BoxWhiskerLayout, EveryBoxIsNotchedOrNone) {
    const std::vector<double> even = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<double> shifted = even;
    for (double& v : shifted) v += 20;
    // Its median at its lower quartile: its notch reaches below the box.
    const std::vector<double> skewed = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    auto cornerCounts = [](const ChartScene& scene) {
        std::vector<qsizetype> n;
        for (const ScenePrimitive* b : scene.withRole(PrimitiveRole::Bar)) n.push_back(b->points.size());
        return n;
    };
    for (int style : {0, 1, 32}) {
        EXPECT_EQ(cornerCounts(sceneOf(boxes({even, shifted, even}, style))),
                  (std::vector<qsizetype>{10, 10, 10}))
            << style;
        EXPECT_EQ(cornerCounts(sceneOf(boxes({even, skewed, shifted}, style))),
                  (std::vector<qsizetype>{4, 4, 4}))
            << style;
    }
}

// The third set has no legend text and falls back to its number. As the names stand on the axis,
// no legend is drawn beside the plot. Higher values lie further up, at a smaller y.
TEST(BoxWhiskerLayout, OneBoxPerSetAtASlotNamedByItsLegend) {
    ChartModel m = boxes({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 1);
    m.setLegend(1, "Control");
    m.setLegend(2, "Dose A");
    const ChartScene scene = sceneOf(m);
    std::vector<QString> names;
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
        names.push_back(t->text);
    EXPECT_EQ(names, (std::vector<QString>{"Control", "Dose A", "3"}));
    EXPECT_TRUE(scene.withRole(PrimitiveRole::LegendText).empty());
    const auto box = scene.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(box.size(), 3u);
    EXPECT_LT(box[0]->points.boundingRect().center().x(), box[1]->points.boundingRect().center().x());
    EXPECT_GT(box[0]->points.boundingRect().center().y(), box[2]->points.boundingRect().center().y());
}

TEST(BoxWhiskerClicks, BoxesWhiskersAndDotsReportTheirSamples) {
    std::vector<double> values = kOneToNine;
    values.push_back(40); // point 10
    std::vector<double> second = kOneToNine;
    second.push_back(5); // set 2 has a tenth value too
    ChartModel m = boxes({values, second}, 1);
    // Box: the sample at the median (5 is point 5); whisker ends: 1 (point 3) and 9 (point 2); the
    // value beyond the whisker: point 10.
    const auto seen = kinds_test::clicksOnControl(m, {{1, 5}, {1, 3}, {1, 2}, {1, 10}, {2, 5}});
    // The ten values of set 1 have their median at 5.5, between two samples, and the box reports
    // the lower one, 5 at point 5.
    EXPECT_EQ(seen[0], std::make_pair(1, 5));
    EXPECT_EQ(seen[1], std::make_pair(1, 3));
    EXPECT_EQ(seen[2], std::make_pair(1, 2));
    EXPECT_EQ(seen[3], std::make_pair(1, 10));
    // Set 2 holds the value 5 twice, at points 5 and 10, and the click reports the first.
    EXPECT_EQ(seen[4], std::make_pair(2, 5));
}
