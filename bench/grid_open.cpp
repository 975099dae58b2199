// A grid window's parts on a table of 1,000,000 rows: open the database and the table, bind the grid
// and paint its first screen; then scroll to the last row and paint again. Memory is reported as the
// rows the grid keeps and the process's resident size, which must not grow with the table.
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataGrid.h"
#include "data/GridTableModel.h"
#include "data/RecordsetRowSource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// main sets this path before the benchmarks run, and OpenGrid reads it later; the reference to the
// static lets both share one string.
QString& benchDatabase() {
    static QString path;
    return path;
}

// A table as the program's own databases keep one, filled in one statement.
void makeTable(const QString& path, long long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The recursive query counts i from 1 to rows, so one INSERT fills the table. Row 4 gets Time
    // 1.0, Value 6.0 and Label "row 4"; Value starts again from 0 at row 1000 because of the
    // remainder.
    const QByteArray sql =
        QStringLiteral("CREATE TABLE \"Big\" (\"Observation\" LONG, \"Time\" DOUBLE, \"Value\" DOUBLE, "
                       "\"Label\" TEXT COLLATE NOCASE);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO \"Big\" SELECT i, i * 0.25, (i % 1000) * 1.5, 'row ' || i FROM n;")
            .arg(rows)
            .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Takes the number after the six characters of "VmRSS:", which the kernel gives in kB. Returns 0
// when the status file can't be opened or has no such line.
long residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The grid holds a plain pointer to the model, so the model is declared first and outlives it. The
// destructor's body closes the database before any member is destroyed.
struct OpenGrid {
    std::shared_ptr<dao::Database> db;
    std::shared_ptr<dao::Recordset> rs;
    data::GridTableModel model;
    data::DataGrid grid;
    OpenGrid() {
        db = dao::DBEngine::Workspaces(0)->OpenDatabase(benchDatabase());
        rs = db->OpenRecordset(QStringLiteral("Big"));
        model.setSource(std::make_shared<data::RecordsetRowSource>(rs));
        grid.setGridModel(&model);
        grid.resize(1000, 700);
    }
    ~OpenGrid() { db->Close(); }
};

void BM_OpenGridAndPaintFirstScreen(benchmark::State& state) {
    long rows = 0;
    for (auto _ : state) {
        // Built inside the loop, so opening, binding and closing are timed along with the
        // painting.
        OpenGrid g;
        QPixmap shot = g.grid.grab();
        benchmark::DoNotOptimize(shot);
        rows = g.model.rowCount();
    }
    state.counters["rows"] = double(rows);
    state.counters["rss_KiB"] = double(residentKiB());
}
BENCHMARK(BM_OpenGridAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRowAndPaint(benchmark::State& state) {
    // Opened and painted once before the loop, so that only scrolling and repainting are timed.
    OpenGrid g;
    (void)g.grid.grab();
    bool bottom = false;
    for (auto _ : state) {
        if (bottom)
            g.grid.scrollToTop();
        else
            g.grid.scrollToBottom();
        // Alternating the ends makes each pass a full jump; a second scroll to the bottom would
        // have nowhere to go.
        bottom = !bottom;
        QPixmap shot = g.grid.grab();
        benchmark::DoNotOptimize(shot);
    }
    // An even number of passes ends at the top, so the grid is brought back to the last row before
    // the counters are read.
    g.grid.scrollToBottom();
    (void)g.grid.grab();
    state.counters["last_row_text"] = g.model.index(g.model.rowCount() - 1, 0).data().toDouble();
    state.counters["blocks_kept"] = double(g.model.cachedBlocks());
    state.counters["rss_KiB"] = double(residentKiB());
}
BENCHMARK(BM_ScrollToLastRowAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so the default must be set before
    // that; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    benchDatabase() = QDir(dir.path()).filePath(QStringLiteral("big.mdb"));
    makeTable(benchDatabase(), 1'000'000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
