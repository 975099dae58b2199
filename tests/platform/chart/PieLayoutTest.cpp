/*
 * Checks pie charts of graph types 1 and 2, from the values in the model to slice angles, colours,
 * labels, legend and clicks. Most tests build a model with pieOf, lay it out and measure the
 * shapes in the scene, so they judge what is drawn and not how it was computed. slicesOf recovers
 * the angles of the flat pie from its polygons, and covers tells whether a label lies on the pie.
 * Label wording is also tested directly on PieGeometry, and the click test runs through a chart
 * control.
 */
#include "KindSceneSupport.h"

#include "chart/layout/kinds/PieGeometry.h"
#include "chart/model/ChartColors.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>

using namespace chart;
using kinds_test::sceneOf;

namespace {

// Points are numbered from 1, so values[0] becomes point 1. The set is left as a new model has it.
ChartModel pieOf(const std::vector<double>& values, int type = 1) {
    ChartModel m;
    m.setGraphType(type);
    m.setNumPoints(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) m.setData(int(i) + 1, values[i]);
    return m;
}

// Degrees clockwise from 12 o'clock of a screen direction.
double clockwise(const QPointF& from, const QPointF& to) {
    // Screen y grows downwards, hence the minus sign. Passing x first measures from 12 o'clock: a
    // point straight right gives 90, one straight left gives -90 and becomes 270. The small margin
    // keeps a rounding error just below zero from turning into almost 360.
    double a = std::atan2(to.x() - from.x(), -(to.y() - from.y())) * 180.0 / M_PI;
    if (a < -1e-6) a += 360;
    return a;
}

struct SliceSeen {
    int point;
    QPointF centre;
    double start, end; // degrees clockwise from 12 o'clock
};

// The flat pie's slices as drawn: each polygon is the centre followed by its arc.
std::vector<SliceSeen> slicesOf(const ChartScene& scene) {
    std::vector<SliceSeen> out;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Slice)) {
        // Needs a polygon of at least two points; the first and last arc points give the two edges
        // of the slice.
        const QPointF c = p->points.front();
        const double a = clockwise(c, p->points[1]);
        double b = clockwise(c, p->points.back());
        // An arc ending at 12 o'clock reads as 0, so a slice from 180 would seem to end before it
        // starts; adding 360 makes it 180 to 360. A full circle, 0 to 0, likewise becomes 0 to
        // 360.
        if (b <= a + 1e-6) b += 360;
        out.push_back({p->point, c, a, b});
    }
    return out;
}

// Whether a text box and a drawn shape overlap.
bool covers(const QRectF& box, const QPolygonF& shape) {
    // Both directions are needed: a thin slice can have a corner inside the box, while a box in
    // the middle of a large slice holds none of the slice's corners.
    for (const QPointF& q : shape)
        if (box.contains(q)) return true;
    for (const QPointF& c :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()})
        if (shape.containsPoint(c, Qt::OddEvenFill)) return true;
    return false;
}

} // namespace

TEST(PieLayout, SlicesStartAtTwelveAndGoClockwiseInProportion) {
    const ChartScene scene = sceneOf(pieOf({1, 1, 2}));
    const auto slices = slicesOf(scene);
    ASSERT_EQ(slices.size(), 3u);
    // The values add up to 4, so each unit takes 90 degrees.
    const double expected[3][2] = {{0, 90}, {90, 180}, {180, 360}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slices[i].point, int(i) + 1);
        EXPECT_NEAR(slices[i].start, expected[i][0], 0.01) << i;
        EXPECT_NEAR(slices[i].end, expected[i][1], 0.01) << i;
    }
}

TEST(PieLayout, ValuesAtOrBelowZeroGiveNoSlice) {
    const ChartScene scene = sceneOf(pieOf({3, 0, -2, 1}));
    const auto slices = slicesOf(scene);
    // Only 3 and 1 count towards the total of 4, so the first slice spans 3/4 of 360 = 270
    // degrees. The other keeps its point number 4 although it is second in the list.
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].point, 1);
    EXPECT_NEAR(slices[0].end - slices[0].start, 270, 0.01);
    EXPECT_EQ(slices[1].point, 4);
    // A point without a slice has no click region either.
    EXPECT_FALSE(scene.hitCentre(1, 2));
    EXPECT_FALSE(scene.hitCentre(1, 3));
    // Nothing to draw at all still leaves a chart that can be shown.
    const ChartScene empty = sceneOf(pieOf({0, -1}));
    EXPECT_TRUE(empty.withRole(PrimitiveRole::Slice).empty());
    EXPECT_TRUE(empty.hitRegions.empty());
}

TEST(PieLayout, APulledOutSliceMovesOutByATenthOfTheRadius) {
    ChartModel m = pieOf({1, 1, 2});
    m.setPointExplode(2, 1);
    const auto slices = slicesOf(sceneOf(m));
    ASSERT_EQ(slices.size(), 3u);
    // Slice 1 is not pulled out, so its centre is that of the pie. Slice 3 must share it, which
    // shows that pulling out one slice leaves the others in place.
    const QPointF centre = slices[0].centre;
    EXPECT_EQ(slices[2].centre, centre);
    const QPointF moved = slices[1].centre - centre;
    // Slice 2 spans 90..180 degrees: it moves out along 135 degrees (down and right on screen).
    EXPECT_NEAR(clockwise(QPointF(0, 0), moved), 135, 0.01);
    // Held in a variable because the primitive pointers taken from it must stay valid through the
    // measuring below.
    const ChartScene scene = sceneOf(m);
    const ScenePrimitive* first = scene.withRole(PrimitiveRole::Slice).front();
    double radius = 0;
    // The radius is read from the drawing, as the farthest point of slice 1 from the centre. The
    // shift may then lie between 0.09 and 0.11 of it.
    for (const QPointF& q : first->points) radius = std::max(radius, QLineF(centre, q).length());
    EXPECT_NEAR(std::hypot(moved.x(), moved.y()), 0.1 * radius, 0.01 * radius);
}

TEST(PieLayout, SlicesTakeTheirColourNumbersOrDistinctColoursOfTheCycle) {
    ChartModel m = pieOf({1, 1, 1, 1});
    // The colour number goes to the current point, so the point is chosen first. Slices 1, 2 and 4
    // get no number and show the cycle.
    m.setThisPoint(3);
    m.setColorData(12);
    const ChartScene scene = sceneOf(m);
    const auto slices = scene.withRole(PrimitiveRole::Slice);
    ASSERT_EQ(slices.size(), 4u);
    EXPECT_EQ(slices[2]->brush.color(), ChartColors::fromNumber(12, 0));
    EXPECT_NE(slices[0]->brush.color(), slices[1]->brush.color());
    EXPECT_NE(slices[1]->brush.color(), slices[3]->brush.color());
}

TEST(PieLabels, EachStyleWritesItsParts) {
    struct Case {
        int style;
        const char* text;
    };
    const Case cases[] = {{0, ""},           {1, "12"},       {2, "25%"},         {3, "Apples"},
                          {4, "Apples: 12"}, {5, "12 (25%)"}, {6, "Apples: 25%"}, {7, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PieGeometry::labelText(c.style, QStringLiteral("Apples"), 12, 25),
                  QString::fromUtf8(c.text))
            << c.style;
    // A third is rounded to one decimal, while the whole 25 above is written without any.
    EXPECT_EQ(PieGeometry::percentText(100.0 / 3), QStringLiteral("33.3%"));
    // Without a label text the label is the figure alone.
    EXPECT_EQ(PieGeometry::labelText(6, QString(), 12, 25), QStringLiteral("25%"));
}

TEST(PieLabels, PointLabelsStandByTheirSlicesInBothPies) {
    for (int type : {1, 2}) {
        // Style 0 writes no text of its own and style 6 writes label and percentage, so the point
        // label is tested both alone and behind other text.
        for (int style : {0, 6}) {
            ChartModel m = pieOf({1, 1, 2}, type);
            m.setGraphStyle(style);
            m.setLabel(2, QStringLiteral("Pears"));
            m.setPointLabel(2, QStringLiteral("12.35"));
            const ChartScene scene = sceneOf(m);
            int found = 0;
            for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::PointLabel)) {
                if (t->text.contains(QStringLiteral("12.35"))) {
                    ++found;
                    EXPECT_EQ(t->point, 2) << "type " << type << " style " << style;
                    if (style == 6) {
                        EXPECT_EQ(t->text, QStringLiteral("Pears: 25% – 12.35"));
                    }
                }
            }
            // Exactly one: the point label must be neither lost nor drawn twice.
            EXPECT_EQ(found, 1) << "type " << type << " style " << style;
        }
    }
}

TEST(PieLabels, SmartLabelsStandOutsideWithLeadersAndNeverOverlap) {
    // Many thin slices next to each other: the hard case for labels.
    std::vector<double> values = {40, 25};
    // Adds 1, 2, 3 six times over, 36 in all. With 40 and 25 the total is 101, so the thinnest
    // slices span about 3.6 degrees.
    for (int i = 0; i < 18; ++i) values.push_back(1 + i % 3);
    for (int type : {1, 2}) {
        ChartModel m = pieOf(values, type);
        for (int p = 1; p <= int(values.size()); ++p) m.setLabel(p, QStringLiteral("Item %1").arg(p));
        m.setGraphStyle(6);
        m.setSmartLabels(1);
        const ChartScene scene = sceneOf(m, QSizeF(640, 420));
        const auto labels = scene.withRole(PrimitiveRole::PointLabel);
        // Twenty points ask for a label; the layout may leave some out, but at least twelve must
        // remain.
        EXPECT_GE(labels.size(), 12u) << type;
        EXPECT_FALSE(kinds_test::textsOverlap(scene, PrimitiveRole::PointLabel)) << type;
        for (const ScenePrimitive* l : labels) {
            // Outside the pie, and tied to its slice by a leader line.
            for (const ScenePrimitive& p : scene.primitives) {
                // Accepting both roles lets one loop serve either type of pie.
                if (p.role == PrimitiveRole::Slice || p.role == PrimitiveRole::Face3D) {
                    EXPECT_FALSE(covers(l->rect, p.points)) << type << " " << l->text.toStdString();
                }
            }
            // A leader is recognised as a polyline of two or more points that carries the label's
            // point number.
            bool leader = false;
            for (const ScenePrimitive& p : scene.primitives)
                leader = leader ||
                         (p.shape == PrimitiveShape::Polyline && p.point == l->point && p.points.size() >= 2);
            EXPECT_TRUE(leader) << l->text.toStdString();
        }
        // Without smart labels the labels go inside their slices where they fit, still never overlapping.
        m.setSmartLabels(0);
        // Laid out again because the first scene still holds the smart labels.
        const ChartScene inside = sceneOf(m, QSizeF(640, 420));
        EXPECT_FALSE(kinds_test::textsOverlap(inside, PrimitiveRole::PointLabel)) << type;
        EXPECT_GE(inside.withRole(PrimitiveRole::PointLabel).size(), 2u) << type;
        // A label that did not fit its slice stands beside the pie, tied to its slice by a leader.
        size_t beside = 0;
        for (const ScenePrimitive* l : inside.withRole(PrimitiveRole::PointLabel)) {
            // A label counts as inside when its centre lies in some piece of the pie; it then
            // needs no leader.
            bool within = false;
            for (const ScenePrimitive& p : inside.primitives)
                within = within || ((p.role == PrimitiveRole::Slice || p.role == PrimitiveRole::Face3D) &&
                                    p.points.containsPoint(l->rect.center(), Qt::OddEvenFill));
            if (within) continue;
            ++beside;
            bool leader = false;
            for (const ScenePrimitive& p : inside.primitives)
                leader = leader ||
                         (p.shape == PrimitiveShape::Polyline && p.point == l->point && p.points.size() >= 2);
            EXPECT_TRUE(leader) << type << " " << l->text.toStdString();
        }
        // Without at least one label beside the pie, the leader check above would pass without
        // having tested anything.
        EXPECT_GE(beside, 1u) << type;
    }
}

TEST(PieLayout, TheLegendHasALinePerSliceAndTheBackgroundFillsTheChart) {
    ChartModel m = pieOf({5, 3, 2});
    m.setLegend(1, "North");
    m.setLegend(2, "South");
    m.setLegend(3, "West");
    m.setBackground(7);
    const ChartScene scene = sceneOf(m);
    std::vector<QString> texts;
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::LegendText)) texts.push_back(t->text);
    // The legend follows point order.
    EXPECT_EQ(texts, (std::vector<QString>{"North", "South", "West"}));
    const auto swatches = scene.withRole(PrimitiveRole::LegendSwatch);
    const auto slices = scene.withRole(PrimitiveRole::Slice);
    ASSERT_EQ(swatches.size(), 3u);
    // Swatch and slice can be paired by index because all three values are above zero and no slice
    // is skipped.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(swatches[i]->brush.color(), slices[i]->brush.color());
    // The background has to be the first primitive, since whatever is painted later covers it.
    EXPECT_EQ(scene.primitives.front().brush.color(), ChartColors::fromNumber(7, 0));
}

TEST(PieClicks, EverySliceOfBothPiesReportsItsPoint) {
    for (int type : {1, 2}) {
        ChartModel m = pieOf({5, 1, 3, 0.5, 2}, type);
        // Point 3 is pulled out so that its click region has to move along with the slice. Point 4
        // is the narrow case: 0.5 of 11.5 is about 16 degrees.
        m.setPointExplode(3, 1);
        m.setGraphStyle(2);
        const auto seen = kinds_test::clicksOnControl(m, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
        // A slice that could not be clicked shows up here as (0, 0).
        for (int p = 1; p <= 5; ++p) EXPECT_EQ(seen[size_t(p - 1)], std::make_pair(1, p)) << type << " " << p;
    }
}
