/*
 * Lays out surface charts (type 20) over grids in which sets are the rows and points the columns.
 * The tests look at the scene's panels, boundary lines, side walls and depth labels for the
 * different styles, then at paint order, colours and clicks. A panel spans two neighbouring sets
 * and two neighbouring points and carries the lower number of each, which is what the counts and
 * orders here rest on.
 */
#include "KindSceneSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// The function gets set and point, both counted from 1, and gives the height at that grid point.
ChartModel surface(int rows, int cols, const std::function<double(int, int)>& f, int style = 0) {
    ChartModel m;
    m.setGraphType(20);
    m.setGraphStyle(style);
    kinds_test::fill(m, rows, cols, f);
    return m;
}

// Sine and cosine keep the height between 1 and 5, with slopes that change from cell to cell.
double bumps(int s, int p) {
    return 3 + std::sin(p * 0.9) + std::cos(s * 0.7);
}

} // namespace

TEST(SurfaceLayout, AGridOfThreeByFourHasSixPanels) {
    for (int style : {0, 2, 3, 5}) {
        const ChartScene scene = sceneOf(surface(3, 4, bumps, style));
        const auto panels = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
        ASSERT_EQ(panels.size(), 6u) << style;
        std::set<std::pair<int, int>> cells;
        // Three sets by four points leave 2 * 3 = 6 cells. As a set drops duplicates, its size
        // shows that no cell is drawn twice, and its last entry must be (2, 3).
        for (const ScenePrimitive* p : panels) cells.insert({p->set, p->point});
        EXPECT_EQ(cells.size(), 6u) << style;
        EXPECT_EQ(cells.begin()->first, 1);
        EXPECT_EQ(cells.rbegin()->first, 2);
        EXPECT_EQ(cells.rbegin()->second, 3);
        // Styles 0 and 3 draw each panel's boundary; 2 and 5 only the fill.
        const bool lined = style % 3 == 0;
        EXPECT_EQ(kinds_test::dataWithRole(scene, PrimitiveRole::Line).size(), lined ? 6u : 0u) << style;
    }
    // The wire frame: lines only, no filled panel.
    const ChartScene wire = sceneOf(surface(3, 4, bumps, 1));
    EXPECT_TRUE(kinds_test::dataWithRole(wire, PrimitiveRole::Face3D).empty());
    size_t edges = 0;
    for (const ScenePrimitive* l : wire.withRole(PrimitiveRole::Line)) edges += size_t(l->points.size()) / 2;
    EXPECT_EQ(edges, 3u * 3 + 2u * 4); // along the rows and across them
}

TEST(SurfaceLayout, StylesThreeToFiveAddSideWalls) {
    for (int style = 0; style <= 2; ++style) {
        // Styles are compared in pairs, 0 with 3, 1 with 4 and 2 with 5, so wall primitives that
        // the plain style already has are not counted as side walls.
        const size_t without = sceneOf(surface(4, 5, bumps, style)).withRole(PrimitiveRole::Wall3D).size();
        const size_t with = sceneOf(surface(4, 5, bumps, style + 3)).withRole(PrimitiveRole::Wall3D).size();
        // At Rotation 45 two sides face the eye: 4 and 3 segments of mesh edge.
        EXPECT_GE(with, without + 7) << style;
    }
}

TEST(SurfaceLayout, PanelsArePaintedFromTheFarSideToTheNear) {
    for (int rotation : {0, 180}) {
        ChartModel m = surface(5, 5, bumps, 2);
        m.setRotation(rotation);
        m.setElevation(30);
        const ChartScene scene = sceneOf(m);
        const auto panels = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
        ASSERT_EQ(panels.size(), 16u);
        // Set 1 stands in front at Rotation 0: its row of panels comes last; turned round, first.
        const int lastRow = rotation == 0 ? 1 : 4, firstRow = rotation == 0 ? 4 : 1;
        EXPECT_EQ(panels.front()->set, firstRow) << rotation;
        EXPECT_EQ(panels.back()->set, lastRow) << rotation;
        // The distance from the nearest row may stay or shrink, but not grow: at Rotation 0 the
        // sets run 4, 3, 2, 1 and the distances 3, 2, 1, 0, four panels each.
        for (size_t i = 1; i < panels.size(); ++i)
            EXPECT_LE(std::abs(panels[i]->set - lastRow), std::abs(panels[i - 1]->set - lastRow)) << rotation;
    }
}

TEST(SurfaceLayout, PanelsAreColouredByTheirMeanHeight) {
    // A plane rising along X, on the grey ramp: every panel gets the same light, so higher is lighter.
    ChartModel m = surface(
        3, 6, [](int, int p) { return double(p); }, 2);
    m.setPalette(0);
    const ChartScene scene = sceneOf(m);
    const auto panels = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
    ASSERT_EQ(panels.size(), 10u);
    // Indexed by point number 1 to 5, with entry 0 unused; -1 marks a column whose panels haven't
    // been met yet.
    std::vector<int> lightness(6, -1);
    for (const ScenePrimitive* p : panels) {
        const int l = p->brush.color().lightness();
        // The height doesn't depend on the set, so both panels of a column must have the same
        // tone.
        if (lightness[size_t(p->point)] >= 0) {
            EXPECT_EQ(lightness[size_t(p->point)], l);
        }
        lightness[size_t(p->point)] = l;
        // The corners of a panel are at p and p + 1, twice each: the first column has 1, 2, 1, 2
        // and so a mean of 1.5.
        EXPECT_DOUBLE_EQ(p->value, p->point + 0.5);
    }
    for (int p = 2; p <= 5; ++p) EXPECT_GT(lightness[size_t(p)], lightness[size_t(p - 1)]);
}

TEST(SurfaceLayout, DepthTicksFollowZAxisTicks) {
    ChartModel m = surface(6, 4, bumps);
    for (int s = 1; s <= 6; ++s) m.setZLabel(s, QStringLiteral("z%1").arg(s));
    // Takes the model by reference and lays it out anew on each call, so the setters between the
    // calls take effect.
    auto depthLabels = [&] {
        std::vector<QString> out;
        const ChartScene scene = sceneOf(m, QSizeF(1000, 700));
        for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::TickLabel, AxisId::Depth))
            out.push_back(t->text);
        return out;
    };
    // At the corner nearest the eye the first depth label may give way to an X label: labels never
    // overlap.
    auto without = [](std::vector<QString> v, const QString& corner) {
        // Drops the label if it is there and changes nothing otherwise, so both outcomes at the
        // corner pass.
        v.erase(std::remove(v.begin(), v.end(), corner), v.end());
        return v;
    };
    EXPECT_EQ(without(depthLabels(), "z1"), (std::vector<QString>{"z2", "z3", "z4", "z5", "z6"}));
    // Three ticks over six sets fall on every second one: z1, z3 and z5, of which z1 is filtered
    // out.
    m.setZAxisTicks(3);
    EXPECT_EQ(without(depthLabels(), "z1"), (std::vector<QString>{"z3", "z5"}));
    m.setZAxisStyle(2);
    EXPECT_TRUE(depthLabels().empty());
}

TEST(SurfaceClicks, EveryGridPointIsFoundWhereItIsDrawn) {
    // The heights form a plane, rising by 1 per set and 0.5 per point, so no part of the surface
    // bulges up in front of another grid point.
    ChartModel m = surface(3, 4, [](int s, int p) { return s + 0.5 * p; });
    m.setElevation(50);
    std::vector<std::pair<int, int>> targets;
    for (int s = 1; s <= 3; ++s)
        for (int p = 1; p <= 4; ++p) targets.emplace_back(s, p);
    const auto seen = kinds_test::clicksOnControl(m, targets);
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(seen[i], targets[i]) << i;
}
