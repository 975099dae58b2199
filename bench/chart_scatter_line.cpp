// A 32,767-point scatter and line graph at 1200 x 800: the layout and the painting in this process
// (layoutAndPaint, layoutOnly: no start, no file, no PNG), and, compared like with like, whole
// processes that read one points file of 32,767, 100,000 or 1,000,000 points and write a PNG: the
// chart's own small program (chart_plot, which spreads more points than a set holds over sets) beside
// gnuplot's cairo and gd terminals and Kst (each skipped when it is not installed; Kst writes its
// own size of picture, 1280 x 960). The goals: lines no slower than gnuplot's gd terminal and at most
// half of Kst's time, at every size.
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/ChartPainter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kPoints = 32767;
const QSize kSize(1200, 800);

struct Points {
    std::vector<double> x, y;
};

// A line: x = 1..n, a sine of 36 periods with noise. A scatter: a cloud about a straight line.
Points makePoints(bool line, int n = kPoints) {
    Points p;
    uint32_t seed = 2024;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 1; i <= n; ++i) {
        const double x = line ? double(i) : rnd() * 100;
        p.x.push_back(x);
        p.y.push_back(line ? 40 * std::sin(36 * 2 * M_PI * i / n) + (rnd() - 0.5) * 8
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

// The points as a file every program reads: "x y" per line.
QString writePoints(const QTemporaryDir& dir, bool line, int n) {
    const Points pts = makePoints(line, n);
    const QString data = dir.filePath(QStringLiteral("%1-%2.dat").arg(line ? "line" : "scatter").arg(n));
    QFile f(data);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QTextStream ts(&f);
    for (int i = 0; i < n; ++i) ts << pts.x[size_t(i)] << ' ' << pts.y[size_t(i)] << '\n';
    return data;
}

double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs a whole program per iteration (start, read the points, draw, encode, write the PNG): wall
// time as the benchmark's time, and the CPU of the program and all its children as cpu_ms, since
// the benchmark's own CPU column counts only this process.
// The points file of state.range(0) points.
void wholeProcess(benchmark::State& state, const QString& exe,
                  const std::function<QStringList(const QString&, const QString&)>& args, bool line) {
    if (!QFile::exists(exe)) {
        state.SkipWithError(qPrintable(exe + QStringLiteral(" is not installed: no comparison")));
        return;
    }
    QTemporaryDir dir;
    const QString data = writePoints(dir, line, int(state.range(0))), out = dir.filePath("plot.png");
    double cpu = 0;
    std::vector<double> walls;
    for (auto _ : state) {
        QFile::remove(out);
        const double cpuBefore = childCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QProcess p;
        p.start(exe, args(data, out));
        if (!p.waitForFinished(60000) || p.exitCode() != 0 || !QFile::exists(out)) {
            state.SkipWithError(qPrintable(exe + QStringLiteral(" failed: ") +
                                           QString::fromLocal8Bit(p.readAllStandardError())));
            return;
        }
        walls.push_back(double(wall.nsecsElapsed()) / 1e9);
        state.SetIterationTime(walls.back());
        cpu += childCpuSeconds() - cpuBefore;
    }
    // The median beside the mean: on a busy machine a run or two that waited for a processor
    // would move the mean.
    std::sort(walls.begin(), walls.end());
    if (!walls.empty()) state.counters["median_ms"] = walls[walls.size() / 2] * 1000;
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["png_KB"] = double(QFileInfo(out).size()) / 1024;
}

void chartProcess(benchmark::State& state, bool line) {
    wholeProcess(
        state, QStringLiteral(CHART_PLOT_PROGRAM),
        [line](const QString& data, const QString& out) {
            return QStringList{data, out, line ? QStringLiteral("line") : QStringLiteral("scatter"),
                               QString::number(kSize.width()), QString::number(kSize.height())};
        },
        line);
}

// gnuplot with its cairo terminal or its gd terminal ("png").
void gnuplotProcess(benchmark::State& state, bool line, bool cairo) {
    wholeProcess(
        state, QStringLiteral("/usr/bin/gnuplot"),
        [line, cairo](const QString& data, const QString& out) {
            const QString script =
                QStringLiteral("set terminal %1 size %2,%3; set output '%4'; set grid; "
                               "set title 'points'; plot '%5' with %6 notitle")
                    .arg(cairo ? QStringLiteral("pngcairo") : QStringLiteral("png"))
                    .arg(kSize.width())
                    .arg(kSize.height())
                    .arg(out, data, line ? QStringLiteral("lines") : QStringLiteral("points pt 7 ps 0.4"));
            return QStringList{QStringLiteral("-e"), script};
        },
        line);
}

// Kst reading the first column as X and the second as Y, drawn as a line (-l) or as points (-d).
void kstProcess(benchmark::State& state, bool line) {
    wholeProcess(
        state, QStringLiteral("/usr/bin/kst2"),
        [line](const QString& data, const QString& out) {
            return QStringList{data,
                               QStringLiteral("-x"),
                               QStringLiteral("1"),
                               line ? QStringLiteral("-l") : QStringLiteral("-d"),
                               QStringLiteral("-y"),
                               QStringLiteral("2"),
                               QStringLiteral("--png"),
                               out};
        },
        line);
}

// Each whole process at each size, ten runs of each; gnuplot's cairo terminal, which takes seconds
// over a million points, at the first size only.
void wholeSizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
    for (int n : {kPoints, 100000, 1000000}) b->Arg(n);
}
void firstSize(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Arg(kPoints);
}

} // namespace

BENCHMARK_CAPTURE(layoutAndPaint, scatter, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutAndPaint, line, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutOnly, scatter, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutOnly, line, true)->Unit(benchmark::kMillisecond);
// Whole processes, like with like: the chart's own small program, gnuplot's two PNG terminals and
// Kst, each reading the same points file and writing a PNG.
BENCHMARK_CAPTURE(chartProcess, scatter, false)->Apply(wholeSizes);
BENCHMARK_CAPTURE(gnuplotProcess, scatter_cairo, false, true)->Apply(firstSize);
BENCHMARK_CAPTURE(gnuplotProcess, scatter_gd, false, false)->Apply(wholeSizes);
BENCHMARK_CAPTURE(kstProcess, scatter, false)->Apply(wholeSizes);
BENCHMARK_CAPTURE(chartProcess, line, true)->Apply(wholeSizes);
BENCHMARK_CAPTURE(gnuplotProcess, line_cairo, true, true)->Apply(firstSize);
BENCHMARK_CAPTURE(gnuplotProcess, line_gd, true, false)->Apply(wholeSizes);
BENCHMARK_CAPTURE(kstProcess, line, true)->Apply(wholeSizes);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
