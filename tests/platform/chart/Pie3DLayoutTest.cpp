/*
 * Checks the shape of the 3D pie, graph type 2, from the polygons of its scene: Slice primitives
 * are the tops and Face3D primitives the sides. The tests measure bounding boxes and compare them
 * with the sine and cosine of the elevation, then look at how a pulled-out slice moves and at the
 * order of painting. Angles in the comments run clockwise from 12 o'clock.
 */
#include "KindSceneSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

ChartModel pie3d(const std::vector<double>& values) {
    ChartModel m;
    m.setGraphType(2);
    m.setNumPoints(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) m.setData(int(i) + 1, values[i]);
    return m;
}

QRectF boundsOf(const std::vector<const ScenePrimitive*>& ps) {
    QRectF r;
    // Uniting with the initial null rectangle yields the other one, so the origin is not drawn
    // into the bounds.
    for (const ScenePrimitive* p : ps) r |= p->points.boundingRect();
    return r;
}

} // namespace

TEST(Pie3DLayout, ATiltedDiscWithARimAtTheFront) {
    ChartModel m = pie3d({1, 1, 2});
    const ChartScene scene = sceneOf(m);
    const auto tops = scene.withRole(PrimitiveRole::Slice);
    ASSERT_EQ(tops.size(), 3u);
    const QRectF top = boundsOf(tops);
    // Elevation 20: the disc is seen flat, far wider than high.
    EXPECT_NEAR(top.height() / top.width(), std::sin(20 * M_PI / 180), 0.02);
    // The rim shows under the front half only (slices 2 and 3 span 90..360 degrees; slice 1 is at
    // the back right, 0..90).
    const auto sides = scene.withRole(PrimitiveRole::Face3D);
    ASSERT_FALSE(sides.empty());
    // Indexed by point number, 1 to 3; entry 0 stays unused.
    bool rimOf[4] = {};
    for (const ScenePrimitive* s : sides) rimOf[s->point] = true;
    EXPECT_FALSE(rimOf[1]);
    EXPECT_TRUE(rimOf[2]);
    EXPECT_TRUE(rimOf[3]);
    // The rim is 30 % of the radius deep (seen at 20 degrees).
    const QRectF all = boundsOf(sides) | top;
    // Half the width of the tops is the radius, since the tilt shortens only the height. The
    // expected ratio is 0.3 * 0.94, about 0.28.
    EXPECT_NEAR((all.height() - top.height()) / (top.width() / 2), 0.3 * std::cos(20 * M_PI / 180), 0.02);
    // Every side is shaded darker than its top.
    for (const ScenePrimitive* s : sides)
        for (const ScenePrimitive* t : tops) {
            if (t->point == s->point) {
                EXPECT_LT(s->brush.color().lightness(), t->brush.color().lightness());
            }
        }
}

TEST(Pie3DLayout, TheTiltFollowsElevationAndPulledOutSlicesMoveInThePlane) {
    ChartModel m = pie3d({1, 1, 2});
    m.setElevation(60);
    // The temporary scene lives until the end of this statement, long enough for the pointers
    // boundsOf reads.
    const QRectF steep = boundsOf(sceneOf(m).withRole(PrimitiveRole::Slice));
    EXPECT_NEAR(steep.height() / steep.width(), std::sin(60 * M_PI / 180), 0.02);

    m.setElevation(20);
    m.setPointExplode(3, 1); // 180..360: moves out to the left (270 degrees)
    // Held in a variable because moved keeps pointing into it after the loop.
    const ChartScene pulled = sceneOf(m);
    const ScenePrimitive* moved = nullptr;
    for (const ScenePrimitive* p : pulled.withRole(PrimitiveRole::Slice))
        if (p->point == 3) moved = p;
    ASSERT_TRUE(moved);
    // Slice 1 is not pulled out, so its first point serves as the fixed reference.
    const QPointF shift = moved->points.front() - pulled.withRole(PrimitiveRole::Slice)[0]->points.front();
    EXPECT_LT(shift.x(), 0);
    EXPECT_NEAR(shift.y(), 0, 0.01);
}

TEST(Pie3DLayout, TopsArePaintedAfterEverySide) {
    ChartModel m = pie3d({4, 3, 2, 1});
    m.setPointExplode(2, 1);
    const ChartScene scene = sceneOf(m);
    // Comparing the highest index of a side with the lowest index of a top covers every pair at
    // once.
    size_t lastSide = 0, firstTop = scene.primitives.size();
    for (size_t i = 0; i < scene.primitives.size(); ++i) {
        if (scene.primitives[i].role == PrimitiveRole::Face3D) lastSide = i;
        if (scene.primitives[i].role == PrimitiveRole::Slice) firstTop = std::min(firstTop, i);
    }
    EXPECT_LT(lastSide, firstTop);
}
