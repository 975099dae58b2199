// A 3D scatter of 32,767 points (the most a chart holds) laid out and painted at 1200 x 800, in one
// set and spread over four sets, for every style.
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

chart::ChartModel scatter(int sets, int style) {
    chart::ChartModel m;
    m.setGraphType(21);
    m.setGraphStyle(style);
    m.setZAxisStyle(1);
    // Whole division keeps the total within 32,767: one set gets all of them, four sets get 8,191
    // each, 32,764 together.
    const int points = 32767 / sets;
    m.setNumSets(sets);
    m.setNumPoints(points);
    for (int s = 1; s <= sets; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= points; ++p) {
            // Adding s shifts each set's phase, so the sets do not lie on top of each other. X and
            // Z stay within 10 to 90, and the value between 5 and 39.
            const double t = p * 0.0137 + s;
            m.setXPos(p, 50 + 40 * std::cos(t) * std::sin(p * 0.0011));
            m.setZPos(p, 50 + 40 * std::sin(t) * std::sin(p * 0.0011));
            m.setData(p, 20 + 15 * std::sin(p * 0.00071 + s) + std::fmod(p * 0.618, 1.0) * 4);
        }
    }
    m.setGraphTitle("3D scatter");
    return m;
}

void BM_Scatter3DLayoutAndPaint(benchmark::State& state) {
    chart::ChartModel m = scatter(int(state.range(0)), int(state.range(1)));
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // The remainder keeps the angle from -180 to 175: step 0 gives -135, step 62 gives 175,
        // step 63 gives -180, and the views repeat after 72 steps.
        m.setRotation(-180 + (45 + 5 * step++) % 360);
        const chart::ChartScene scene = chart::ChartLayout::layout(m, QSizeF(1200, 800), 96);
        // One image serves every run, so the previous frame is wiped first; this fill is part of
        // the measured time.
        image.fill(Qt::white);
        QPainter painter(&image);
        chart::ChartPainter::paint(scene, painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// Arguments: sets, style (0 symbols, 1 sticks, 2 lines, 3 both).
BENCHMARK(BM_Scatter3DLayoutAndPaint)
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({4, 3})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Replaces any platform set in the environment, so the run needs no display. It has to precede
    // the application object, which reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
