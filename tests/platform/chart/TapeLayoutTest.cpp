#include "KindSceneSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace chart;
using kinds_test::sceneOf;

namespace {

ChartModel tape(int sets, int points) {
    ChartModel m;
    m.setGraphType(13);
    kinds_test::fill(m, sets, points, [](int s, int p) { return 10 + 3 * std::sin(p + s) + s; });
    return m;
}

} // namespace

TEST(TapeLayout, EachSetIsARibbonOfPiecesOwnedByItsPoints) {
    const ChartScene scene = sceneOf(tape(3, 5));
    const auto faces = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
    // Every point owns the ribbon halfway to each neighbour: 2 (n - 1) pieces per set.
    ASSERT_EQ(faces.size(), 3u * 8);
    std::vector<int> perPoint(6, 0);
    for (const ScenePrimitive* f : faces)
        if (f->set == 1) ++perPoint[size_t(f->point)];
    EXPECT_EQ(perPoint, (std::vector<int>{0, 1, 2, 2, 2, 1}));
    // The line of values runs along every piece.
    EXPECT_EQ(kinds_test::dataWithRole(scene, PrimitiveRole::Line).size(), faces.size());
    // Shaded: pieces of one set turned differently to the light differ in tone.
    std::set<QRgb> tones;
    for (const ScenePrimitive* f : faces)
        if (f->set == 2) tones.insert(f->brush.color().rgb());
    EXPECT_GT(tones.size(), 2u);
}

TEST(TapeLayout, TheSetsAreDrawnFromTheBackToTheFront) {
    for (int rotation : {0, 180}) {
        ChartModel m = tape(3, 6);
        m.setRotation(rotation);
        const ChartScene scene = sceneOf(m);
        const auto faces = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
        // Set 1 is in front at Rotation 0 and at the back when turned round.
        const int front = rotation == 0 ? 1 : 3, back = rotation == 0 ? 3 : 1;
        size_t lastBack = 0, firstFront = faces.size();
        for (size_t i = 0; i < faces.size(); ++i) {
            if (faces[i]->set == back) lastBack = i;
            if (faces[i]->set == front) firstFront = std::min(firstFront, i);
        }
        EXPECT_LT(lastBack, firstFront) << rotation;
    }
}

TEST(TapeClicks, ThePointsOfTheFrontSetAreFound) {
    ChartModel m = tape(2, 4);
    m.setElevation(35);
    const auto seen = kinds_test::clicksOnControl(m, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(seen[size_t(p - 1)], std::make_pair(1, p)) << p;
}

TEST(TapeLayout, ALongTapeKeepsItsPeaksAndGapsWithFewerPieces) {
    // 20,000 points across a few hundred pixels: a spike at 12,345 and a missing point at 15,000.
    ChartModel m;
    m.setGraphType(13);
    kinds_test::fill(m, 1, 20000, [](int, int p) { return p == 12345 ? 1000.0 : double(p % 7); });
    m.setThisSet(1);
    m.setDataMissing(15000);
    const ChartScene scene = sceneOf(m);
    const auto faces = kinds_test::dataWithRole(scene, PrimitiveRole::Face3D);
    EXPECT_LT(faces.size(), 10000u);
    std::map<int, int> owned;
    double highest = 0;
    for (const ScenePrimitive* f : faces) {
        ++owned[f->point];
        highest = std::max(highest, f->value);
    }
    EXPECT_EQ(highest, 1000);
    EXPECT_EQ(owned[12345], 2);
    // The gap is not bridged: its neighbours own only the piece on their far side.
    EXPECT_EQ(owned.count(15000), 0u);
    EXPECT_EQ(owned[14999], 1);
    EXPECT_EQ(owned[15001], 1);
    EXPECT_EQ(owned[1], 1);
    EXPECT_EQ(owned[20000], 1);
    // Its X labels, measured from a sample, still never overlap.
    EXPECT_FALSE(kinds_test::textsOverlap(scene, PrimitiveRole::TickLabel));
}

TEST(TapeLayout, TheFloorGridOfALongTapeIsThinnedToAScale) {
    ChartModel m;
    m.setGraphType(13);
    m.setXAxisStyle(1); // grid lines on the floor
    kinds_test::fill(m, 1, 20000, [](int, int p) { return double(p % 7); });
    std::vector<double> at;
    for (const ScenePrimitive& p : sceneOf(m).primitives)
        if (p.role == PrimitiveRole::GridLine && p.axis == AxisId::X) at.push_back(p.points.first().x());
    // A few pixels apart at least, not one line per point covering the floor.
    ASSERT_GT(at.size(), 2u);
    EXPECT_LT(at.size(), 400u);
    // Few points keep a line each.
    ChartModel few = tape(1, 6);
    few.setXAxisStyle(1);
    int lines = 0;
    for (const ScenePrimitive& p : sceneOf(few).primitives)
        lines += p.role == PrimitiveRole::GridLine && p.axis == AxisId::X ? 1 : 0;
    EXPECT_EQ(lines, 6);
}
