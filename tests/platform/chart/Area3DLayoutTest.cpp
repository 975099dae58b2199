#include "KindSceneSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// Seen square on from the front, without perspective: screen height follows value directly.
ChartModel frontView(int style, const std::vector<std::vector<double>>& sets) {
    ChartModel m;
    m.setGraphType(14);
    m.setGraphStyle(style);
    m.setRotation(0);
    m.setElevation(0);
    m.setPerspective(0);
    // Sets and points are numbered from 1 and the vectors from 0. The point count comes from the
    // first set, so there must be one and no other may be shorter.
    kinds_test::fill(m, int(sets.size()), int(sets.front().size()),
                     [&](int s, int p) { return sets[size_t(s - 1)][size_t(p - 1)]; });
    return m;
}

// The top and bottom (pixel y) of the front faces of a set.
std::pair<double, double> spanOf(const ChartScene& scene, int set) {
    // The span starts inside out, so the first face found replaces both ends.
    double top = 1e9, bottom = -1e9;
    for (const ScenePrimitive* f : kinds_test::dataWithRole(scene, PrimitiveRole::Face3D))
        if (f->set == set) {
            const QRectF r = f->points.boundingRect();
            top = std::min(top, r.top());
            bottom = std::max(bottom, r.bottom());
        }
    return {top, bottom};
}

} // namespace

// Both sets are 2 throughout, so set 2 runs from 2 to 4: its bottom meets the top of set 1 and
// both slabs are equally high.
TEST(Area3DLayout, StackedSlabsStandOnTheSetBelow) {
    const ChartScene scene = sceneOf(frontView(0, {{2, 2, 2}, {2, 2, 2}}));
    const auto [top1, bottom1] = spanOf(scene, 1);
    const auto [top2, bottom2] = spanOf(scene, 2);
    EXPECT_NEAR(bottom2, top1, 0.6);
    EXPECT_NEAR(bottom2 - top2, bottom1 - top1, 0.6);
    EXPECT_LT(top2, top1);
}

TEST(Area3DLayout, AbsoluteSlabsEachStandOnTheFloorInTheirOwnRow) {
    const ChartScene scene = sceneOf(frontView(1, {{2, 2, 2}, {4, 4, 4}}));
    const auto [top1, bottom1] = spanOf(scene, 1);
    const auto [top2, bottom2] = spanOf(scene, 2);
    EXPECT_NEAR(bottom1, bottom2, 0.6);
    EXPECT_NEAR((bottom2 - top2) / (bottom1 - top1), 2.0, 0.02);
}

// The columns add up to 4, 4 and 10, so set 2 fills the top 75, 25 and 50 percent of them.
TEST(Area3DLayout, PercentStacksFillEveryColumnToTheTop) {
    const ChartScene scene = sceneOf(frontView(3, {{1, 3, 5}, {3, 1, 5}}));
    // Every front face of set 2 reaches 100 %: their tops all stand at one height, above set 1's.
    double lowest = -1e9, highest = 1e9;
    for (const ScenePrimitive* f : kinds_test::dataWithRole(scene, PrimitiveRole::Face3D))
        if (f->set == 2) {
            lowest = std::max(lowest, f->points.boundingRect().top());
            highest = std::min(highest, f->points.boundingRect().top());
        }
    EXPECT_NEAR(lowest, highest, 0.6);
    EXPECT_LT(highest, spanOf(scene, 1).first);
}

TEST(Area3DLayout, ALongStackKeepsTheExtremesOfEachSet) {
    // Two stacked sets of 20,000 points: set 1 dips to 0 at 5,000, set 2 peaks at 50 at 9,000.
    std::vector<std::vector<double>> sets(2, std::vector<double>(20000, 2.0));
    sets[0][4999] = 0;
    sets[1][8999] = 50;
    const ChartScene scene = sceneOf(frontView(0, sets));
    EXPECT_LT(kinds_test::dataWithRole(scene, PrimitiveRole::Face3D).size(), 40000u);
    // The topmost face of set 2 is its peak's; set 1 still has faces of its dip.
    const ScenePrimitive* topmost = nullptr;
    bool dip = false;
    for (const ScenePrimitive* f : kinds_test::dataWithRole(scene, PrimitiveRole::Face3D)) {
        if (f->set == 2 &&
            (!topmost || f->points.boundingRect().top() < topmost->points.boundingRect().top()))
            topmost = f;
        dip = dip || (f->set == 1 && f->point == 5000);
    }
    ASSERT_NE(topmost, nullptr);
    EXPECT_EQ(topmost->point, 9000);
    EXPECT_TRUE(dip);
}

TEST(Area3DClicks, ThePointsOfTheFrontSlabAreFound) {
    ChartModel m = frontView(1, {{3, 5, 4, 6}, {2, 2, 2, 2}});
    m.setElevation(25);
    m.setRotation(20);
    const auto seen = kinds_test::clicksOnControl(m, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(seen[size_t(p - 1)], std::make_pair(1, p)) << p;
}
