// A 100 x 100 surface laid out and painted at 1200 x 800, as the 3D window's animation redraws it
// every 500 ms: the view turns a little at every step, so each run projects the mesh anew.
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

chart::ChartModel surface(int style) {
    chart::ChartModel m;
    m.setGraphType(20);
    m.setGraphStyle(style);
    m.setPalette(6);
    m.setSurfaceColorMin(32);
    m.setSurfaceColorMax(79);
    m.setNumSets(100);
    m.setNumPoints(100);
    for (int s = 1; s <= 100; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 100; ++p) {
            const double x = (p - 50.5) / 16, z = (s - 50.5) / 16;
            m.setData(p, 10 + 6 * std::exp(-(x * x + z * z) / 3) * std::cos(x * 1.2) + z);
        }
    }
    m.setGraphTitle("Surface");
    m.setLeftTitle("Yield");
    m.setBottomTitle("Temperature");
    m.setRightTitle("Pressure");
    return m;
}

void turn(chart::ChartModel& m, int step) {
    m.setRotation(-180 + (45 + 5 * step) % 360);
}

void BM_SurfaceLayout(benchmark::State& state) {
    chart::ChartModel m = surface(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        turn(m, step++);
        chart::ChartScene scene = chart::ChartLayout::layout(m, QSizeF(1200, 800), 96);
        benchmark::DoNotOptimize(scene.primitives.data());
    }
}

void BM_SurfaceLayoutAndPaint(benchmark::State& state) {
    chart::ChartModel m = surface(int(state.range(0)));
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        turn(m, step++);
        const chart::ChartScene scene = chart::ChartLayout::layout(m, QSizeF(1200, 800), 96);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart::ChartPainter::paint(scene, painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// Styles: 0 filled panels with lines, 1 wire frame, 2 filled panels only, 3 filled with side walls.
BENCHMARK(BM_SurfaceLayout)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceLayoutAndPaint)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
