#include "chart/layout/ChartLayout.h"
#include "chart/layout/axes/Projection3D.h"
#include "chart/model/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace chart;

namespace {

ChartModel polar(const std::vector<double>& radii, const std::vector<double>& angles) {
    ChartModel m;
    m.setGraphType(10);
    m.setNumPoints(int(radii.size()));
    for (size_t i = 0; i < radii.size(); ++i) {
        m.setData(int(i) + 1, radii[i]);
        if (!angles.empty()) m.setXPos(int(i) + 1, angles[i]);
    }
    return m;
}

// The splash's demo graph.
ChartModel splash() {
    ChartModel m;
    m.setGraphType(4);
    m.setGraphStyle(6);
    m.setPalette(6);
    m.setSurfaceColorMin(32);
    m.setSurfaceColorMax(79);
    m.setAutoInc(0);
    m.setNumSets(3);
    m.setNumPoints(3);
    m.setZAxisTicks(3);
    const double v[3][3] = {{95, 75, 35}, {85, 50, 20}, {75, 35, 15}};
    for (int s = 1; s <= 3; ++s) {
        m.setThisSet(s);
        m.setZLabel(s, QString::number(5 * s));
        for (int p = 1; p <= 3; ++p) {
            m.setThisPoint(p);
            m.setLabelText(QString::number(p * 0.25));
            m.setData(p, v[s - 1][p - 1]);
        }
    }
    return m;
}

// Degrees between two directions (hit regions are kept in single precision: about 1e-5 degrees).
double angularGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

TEST(PolarScene, PointsSitAtTheirAnglesCounterClockwiseFromTheRight) {
    const std::vector<double> angles{0, 90, 180, 270, 45};
    const ChartScene scene = ChartLayout::layout(polar({4, 4, 4, 4, 2}, angles), QSizeF(500, 500), 96);
    const QPointF c = scene.plotRect.center();
    for (size_t i = 0; i < angles.size(); ++i) {
        const QPointF p = *scene.hitCentre(1, int(i) + 1);
        const double angle = std::atan2(c.y() - p.y(), p.x() - c.x()) * 180 / M_PI;
        EXPECT_LT(angularGap(angle, angles[i]), 1e-4) << i;
    }
    // Radius in proportion to the value (the axis starts at 0).
    const double r1 = std::hypot(scene.hitCentre(1, 1)->x() - c.x(), scene.hitCentre(1, 1)->y() - c.y());
    const double r5 = std::hypot(scene.hitCentre(1, 5)->x() - c.x(), scene.hitCentre(1, 5)->y() - c.y());
    EXPECT_NEAR(r1 / r5, 2.0, 1e-5);
    // Spokes every 30 degrees; the set is one closed line.
    EXPECT_EQ(scene.withRole(PrimitiveRole::GridLine, AxisId::Angle).size(), 12u);
    const auto lines = scene.withRole(PrimitiveRole::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points.front(), lines[0]->points.back());
}

TEST(PolarScene, WithoutXPositionsPointsAreSpreadEvenly) {
    const ChartScene scene = ChartLayout::layout(polar({1, 1, 1, 1}, {}), QSizeF(400, 400), 96);
    const QPointF c = scene.plotRect.center();
    for (int p = 1; p <= 4; ++p) {
        const QPointF q = *scene.hitCentre(1, p);
        const double angle = std::atan2(c.y() - q.y(), q.x() - c.x()) * 180 / M_PI;
        EXPECT_LT(angularGap(angle, (p - 1) * 90.0), 1e-4);
    }
}

TEST(Bar3DScene, OneShadedBoxPerCellWithAHitRegion) {
    const ChartScene scene = ChartLayout::layout(splash(), QSizeF(640, 480), 96);
    EXPECT_EQ(scene.hitRegions.size(), 9u);
    for (int s = 1; s <= 3; ++s)
        for (int p = 1; p <= 3; ++p) EXPECT_TRUE(scene.hitCentre(s, p).has_value());
    // Three faces of each box face the eye, in shades of one colour: the top is the lightest.
    const auto faces = scene.withRole(PrimitiveRole::Face3D);
    EXPECT_EQ(faces.size(), 27u);
    // Style 6 colours by height: the tallest box (95) and the lowest (15) differ.
    QColor tall, low;
    for (const ScenePrimitive* f : faces) {
        if (f->set == 1 && f->point == 1) tall = f->brush.color();
        if (f->set == 3 && f->point == 3) low = f->brush.color();
    }
    EXPECT_NE(tall.hue(), low.hue());
    // Labels of the three axes.
    EXPECT_EQ(scene.withRole(PrimitiveRole::TickLabel, AxisId::X).size(), 3u);
    EXPECT_EQ(scene.withRole(PrimitiveRole::TickLabel, AxisId::Depth).size(), 3u);
    EXPECT_FALSE(scene.withRole(PrimitiveRole::TickLabel, AxisId::Height).empty());
}

TEST(Bar3DScene, HeightsAreInTheRatioOfTheValues) {
    ChartModel m = splash();
    m.setElevation(0);
    m.setPerspective(0);
    m.setRotation(0);
    const ChartScene scene = ChartLayout::layout(m, QSizeF(640, 480), 96);
    // Seen level and straight on, each box's outline is as high as its value.
    auto heightOf = [&](int s, int p) {
        for (const HitRegion& h : scene.hitRegions)
            if (h.set == s && h.point == p) return h.rect().height();
        return 0.0;
    };
    EXPECT_NEAR(heightOf(1, 2) / heightOf(1, 1), 75.0 / 95.0, 1e-6);
    EXPECT_NEAR(heightOf(3, 3) / heightOf(1, 1), 15.0 / 95.0, 1e-6);
}

// A point label stands above its box by a gap that grows with the resolution, as on the other 3D
// kinds, so printed and exported pictures place it as the screen does.
TEST(Bar3DScene, PointLabelsKeepTheirGapAtEveryResolution) {
    ChartModel m = splash();
    m.setElevation(0);
    m.setPerspective(0);
    m.setRotation(0);
    m.setThisSet(1);
    m.setPointLabel(1, "peak");
    auto gapAt = [&](double dpi) {
        // The same picture at a finer resolution, as printed: every length in it scales.
        const ChartScene scene = ChartLayout::layout(m, QSizeF(640, 480) * (dpi / 96), dpi);
        const auto labels = scene.withRole(PrimitiveRole::PointLabel);
        EXPECT_EQ(labels.size(), 1u);
        for (const HitRegion& h : scene.hitRegions)
            if (h.set == 1 && h.point == 1 && !labels.empty())
                return h.rect().top() - labels[0]->rect.bottom();
        return 0.0;
    };
    const double screen = gapAt(96), print = gapAt(192);
    EXPECT_GT(screen, 0);
    EXPECT_NEAR(print / screen, 2.0, 1e-4); // hit regions are kept in single precision
}

TEST(Bar3DScene, TheViewTurnsWithRotationAndTheFrontBoxIsDrawnLast) {
    const struct {
        int rotation;
        int frontSet, frontPoint; // the box nearest the eye
    } cases[] = {{45, 1, 3}, {-45, 1, 1}, {135, 3, 3}, {-135, 3, 1}};
    std::vector<QPointF> centres;
    for (const auto& c : cases) {
        ChartModel m = splash();
        m.setRotation(c.rotation);
        const ChartScene scene = ChartLayout::layout(m, QSizeF(640, 480), 96);
        ASSERT_EQ(scene.hitRegions.size(), 9u);
        // Drawn back to front: the last region is the nearest box.
        EXPECT_EQ(scene.hitRegions.back().set, c.frontSet) << c.rotation;
        EXPECT_EQ(scene.hitRegions.back().point, c.frontPoint) << c.rotation;
        centres.push_back(*scene.hitCentre(1, 1));
    }
    for (size_t i = 1; i < centres.size(); ++i) EXPECT_NE(centres[i], centres[0]);
}

TEST(Bar3DScene, AClickFindsTheBoxInFront) {
    ChartModel m = splash();
    const ChartScene scene = ChartLayout::layout(m, QSizeF(640, 480), 96);
    for (const HitRegion& h : scene.hitRegions) {
        const auto front = scene.hitTest(h.centre());
        ASSERT_TRUE(front);
        // Whatever region answers lies in front of (is drawn after, or is) this one.
        size_t iH = 0, iF = 0;
        for (size_t i = 0; i < scene.hitRegions.size(); ++i) {
            if (scene.hitRegions[i].set == h.set && scene.hitRegions[i].point == h.point) iH = i;
            if (scene.hitRegions[i].set == front->set && scene.hitRegions[i].point == front->point) iF = i;
        }
        EXPECT_GE(iF, iH);
    }
}

TEST(Projection3D, FitsTheBoxAtEveryRotationAndPerspectiveShrinksTheBack) {
    const QRectF target(0, 0, 400, 300);
    for (int rotation = -180; rotation <= 180; rotation += 15) {
        Projection3D view(rotation, 20, 15);
        view.fitTo(target, 1, 1, 1);
        for (int i = 0; i < 8; ++i) {
            const Vec3 c{(i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : 0.0, (i & 4) ? 1.0 : -1.0};
            EXPECT_TRUE(target.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(view.project(c))) << rotation;
        }
    }
    // With perspective a back edge looks shorter than the same front edge; parallel, they are equal.
    for (int perspective : {0, 50}) {
        Projection3D view(0, 0, perspective);
        view.fitTo(target, 1, 1, 1);
        const double front = view.project({1, 0, -1}).x() - view.project({-1, 0, -1}).x();
        const double back = view.project({1, 0, 1}).x() - view.project({-1, 0, 1}).x();
        if (perspective == 0)
            EXPECT_NEAR(front, back, 1e-9);
        else
            EXPECT_GT(front, back * 1.05);
    }
}

namespace {

ChartModel box3d(int type) {
    ChartModel m;
    m.setGraphType(type);
    m.setNumSets(3);
    m.setNumPoints(6);
    for (int s = 1; s <= 3; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 6; ++p) m.setData(p, 10 + 5 * s + 3 * std::sin(p));
        m.setZLabel(s, QStringLiteral("Z%1").arg(s));
    }
    for (int p = 1; p <= 6; ++p) m.setLabel(p, QStringLiteral("P%1").arg(p));
    m.setBottomTitle("Across");
    m.setLeftTitle("Height");
    m.setRightTitle("Depth");
    return m;
}

double gapBetween(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// The nearest gap between a text of one role and the tick labels of an axis.
double nearestLabel(const ChartScene& scene, const QString& title, AxisId axis) {
    QRectF t;
    for (const ScenePrimitive* p : scene.withRole(PrimitiveRole::AxisTitle))
        if (p->text == title)
            t = p->angle == 0 ? p->rect
                              : QRectF(p->rect.center() - QPointF(p->rect.height() / 2, p->rect.width() / 2),
                                       QSizeF(p->rect.height(), p->rect.width()));
    double best = 1e9;
    for (const ScenePrimitive* l : scene.withRole(PrimitiveRole::TickLabel, axis))
        best = std::min(best, gapBetween(t, l->rect));
    return best;
}

} // namespace

// The titles of a 3D box sit beside the labels of their own axes, not at the edges of the chart.
TEST(Box3DLabels, AxisTitlesSitBesideTheirAxes) {
    for (int type : {4, 13, 14, 20, 21}) {
        const ChartScene scene = ChartLayout::layout(box3d(type), QSizeF(760, 480), 96);
        const double line = 20;
        EXPECT_LT(nearestLabel(scene, "Across", AxisId::X), line) << type;
        EXPECT_LT(nearestLabel(scene, "Height", AxisId::Height), line) << type;
        if (!scene.withRole(PrimitiveRole::TickLabel, AxisId::Depth).empty()) { // 3D areas label no depth
            EXPECT_LT(nearestLabel(scene, "Depth", AxisId::Depth), line) << type;
        }
    }
}

// However small the chart, the floor's value is labelled, and no two labels touch.
TEST(Box3DLabels, TheFloorValueIsLabelledAndLabelsNeverTouch) {
    for (int type : {4, 13})
        for (const QSizeF size :
             {QSizeF(20, 20), QSizeF(60, 45), QSizeF(120, 80), QSizeF(200, 140), QSizeF(640, 420)}) {
            ChartModel m = box3d(type);
            m.setBottomTitle("");
            m.setLeftTitle("");
            m.setRightTitle("");
            const ChartScene scene = ChartLayout::layout(m, size, 96);
            const auto heights = scene.withRole(PrimitiveRole::TickLabel, AxisId::Height);
            ASSERT_FALSE(heights.empty()) << type << " at " << size.width();
            double lowest = 1e300;
            for (const ScenePrimitive* h : heights) lowest = std::min(lowest, h->value);
            EXPECT_EQ(lowest, scene.yAxis.present ? scene.yAxis.min : lowest)
                << type << " at " << size.width();
            const auto labels = scene.withRole(PrimitiveRole::TickLabel);
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_GT(gapBetween(labels[i]->rect, labels[j]->rect), 0.5)
                        << type << " at " << size.width() << ": " << labels[i]->text.toStdString() << " and "
                        << labels[j]->text.toStdString();
        }
}

// Radius labels keep clear of the points, wherever the points lie (on the 0 degree spoke, or
// between the spokes where the labels would go first).
TEST(PolarScene, RadiusLabelsLieClearOfThePoints) {
    const std::vector<std::vector<double>> layouts = {
        {0, 90, 180, 270, 0, 90, 180, 270},
        {0, 15, 345, 45, 315, 0, 15, 345},
    };
    for (const std::vector<double>& angles : layouts) {
        std::vector<double> values;
        for (size_t i = 0; i < angles.size(); ++i) values.push_back(1.0 + double(i));
        const ChartScene scene = ChartLayout::layout(polar(values, angles), QSizeF(500, 500), 96);
        const auto labels = scene.withRole(PrimitiveRole::TickLabel, AxisId::Radius);
        ASSERT_GE(labels.size(), 3u);
        for (const ScenePrimitive* l : labels)
            for (int p = 1; p <= int(angles.size()); ++p)
                EXPECT_FALSE(l->rect.adjusted(-3, -3, 3, 3).contains(*scene.hitCentre(1, p)))
                    << l->text.toStdString() << " over point " << p << " at " << angles[size_t(p - 1)];
    }
}

// On the 3D category kinds the first category's label stands beside the floor value, so a reader
// can tell which row of boxes is the first month.
TEST(Box3DLabels, TheFirstCategoryIsLabelledBesideTheFloorValue) {
    const QString months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int type : {4, 13, 14})
        for (const QSizeF size : {QSizeF(640, 420), QSizeF(760, 480), QSizeF(1000, 700)}) {
            ChartModel m;
            m.setGraphType(type);
            m.setNumSets(3);
            m.setNumPoints(12);
            for (int s = 1; s <= 3; ++s) {
                m.setThisSet(s);
                for (int p = 1; p <= 12; ++p) m.setData(p, 20 + 10 * s + 8 * std::sin(p));
            }
            for (int p = 1; p <= 12; ++p) m.setLabel(p, months[p - 1]);
            const ChartScene scene = ChartLayout::layout(m, size, 96);
            const std::string what = std::to_string(type) + " at " + std::to_string(int(size.width()));
            std::vector<QString> shown;
            for (const ScenePrimitive* l : scene.withRole(PrimitiveRole::TickLabel, AxisId::X))
                shown.push_back(l->text);
            EXPECT_TRUE(std::find(shown.begin(), shown.end(), "Jan") != shown.end()) << what;
            double lowest = 1e300;
            for (const ScenePrimitive* h : scene.withRole(PrimitiveRole::TickLabel, AxisId::Height))
                lowest = std::min(lowest, h->value);
            EXPECT_EQ(lowest, scene.yAxis.min) << what;
            const auto labels = scene.withRole(PrimitiveRole::TickLabel);
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_GT(gapBetween(labels[i]->rect, labels[j]->rect), 0.5)
                        << what << ": " << labels[i]->text.toStdString() << " and "
                        << labels[j]->text.toStdString();
        }
}
