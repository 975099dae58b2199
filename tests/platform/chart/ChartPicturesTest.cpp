#include "TestPaths.h"
#include "chart/ChartLayout.h"
#include "chart/ChartModel.h"
#include "chart/ChartPainter.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace chart;

namespace {

QImage render(const ChartModel& m, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    ChartPainter::paint(ChartLayout::layout(m, QSizeF(size), 96), p);
    return img;
}

void save(const ChartModel& m, const char* name, QSize size = QSize(760, 480)) {
    const QString path =
        testing_support::BuildOutputPath(QStringLiteral("chart/%1.png").arg(QLatin1String(name)));
    ASSERT_TRUE(render(m, size).save(path)) << path.toStdString();
}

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
            sc.setData(p, s * 3 + x * (s == 1 ? 1.2 : -0.6) + 4 * std::sin(p * 1.7));
        }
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
