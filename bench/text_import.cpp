// Speed of the delimited-text import against SQLite's own command-line import, on the same file.
//
// BM_TextFill: a file of 1,000,000 lines of five numbers filled into an observation table of five
// Double fields, and the same file loaded by `sqlite3` with .import into a declared table of a file
// database, both in one run. Counter fill_ratio: our time over the import's (goal 1.5 or less).
// BM_Preview: the preview of that file (goal under 1 s), with the peak resident memory it added
// over the file's size (goal below 3).
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "support/SqliteImport.h"
#include "tables/CreateNewTable.h"
#include "tables/DelimitedText.h"
#include "tables/TextFill.h"
#include "ui/Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int Rows = 1000000;
constexpr int Cols = 5;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The file, written once: numbers as a spreadsheet writes them, up to ten significant digits.
QString csvFile() {
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("rows.csv"));
        std::mt19937_64 gen(42);
        std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray line;
        for (int r = 0; r < Rows; ++r) {
            line.clear();
            for (int c = 0; c < Cols; ++c) {
                if (c) line += ',';
                line += QByteArray::number(dist(gen), 'g', 10);
            }
            line += '\n';
            f.write(line);
        }
        return p;
    }();
    return path;
}

double peakResidentMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The fill's own work is measured, not a progress dialog's painting.
struct NoProgress : ui::ProgressBackend {
    bool progress(const QString&, const QString&, qint64, qint64) override { return true; }
};

void BM_TextFill(benchmark::State& state) {
    const QString csv = csvFile();
    NoProgress quiet;
    ui::setProgressBackend(&quiet);
    double fillSeconds = 0, importSeconds = 0;
    int run = 0;
    for (auto _ : state) {
        const QString path = folder().filePath(QStringLiteral("fill%1.mdb").arg(run++));
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral));
        std::vector<tables::NewField> fields;
        for (const char* n : {"a", "b", "c", "d", "e"}) fields.push_back({QString::fromLatin1(n), false});
        auto ws = dao::DBEngine::Workspaces(0);
        QElapsedTimer t;
        t.start();
        ws->BeginTrans();
        tables::CreateObservationTable(*db, QStringLiteral("T"), fields);
        tables::FillTableFromText(*db, QStringLiteral("T"), csv, u',', 1);
        ws->CommitTrans();
        fillSeconds += t.elapsed() / 1000.0;
        db->Close();
        importSeconds += sqliteImportSeconds(folder().path(), csv);
    }
    state.counters["fill_s"] = fillSeconds / run;
    state.counters["sqlite3_import_s"] = importSeconds / run;
    state.counters["fill_ratio"] = fillSeconds / importSeconds;
    ui::setProgressBackend(nullptr);
}
BENCHMARK(BM_TextFill)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Preview(benchmark::State& state) {
    const QString csv = csvFile();
    const double fileMiB = double(QFileInfo(csv).size()) / (1024.0 * 1024.0);
    const double before = peakResidentMiB();
    double seconds = 0;
    int columns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const tables::DelimitedPreview p = tables::PreviewDelimitedText(csv, u',', tables::MaxShownLines);
        seconds += t.elapsed() / 1000.0;
        columns = p.columns;
    }
    state.counters["preview_s"] = seconds / double(state.iterations());
    state.counters["columns"] = columns;
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_growth_over_file"] = (peakResidentMiB() - before) / fileMiB;
}
BENCHMARK(BM_Preview)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    csvFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
