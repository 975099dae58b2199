/*
 * Lays out the stock kinds 11 (high, low, close), 18 (with an open) and 19 (candles) from small
 * tables of prices and checks where their lines, ticks and bodies land. Expected pixels are not
 * written down: yOf derives them from the Y tick marks of the same scene, so the checks hold
 * whatever range the axis picks. The last tests cover too few sets and clicks on each value.
 */
#include "KindSceneSupport.h"

#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// Rows of (set 1, set 2, ...) per point.
ChartModel stock(int type, const std::vector<std::vector<double>>& points) {
    // The first row fixes the number of sets, so the table must not be empty and its rows should
    // be equally long. Each column becomes a set: in {{11, 14, 10, 13}, ...} the 14 goes to set 2,
    // point 1.
    ChartModel m;
    m.setGraphType(type);
    m.setNumSets(int(points.front().size()));
    m.setNumPoints(int(points.size()));
    for (size_t p = 0; p < points.size(); ++p)
        for (size_t s = 0; s < points[p].size(); ++s) {
            m.setThisSet(int(s) + 1);
            m.setData(int(p) + 1, points[p][s]);
        }
    m.setThisSet(1);
    return m;
}

// The segments (pairs of points) of the primitives of a role.
std::vector<QLineF> segmentsOf(const ChartScene& scene, PrimitiveRole role) {
    // Points 0 and 1 make the first segment, 2 and 3 the next; an odd point at the end is passed
    // over, and so are primitives of other shapes.
    std::vector<QLineF> out;
    for (const ScenePrimitive* p : scene.withRole(role))
        if (p->shape == PrimitiveShape::Segments)
            for (qsizetype i = 0; i + 1 < p->points.size(); i += 2)
                out.emplace_back(p->points[i], p->points[i + 1]);
    return out;
}

// The y pixel of a value, read off two Y tick marks.
double yOf(const ChartScene& scene, double v) {
    // Interpolates linearly between the first and last tick, which must have different values.
    // With 0 at pixel 400 and 20 at pixel 200, the value 5 gives 400 + 5 / 20 * -200 = 350.
    const auto ticks = scene.withRole(PrimitiveRole::Tick, AxisId::Y);
    const ScenePrimitive* a = ticks.front();
    const ScenePrimitive* b = ticks.back();
    const double ya = a->points.front().y(), yb = b->points.front().y();
    return ya + (v - a->value) / (b->value - a->value) * (yb - ya);
}

} // namespace

TEST(StockLayout, HighLowCloseDrawsALineAndACloseTickPerPoint) {
    // Sets deliberately out of order: high and low are the extremes of the three, close is set 3.
    const ChartScene scene =
        sceneOf(stock(11, {{10, 14, 12}, {15, 11, 13}, {9, 8, 8.5}, {20, 16, 19}}), QSizeF(640, 420));
    const auto lines = segmentsOf(scene, PrimitiveRole::Line);
    const auto ticks = segmentsOf(scene, PrimitiveRole::Stick);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(ticks.size(), 4u);
    // Point 2 is {15, 11, 13}: its high comes from set 1 and its low from set 2, while in point 1
    // it is the other way round.
    const double high[] = {14, 15, 9, 20}, low[] = {10, 11, 8, 16}, close[] = {12, 13, 8.5, 19};
    for (size_t p = 0; p < 4; ++p) {
        // The high is the smaller y, as pixels count downwards; taking min and max leaves the
        // direction of the segment open.
        EXPECT_NEAR(std::min(lines[p].y1(), lines[p].y2()), yOf(scene, high[p]), 0.01) << p;
        EXPECT_NEAR(std::max(lines[p].y1(), lines[p].y2()), yOf(scene, low[p]), 0.01) << p;
        EXPECT_EQ(lines[p].x1(), lines[p].x2());
        // The close tick starts on the line and points right.
        EXPECT_EQ(ticks[p].x1(), lines[p].x1());
        EXPECT_GT(ticks[p].x2(), ticks[p].x1());
        EXPECT_NEAR(ticks[p].y1(), yOf(scene, close[p]), 0.01);
    }
}

TEST(StockLayout, OpenHighLowCloseAddsALeftTickAtTheOpen) {
    const ChartScene scene = sceneOf(stock(18, {{11, 14, 10, 13}, {13, 15, 12, 12.5}}));
    const auto lines = segmentsOf(scene, PrimitiveRole::Line);
    const auto ticks = segmentsOf(scene, PrimitiveRole::Stick);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(ticks.size(), 4u);
    // Each point's ticks: one ending on its line at the open (set 1), one starting there at the close.
    const double open[] = {11, 13}, close[] = {13, 12.5};
    for (size_t p = 0; p < 2; ++p) {
        const double x = lines[p].x1();
        int left = 0, right = 0;
        for (const QLineF& t : ticks) {
            // A tick belongs to this point if one end has exactly the x of its line. Ending there
            // makes it the open, starting there the close, so the order of the ticks in the scene
            // doesn't matter.
            if (t.x2() == x && t.x1() < x) {
                ++left;
                EXPECT_NEAR(t.y1(), yOf(scene, open[p]), 0.01);
            }
            if (t.x1() == x && t.x2() > x) {
                ++right;
                EXPECT_NEAR(t.y1(), yOf(scene, close[p]), 0.01);
            }
        }
        EXPECT_EQ(left, 1) << p;
        EXPECT_EQ(right, 1) << p;
    }
}

TEST(StockLayout, ACandleIsHollowWhenItClosesAtOrAboveItsOpen) {
    // open, high, low, close
    const ChartScene scene = sceneOf(stock(19, {{10, 14, 9, 13}, {13, 13.5, 10, 11}, {12, 12, 12, 12}}));
    const auto bodies = scene.withRole(PrimitiveRole::Bar);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0]->brush.style(), Qt::NoBrush);      // rose
    EXPECT_EQ(bodies[1]->brush.style(), Qt::SolidPattern); // fell
    EXPECT_EQ(bodies[2]->brush.style(), Qt::NoBrush);      // unchanged
    // The first candle opens at 10 and closes at 13, so the close is the top edge of its body and
    // the open the bottom.
    EXPECT_NEAR(bodies[0]->rect.top(), yOf(scene, 13), 0.01);
    EXPECT_NEAR(bodies[0]->rect.bottom(), yOf(scene, 10), 0.01);
    // Wicks from the body to the high and to the low.
    const auto wicks = segmentsOf(scene, PrimitiveRole::Line);
    // Two wicks per candle, upper before lower; the flat third candle has both as well, though its
    // four prices are equal.
    ASSERT_EQ(wicks.size(), 6u);
    EXPECT_NEAR(std::min(wicks[0].y1(), wicks[0].y2()), yOf(scene, 14), 0.01);
    EXPECT_NEAR(std::max(wicks[1].y1(), wicks[1].y2()), yOf(scene, 9), 0.01);
}

TEST(StockLayout, TooFewSetsDrawNothingButTheAxes) {
    // Two sets are one short of what type 11 needs and two short for 18 and 19.
    for (int type : {11, 18, 19}) {
        const ChartScene scene = sceneOf(stock(type, {{1, 2}, {2, 3}}));
        EXPECT_TRUE(scene.hitRegions.empty()) << type;
        EXPECT_TRUE(segmentsOf(scene, PrimitiveRole::Line).empty()) << type;
        EXPECT_FALSE(scene.withRole(PrimitiveRole::AxisLine).empty()) << type;
    }
}

TEST(StockClicks, AClickFindsTheSetWhoseValueIsNearest) {
    const ChartModel hlc = stock(11, {{10, 14, 12}, {15, 11, 13}, {9, 8, 8.5}, {20, 16, 19}});
    const ChartModel ohlc = stock(18, {{11, 14, 10, 13}, {13, 15, 12, 12.5}});
    const ChartModel candles = stock(19, {{10, 14, 9, 13}, {13, 15, 10, 11}});
    for (const ChartModel* m : {&hlc, &ohlc, &candles}) {
        std::vector<std::pair<int, int>> targets;
        // Each price of each point is a target, so the highs and lows must be found as well as the
        // open and close.
        for (int p = 1; p <= m->NumPoints(); ++p)
            for (int s = 1; s <= m->NumSets(); ++s) targets.emplace_back(s, p);
        const auto seen = kinds_test::clicksOnControl(*m, targets);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(seen[i], targets[i]) << m->GraphType() << " " << i;
    }
}
