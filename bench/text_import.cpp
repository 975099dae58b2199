// Speed of the delimited-text import against SQLite's own command-line import, on the same file.
//
// BM_TextFill: a file of 1,000,000 lines of five numbers filled into an observation table of five
// Double fields (created, filled, committed, closed), and the same file loaded by `sqlite3` with
// .import into a declared table of a file database (the whole process), both in one run. Counter fill_ratio:
// our time over the import's (goal 1.0 or less). BM_Preview: the preview of that file (goal under 1 s), with
// the peak resident memory it added over the file's size (goal below 3). BM_LongLine: a file of one 10 MB
// line of 5,242,882 fields, as the import takes it: the text window's text made and shown, the preview made
// and shown, and a table of the 40 fields a table can have created, filled and committed (goal: each step and
// all of them within a second or two); peak_MiB is the process's peak, the step's own when it runs alone
// (--benchmark_filter=LongLine).
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "support/SqliteImport.h"
#include "tables/CreateNewTable.h"
#include "tables/DelimitedText.h"
#include "tables/TextFill.h"
#include "tables/frmNewTableName.h"
#include "ui/Progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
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

// The import's own road for a file, as Create in the New Database Table dialog takes it: in a new
// database, the observation table of these Double fields created, filled from the file and
// committed, and the database closed; the seconds it took.
double importSeconds(const QString& path, const QString& csv, const QStringList& names) {
    auto ws = dao::DBEngine::Workspaces(0);
    auto db = ws->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral));
    std::vector<tables::NewField> fields;
    for (const QString& n : names) fields.push_back({n, false});
    QElapsedTimer t;
    t.start();
    const auto rows = tables::ReadTextFile(csv, u',', 1, tables::ObservationColumns(fields));
    tables::WriteImport(*ws, *db, {.name = QStringLiteral("T"), .observation = true}, *rows);
    db->Close();
    return t.elapsed() / 1000.0;
}

void BM_TextFill(benchmark::State& state) {
    const QString csv = csvFile();
    double fillSeconds = 0, sqliteSeconds = 0;
    int run = 0;
    for (auto _ : state) {
        fillSeconds += importSeconds(folder().filePath(QStringLiteral("fill%1.mdb").arg(run++)), csv,
                                     {"a", "b", "c", "d", "e"});
        sqliteSeconds += sqliteImportSeconds(folder().path(), csv);
    }
    state.counters["fill_s"] = fillSeconds / run;
    state.counters["sqlite3_import_s"] = sqliteSeconds / run;
    state.counters["fill_ratio"] = fillSeconds / sqliteSeconds;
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
        const tables::DelimitedPreview p = tables::PreviewDelimitedText(csv, u',', tables::MaxShownLines,
                                                                        tables::frmNewTableName::MaxFields);
        seconds += t.elapsed() / 1000.0;
        columns = p.columns;
    }
    state.counters["preview_s"] = seconds / double(state.iterations());
    state.counters["columns"] = columns;
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_growth_over_file"] = (peakResidentMiB() - before) / fileMiB;
}
BENCHMARK(BM_Preview)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LongLine(benchmark::State& state) {
    const QString csv = folder().filePath(QStringLiteral("long.csv"));
    {
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        QByteArray line(2 * 5242882 - 1, ',');
        for (qsizetype i = 0; i < line.size(); i += 2) line[i] = '7';
        f.write(line);
    }
    double window = 0, preview = 0, fill = 0;
    int run = 0;
    for (auto _ : state) {
        QTextEdit text;
        QElapsedTimer t;
        t.start();
        text.setPlainText(tables::LoadTextForWindow(csv, tables::MaxShownLines));
        window += t.restart() / 1000.0;
        const tables::DelimitedPreview p = tables::PreviewDelimitedText(csv, u',', tables::MaxShownLines,
                                                                        tables::frmNewTableName::MaxFields);
        text.setPlainText(p.text);
        preview += t.restart() / 1000.0;
        QStringList names;
        for (int i = 0; i < tables::frmNewTableName::MaxFields; ++i) names << QString::number(i + 2);
        fill += importSeconds(folder().filePath(QStringLiteral("long%1.mdb").arg(run++)), csv, names);
    }
    state.counters["window_s"] = window / run;
    state.counters["preview_s"] = preview / run;
    state.counters["fill40_s"] = fill / run;
    state.counters["all_s"] = (window + preview + fill) / run;
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_LongLine)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The text window is a widget; the benchmark shows none on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    csvFile();
    NoProgress quiet;
    ui::setProgressBackend(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
