/*
 * Builds charts of many graph types and styles from fixed tables and formulas and saves each as a
 * picture. The model builders return a complete chart, a test changes a few settings on it, and
 * expectSaved hands it to savePicture. What is checked is only that the file exists, not how the
 * picture looks. Nothing is random, so a model holds the same data on every run.
 */
#include "KindSceneSupport.h"

#include "chart/model/ChartModel.h"

#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using chart::ChartModel;
using kinds_test::fill;
using kinds_test::savePicture;

namespace {

// Uses EXPECT and not ASSERT, so one missing picture is reported and the test goes on to the
// remaining styles. To ask for monochrome a caller has to pass the size too, as it comes first.
void expectSaved(const ChartModel& m, const QString& name, QSize size = QSize(760, 480),
                 bool monochrome = false) {
    const QString path = savePicture(m, name, size, monochrome);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// The values add up to 88 and fall from 34 to 1, so slices range from about 139 degrees down to
// about 4, which puts the labels of the last ones close together. The label text goes to the point
// chosen with setThisPoint, while setData and setLegend take the point number themselves. The
// names and values must stay in step, eight of each.
ChartModel fruitPie(int type) {
    ChartModel m;
    m.setGraphType(type);
    const char* names[] = {"Apples", "Pears", "Plums", "Cherries", "Figs", "Quinces", "Kiwis", "Dates"};
    const double values[] = {34, 21, 13, 9, 5, 3, 2, 1};
    m.setNumPoints(8);
    for (int p = 1; p <= 8; ++p) {
        m.setData(p, values[p - 1]);
        m.setThisPoint(p);
        m.setLabelText(names[p - 1]);
        m.setLegend(p, names[p - 1]);
    }
    m.setGraphTitle("Fruit sold");
    m.setBackground(7);
    m.setGraphStyle(6);
    m.setSmartLabels(1);
    return m;
}

} // namespace

TEST(KindPictures, Pies) {
    for (int type : {1, 2}) {
        const QString kind = type == 1 ? QStringLiteral("pie") : QStringLiteral("pie3d");
        ChartModel m = fruitPie(type);
        expectSaved(m, kind);
        m.setThisSet(1);
        // Slices 1 and 4 are pulled out of the model that was just saved, so the exploded picture
        // differs from the first in nothing else.
        m.setPointExplode(1, 1);
        m.setPointExplode(4, 1);
        expectSaved(m, kind + QStringLiteral("-exploded"));
        for (int style = 0; style <= 6; ++style) {
            // A new model for each style keeps the exploded slices above out of these pictures.
            // The style and smart labels set by fruitPie are overwritten.
            ChartModel plain = fruitPie(type);
            plain.setSmartLabels(0);
            plain.setGraphStyle(style);
            expectSaved(plain, kind + QStringLiteral("-style%1").arg(style), QSize(560, 380));
        }
    }
}

namespace {

// Each day opens within 1.5 of the previous close, so the series wanders like a price instead of
// jumping. Day 1 starts from 52, opens at about 53.49 and closes at about 55.71.
ChartModel stockModel(int type, int points) {
    ChartModel m;
    m.setGraphType(type);
    m.setNumSets(4);
    m.setNumPoints(points);
    double close = 52;
    for (int p = 1; p <= points; ++p) {
        const double open = close + std::sin(p * 1.7) * 1.5;
        close = open + std::sin(p * 0.9 + 0.4) * 3 + std::cos(p * 2.3);
        // High and low lie at least 1 beyond both open and close, so each day spans at least 2
        // even when open and close nearly meet.
        const double high = std::max(open, close) + 1 + std::fabs(std::sin(p * 3.1)) * 2;
        const double low = std::min(open, close) - 1 - std::fabs(std::cos(p * 2.7)) * 2;
        const double v[4] = {open, high, low, close};
        m.setThisPoint(p);
        m.setLabelText(QStringLiteral("3/%1").arg(p));
        for (int s = 1; s <= 4; ++s) {
            m.setThisSet(s);
            m.setData(p, type == 11 && s == 3 ? close : v[s - 1]);
        }
    }
    if (type == 11) m.setNumSets(3);
    m.setGraphTitle("Share price");
    m.setLeftTitle("Price");
    m.setBottomTitle("Day");
    m.setYAxisStyle(1);
    return m;
}

} // namespace

TEST(KindPictures, Stock) {
    expectSaved(stockModel(11, 24), QStringLiteral("hlc"));
    expectSaved(stockModel(18, 24), QStringLiteral("ohlc"));
    expectSaved(stockModel(19, 24), QStringLiteral("candles"));
    // At the default width of 760 pixels, 400 candles have less than 2 pixels each, which tests
    // drawing when bodies can no longer be told apart.
    expectSaved(stockModel(19, 400), QStringLiteral("candles-many"));
}

TEST(KindPictures, Gantt) {
    for (int style : {0, 1}) {
        ChartModel m;
        m.setGraphType(5);
        m.setGraphStyle(style);
        m.setGraphTitle("Tessary Graph");
        const char* tasks[] = {"Survey",   "Design",  "Build frame", "Wiring",
                               "Plumbing", "Fit out", "Handover"};
        // The three arrays are read by task: Survey starts at 0 and takes 4, which is when Design
        // starts. Build frame has a slack of 0, so the case of an empty third bar is drawn too.
        const double starts[] = {0, 4, 9, 15, 15, 21, 29};
        const double plan[] = {4, 5, 6, 4, 5, 7, 2};
        const double slack[] = {1, 2, 0, 1, 2, 1, 1};
        // The callback receives set and point counted from 1, hence the p - 1 when it reads the
        // arrays.
        fill(m, 3, 7, [&](int s, int p) {
            return s == 1 ? starts[p - 1] : s == 2 ? plan[p - 1] : slack[p - 1];
        });
        for (int p = 1; p <= 7; ++p) {
            m.setThisPoint(p);
            m.setLabelText(tasks[p - 1]);
        }
        m.setLegend(1, "Start");
        m.setLegend(2, "Planned");
        m.setLegend(3, "Slack");
        m.setYAxisStyle(1);
        expectSaved(m, QStringLiteral("gantt-style%1").arg(style));
    }
}

TEST(KindPictures, Bubble) {
    ChartModel m;
    m.setGraphType(12);
    m.setXAxisStyle(1);
    m.setYAxisStyle(1);
    m.setNumSets(2);
    m.setNumPoints(12);
    for (int p = 1; p <= 12; ++p) {
        m.setThisSet(1);
        // Point 5 is negative while the others lie between 10 and 100, so the value axis has to
        // reach across zero.
        m.setData(p, p == 5 ? -40 : 10 + 90 * std::fabs(std::sin(p * 1.3)));
        m.setXPos(p, 5 + p * 7 + 6 * std::sin(p));
        m.setThisSet(2);
        m.setXPos(p, 30 + 20 * std::cos(p * 0.8) + p);
        m.setLegend(p, QString::number(p));
    }
    m.setGraphTitle("Regions");
    m.setLeftTitle("Growth");
    m.setBottomTitle("Income");
    expectSaved(m, QStringLiteral("bubble"));
}

TEST(KindPictures, BoxWhisker) {
    for (int style : {0, 1, 2, 4, 40, 60}) {
        ChartModel m;
        m.setGraphType(17);
        m.setGraphStyle(style);
        m.setLeftTitle("Percentile");
        m.setGraphTitle(QStringLiteral("Box-whisker style %1").arg(style));
        fill(m, 4, 40, [](int s, int p) {
            // Stepping by an irrational-looking fraction and keeping the remainder spreads u and w
            // over 0 to 1 without a random generator. The next line turns the pair into a normally
            // distributed value by the Box-Muller method. Holding u at 1e-6 or more avoids the
            // logarithm of 0 and limits the result to about 5.3 either way.
            const double u = std::fmod(p * 0.754877666 + s * 0.31, 1.0), w = std::fmod(p * 0.569840291, 1.0);
            const double normal = std::sqrt(-2 * std::log(std::max(u, 1e-6))) * std::cos(2 * M_PI * w);
            // Set 1 is centred on 26 with a spread of 4 and set 4 on 44 with a spread of 7, so the
            // boxes differ in place and height. Point 7 of set 2 is raised by 25 to stand out from
            // its group.
            return 20 + s * 6 + normal * (3 + s) + (p == 7 && s == 2 ? 25 : 0);
        });
        m.setLegend(1, "Control");
        m.setLegend(2, "Dose A");
        m.setLegend(3, "Dose B");
        m.setLegend(4, "Dose C");
        m.setBottomTitle("Group");
        expectSaved(m, QStringLiteral("box-style%1").arg(style));
    }
}

namespace {

// The common starting view and colours of the 3D charts. It holds no data yet; tests that need
// another angle set it again on the finished model.
ChartModel view3d(int type) {
    ChartModel m;
    m.setGraphType(type);
    m.setPalette(6);
    m.setSurfaceColorMin(32);
    m.setSurfaceColorMax(79);
    m.setRotation(45);
    m.setElevation(20);
    m.setPerspective(15);
    return m;
}

ChartModel seriesModel(int type) {
    ChartModel m = view3d(type);
    // The sets are waves around 38, 46 and 54 with a swing of 18 and shifted phases. Their ranges
    // overlap, so a series can partly hide the one behind it.
    fill(m, 3, 12, [](int s, int p) { return 30 + 18 * std::sin(p * 0.55 + s * 1.1) + s * 8; });
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int p = 1; p <= 12; ++p) m.setLabel(p, months[p - 1]);
    m.setLegend(1, "North");
    m.setLegend(2, "South");
    m.setLegend(3, "West");
    m.setGraphTitle("Rainfall");
    m.setLeftTitle("mm");
    m.setBottomTitle("Month");
    return m;
}

// Sets are the rows and points the columns of the grid. Both counts must be at least 2, because
// the coordinates are divided by rows - 1 and cols - 1.
ChartModel surfaceModel(int rows, int cols) {
    ChartModel m = view3d(20);
    fill(m, rows, cols, [&](int s, int p) {
        // Both directions are mapped onto -3 to 3 whatever the grid size: with 24 columns p = 1
        // gives -3 and p = 24 gives 3. So a finer grid shows the same shape, a hump of about 6 on
        // a plane that rises from 7 to 13 with z.
        const double x = (p - 1.0) / (cols - 1) * 6 - 3, z = (s - 1.0) / (rows - 1) * 6 - 3;
        return 10 + 6 * std::exp(-(x * x + z * z) / 3) * std::cos(x * 1.2) + z;
    });
    for (int s = 1; s <= rows; ++s) m.setZLabel(s, QString::number(s * 10));
    for (int p = 1; p <= cols; ++p) m.setLabel(p, QString::number(p));
    m.setGraphTitle("Surface");
    m.setLeftTitle("Yield");
    m.setBottomTitle("Temperature");
    m.setRightTitle("Pressure");
    return m;
}

} // namespace

TEST(KindPictures, TapeAndArea3D) {
    expectSaved(seriesModel(13), QStringLiteral("tape"));
    ChartModel turned = seriesModel(13);
    turned.setRotation(-30);
    turned.setElevation(35);
    expectSaved(turned, QStringLiteral("tape-turned"));
    for (int style : {0, 1, 3}) {
        ChartModel m = seriesModel(14);
        m.setGraphStyle(style);
        expectSaved(m, QStringLiteral("area3d-style%1").arg(style));
    }
}

TEST(KindPictures, Surface) {
    for (int style = 0; style <= 5; ++style) {
        ChartModel m = surfaceModel(18, 24);
        m.setGraphStyle(style);
        expectSaved(m, QStringLiteral("surface-style%1").arg(style));
    }
    // 10,000 points make 99 * 99 = 9,801 cells.
    ChartModel dense = surfaceModel(100, 100);
    expectSaved(dense, QStringLiteral("surface-100x100"), QSize(1200, 800));
    // The animation turns the view all the way round: the far side must stay hidden at every angle.
    for (int rotation : {-150, -60, 100, 170}) {
        ChartModel turned = surfaceModel(30, 30);
        turned.setRotation(rotation);
        turned.setElevation(35);
        expectSaved(turned, QStringLiteral("surface-turned%1").arg(rotation), QSize(560, 380));
    }
    // A steep, strongly perspective view from behind, where near and far cells differ much more in
    // size than in the default view.
    ChartModel above = surfaceModel(18, 24);
    above.setElevation(70);
    above.setRotation(150);
    above.setPerspective(60);
    expectSaved(above, QStringLiteral("surface-from-above"));
}

TEST(KindPictures, Scatter3D) {
    for (int style = 0; style <= 3; ++style) {
        ChartModel m = view3d(21);
        m.setGraphStyle(style);
        m.setZAxisStyle(1);
        m.setNumSets(3);
        m.setNumPoints(30);
        for (int s = 1; s <= 3; ++s) {
            m.setThisSet(s);
            for (int p = 1; p <= 30; ++p) {
                // Each set is a rising spiral: x and z go round almost one full turn, as t runs
                // from 0.21 to 6.3, while the value climbs steadily. Adding s shifts the angle and
                // the height, which keeps the runs apart.
                const double t = p * 0.21;
                m.setXPos(p, 10 + 8 * std::cos(t + s));
                m.setZPos(p, 5 + 4 * std::sin(t + s) + s);
                m.setData(p, 2 + t * 1.5 + s);
            }
        }
        m.setLegend(1, "Run A");
        m.setLegend(2, "Run B");
        m.setLegend(3, "Run C");
        m.setGraphTitle(QStringLiteral("3D scatter style %1").arg(style));
        expectSaved(m, QStringLiteral("scatter3d-style%1").arg(style));
    }
}

TEST(KindPictures, PiesWithManySmallSlices) {
    for (int type : {1, 2}) {
        ChartModel m;
        m.setGraphType(type);
        std::vector<double> values = {40, 25};
        // Adds 18 slices of 1, 2 and 3 in turn, 36 in all, to the 65 of the first two. The
        // smallest is then 1 / 101 of the circle, about 3.6 degrees, so many labels compete for
        // little room.
        for (int i = 0; i < 18; ++i) values.push_back(1 + i % 3);
        m.setNumPoints(int(values.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            m.setData(int(i) + 1, values[i]);
            m.setLabel(int(i) + 1, QStringLiteral("Item %1").arg(i + 1));
        }
        m.setGraphStyle(6);
        m.setSmartLabels(1);
        expectSaved(m, type == 1 ? QStringLiteral("pie-many") : QStringLiteral("pie3d-many"),
                    QSize(640, 420));
    }
}

TEST(KindPictures, DenseScatter3D) {
    for (int style : {0, 1}) {
        ChartModel m = view3d(21);
        m.setGraphStyle(style);
        m.setZAxisStyle(1);
        // 4 * 8191 gives the 32,764 points named in the title, so the title has to change with
        // these numbers.
        const int sets = 4, points = 8191;
        m.setNumSets(sets);
        m.setNumPoints(points);
        for (int s = 1; s <= sets; ++s) {
            m.setThisSet(s);
            for (int p = 1; p <= points; ++p) {
                const double t = p * 0.0137 + s;
                // The second sine lets the radius swing between -40 and 40, so x and z stay within
                // 10 to 90 and the points fill the space instead of lying on one ring.
                m.setXPos(p, 50 + 40 * std::cos(t) * std::sin(p * 0.0011));
                m.setZPos(p, 50 + 40 * std::sin(t) * std::sin(p * 0.0011));
                m.setData(p, 20 + 15 * std::sin(p * 0.00071 + s) + std::fmod(p * 0.618, 1.0) * 4);
            }
        }
        m.setGraphTitle("32,764 points");
        expectSaved(m, QStringLiteral("scatter3d-dense-style%1").arg(style), QSize(1200, 800));
    }
}

TEST(KindPictures, Monochrome) {
    expectSaved(fruitPie(2), QStringLiteral("pie3d-mono"), QSize(640, 420), true);
    expectSaved(stockModel(19, 24), QStringLiteral("candles-mono"), QSize(640, 420), true);
    ChartModel box;
    box.setGraphType(17);
    // The sets cover 14 to 22, 18 to 26 and 22 to 30. They overlap by half, so without colour the
    // boxes must be told apart by position.
    fill(box, 3, 30, [](int s, int p) { return 10 + s * 4 + std::fmod(p * 0.754877666 + s * 0.3, 1.0) * 8; });
    expectSaved(box, QStringLiteral("box-mono"), QSize(640, 420), true);
    expectSaved(surfaceModel(18, 24), QStringLiteral("surface-mono"), QSize(640, 420), true);
    expectSaved(seriesModel(14), QStringLiteral("area3d-mono"), QSize(640, 420), true);
}
