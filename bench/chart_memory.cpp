// Memory of a line graph of about a million points (31 sets of 32,259) in a chart control: the live
// model, the drawn snapshot, the scene with its hit regions, and the picture painted from it. Peak
// resident memory is read from the kernel (VmHWM) above what the process held before the data.
// Run alone (--benchmark_filter) for a clean peak: the high-water mark is the whole process's.
#include "chart/ChartControl.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSets = 31, kPoints = 32259;

// The resident (VmRSS) or peak resident (VmHWM) memory of the process, in MB.
double statusMB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

void millionPointLine(benchmark::State& state) {
    const double before = statusMB("VmRSS:");
    double model = 0, drawn = 0, painted = 0, imaged = 0;
    QTemporaryDir dir;
    for (auto _ : state) {
        chart::ChartControl c;
        c.resize(1200, 800);
        c.setGraphType(6);
        c.setNumSets(kSets);
        c.setNumPoints(kPoints);
        for (int s = 1; s <= kSets; ++s) {
            c.setThisSet(s);
            for (int p = 1; p <= kPoints; ++p) c.setData(p, s * 10 + 8 * std::sin(p / 700.0 + s));
        }
        model = statusMB("VmRSS:") - before;
        c.setDrawMode(2);
        benchmark::DoNotOptimize(c.drawnScene().hitRegions.size());
        drawn = statusMB("VmRSS:") - before;
        const QImage image = c.renderToImage(QSize(1200, 800));
        benchmark::DoNotOptimize(image.constBits());
        painted = statusMB("VmRSS:") - before;
        // And written as a PNG image (DrawMode 6), which the image map then reads.
        const QString png = dir.filePath(QStringLiteral("million.png"));
        c.setImageFile(png);
        c.setDrawMode(6);
        imaged = statusMB("VmRSS:") - before;
    }
    state.counters["model_MB"] = model;
    state.counters["drawn_MB"] = drawn;
    state.counters["painted_MB"] = painted;
    state.counters["imaged_MB"] = imaged;
    state.counters["peak_MB"] = statusMB("VmHWM:") - before;
}

} // namespace

BENCHMARK(millionPointLine)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
