// Lays out and paints a 32,767-point scatter and line graph into a 1200 x 800 image, beside gnuplot's
// pngcairo rendering of the same points (run in the same benchmark; skipped when gnuplot is missing).
#include "chart/ChartLayout.h"
#include "chart/ChartModel.h"
#include "chart/ChartPainter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kPoints = 32767;
const QSize kSize(1200, 800);

struct Points {
    std::vector<double> x, y;
};

Points makePoints(bool line) {
    Points p;
    uint32_t seed = 2024;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 1; i <= kPoints; ++i) {
        const double x = line ? double(i) : rnd() * 100;
        p.x.push_back(x);
        p.y.push_back(line ? std::sin(i / 900.0) * 40 + (rnd() - 0.5) * 8
                           : x * 0.5 + (rnd() + rnd() - 1) * 15);
    }
    return p;
}

chart::ChartModel makeModel(bool line) {
    const Points pts = makePoints(line);
    chart::ChartModel m;
    m.setGraphType(line ? 6 : 9);
    m.setNumPoints(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        m.setXPos(i + 1, pts.x[size_t(i)]);
        m.setData(i + 1, pts.y[size_t(i)]);
    }
    m.setXAxisStyle(1);
    m.setYAxisStyle(1);
    m.setGraphTitle("32,767 points");
    return m;
}

void layoutAndPaint(benchmark::State& state, bool line) {
    const chart::ChartModel m = makeModel(line);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const chart::ChartScene scene = chart::ChartLayout::layout(m, QSizeF(kSize), 96);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart::ChartPainter::paint(scene, painter);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

void layoutOnly(benchmark::State& state, bool line) {
    const chart::ChartModel m = makeModel(line);
    for (auto _ : state) benchmark::DoNotOptimize(chart::ChartLayout::layout(m, QSizeF(kSize), 96));
}

void gnuplot(benchmark::State& state, bool line) {
    const QString exe = QStringLiteral("/usr/bin/gnuplot");
    if (!QFile::exists(exe)) {
        state.SkipWithError("gnuplot is not installed: no comparison");
        return;
    }
    QTemporaryDir dir;
    const Points pts = makePoints(line);
    const QString data = dir.filePath("points.dat"), out = dir.filePath("plot.png");
    {
        QFile f(data);
        f.open(QIODevice::WriteOnly);
        QTextStream ts(&f);
        for (int i = 0; i < kPoints; ++i) ts << pts.x[size_t(i)] << ' ' << pts.y[size_t(i)] << '\n';
    }
    const QString script =
        QStringLiteral("set terminal pngcairo size 1200,800; set output '%1'; set grid; "
                       "set title '32,767 points'; plot '%2' with %3 notitle")
            .arg(out, data, line ? QStringLiteral("lines") : QStringLiteral("points pt 7 ps 0.4"));
    for (auto _ : state) {
        QProcess p;
        p.start(exe, {QStringLiteral("-e"), script});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("gnuplot failed");
            return;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(layoutAndPaint, scatter, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutAndPaint, line, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutOnly, scatter, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutOnly, line, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gnuplot, scatter, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(gnuplot, line, true)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
