#include "KindSceneSupport.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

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

namespace {

QStringList* paintWarnings = nullptr;

void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (paintWarnings) paintWarnings->append(text);
}

// What Qt says while the model is painted: a path with a NaN in it makes it complain (and stall).
QStringList warningsWhilePainting(const ChartModel& m) {
    QStringList said;
    paintWarnings = &said;
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    kinds_test::pictureOf(m, QSize(500, 350));
    qInstallMessageHandler(before);
    paintWarnings = nullptr;
    return said;
}

// The top (pixel y) of a set's piece at a point: its bar's top, or the area's point.
std::optional<double> topOf(const ChartScene& scene, int set, int point) {
    for (const ScenePrimitive* b : scene.withRole(PrimitiveRole::Bar))
        if (b->set == set && b->point == point) return b->rect.top();
    if (const auto at = scene.hitCentre(set, point)) return at->y();
    return std::nullopt;
}

double pixelOf(const ChartScene& scene, double v) {
    const AxisRange& y = scene.yAxis;
    return scene.plotRect.bottom() - (v - y.min) / (y.max - y.min) * scene.plotRect.height();
}

} // namespace

// A table with an empty cell is ordinary input: every stacked, percent and area kind passes over a
// missing cell, drawing the other sets at that point and the rest of its own set.
TEST(KindRobustness, MissingCellsArePassedOverByEveryStackedPercentAndAreaKind) {
    struct Case {
        int type, style;
        bool stacked, percent, logY;
    };
    const Case cases[] = {
        {3, 1, true, false, false},  {3, 2, true, true, false},    {8, 0, true, false, false},
        {8, 1, false, false, false}, {8, 2, true, false, true},    {8, 3, true, true, false},
        {8, 4, false, false, true},  {14, 0, true, false, false},  {14, 1, false, false, false},
        {14, 3, true, true, false},  {14, 4, false, false, false},
    };
    struct Gap {
        const char* name;
        std::function<bool(int, int)> missing;
    };
    const Gap gaps[] = {
        {"set 2's point 4", [](int s, int p) { return s == 2 && p == 4; }},
        {"all of set 2", [](int s, int) { return s == 2; }},
        {"point 4 of every set", [](int, int p) { return p == 4; }},
    };
    constexpr int sets = 3, points = 8;
    auto value = [](int s, int p) { return double(s + p); };
    for (const Case& c : cases)
        for (const Gap& g : gaps) {
            ChartModel m;
            m.setGraphType(c.type);
            m.setGraphStyle(c.style);
            kinds_test::fill(m, sets, points, value);
            for (int s = 1; s <= sets; ++s) {
                m.setThisSet(s);
                for (int p = 1; p <= points; ++p)
                    if (g.missing(s, p)) m.setDataMissing(p);
            }
            const std::string what =
                "kind " + std::to_string(c.type) + " style " + std::to_string(c.style) + ", " + g.name;
            const ChartScene scene = sceneOf(m, QSizeF(640, 420));
            expectSound(scene, what);
            // Each set with a value shows: a piece of it with some size inside the plot.
            for (int s = 1; s <= sets; ++s) {
                bool present = false, drawn = false;
                for (int p = 1; p <= points; ++p) present = present || !g.missing(s, p);
                for (const ScenePrimitive& p : scene.primitives) {
                    if (p.set != s || (p.role != PrimitiveRole::Area && p.role != PrimitiveRole::Bar &&
                                       p.role != PrimitiveRole::Face3D))
                        continue;
                    const QRectF r = p.shape == PrimitiveShape::Rect ? p.rect : p.points.boundingRect();
                    drawn = drawn || (r.width() > 0 && r.height() > 0 && r.intersects(scene.plotRect));
                    // A missing cell has no piece of its own.
                    if (p.point > 0) {
                        EXPECT_FALSE(g.missing(s, p.point)) << what << " set " << s;
                    }
                }
                EXPECT_EQ(drawn, present) << what << " set " << s;
            }
            // On the flat kinds, the top set stands on what is there: a missing cell counts nothing.
            if (c.type != 14 && c.stacked && !c.logY)
                for (int p = 1; p <= points; ++p) {
                    double sum = 0;
                    for (int s = 1; s <= sets; ++s)
                        if (!g.missing(s, p)) sum += value(s, p);
                    const auto top = topOf(scene, 3, p);
                    ASSERT_EQ(top.has_value(), !g.missing(3, p)) << what << " point " << p;
                    if (top) {
                        EXPECT_NEAR(*top, pixelOf(scene, c.percent ? 100.0 : sum), 0.01) << what;
                    }
                }
            EXPECT_TRUE(warningsWhilePainting(m).isEmpty()) << what;
        }
}
