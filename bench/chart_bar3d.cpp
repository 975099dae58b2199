// Re-projects and paints a 100 x 100-cell 3D bar view into a 1200 x 800 image, as each step of the
// view animation does (a new Rotation, a new layout, a paint).
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

chart::ChartModel grid() {
    chart::ChartModel m;
    m.setGraphType(4);
    m.setGraphStyle(6);
    m.setPalette(6);
    m.setSurfaceColorMin(32);
    m.setNumSets(100);
    m.setNumPoints(100);
    // setThisSet picks the set that the setData calls below write to, so it must come before each
    // row of points. The heights stay between 20.2 and 100: 50 give or take 30, plus a slope of
    // 0.2 at the first cell to 20 at the last.
    for (int s = 1; s <= 100; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 100; ++p)
            m.setData(p, 50 + 30 * std::sin(p * 0.11) * std::cos(s * 0.07) + (p + s) * 0.1);
    }
    return m;
}

// The angle moves before each layout, so no two successive runs project the same view. It goes 50,
// 55 and so on to 175, then wraps to -180, which gives 72 angles in a cycle.
void reprojectAndPaint(benchmark::State& state) {
    chart::ChartModel m = grid();
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int rotation = 45;
    for (auto _ : state) {
        rotation = rotation >= 175 ? -180 : rotation + 5;
        m.setRotation(rotation);
        const chart::ChartScene scene = chart::ChartLayout::layout(m, QSizeF(1200, 800), 96);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart::ChartPainter::paint(scene, painter);
        // Ends painting before the pixels are touched and before the next run fills the image
        // again.
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

// The same turn without the image, so the difference from reprojectAndPaint is the cost of filling
// and painting.
void reprojectOnly(benchmark::State& state) {
    chart::ChartModel m = grid();
    int rotation = 45;
    for (auto _ : state) {
        rotation = rotation >= 175 ? -180 : rotation + 5;
        m.setRotation(rotation);
        benchmark::DoNotOptimize(chart::ChartLayout::layout(m, QSizeF(1200, 800), 96));
    }
}

} // namespace

BENCHMARK(reprojectAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(reprojectOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this must come first; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
