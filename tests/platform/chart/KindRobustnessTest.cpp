/*
 * Sweeps chart kinds, styles and sizes with data that is awkward or close to the limits of a
 * double, and checks that the laid-out scene holds only finite coordinates. Each case builds a
 * fresh ChartModel, fills it through kinds_test::fill and hands the scene from sceneOf to
 * expectSound. The second sweep also counts the data primitives, because an empty scene has no bad
 * coordinate and would pass expectSound.
 */
#include "KindSceneSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Every coordinate of the scene is a number, and every click region's centre is one too.
void expectSound(const ChartScene& scene, const std::string& what) {
    // A failing ASSERT leaves only this helper, so the calling sweep still goes on to its next
    // case.
    for (const ScenePrimitive& p : scene.primitives) {
        for (const QPointF& q : p.points) ASSERT_TRUE(finite(q)) << what;
        // The bottom right corner is left + width and top + height, so a bad width or height shows
        // up here too.
        ASSERT_TRUE(finite(p.rect.topLeft()) && finite(p.rect.bottomRight())) << what;
    }
    for (const HitRegion& h : scene.hitRegions) ASSERT_TRUE(finite(h.centre())) << what;
}

} // namespace

// Data that suit a kind badly are drawn as far as they go, never refused and never a crash.
TEST(KindRobustness, AwkwardDataLayOutSoundlyForEveryKindOfThisGroup) {
    struct Data {
        const char* name;
        int sets, points;
        std::function<double(int, int)> value;
    };
    // Sets and points reach the lambdas counted from 1, so s / p never divides by zero. With mixed
    // signs the six values of a set cancel out (set 2: -2, 2, -2, 2, -2, 2), giving a sum of 0
    // from values that are not 0.
    const Data data[] = {
        {"one point", 1, 1, [](int, int) { return 5.0; }},
        {"one set of two", 1, 2, [](int, int p) { return double(p); }},
        {"all zero", 3, 4, [](int, int) { return 0.0; }},
        {"all equal", 4, 3, [](int, int) { return 7.0; }},
        {"negative", 4, 5, [](int s, int p) { return -double(s * p); }},
        {"mixed signs", 4, 6, [](int s, int p) { return (p % 2 ? -1.0 : 1.0) * s; }},
        {"huge", 4, 3, [](int s, int p) { return 1e300 * s / p; }},
        {"tiny", 4, 3, [](int s, int p) { return 1e-300 * s * p; }},
    };
    for (int type : {1, 2, 5, 11, 12, 13, 14, 17, 18, 19, 20, 21})
        for (const Data& d : data)
            for (int style : {0, 1, 3, 5, 63}) {
                ChartModel m;
                m.setGraphType(type);
                m.setGraphStyle(style);
                kinds_test::fill(m, d.sets, d.points, d.value);
                m.setThisSet(1);
                m.setThisPoint(1);
                m.setPointExplode(1, 1);
                m.setPointLabel(1, "note");
                // The height is 0.7 of the width, so the scenes are 30 x 21 and 640 x 448.
                for (int size : {30, 640}) {
                    const std::string what = std::to_string(type) + " " + d.name + " style " +
                                             std::to_string(style) + " size " + std::to_string(size);
                    expectSound(sceneOf(m, QSizeF(size, size * 0.7)), what);
                }
            }
}

// Values at the edge of the double range: the ranges and projections take them without overflow,
// so every kind still draws its data, at coordinates that are numbers.
TEST(KindRobustness, ValuesNearTheLargestDoubleAreDrawnForEveryKind) {
    // Just under the largest double, about 1.797e308: each value fits, but the distance from -big
    // to big, 3.4e308, does not.
    constexpr double big = 1.7e308;
    struct Data {
        const char* name;
        std::function<double(int, int)> value;
        bool withX;
    };
    const Data data[] = {
        {"largest positive", [](int s, int p) { return big / (s * p); }, false},
        {"both signs", [](int s, int p) { return (p % 2 ? -big : big) / s; }, false},
        {"with largest X", [](int s, int p) { return s * p - 3.0; }, true},
        {"largest X and Y", [](int s, int p) { return (p % 2 ? -big : big) / s; }, true},
    };
    for (int type = 1; type <= 21; ++type)
        for (const Data& d : data)
            for (int style : {0, 1, 2, 3, 4, 5, 6}) {
                ChartModel m;
                m.setGraphType(type);
                m.setGraphStyle(style);
                // A log axis shows no value <= 0: there the data keep their sizes and lose their signs.
                const bool logY = type == 7 || type == 15, logX = type == 15 || type == 16;
                kinds_test::fill(m, 4, 5, [&](int s, int p) {
                    const double v = d.value(s, p);
                    return logY ? std::fabs(v) : v;
                });
                if (d.withX)
                    for (int s = 1; s <= 4; ++s) {
                        m.setThisSet(s);
                        // Odd points go negative unless the X axis is logarithmic: -1.7e308,
                        // 8.5e307, -5.7e307 and so on.
                        for (int p = 1; p <= 5; ++p) m.setXPos(p, (p % 2 && !logX ? -big : big) / p);
                    }
                const std::string what =
                    std::to_string(type) + " " + d.name + " style " + std::to_string(style);
                const ChartScene scene = sceneOf(m);
                expectSound(scene, what);
                // Legend entries are left out so that a legend alone cannot pass for drawn data; a
                // Line counts even without a set number.
                size_t drawn = 0;
                for (const ScenePrimitive& p : scene.primitives)
                    drawn += (p.set > 0 || p.role == PrimitiveRole::Line) &&
                             p.role != PrimitiveRole::LegendSwatch && p.role != PrimitiveRole::LegendText;
                EXPECT_GT(drawn, 0u) << what;
            }
}
