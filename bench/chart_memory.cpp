// Memory of a graph of a million points as a user meets it: a process reads the points from a text
// file into a chart control (sets of 32,767, the most a set holds), draws it
// (DrawMode 2), paints it and writes it as a PNG image (DrawMode 6), as a line graph and as a
// scatter of markers. Each runs in a process of its own, which reports its peak resident memory
// (VmHWM) as a whole: peak_MB, the figure set beside gnuplot's and Kst's. The resident memory
// after each step is reported too (model_MB, drawn_MB, painted_MB, imaged_MB), and base_MB, what
// the process held before the data. The goal: at most 100 MB for either.
#include "chart/widget/ChartControl.h"
#include "support/PointsFile.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kAllPoints = 1000000;

// The resident (VmRSS) or peak resident (VmHWM) memory of this process, in MB.
double statusMB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// The child: reads the points, draws and writes them, and prints its figures.
int drawFile(const QString& kind, const QString& points, const QString& png) {
    const double base = statusMB("VmRSS:");
    QFile in(points);
    if (!in.open(QIODevice::ReadOnly)) return 1;
    chart::ChartControl c;
    c.resize(1200, 800);
    c.setGraphType(kind == QStringLiteral("line") ? 6 : 9);
    // Written as the program writes a graph's cells: through the control's model.
    points_file::fillSets(in, c.model(), chart::ChartModel::MaxCount);
    in.close();
    const double model = statusMB("VmRSS:");
    c.setDrawMode(2);
    benchmark::DoNotOptimize(c.drawnScene().hitRegions.size());
    const double drawn = statusMB("VmRSS:");
    {
        const QImage image = c.renderToImage(QSize(1200, 800));
        benchmark::DoNotOptimize(image.constBits());
    }
    const double painted = statusMB("VmRSS:");
    c.setImageFile(png);
    c.setDrawMode(6);
    const double imaged = statusMB("VmRSS:");
    std::printf("%f %f %f %f %f %f\n", statusMB("VmHWM:"), base, model, drawn, painted, imaged);
    return QFile::exists(png) ? 0 : 1;
}

// A line: x = 1..n, a sine of 36 periods with noise; written once for both graphs.
QString pointsFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("million.dat"));
    if (QFile::exists(path)) return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QTextStream ts(&f);
    uint32_t seed = 2024;
    for (int i = 1; i <= kAllPoints; ++i) {
        seed = seed * 1664525u + 1013904223u;
        ts << i << ' '
           << 40 * std::sin(36 * 2 * M_PI * i / kAllPoints) + ((seed >> 8) / double(1 << 24) - 0.5) * 8
           << '\n';
    }
    return path;
}

void millionPoints(benchmark::State& state, const char* kind) {
    static QTemporaryDir dir;
    const QString points = pointsFile(dir);
    std::vector<double> figures;
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--draw"), QString::fromLatin1(kind), points,
                 dir.filePath(QStringLiteral("million.png"))});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("the drawing process failed");
            return;
        }
        figures.clear();
        for (const QByteArray& f : p.readAllStandardOutput().trimmed().split(' '))
            figures.push_back(f.toDouble());
    }
    if (figures.size() != 6) {
        state.SkipWithError("the drawing process reported nothing");
        return;
    }
    state.counters["peak_MB"] = figures[0];
    state.counters["base_MB"] = figures[1];
    state.counters["model_MB"] = figures[2];
    state.counters["drawn_MB"] = figures[3];
    state.counters["painted_MB"] = figures[4];
    state.counters["imaged_MB"] = figures[5];
}

} // namespace

BENCHMARK_CAPTURE(millionPoints, line, "line")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(millionPoints, markers, "markers")->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--draw") == 0)
        return drawFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
