/*
 * Builds a small chart of type 21, lays it out as a scene and reads the primitives back by role.
 * The tests count symbols, sticks and lines, compare their pixel positions, follow the paint order
 * and click on each symbol. They share one data set whose second set lies half an X step to the
 * right and runs the other way in Z, so that X, height and depth can be told apart.
 */
#include "KindSceneSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// The setters for X, value and Z take a point number and act on the set chosen by setThisSet, so
// each set is selected before its points are filled. The counts come first, and the model is
// handed back with set 1 selected.
ChartModel scatter3d(int style) {
    ChartModel m;
    m.setGraphType(21);
    m.setGraphStyle(style);
    m.setNumSets(2);
    m.setNumPoints(4);
    const double x[2][4] = {{1, 2, 3, 4}, {1.5, 2.5, 3.5, 4.5}};
    const double y[2][4] = {{5, 7, 6, 9}, {2, 3, 8, 4}};
    const double z[2][4] = {{1, 2, 3, 4}, {4, 3, 2, 1}};
    for (int s = 1; s <= 2; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 4; ++p) {
            m.setXPos(p, x[s - 1][p - 1]);
            m.setData(p, y[s - 1][p - 1]);
            m.setZPos(p, z[s - 1][p - 1]);
        }
    }
    m.setThisSet(1);
    return m;
}

// Counts points rather than primitives, because one marker primitive can carry several symbols of
// its set.
size_t symbolsOf(const ChartScene& scene, int set) {
    size_t n = 0;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Marker))
        if (p->set == set) n += size_t(p->points.size());
    return n;
}

} // namespace

TEST(Scatter3DLayout, EachStyleDrawsSymbolsAndItsSticksAndLines) {
    struct Case {
        int style;
        bool sticks, lines;
    };
    for (const Case& c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        const ChartScene scene = sceneOf(scatter3d(c.style));
        EXPECT_EQ(symbolsOf(scene, 1), 4u) << c.style;
        EXPECT_EQ(symbolsOf(scene, 2), 4u) << c.style;
        size_t sticks = 0;
        // A stick is a pair of points, so 16 points make the 8 sticks of two sets of four.
        for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Stick))
            sticks += size_t(p->points.size()) / 2;
        EXPECT_EQ(sticks, c.sticks ? 8u : 0u) << c.style;
        const auto lines = kinds_test::dataWithRole(scene, PrimitiveRole::Line);
        EXPECT_EQ(lines.size(), c.lines ? 2u : 0u) << c.style;
        for (const ScenePrimitive* l : lines) EXPECT_EQ(l->points.size(), 4) << c.style;
    }
}

TEST(Scatter3DLayout, SymbolsStandAtTheirXHeightAndDepth) {
    // Seen square on from the front without perspective: X across, values up.
    ChartModel m = scatter3d(1);
    m.setRotation(0);
    m.setElevation(0);
    m.setPerspective(0);
    const ChartScene scene = sceneOf(m);
    // Keyed by set and point: a symbol reported twice would collapse into one entry and leave
    // fewer than 8.
    std::map<std::pair<int, int>, QPointF> at;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Marker))
        for (qsizetype i = 0; i < p->points.size(); ++i)
            at[{p->set, p->pointNumbers[size_t(i)]}] = p->points[i];
    ASSERT_EQ(at.size(), 8u);
    auto of = [&](int s, int p) { return at[std::make_pair(s, p)]; };
    // X is 1 for point 1 of set 1, 1.5 for point 1 of set 2 and 2 for point 2 of set 1. Below, a
    // lower value has the greater y, since pixels count downwards.
    EXPECT_LT(of(1, 1).x(), of(2, 1).x());
    EXPECT_LT(of(2, 1).x(), of(1, 2).x());
    EXPECT_GT(of(1, 1).y(), of(1, 2).y()); // 5 lower than 7
    EXPECT_GT(of(2, 1).y(), of(1, 1).y()); // 2 lower than 5
    // Sticks fall to the floor: all end on one level.
    double floorY = -1;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Stick))
        for (qsizetype i = 1; i < p->points.size(); i += 2) {
            // Odd indices are the lower ends of the sticks. The first one found sets the level,
            // with -1 meaning none yet, and the others are held against it.
            if (floorY < 0) floorY = p->points[i].y();
            EXPECT_NEAR(p->points[i].y(), floorY, 0.01);
        }
}

TEST(Scatter3DLayout, WithoutPositionsPointsAndSetsGiveXAndDepth) {
    ChartModel m;
    m.setGraphType(21);
    kinds_test::fill(m, 3, 5, [](int s, int p) { return s * 10.0 + p; });
    // With no Z positions each set takes one step in depth, so its label names a depth tick.
    for (int s = 1; s <= 3; ++s) m.setZLabel(s, QStringLiteral("Run %1").arg(s));
    const ChartScene scene = sceneOf(m, QSizeF(900, 600));
    std::vector<QString> depth;
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::TickLabel, AxisId::Depth))
        depth.push_back(t->text);
    EXPECT_EQ(depth, (std::vector<QString>{"Run 1", "Run 2", "Run 3"}));
    m.setZAxisStyle(2);
    EXPECT_TRUE(sceneOf(m).withRole(PrimitiveRole::TickLabel, AxisId::Depth).empty());
}

TEST(Scatter3DLayout, NearerSymbolsArePaintedLater) {
    ChartModel m = scatter3d(0);
    m.setRotation(0);
    const ChartScene scene = sceneOf(m);
    // At Rotation 0 depth grows with Z: point 1 of set 1 (Z 1) is nearest, point 4 (Z 4) farthest.
    std::vector<std::pair<int, int>> order;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Marker))
        for (int n : p->pointNumbers) order.emplace_back(p->set, n);
    // Position in the paint order; a symbol that was not drawn ranks after all the others.
    auto rank = [&](int s, int p) {
        return std::find(order.begin(), order.end(), std::make_pair(s, p)) - order.begin();
    };
    EXPECT_LT(rank(1, 4), rank(1, 1));
    // Set 2 has Z 4 at point 1 and Z 1 at point 4, so its order is the reverse of set 1's.
    EXPECT_LT(rank(2, 1), rank(2, 4));
}

TEST(Scatter3DClicks, EverySymbolReportsItsSetAndPoint) {
    const ChartModel m = scatter3d(3);
    std::vector<std::pair<int, int>> targets;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 4; ++p) targets.emplace_back(s, p);
    const auto seen = kinds_test::clicksOnControl(m, targets);
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(seen[i], targets[i]) << i;
}
