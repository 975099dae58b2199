/*
 * Draws sample charts of many kinds: a test fills a model from formulas, tables or a fixed-seed
 * generator, sets titles and styles, and hands it to savePicture under a name. The helper fill
 * sets the counts before it writes, and save supplies the usual size. One test examines the result
 * itself: it lays out a dense cloud, paints it into an image and counts the coloured pixels of
 * every set. The inputs are the same on every run, so pictures from two runs can be compared.
 */
#include "KindSceneSupport.h"
#include "TestPaths.h"
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace chart;

namespace {

void save(const ChartModel& m, const char* name, QSize size = QSize(760, 480)) {
    kinds_test::savePicture(m, QLatin1String(name), size);
}

// Calls f with set and point, both counted from 1. The counts must be set first, since the model
// refuses a set or point beyond them. Afterwards the last set is the current one, so a caller that
// goes on to write per-set data has to choose its set.
void fill(ChartModel& m, int sets, int points, const std::function<double(int, int)>& f) {
    m.setNumSets(sets);
    m.setNumPoints(points);
    for (int s = 1; s <= sets; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= points; ++p) m.setData(p, f(s, p));
    }
}

} // namespace

TEST(ChartPictures, Bars) {
    ChartModel m;
    m.setGraphType(3);
    fill(m, 3, 8, [](int s, int p) { return 20 + 15 * std::sin(p * 0.7 + s) + s * 6; });
    m.setGraphTitle("Quarterly sales");
    m.setLeftTitle("Units");
    m.setBottomTitle("Month");
    m.setLegend(1, "North");
    m.setLegend(2, "South");
    m.setLegend(3, "West");
    m.setXAxisStyle(1);
    m.setYAxisStyle(1);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug"};
    // Labels count from 1 and the array from 0. The array has exactly eight names, so raising the
    // number of points needs more names here.
    for (int p = 1; p <= 8; ++p) m.setLabel(p, months[p - 1]);
    save(m, "bar");
}
TEST(ChartPictures, LinesAndScatter) {
    for (int style = 0; style <= 6; ++style) {
        ChartModel m;
        m.setGraphType(6);
        m.setGraphStyle(style);
        fill(m, 3, 24, [](int s, int p) { return 50 + 30 * std::sin(p * 0.3 + s * 1.3) + s * 10 - p * 0.8; });
        m.setGraphTitle(QStringLiteral("Line style %1").arg(style));
        m.setLeftTitle("Level");
        m.setBottomTitle("Day");
        m.setLegend(1, "Alpha");
        m.setLegend(2, "Beta");
        m.setLegend(3, "Gamma");
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        // The byte array from toUtf8 is a temporary that lives to the end of this statement, long
        // enough for save. A pointer kept in a variable would dangle.
        save(m, QStringLiteral("line-style%1").arg(style).toUtf8().constData());
    }
    ChartModel sc;
    sc.setGraphType(9);
    sc.setNumSets(2);
    sc.setNumPoints(60);
    for (int s = 1; s <= 2; ++s) {
        sc.setThisSet(s);
        for (int p = 1; p <= 60; ++p) {
            const double x = p * 0.5;
            sc.setXPos(p, x);
            // Set 1 climbs around 3 + 1.2x and set 2 falls around 6 - 0.6x, with a ripple of up to
            // 4. At x = 5 the two centres are 9 and 3.
            sc.setData(p, s * 3 + x * (s == 1 ? 1.2 : -0.6) + 4 * std::sin(p * 1.7));
        }
        // The trend and curve settings go to the current set, so they are written inside the loop,
        // where the sets can get different orders.
        sc.setTrendSets(16 + 8);
        sc.setCurveType(0);
        sc.setCurveOrder(s == 1 ? 1 : 2);
    }
    sc.setLegend(1, "Rising");
    sc.setLegend(2, "Falling");
    sc.setGraphTitle("Scatter with fits");
    sc.setXAxisStyle(1);
    sc.setYAxisStyle(1);
    save(sc, "scatter");
}

TEST(ChartPictures, Polar) {
    ChartModel m;
    m.setGraphType(10);
    // Points are 10 degrees apart, so 36 of them make a full turn. The factor s + 1 gives two
    // lobes for set 1 and three for set 2, as the legends say. The radius stays positive: 3 to 9
    // for set 1 and 4 to 10 for set 2.
    fill(m, 2, 36, [](int s, int p) { return 5 + 3 * std::cos(p * 10 * M_PI / 180 * (s + 1)) + s; });
    m.setGraphTitle("Polar");
    m.setLegend(1, "Two lobes");
    m.setLegend(2, "Three lobes");
    save(m, "polar");
}

TEST(ChartPictures, Bars3D) {
    ChartModel m;
    m.setGraphType(4);
    m.setGraphStyle(6);
    m.setPalette(6);
    m.setSurfaceColorMin(32);
    m.setSurfaceColorMax(79);
    // The loop below picks set and point itself, so the automatic step to the next cell is turned
    // off.
    m.setAutoInc(0);
    m.setNumSets(3);
    m.setNumPoints(3);
    m.setZAxisTicks(3);
    const double vals[3][3] = {{95, 75, 35}, {85, 50, 20}, {75, 35, 15}};
    const char* z[] = {"5", "10", "15"};
    const char* x[] = {"0.25", "0.5", "1"};
    for (int s = 1; s <= 3; ++s) {
        m.setThisSet(s);
        m.setZLabel(s, z[s - 1]);
        for (int p = 1; p <= 3; ++p) {
            m.setThisPoint(p);
            m.setLabelText(x[p - 1]);
            m.setData(p, vals[s - 1][p - 1]);
        }
    }
    save(m, "bar3d-splash", QSize(217, 193));
    save(m, "bar3d-splash-large");
    // The same model is drawn again with just the rotation changed, so differences between these
    // four pictures come from the angle.
    for (int rot : {0, 90, 135, -150}) {
        m.setRotation(rot);
        save(m, QStringLiteral("bar3d-rot%1").arg(rot).toUtf8().constData(), QSize(400, 320));
    }
    ChartModel big;
    big.setGraphType(4);
    big.setGraphStyle(6);
    big.setPalette(6);
    big.setSurfaceColorMin(32);
    fill(big, 12, 16, [](int s, int p) { return 10 + 8 * std::sin(p * 0.4) * std::cos(s * 0.5); });
    big.setGraphTitle("Z cluster");
    save(big, "bar3d-cluster");

    ChartModel dense;
    dense.setGraphType(4);
    dense.setGraphStyle(6);
    dense.setPalette(6);
    dense.setSurfaceColorMin(32);
    // 100 x 100 gives 10,000 bars. The wave swings 30 around 50 and the slope adds at most 20, so
    // heights lie between about 20 and 100.
    fill(dense, 100, 100,
         [](int s, int p) { return 50 + 30 * std::sin(p * 0.11) * std::cos(s * 0.07) + (p + s) * 0.1; });
    dense.setGraphTitle("100 x 100");
    save(dense, "bar3d-100x100", QSize(1200, 800));
    dense.setPerspective(0);
    dense.setElevation(35);
    dense.setRotation(-30);
    save(dense, "bar3d-100x100-parallel", QSize(1200, 800));
}

TEST(ChartPictures, Areas) {
    for (int style = 0; style <= 4; ++style) {
        ChartModel m;
        m.setGraphType(8);
        m.setGraphStyle(style);
        fill(m, 3, 12, [](int s, int p) { return 10 + 6 * std::sin(p * 0.5 + s) + s * 4; });
        m.setLegend(1, "Coal");
        m.setLegend(2, "Gas");
        m.setLegend(3, "Wind");
        m.setGraphTitle(QStringLiteral("Area style %1").arg(style));
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        save(m, QStringLiteral("area-style%1").arg(style).toUtf8().constData());
    }
}

TEST(ChartPictures, StackedBarsAndNegatives) {
    for (int style = 0; style <= 2; ++style) {
        ChartModel m;
        m.setGraphType(3);
        m.setGraphStyle(style);
        // Set 3 is negated: its bars run from -13 to -3 while the others run from 3 to 13, so both
        // sides of zero are in use.
        fill(m, 4, 6, [](int s, int p) { return (s == 3 ? -1 : 1) * (8 + 5 * std::cos(p + s)); });
        for (int s = 1; s <= 4; ++s) m.setLegend(s, QStringLiteral("Region %1").arg(s));
        m.setGraphTitle(QStringLiteral("Bar style %1").arg(style));
        m.setYAxisStyle(1);
        m.setLegendPos(1);
        save(m, QStringLiteral("bar-style%1").arg(style).toUtf8().constData());
    }
}

TEST(ChartPictures, LogarithmicAxes) {
    const struct {
        int type;
        const char* name;
    } kinds[] = {{7, "loglin"}, {15, "loglog"}, {16, "linlog"}};
    for (const auto& k : kinds) {
        ChartModel m;
        m.setGraphType(k.type);
        m.setGraphStyle(5);
        m.setNumSets(2);
        m.setNumPoints(30);
        for (int s = 1; s <= 2; ++s) {
            m.setThisSet(s);
            for (int p = 1; p <= 30; ++p) {
                // Eight points per power of ten, evenly spaced on a logarithmic axis: x is about
                // 1.33 at p = 1, 10 at p = 8 and about 5623 at p = 30.
                const double x = std::pow(10.0, p / 8.0);
                m.setXPos(p, x);
                // Kind 16 gets values linear in log10(x): at x = 10 they are 5 for set 1 and 8 for
                // set 2. The other two get power laws, which are straight lines when both axes are
                // logarithmic. All values are above zero, as a logarithm needs.
                m.setData(p, k.type == 16 ? 3 * std::log10(x) * s + 2 : std::pow(x, 0.8 + 0.3 * s) * 0.5);
            }
        }
        m.setLegend(1, "Low");
        m.setLegend(2, "High");
        m.setGraphTitle(k.name);
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        save(m, k.name);
    }
}

TEST(ChartPictures, OverlayOnASecondAxis) {
    ChartModel m;
    m.setGraphType(6);
    m.setGraphStyle(5);
    fill(m, 1, 20, [](int, int p) { return 20 + p * 1.5 + 3 * std::sin(p); });
    m.setThisSet(1);
    // The overlay runs from 600 to 1400 while the set itself stays below 60. On one shared scale
    // the set would look almost flat.
    for (int p = 1; p <= 20; ++p) m.setOverlayData(p, 1000 + 400 * std::cos(p * 0.3));
    m.setOverlayGraph(2);
    m.setYAxisUse(1);
    m.setYAxisPos(2);
    m.setYAxisStyle(1);
    m.setYAxisMinorTicks(1);
    m.setOverlayGraphStyle(5);
    m.setLegend(1, "Temperature");
    // The model has one set, yet a second legend text is accepted because legend indexes are not
    // bounded by NumSets. It names the overlay.
    m.setLegend(2, "Pressure");
    m.setGraphTitle("Overlay on a second Y axis");
    m.setLeftTitle("Temperature");
    m.setRightTitle("Pressure");
    m.setBottomTitle("Hour");
    save(m, "overlay-second-axis");
}

TEST(ChartPictures, ManyCategoriesAndDates) {
    ChartModel m;
    m.setGraphType(3);
    // The remainder makes neighbouring bars jump without random numbers: points 1, 2 and 3 give
    // 19, 10 and 24. Heights stay within 5 to 27.
    fill(m, 1, 40, [](int, int p) { return 5 + (p * 37 % 23); });
    for (int p = 1; p <= 40; ++p) m.setLabel(p, QStringLiteral("Product %1").arg(p));
    m.setGraphTitle("Forty products");
    m.setYAxisStyle(1);
    save(m, "bar-many-categories");

    ChartModel d;
    d.setGraphType(6);
    // One wave takes 2 pi x 58, about 364 points, so it spans the year once. The p % 7 term adds a
    // weekly sawtooth of up to 1.8.
    fill(d, 2, 365, [](int s, int p) { return 10 + 5 * std::sin(p / 58.0 + s) + (p % 7) * 0.3; });
    d.setLabelXType(1);
    d.setLabelXDateStart("1999:01:01");
    d.setLabelXDateInc("0000:00:01");
    d.setLabelXFormat("m/d");
    d.setTickEvery(36);
    d.setLabelEvery(36);
    d.setXAxisStyle(1);
    d.setYAxisStyle(1);
    d.setLegend(1, "Station A");
    d.setLegend(2, "Station B");
    d.setGraphTitle("A year of days");
    save(d, "line-dates");
}

TEST(ChartPictures, StatisticsLinesAndCurves) {
    const struct {
        int code, curveType, order;
        const char* name;
    } cases[] = {{15, 0, 1, "stats-all"},
                 {16 + 3, 0, 3, "fit-poly3"},
                 {16, 1, 2, "fit-log"},
                 {16, 2, 2, "fit-exp"},
                 {16, 4, 2, "fit-power"},
                 {16, 10, 2, "fit-spline"},
                 {16 + 1, 11, 4, "fit-moving-mid"},
                 {16 + 7, 12, 4, "fit-moving-end"}};
    for (const auto& c : cases) {
        ChartModel m;
        m.setGraphType(9);
        m.setNumPoints(25);
        for (int p = 1; p <= 25; ++p) {
            const double x = p * 0.4;
            m.setXPos(p, x);
            // The sum without the sine is at least 2 for x from 0.4 to 10, and the sine takes off
            // at most 1.2. X and Y are thus both positive, which the logarithmic, exponential and
            // power fits need if they work through logarithms.
            m.setData(p, 2 + 1.5 * x + 0.3 * x * x - 0.03 * x * x * x + 1.2 * std::sin(p * 2.1));
        }
        m.setTrendSets(c.code);
        m.setCurveType(c.curveType);
        m.setCurveOrder(c.order);
        m.setPatternedLines(1);
        m.setLegend(1, "Y = 1.23E+02 -4.56E-01x r = -0.987");
        m.setGraphTitle(c.name);
        m.setXAxisStyle(1);
        m.setYAxisStyle(1);
        save(m, c.name);
    }
}

TEST(ChartPictures, LargeScatterAndLine) {
    ChartModel m;
    m.setGraphType(9);
    m.setNumPoints(32767);
    uint32_t seed = 12345;
    auto rnd = [&] {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The shift keeps
        // the upper 24 bits, and dividing by 2^24 gives a number from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int p = 1; p <= 32767; ++p) {
        const double x = rnd() * 100;
        m.setXPos(p, x);
        m.setData(p, x * 0.5 + (rnd() + rnd() + rnd() - 1.5) * 12);
    }
    m.setGraphTitle("32,767 points");
    m.setXAxisStyle(1);
    m.setYAxisStyle(1);
    save(m, "scatter-32767", QSize(1200, 800));
    // The model is reused, so its title and point count carry over. The loop below replaces all X
    // positions and values, now with X in rising order.
    m.setGraphType(6);
    m.setGraphStyle(0);
    m.setThisSet(1);
    for (int p = 1; p <= 32767; ++p) {
        m.setXPos(p, p);
        m.setData(p, std::sin(p / 900.0) * 40 + (rnd() - 0.5) * 8);
    }
    save(m, "line-32767", QSize(1200, 800));
}

// Each of eight sets in a band of its own, so that the ink of a set is what its band holds in its
// colour: the symbols of every set must show at every density, the stroked ones (cross, plus) too.
TEST(ChartPictures, EverySetOfADenseCloudLeavesInk) {
    struct Case {
        int type, style;
    };
    for (const Case kind : {Case{9, 0}, Case{6, 1}, Case{16, 1}})
        for (const int points : {2000, 2001, 32767}) {
            ChartModel m;
            m.setGraphType(kind.type);
            m.setGraphStyle(kind.style);
            m.setLegendPos(4);
            m.setNumSets(8);
            m.setNumPoints(points);
            uint32_t seed = 777;
            auto rnd = [&] {
                seed = seed * 1664525u + 1013904223u;
                return (seed >> 8) / double(1 << 24);
            };
            for (int s = 1; s <= 8; ++s) {
                m.setThisSet(s);
                for (int p = 1; p <= points; ++p) {
                    m.setXPos(p, 1 + rnd() * 99);
                    // Set s fills s to s + 0.5 and leaves the next half unit empty: set 3 ends
                    // below 3.5 and set 4 starts at 4.
                    m.setData(p, s + 0.5 * rnd());
                }
            }
            const ChartScene scene = ChartLayout::layout(m, QSizeF(640, 420), 96);
            QImage img(640, 420, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::white);
            QPainter painter(&img);
            ChartPainter::paint(scene, painter);
            painter.end();
            const QRectF plot = scene.plotRect;
            // Maps a value to a pixel row on a linear Y axis. Rows grow downwards, so the axis
            // minimum lands on the plot's bottom edge and the maximum on its top.
            auto row = [&](double v) {
                return plot.bottom() -
                       (v - scene.yAxis.min) / (scene.yAxis.max - scene.yAxis.min) * plot.height();
            };
            std::vector<int> ink;
            for (int s = 1; s <= 8; ++s) {
                // Filled symbols give their brush colour, and stroked ones, which have no brush,
                // their pen colour. A set without a marker leaves the colour invalid, and the
                // assertion below ends the test.
                QColor colour;
                for (const ScenePrimitive& p : scene.primitives)
                    if (p.role == PrimitiveRole::Marker && p.set == s)
                        colour = p.brush.style() != Qt::NoBrush ? p.brush.color() : p.pen.color();
                ASSERT_TRUE(colour.isValid()) << "set " << s;
                int count = 0;
                for (int y = int(std::ceil(row(s + 0.5))); y <= int(row(s)); ++y)
                    for (int x = int(plot.left()) + 2; x < int(plot.right()) - 2; ++x) {
                        const QColor c = img.pixelColor(x, y);
                        if (c.hsvSaturationF() < 0.2f) continue;
                        // Hue is an angle, so the shorter way round counts: 350 and 10 differ by
                        // 340 directly but by 20 across zero, and are taken as the same colour.
                        const int d = std::abs(c.hsvHue() - colour.hsvHue());
                        if (std::min(d, 360 - d) < 25) ++count;
                    }
                ink.push_back(count);
            }
            // Sets are measured against the one with the most ink, so no fixed pixel count is
            // needed for the different densities. If no set left ink, the comparison is 0 > 0 and
            // still fails.
            const int most = *std::max_element(ink.begin(), ink.end());
            for (int s = 1; s <= 8; ++s)
                EXPECT_GT(ink[size_t(s - 1)], most * 0.3)
                    << "set " << s << " of kind " << kind.type << " with " << points << " points";
        }
}

TEST(ChartPictures, MonochromePrintStyle) {
    ChartModel m;
    m.setGraphType(3);
    fill(m, 3, 5, [](int s, int p) { return 10 + s * 3 + p; });
    for (int s = 1; s <= 3; ++s) m.setLegend(s, QStringLiteral("Set %1").arg(s));
    m.setGraphTitle("Monochrome");
    // Calls savePicture directly because save has no parameter for the last argument.
    kinds_test::savePicture(m, "bar-monochrome", QSize(640, 420), true);
}

TEST(ChartPictures, BigFontsAndSmallCharts) {
    ChartModel m;
    m.setGraphType(6);
    m.setGraphStyle(5);
    fill(m, 2, 12, [](int s, int p) { return 100 + 40 * std::sin(p * 0.5 + s) * s; });
    m.setGraphTitle("Sales by month");
    m.setLeftTitle("Units");
    m.setBottomTitle("Month");
    m.setLegend(1, "North");
    m.setLegend(2, "South");
    m.setXAxisStyle(1);
    m.setYAxisStyle(1);
    save(m, "line-small", QSize(240, 170));
    // The slide rescale: every text group at 250 %, bold, titles horizontal.
    m.setLeftTitleStyle(1);
    m.setRightTitleStyle(1);
    // The group choice must come before size and style, which go to whatever FontUse selects at
    // that moment; the small picture above was saved with the default fonts.
    m.setFontUse(4);
    m.setFontSize(250);
    m.setFontStyle(2);
    save(m, "line-fonts-250", QSize(960, 720));
}
