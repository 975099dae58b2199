/*
 * Lays out small charts and checks the resulting scene: where bars, lines, areas, ticks, labels,
 * legends and titles stand and which colours they take. Each test fills a ChartModel, has
 * ChartLayout turn it into a ChartScene, and reads back primitives by role, hit regions and axis
 * ranges. Expected positions are computed from the scene's own axis range and plot rectangle, so
 * the tests do not depend on exact margins. A scene is a result of one layout: after changing the
 * model a test must lay it out again to see the effect.
 */
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartColors.h"
#include "chart/model/ChartModel.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace chart;

namespace {

// The last argument stays at 96 for every layout here, so two scenes differ only through their
// model and size.
ChartScene layoutOf(const ChartModel& m, QSizeF size = QSizeF(640, 420)) {
    return ChartLayout::layout(m, size, 96);
}

// Points are counted from the first set, so there must be at least one set, and the sets should be
// equally long. setThisSet chooses the set that the following setData calls fill.
ChartModel withData(int type, const std::vector<std::vector<double>>& sets) {
    ChartModel m;
    m.setGraphType(type);
    m.setNumSets(int(sets.size()));
    m.setNumPoints(int(sets.front().size()));
    for (size_t s = 0; s < sets.size(); ++s) {
        m.setThisSet(int(s) + 1);
        for (size_t p = 0; p < sets[s].size(); ++p) m.setData(int(p) + 1, sets[s][p]);
    }
    // Leaves set 1 selected, so that calls a test makes afterwards, such as setXPos, start from a
    // known set.
    m.setThisSet(1);
    return m;
}

// Returns null when the scene has no bar for that set and point, so a test should assert the
// result before it reads the rectangle if the bar might be absent.
const ScenePrimitive* barOf(const ChartScene& scene, int set, int point) {
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Bar))
        if (p->set == set && p->point == point) return p;
    return nullptr;
}

// Gives one value per Tick primitive, which on a value axis means one per tick. A category axis
// gathers its ticks in a single primitive, so there the list would not show the separate ticks.
std::vector<double> tickValues(const ChartScene& scene, AxisId axis) {
    std::vector<double> v;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::Tick, axis)) v.push_back(p->value);
    return v;
}

// The pixel y of a value on the Y axis, read from the scene's own ticks.
double pixelOfValue(const ChartScene& scene, double value) {
    // Pixel y grows downwards, so the value's share of the axis range is taken off the plot's
    // bottom edge. On an axis of 0 to 50 in a plot 300 high, 40 lies 240 above the bottom.
    const QRectF plot = scene.plotRect;
    const AxisRange& y = scene.yAxis;
    // On a logarithmic axis the share is counted in decades: between 1 and 10000, the value 100
    // lies halfway up. The value must be above 0 here.
    if (y.logarithmic)
        return plot.bottom() - (std::log10(value) - std::log10(y.min)) /
                                   (std::log10(y.max) - std::log10(y.min)) * plot.height();
    return plot.bottom() - (value - y.min) / (y.max - y.min) * plot.height();
}

// The outline each label's text takes on the page (turned with the label when it is rotated).
std::vector<QPolygonF> labelOutlines(const ChartScene& scene, AxisId axis) {
    std::vector<QPolygonF> out;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::TickLabel, axis)) {
        const QFontMetricsF fm(p->font);
        // The text is measured with the label's own font, because the label's rectangle may be
        // larger than the text in it. Comparing whole rectangles could report overlaps that nobody
        // would see.
        const double w = fm.horizontalAdvance(p->text), h = fm.ascent() + fm.descent();
        QRectF r(p->rect.center().x() - w / 2, p->rect.center().y() - h / 2, w, h);
        if (p->textFlags & Qt::AlignRight) r.moveRight(p->rect.right());
        // Qt applies the last transform step to a point first: the label's centre moves to the
        // origin, the text turns, and the centre moves back. The angle is negated because rotate()
        // turns clockwise when y grows downwards, while label angles count anticlockwise.
        QTransform t;
        t.translate(p->rect.center().x(), p->rect.center().y());
        t.rotate(-p->angle);
        t.translate(-p->rect.center().x(), -p->rect.center().y());
        out.push_back(t.map(QPolygonF(r)));
    }
    return out;
}

// Compares the outlines themselves rather than their bounding rectangles. Slanted labels side by
// side have bounding rectangles that cross even when the texts keep clear of each other.
bool overlap(const QPolygonF& a, const QPolygonF& b) {
    QPainterPath pa, pb;
    pa.addPolygon(a);
    pb.addPolygon(b);
    return pa.intersects(pb);
}

} // namespace

TEST(BarScene, ClusteredBarsHaveHeightsInTheRatioOfTheirValues) {
    const ChartModel m = withData(3, {{10, 20, 40}, {5, 15, 30}});
    const ChartScene scene = layoutOf(m);
    const ScenePrimitive* base = barOf(scene, 1, 1);
    ASSERT_TRUE(base);
    // Pixels per unit of value, taken from the bar of value 10. Each other bar's height divided by
    // it must give back that bar's value, whatever the plot size.
    const double unit = base->rect.height() / 10;
    const struct {
        int set, point;
        double value;
    } cases[] = {{1, 2, 20}, {1, 3, 40}, {2, 1, 5}, {2, 2, 15}, {2, 3, 30}};
    for (const auto& c : cases) {
        const ScenePrimitive* bar = barOf(scene, c.set, c.point);
        ASSERT_TRUE(bar) << c.set << "," << c.point;
        EXPECT_NEAR(bar->rect.height() / unit, c.value, 0.02) << c.set << "," << c.point;
        EXPECT_NEAR(bar->rect.bottom(), pixelOfValue(scene, 0), 0.01); // all grow from 0
    }
    // Within a cluster, set 1 stands left of set 2; clusters go left to right.
    EXPECT_LT(barOf(scene, 1, 1)->rect.right(), barOf(scene, 2, 1)->rect.left() + 0.01);
    // Bars inside a cluster may touch, which the check before this one allows with its 0.01, but
    // between clusters there must be a real gap.
    EXPECT_LT(barOf(scene, 2, 1)->rect.right(), barOf(scene, 1, 2)->rect.left());
    EXPECT_EQ(scene.hitRegions.size(), 6u);
}

// Both points add up to 40, so the stacks are equally high although their parts differ. As
// percentages set 1 takes 10 / 40 = 25 at point 1 and 30 / 40 = 75 at point 2, and set 2 fills the
// rest up to 100.
TEST(BarScene, StackedAndPercentBarsStackInSetOrder) {
    ChartModel m = withData(3, {{10, 30}, {30, 10}});
    m.setGraphStyle(1);
    ChartScene scene = layoutOf(m);
    for (int p : {1, 2}) {
        const ScenePrimitive* lower = barOf(scene, 1, p);
        const ScenePrimitive* upper = barOf(scene, 2, p);
        ASSERT_TRUE(lower && upper);
        // The upper bar must start exactly where the lower one ends, with no gap and no overlap.
        EXPECT_NEAR(upper->rect.bottom(), lower->rect.top(), 1e-6);
        EXPECT_NEAR(upper->rect.top(), pixelOfValue(scene, 40), 1e-6);
    }
    m.setGraphStyle(2);
    scene = layoutOf(m);
    EXPECT_DOUBLE_EQ(scene.yAxis.max, 100);
    EXPECT_NEAR(barOf(scene, 1, 1)->rect.top(), pixelOfValue(scene, 25), 1e-6);
    EXPECT_NEAR(barOf(scene, 2, 1)->rect.top(), pixelOfValue(scene, 100), 1e-6);
    EXPECT_NEAR(barOf(scene, 1, 2)->rect.top(), pixelOfValue(scene, 75), 1e-6);
}

TEST(BarScene, PositiveFixedAxisGrowsBarsFromItsMinimum) {
    ChartModel m = withData(3, {{60, 80}});
    m.setYAxisMin(50);
    m.setYAxisMax(100);
    const ChartScene scene = layoutOf(m);
    EXPECT_DOUBLE_EQ(scene.yAxis.min, 50);
    EXPECT_DOUBLE_EQ(scene.yAxis.max, 100);
    EXPECT_NEAR(barOf(scene, 1, 1)->rect.bottom(), scene.plotRect.bottom(), 1e-6);
    // Heights are measured from the axis minimum of 50: 80 - 50 = 30 against 60 - 50 = 10 gives 3.
    // Bars growing from 0 would give 80 / 60, about 1.33.
    EXPECT_NEAR(barOf(scene, 1, 2)->rect.height() / barOf(scene, 1, 1)->rect.height(), 3.0, 1e-6);
}

TEST(AxisScene, ValueTicksAreRoundInStepsOfOneTwoOrFive) {
    // The ranges cover very large and very small values, a range across 0 and a flat one (42 to
    // 42), which has no width to derive a step from.
    const std::vector<std::pair<double, double>> ranges = {
        {0, 7}, {0, 93}, {-3.2, 12.7}, {1000, 1450}, {0.001, 0.0042}, {-5e6, 2e7}, {42, 42}};
    for (auto [lo, hi] : ranges) {
        const ChartModel m = withData(6, {{lo, hi}});
        const ChartScene scene = layoutOf(m);
        const std::vector<double> ticks = tickValues(scene, AxisId::Y);
        ASSERT_GE(ticks.size(), 2u) << lo << ".." << hi;
        const double step = ticks[1] - ticks[0];
        // Scales the step into 1 to 10 so that only its leading figure is left, as 200 becomes 2.
        // The added 1e-9 keeps an exact power of ten in its own decade: should log10 come out a
        // hair below -3 for 0.001, floor would otherwise give -4 and a mantissa of 10.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 5) < 1e-6)
            << "step " << step << " for " << lo << ".." << hi;
        EXPECT_LE(scene.yAxis.min, std::min(lo, hi));
        EXPECT_GE(scene.yAxis.max, std::max(lo, hi));
        EXPECT_GT(scene.yAxis.max, scene.yAxis.min); // never degenerate, even for a flat set
        // The tolerance is a fraction of the step, so the check is equally strict for a range of
        // thousandths and one of millions.
        for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], step, step * 1e-9);
    }
}

// Type 7 has a logarithmic Y axis, type 16 a logarithmic X axis and type 15 both. Y values from 2
// to 7000 and X positions from 3 to 6000 both widen to whole decades, 1 to 10000, which is why the
// same five numbers are expected on either axis.
TEST(AxisScene, LogarithmicAxesTickAtDecades) {
    struct Case {
        int type;
        bool logX, logY;
    };
    for (const Case c : {Case{7, false, true}, Case{15, true, true}, Case{16, true, false}}) {
        ChartModel m = withData(c.type, {{2, 30, 450, 7000}});
        m.setThisSet(1);
        const double xs[] = {3, 40, 500, 6000};
        for (int p = 1; p <= 4; ++p) m.setXPos(p, xs[p - 1]);
        const ChartScene scene = layoutOf(m);
        if (c.logY) {
            EXPECT_EQ(tickValues(scene, AxisId::Y), (std::vector<double>{1, 10, 100, 1000, 10000})) << c.type;
            EXPECT_TRUE(scene.yAxis.logarithmic);
            EXPECT_FALSE(scene.withRole(PrimitiveRole::MinorTick, AxisId::Y).empty());
        } else {
            EXPECT_FALSE(scene.yAxis.logarithmic);
        }
        EXPECT_EQ(scene.xAxis.logarithmic, c.logX) << c.type;
        if (c.logX) {
            std::vector<double> labels;
            for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
                labels.push_back(p->value);
            EXPECT_EQ(labels, (std::vector<double>{1, 10, 100, 1000, 10000})) << c.type;
        }
    }
}

// A log axis over hundreds of decades stays a scale: ticks never touch, labels never overlap, and
// the top label names the decade that holds the largest value.
TEST(AxisScene, ALogAxisOverThreeHundredDecadesIsThinnedFromItsTopDecade) {
    struct Case {
        int type;
        AxisId axis;
    };
    for (const Case c : {Case{7, AxisId::Y}, Case{16, AxisId::X}, Case{15, AxisId::Y}, Case{15, AxisId::X}}) {
        ChartModel m = withData(c.type, {{1, 1e50, 1e120, 1e200, 1e300}});
        // X positions run 1, 1e75, 1e150, 1e225, 1e300, so the X axis has the same 300 decades and
        // the same top as the Y axis. In a chart 420 high, a tick for each decade would leave less
        // than 1.4 pixels between them.
        for (int p = 1; p <= 5; ++p) m.setXPos(p, std::pow(10.0, 75.0 * (p - 1)));
        for (const QSizeF size : {QSizeF(640, 420), QSizeF(1000, 700), QSizeF(300, 200)}) {
            const ChartScene scene = layoutOf(m, size);
            const std::string what = std::to_string(c.type) + (c.axis == AxisId::X ? " X" : " Y") + " at " +
                                     std::to_string(int(size.width()));
            const bool vertical = c.axis == AxisId::Y;
            // Major and minor ticks are gathered in one list, because a minor tick crowding a
            // major one is just as wrong as two of a kind.
            std::vector<double> at;
            for (PrimitiveRole role : {PrimitiveRole::Tick, PrimitiveRole::MinorTick})
                for (const ScenePrimitive* t : scene.withRole(role, c.axis))
                    for (const QPointF& q : t->points) at.push_back(vertical ? q.y() : q.x());
            std::sort(at.begin(), at.end());
            // Both ends of a tick share the same position along the axis, so equal positions are
            // merged first. What is left must be at least 2 pixels apart.
            at.erase(std::unique(at.begin(), at.end()), at.end());
            for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 2.0 - 1e-9) << what;
            double topLabel = 0;
            std::vector<QRectF> rects;
            for (const ScenePrimitive* l : scene.withRole(PrimitiveRole::TickLabel, c.axis)) {
                topLabel = std::max(topLabel, l->value);
                // Each label is compared with all the labels before it, so overlaps are found even
                // if the scene does not list them in axis order.
                for (const QRectF& r : rects)
                    EXPECT_FALSE(r.intersects(l->rect)) << what << " " << l->text.toStdString();
                rects.push_back(l->rect);
            }
            EXPECT_GE(rects.size(), 2u) << what;
            // Thinning has to start from the top decade: counting up from the bottom could skip
            // 1e300 and leave the largest value without a label near it.
            EXPECT_EQ(topLabel, 1e300) << what;
        }
    }
}

TEST(AxisScene, ValuesALogAxisCannotShowAreNotDrawn) {
    ChartModel m = withData(7, {{5, -1, 0, 50, 500}});
    m.setGraphStyle(5);
    const ChartScene scene = layoutOf(m);
    // The line breaks at the two values <= 0: one run before, one after.
    EXPECT_EQ(scene.withRole(PrimitiveRole::Line).size(), 1u); // the single point before makes no run
    // The points at -1 and 0 have no logarithm, so they cannot be clicked either. The others keep
    // their own numbers 1, 4 and 5 and are not counted anew.
    std::vector<int> hit;
    for (const HitRegion& h : scene.hitRegions) hit.push_back(h.point);
    EXPECT_EQ(hit, (std::vector<int>{1, 4, 5}));
}

TEST(AxisScene, CategoryLabelsNeverOverlap) {
    for (int points : {5, 30, 120, 1000, 32767}) {
        for (QSizeF size : {QSizeF(320, 240), QSizeF(1200, 800)}) {
            ChartModel m;
            m.setGraphType(3);
            m.setNumPoints(points);
            // Only the first 2000 points get a value and a label, which keeps the 32767-point case
            // quick while the axis still has to make room for every point.
            for (int p = 1; p <= std::min(points, 2000); ++p) {
                m.setData(p, p % 17);
                m.setLabel(p, QStringLiteral("Category %1").arg(p));
            }
            const ChartScene scene = layoutOf(m, size);
            const std::vector<QPolygonF> boxes = labelOutlines(scene, AxisId::X);
            ASSERT_FALSE(boxes.empty()) << points;
            // Labels run along the axis in order, so it is enough to compare each with its
            // neighbour.
            for (size_t i = 1; i < boxes.size(); ++i)
                EXPECT_FALSE(overlap(boxes[i - 1], boxes[i]))
                    << points << " points at " << size.width() << ": labels " << i - 1 << " and " << i;
            for (const QPolygonF& b : boxes) EXPECT_LE(b.boundingRect().bottom(), size.height() + 0.5);
        }
    }
}

// Labels too long to stand turned in a short chart are thinned, never cut: cut to their common
// start, thirty dates would all read "2021-0…".
TEST(AxisScene, CategoryLabelsAreShownWholeInAShortChart) {
    for (QSizeF size : {QSizeF(640, 190), QSizeF(320, 240), QSizeF(1200, 800)}) {
        ChartModel m;
        m.setGraphType(3);
        m.setNumPoints(30);
        for (int p = 1; p <= 30; ++p) {
            m.setData(p, 100 + p % 7);
            m.setLabel(p, QDate(2021, 3, p).toString(Qt::ISODate));
        }
        const ChartScene scene = layoutOf(m, size);
        const auto labels = scene.withRole(PrimitiveRole::TickLabel, AxisId::X);
        ASSERT_FALSE(labels.empty()) << size.width();
        // A label's value is its point number, so the label at value 12 must read 2021-03-12 in
        // full. This holds whichever labels the thinning keeps.
        for (const ScenePrimitive* p : labels)
            EXPECT_EQ(p->text, QDate(2021, 3, int(p->value)).toString(Qt::ISODate)) << size.width();
    }
}

TEST(AxisScene, TickEveryAndLabelEveryThinTheCategoryAxis) {
    ChartModel m = withData(6, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
    m.setTickEvery(3);
    // Both settings count from point 1 and are independent: every fourth label gives 1, 5, 9,
    // while every third tick gives 1, 4, 7, 10.
    m.setLabelEvery(4);
    const ChartScene scene = layoutOf(m, QSizeF(900, 500));
    std::vector<double> labels;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
        labels.push_back(p->value);
    EXPECT_EQ(labels, (std::vector<double>{1, 5, 9}));
    // All ticks of the category axis share one primitive that holds two points for each tick, so
    // four ticks make 8 points.
    const auto ticks = scene.withRole(PrimitiveRole::Tick, AxisId::X);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks.front()->points.size(), 8); // ticks at points 1, 4, 7 and 10
}

TEST(AxisScene, DateAxisLabelsPointsFromTheStartDate) {
    ChartModel m = withData(6, {{1, 2, 3, 4}});
    // Type 1 makes the labels dates. Point 1 carries the start date itself and each further point
    // adds one increment, so the four labels cross the year's end.
    m.setLabelXType(1);
    m.setLabelXDateStart("1999:12:30");
    m.setLabelXDateInc("0000:00:01");
    m.setLabelXFormat("yy/mm/dd");
    const ChartScene scene = layoutOf(m, QSizeF(900, 500));
    std::vector<QString> texts;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
        texts.push_back(p->text);
    EXPECT_EQ(texts, (std::vector<QString>{"99/12/30", "99/12/31", "00/01/01", "00/01/02"}));
}

TEST(AxisScene, NumericXAxisForLinesWithXPositions) {
    ChartModel m = withData(6, {{1, 4, 9}});
    // The positions 10, 20 and 30 turn the category axis into a numeric one, and equal steps in X
    // must give equal steps in pixels.
    for (int p = 1; p <= 3; ++p) m.setXPos(p, p * 10.0);
    const ChartScene scene = layoutOf(m);
    EXPECT_LE(scene.xAxis.min, 10);
    EXPECT_GE(scene.xAxis.max, 30);
    const auto c1 = scene.hitCentre(1, 1), c2 = scene.hitCentre(1, 2), c3 = scene.hitCentre(1, 3);
    ASSERT_TRUE(c1 && c2 && c3);
    EXPECT_NEAR(c2->x() - c1->x(), c3->x() - c2->x(), 1e-3); // evenly spaced X (regions in floats)
    // SDKInfo describes the drawn plot.
    EXPECT_DOUBLE_EQ(scene.sdkInfo(1), scene.xAxis.max);
    EXPECT_DOUBLE_EQ(scene.sdkInfo(2), scene.xAxis.min);
    // Numbers 5 and 6 are the lengths of the X and Y axes, so they must agree with the ends of the
    // same scene's axes.
    EXPECT_DOUBLE_EQ(scene.sdkInfo(5), scene.xAxis.max - scene.xAxis.min);
    EXPECT_DOUBLE_EQ(scene.sdkInfo(6), scene.yAxis.max - scene.yAxis.min);
}

TEST(LineScene, EveryStyleDrawsWhatItNames) {
    struct Case {
        int style;
        bool lines, symbols, sticks;
    };
    // Each row gives a style and whether it draws lines, symbols and sticks, in that order. A role
    // that is not wanted must be absent altogether, not just hidden.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                          {3, false, true, true},  {4, true, false, false}, {5, true, true, false},
                          {6, true, false, true}};
    for (const Case& c : cases) {
        ChartModel m = withData(6, {{1, 3, 2}, {2, 1, 3}});
        m.setGraphStyle(c.style);
        const ChartScene scene = layoutOf(m);
        EXPECT_EQ(!scene.withRole(PrimitiveRole::Line).empty(), c.lines) << c.style;
        EXPECT_EQ(!scene.withRole(PrimitiveRole::Marker).empty(), c.symbols) << c.style;
        EXPECT_EQ(!scene.withRole(PrimitiveRole::Stick).empty(), c.sticks) << c.style;
        // Two sets of three points give 6 hit regions in every style: points stay clickable even
        // when the style draws no symbol on them.
        EXPECT_EQ(scene.hitRegions.size(), 6u) << c.style;
    }
    // Style 4 gives each set its own dash.
    ChartModel m = withData(6, {{1, 3, 2}, {2, 1, 3}});
    m.setGraphStyle(4);
    const ChartScene scene = layoutOf(m);
    const auto lines = scene.withRole(PrimitiveRole::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0]->pen.style(), lines[1]->pen.style());
    // Thick lines are thicker.
    m.setThickLines(1);
    // The model is laid out again for the thick lines, while the earlier scene still holds the
    // thin ones to compare with.
    EXPECT_GT(layoutOf(m).withRole(PrimitiveRole::Line)[0]->pen.widthF(), lines[0]->pen.widthF());
}

// A point with no neighbour to join still shows: a one-row table on any line kind and style, and a
// value between two missing cells.
TEST(LineScene, ALonePointIsDrawnAsAMarkerOrADot) {
    // Tells whether a point of set 1 leaves something visible inside the plot. Markers are matched
    // by point number. A line or stick counts for whichever point is asked, so the result is only
    // exact for markers or when the set has a single point.
    auto inkOf = [](const ChartScene& scene, int point) {
        for (const ScenePrimitive& p : scene.primitives) {
            if (p.set != 1 || (p.role != PrimitiveRole::Line && p.role != PrimitiveRole::Marker &&
                               p.role != PrimitiveRole::Stick))
                continue;
            for (qsizetype i = 0; i < p.points.size(); ++i) {
                // A line's points are its run's, a symbol's its own (numbered 1, 2, ... when all are).
                const int at = p.role != PrimitiveRole::Marker ? point
                               : p.pointNumbers.empty()        ? int(i) + 1
                                                               : p.pointNumbers[size_t(i)];
                if (at == point && scene.plotRect.contains(p.points[i])) return true;
            }
        }
        return false;
    };
    for (int type : {6, 7, 15, 16})
        for (int style = 0; style <= 6; ++style) {
            ChartModel m = withData(type, {{4}});
            // Types 15 and 16 have a logarithmic X axis, so the position must be above 0 to be
            // shown.
            m.setXPos(1, 3);
            m.setGraphStyle(style);
            const std::string what = std::to_string(type) + " style " + std::to_string(style);
            EXPECT_TRUE(inkOf(layoutOf(m), 1)) << what;
        }
    // With points 2 and 4 missing, points 1, 3 and 5 have no neighbour to join. The style is left
    // at its default, so the markers come from the points standing alone.
    ChartModel m = withData(6, {{1, 3, 2, 5, 4}});
    m.setDataMissing(2);
    m.setDataMissing(4);
    const ChartScene scene = layoutOf(m);
    EXPECT_TRUE(inkOf(scene, 3));
    EXPECT_EQ(scene.withRole(PrimitiveRole::Marker).size(), 3u); // points 1, 3 and 5 each stand alone
    EXPECT_TRUE(scene.withRole(PrimitiveRole::Line).empty());
}

TEST(AreaScene, StackedAreasSitOnThePreviousSet) {
    ChartModel m = withData(8, {{10, 20, 30}, {5, 5, 5}});
    const ChartScene scene = layoutOf(m);
    // Hit regions sit at the tops: set 2's top is the sum.
    for (int p = 1; p <= 3; ++p) {
        // The hit centre of set 2 lies at the sum of both sets, for example 20 + 5 = 25 at point
        // 2, not at its own value 5.
        const auto top1 = scene.hitCentre(1, p), top2 = scene.hitCentre(2, p);
        ASSERT_TRUE(top1 && top2);
        const double sums[] = {15, 25, 35};
        EXPECT_NEAR(top2->y(), pixelOfValue(scene, sums[p - 1]), 1e-3);
    }
    const auto areas = scene.withRole(PrimitiveRole::Area);
    ASSERT_EQ(areas.size(), 2u);
    // Set 2's polygon runs along set 1's top as its lower edge.
    const QPolygonF& upper = areas[1]->points;
    // The outline runs along the top and returns along the lower edge, so its last corner lies at
    // point 1 on set 1's top, at 10.
    EXPECT_NEAR(upper.back().y(), pixelOfValue(scene, 10), 1e-6);
    // Percent: each column is 100.
    m.setGraphStyle(3);
    const ChartScene pct = layoutOf(m);
    for (int p = 1; p <= 3; ++p) EXPECT_NEAR(pct.hitCentre(2, p)->y(), pixelOfValue(pct, 100), 1e-3);
    // Absolute: each set from the axis, the last set drawn first.
    m.setGraphStyle(1);
    const ChartScene abs = layoutOf(m);
    EXPECT_NEAR(abs.hitCentre(2, 1)->y(), pixelOfValue(abs, 5), 1e-3);
    // Primitives are drawn in scene order, so the set listed first lies behind the others.
    EXPECT_EQ(abs.withRole(PrimitiveRole::Area).front()->set, 2);
}

TEST(OverlayScene, OverlayGoesOnItsOwnRightAxisOrOnTheLeft) {
    ChartModel m = withData(6, {{1, 2, 3}});
    m.setOverlayGraph(1);
    for (int p = 1; p <= 3; ++p) m.setOverlayData(p, 1000.0 * p);
    // The chart has one set, so the overlay counts as set 2 for its legend as well as for clicks.
    m.setLegend(2, "Overlay");
    ChartScene scene = layoutOf(m);
    EXPECT_FALSE(scene.y2Axis.present);
    EXPECT_GE(scene.yAxis.max, 3000); // on the left axis: the axis holds it
    // Value 2 together with the Y axis settings below moves the overlay to a right axis. The left
    // axis then needs to hold only 1 to 3, hence the maximum under 10, and Y2 takes the 3000.
    m.setOverlayGraph(2);
    m.setYAxisUse(1);
    m.setYAxisPos(2);
    m.setYAxisMinorTicks(1);
    scene = layoutOf(m);
    ASSERT_TRUE(scene.y2Axis.present);
    EXPECT_LT(scene.yAxis.max, 10);
    EXPECT_GE(scene.y2Axis.max, 3000);
    EXPECT_FALSE(scene.withRole(PrimitiveRole::MinorTick, AxisId::Y2).empty());
    // The overlay's points click as set NumSets + 1.
    EXPECT_TRUE(scene.hitCentre(2, 3).has_value());
    bool legendShown = false;
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::LegendText))
        legendShown |= t->text == "Overlay";
    EXPECT_TRUE(legendShown);
}

TEST(StatisticsScene, LinesStandAtTheSetsFigures) {
    // The mean of 2, 4, 6 and 8 is 5, the minimum 2 and the maximum 8.
    ChartModel m = withData(6, {{2, 4, 6, 8}});
    m.setTrendSets(3); // mean + min and max
    ChartScene scene = layoutOf(m);
    std::vector<double> at;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::StatLine)) at.push_back(p->value);
    // Sorted because the order in which the lines are drawn does not matter here.
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<double>{2, 5, 8}));
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::StatLine))
        EXPECT_NEAR(p->points[0].y(), pixelOfValue(scene, p->value), 1e-6);
    // 4: +- 1 SD, no mean line.
    m.setTrendSets(4);
    scene = layoutOf(m);
    EXPECT_EQ(scene.withRole(PrimitiveRole::StatLine).size(), 2u);
    // Dashed when PatternedLines is 1.
    m.setPatternedLines(1);
    EXPECT_NE(layoutOf(m).withRole(PrimitiveRole::StatLine)[0]->pen.style(), Qt::SolidLine);
    // No statistics on kinds that do not offer them.
    m.setGraphType(8);
    // The statistics setting is still in the model; the area kind has to ignore it.
    EXPECT_TRUE(layoutOf(m).withRole(PrimitiveRole::StatLine).empty());
}

// With points at x = 1 to 5, set 1 lies exactly on 1 + 2x and set 2 on 12 - 2x. Coefficients are
// listed from the constant upwards, and r takes the sign of the slope, so the falling set gives
// -1.
TEST(StatisticsScene, CurvesAreFittedAndRecordedPerSet) {
    ChartModel m = withData(9, {{3, 5, 7, 9, 11}, {10, 8, 6, 4, 2}});
    for (int s = 1; s <= 2; ++s) {
        // Curve settings belong to the selected set, so the set must be chosen before they are
        // made.
        m.setThisSet(s);
        m.setTrendSets(16);
        m.setCurveType(0);
        m.setCurveOrder(1);
    }
    const ChartScene scene = layoutOf(m);
    ASSERT_EQ(scene.fits.size(), 2u);
    EXPECT_NEAR(scene.fits[0].coefficients[0], 1, 1e-12);
    EXPECT_NEAR(scene.fits[0].coefficients[1], 2, 1e-12);
    EXPECT_NEAR(scene.fits[0].r, 1, 1e-12);
    EXPECT_NEAR(scene.fits[1].coefficients[1], -2, 1e-12);
    EXPECT_NEAR(scene.fits[1].r, -1, 1e-12);
    EXPECT_EQ(scene.withRole(PrimitiveRole::FitCurve).size(), 2u);
}

TEST(PointScene, LabelsAndPulledOutPointsAreDrawn) {
    ChartModel m = withData(6, {{1, 2, 3}});
    m.setGraphStyle(5);
    m.setPointLabel(2, "12.35");
    m.setPointExplode(3, 1);
    const ChartScene scene = layoutOf(m);
    const auto labels = scene.withRole(PrimitiveRole::PointLabel);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "12.35");
    // The label must end above the symbol's centre. Smaller y is higher on the page, hence the
    // less-than below.
    const QPointF centre = *scene.hitCentre(1, 2);
    EXPECT_LT(labels[0]->rect.bottom(), centre.y()); // above its point
    const auto exploded = scene.withRole(PrimitiveRole::Exploded);
    ASSERT_EQ(exploded.size(), 1u);
    EXPECT_EQ(exploded[0]->point, 3);
}

TEST(FrameScene, LegendGoesWhereLegendPosSays) {
    for (int pos = 0; pos <= 4; ++pos) {
        ChartModel m = withData(6, {{1, 2}, {2, 1}});
        m.setLegend(1, "First");
        m.setLegend(2, "Second");
        m.setLegendPos(pos);
        const ChartScene scene = layoutOf(m);
        const auto frames = scene.withRole(PrimitiveRole::LegendFrame);
        if (pos == 4) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << pos;
        const QRectF legend = frames[0]->rect, plot = scene.plotRect;
        // The legend must be clear of the plot in all positions; the switch then checks that it is
        // on the proper side: 0 right, 1 below, 2 left, 3 above.
        EXPECT_FALSE(legend.intersects(plot)) << pos;
        switch (pos) {
        case 0:
            EXPECT_GT(legend.left(), plot.right());
            break;
        case 1:
            EXPECT_GT(legend.top(), plot.bottom());
            break;
        case 2:
            EXPECT_LT(legend.right(), plot.left());
            break;
        case 3:
            EXPECT_LT(legend.bottom(), plot.top());
            break;
        }
    }
    // No legend texts: no legend.
    EXPECT_TRUE(layoutOf(withData(6, {{1, 2}})).withRole(PrimitiveRole::LegendFrame).empty());
}

TEST(FrameScene, TitlesGoAroundThePlot) {
    ChartModel m = withData(6, {{1, 2}});
    m.setGraphTitle("Top");
    m.setLeftTitle("Left");
    m.setBottomTitle("Bottom");
    m.setRightTitle("Right");
    ChartScene scene = layoutOf(m);
    const auto title = scene.withRole(PrimitiveRole::Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_LT(title[0]->rect.bottom(), scene.plotRect.top());
    const auto axisTitles = scene.withRole(PrimitiveRole::AxisTitle);
    ASSERT_EQ(axisTitles.size(), 3u);
    // The three axis titles share one role, so they are told apart by their text. The left one
    // reads upwards (90), the right one downwards (-90), and the remaining one is the bottom
    // title.
    for (const ScenePrimitive* t : axisTitles) {
        if (t->text == "Left") {
            EXPECT_EQ(t->angle, 90);
            EXPECT_LT(t->rect.center().x(), scene.plotRect.left());
        } else if (t->text == "Right") {
            EXPECT_EQ(t->angle, -90);
            EXPECT_GT(t->rect.center().x(), scene.plotRect.right());
        } else {
            EXPECT_GT(t->rect.top(), scene.plotRect.bottom());
        }
    }
    // Style 1: horizontal, above the plot.
    m.setLeftTitleStyle(1);
    // A horizontal left title takes its room above the plot instead of beside it, so the scene is
    // laid out again and the new plot rectangle is used.
    scene = layoutOf(m);
    for (const ScenePrimitive* t : scene.withRole(PrimitiveRole::AxisTitle))
        if (t->text == "Left") {
            EXPECT_EQ(t->angle, 0);
            EXPECT_LT(t->rect.bottom(), scene.plotRect.top() + 0.5);
        }
}

TEST(ColourScene, ColourNumbersPickStandardColoursRampStepsOrWrap) {
    ChartModel m = withData(3, {{1, 2, 3, 4}});
    m.setPalette(6);
    m.setThisSet(1);
    const int numbers[] = {4, 16, 80, 32767};
    for (int p = 1; p <= 4; ++p) {
        // setColorData colours the selected point of the selected set, so the point must be chosen
        // before each call.
        m.setThisPoint(p);
        m.setColorData(numbers[p - 1]);
    }
    m.setBackground(7);
    const ChartScene scene = layoutOf(m);
    EXPECT_EQ(scene.background, ChartColors::standard(7));
    EXPECT_EQ(barOf(scene, 1, 1)->brush.color(), ChartColors::standard(4));
    EXPECT_EQ(barOf(scene, 1, 2)->brush.color(), ChartColors::ramp(6, 0.0));
    EXPECT_EQ(barOf(scene, 1, 3)->brush.color(), ChartColors::standard(1)); // 80 wraps onto 1
    // The expected colour comes from wrap and fromNumber themselves. This shows that the layout
    // uses them for 32767, not which colour results.
    EXPECT_EQ(barOf(scene, 1, 4)->brush.color(), ChartColors::fromNumber(ChartColors::wrap(32767), 6));
    // Sets without colours of their own take the cycle, each set its own colour.
    const ChartScene plain = layoutOf(withData(3, {{1}, {1}, {1}}));
    EXPECT_NE(barOf(plain, 1, 1)->brush.color(), barOf(plain, 2, 1)->brush.color());
    EXPECT_NE(barOf(plain, 2, 1)->brush.color(), barOf(plain, 3, 1)->brush.color());
    EXPECT_EQ(barOf(plain, 1, 1)->brush.color(), ChartColors::series(1, 0));
}

TEST(StatisticsScene, EveryStatisticsCodeDrawsTheLinesItsCaptionNames) {
    // Horizontal lines (mean 1, min/max 2, +- SD 2) and whether a best-fit line is drawn.
    const struct {
        // Up to 10 the counts follow the bits of the code: 1 adds the mean, 2 two lines for min
        // and max, 4 two lines for the SD, 8 the best fit, so 7 gives 1 + 2 + 2 = 5. Codes 11 and
        // 14 have one line more than their bits would give, so the counts are listed rather than
        // computed.
        int code;
        size_t horizontal;
        bool bestFit;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false}, {4, 2, false}, {5, 3, false},
                 {6, 4, false}, {7, 5, false}, {8, 0, true},  {9, 1, true},  {10, 2, true}, {11, 4, true},
                 {12, 2, true}, {13, 3, true}, {14, 5, true}, {15, 5, true}};
    for (const auto& c : cases) {
        for (int curve : {0, 16}) {
            ChartModel m = withData(6, {{2, 4, 3, 8, 6}});
            // Adding 16 asks for a fitted curve on top of any code, and must leave the number of
            // statistics lines unchanged.
            m.setTrendSets(c.code + curve);
            m.setCurveType(0);
            m.setCurveOrder(2);
            const ChartScene scene = layoutOf(m);
            size_t horizontal = 0, sloped = 0;
            for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::StatLine)) {
                // A line counts as horizontal when it has two points at the same height; anything
                // else is taken for the best fit. The data must therefore have a slope, here 1.2
                // per point, or the best fit would be counted as horizontal.
                if (p->points.size() == 2 && p->points[0].y() == p->points[1].y())
                    ++horizontal;
                else
                    ++sloped;
            }
            EXPECT_EQ(horizontal, c.horizontal) << "code " << c.code + curve;
            EXPECT_EQ(sloped > 0, c.bestFit) << "code " << c.code + curve;
            EXPECT_EQ(!scene.withRole(PrimitiveRole::FitCurve).empty(), curve == 16)
                << "code " << c.code + curve;
            // Only the fitted curve is recorded in fits; a best-fit line alone, as with code 8,
            // records nothing.
            EXPECT_EQ(scene.fits.size(), curve == 16 ? 1u : 0u);
        }
    }
}
