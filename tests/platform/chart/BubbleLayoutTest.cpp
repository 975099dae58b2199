/*
 * Tests bubble charts by laying out small models and looking at the ellipses among the scene's
 * markers. A bubble's area follows the magnitude of its size, and the largest are drawn first so
 * that smaller ones stay visible and clickable on top. Other tests cover the position, the
 * legend's limit and the labels.
 */
#include "KindSceneSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// Bubbles (x, y, size).
ChartModel bubbles(const std::vector<std::array<double, 3>>& b) {
    // One bubble is spread over two sets: set 1 holds its size as data and its x as XPos, and set
    // 2 holds its y as XPos. Set 1 is selected again at the end, so later calls do not land in set
    // 2.
    ChartModel m;
    m.setGraphType(12);
    m.setNumSets(2);
    m.setNumPoints(int(b.size()));
    for (size_t i = 0; i < b.size(); ++i) {
        const int p = int(i) + 1;
        m.setThisSet(1);
        m.setData(p, b[i][2]);
        m.setXPos(p, b[i][0]);
        m.setThisSet(2);
        m.setXPos(p, b[i][1]);
    }
    m.setThisSet(1);
    return m;
}

// Returns null when the point has no ellipse, so a test should check the result before using it.
const ScenePrimitive* bubbleOf(const ChartScene& scene, int point) {
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Marker))
        if (p->shape == PrimitiveShape::Ellipse && p->point == point) return p;
    return nullptr;
}

double area(const ScenePrimitive* p) {
    return M_PI * p->rect.width() * p->rect.height() / 4;
}

} // namespace

TEST(BubbleLayout, AreasAreInTheRatioOfTheSizes) {
    const ChartScene scene = sceneOf(bubbles({{1, 1, 1}, {2, 3, 4}, {3, 2, 9}, {4, 4, -4}}));
    const ScenePrimitive* a = bubbleOf(scene, 1);
    const ScenePrimitive* b = bubbleOf(scene, 2);
    const ScenePrimitive* c = bubbleOf(scene, 3);
    const ScenePrimitive* d = bubbleOf(scene, 4);
    ASSERT_TRUE(a && b && c && d);
    // Size 4 against size 1 means four times the area and so only twice the diameter.
    EXPECT_NEAR(area(b) / area(a), 4, 1e-9);
    EXPECT_NEAR(area(c) / area(a), 9, 1e-9);
    EXPECT_NEAR(area(d) / area(b), 1, 1e-9); // by the size's magnitude
    // The largest is about an eighth of the plot wide.
    EXPECT_NEAR(c->rect.width() / scene.plotRect.width(), 1.0 / 8, 0.01);
    // Filled and see-through; a negative size outlined only.
    EXPECT_LT(c->brush.color().alphaF(), 1.0);
    EXPECT_EQ(d->brush.style(), Qt::NoBrush);
    EXPECT_NE(d->pen.style(), Qt::NoPen);
}

TEST(BubbleLayout, BubblesStandAtTheirXAndYAndTheBigOnesAreDrawnFirst) {
    const ChartScene scene = sceneOf(bubbles({{1, 1, 1}, {2, 3, 9}, {3, 2, 4}}));
    const auto drawn = scene.withRole(PrimitiveRole::Marker);
    ASSERT_EQ(drawn.size(), 3u);
    // The sizes are 1, 9 and 4, so the drawing order by falling size is point 2, 3, 1.
    EXPECT_EQ(drawn[0]->point, 2);
    EXPECT_EQ(drawn[1]->point, 3);
    EXPECT_EQ(drawn[2]->point, 1);
    // x rises with XPos of set 1, y with XPos of set 2 (up the screen).
    EXPECT_LT(bubbleOf(scene, 1)->rect.center().x(), bubbleOf(scene, 2)->rect.center().x());
    EXPECT_GT(bubbleOf(scene, 1)->rect.center().y(), bubbleOf(scene, 3)->rect.center().y());
    EXPECT_GT(bubbleOf(scene, 3)->rect.center().y(), bubbleOf(scene, 2)->rect.center().y());
}

TEST(BubbleLayout, LegendTextsLabelTheBubblesAndTheLegendBoxOnlyUpToTwenty) {
    // The two counts lie on either side of the limit of 20: five bubbles get five legend texts, 21
    // get none.
    for (int n : {5, 21}) {
        std::vector<std::array<double, 3>> b;
        for (int i = 1; i <= n; ++i) b.push_back({double(i), double(i % 5), 1.0 + i % 3});
        ChartModel m = bubbles(b);
        for (int p = 1; p <= n; ++p) m.setLegend(p, QStringLiteral("B%1").arg(p));
        const ChartScene scene = sceneOf(m, QSizeF(900, 600));
        EXPECT_EQ(scene.withRole(PrimitiveRole::LegendText).size(), n <= 20 ? size_t(n) : 0u) << n;
        const auto labels = scene.withRole(PrimitiveRole::PointLabel);
        // Not each bubble has to be labelled, since labels must not overlap. At least half are
        // required: 10 of 21.
        EXPECT_GE(labels.size(), size_t(n) / 2) << n;
        EXPECT_FALSE(kinds_test::textsOverlap(scene, PrimitiveRole::PointLabel)) << n;
    }
}

// The second bubble has a hundredth of the first one's area, so a tenth of its width, and lies
// close to its centre. A click there has to find the small one, and the big one must still be
// found elsewhere.
TEST(BubbleClicks, ASmallBubbleOnABigOneIsStillFound) {
    const ChartModel m = bubbles({{5, 5, 100}, {5.2, 5.1, 1}, {1, 9, 10}});
    const auto seen = kinds_test::clicksOnControl(m, {{1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(seen[0], std::make_pair(1, 1));
    EXPECT_EQ(seen[1], std::make_pair(1, 2));
    EXPECT_EQ(seen[2], std::make_pair(1, 3));
}
