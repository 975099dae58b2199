// Speed of Import Access Table against mdbtools and SQLite's own tools on the same table.
//
// BM_ImportAccessTable: the table copied from the Access file into a new database of the program's
// own (ImportTables: read through the reader process, written in one transaction).
// BM_MdbExportSqliteImport: `mdb-export FILE TABLE | sqlite3 NEW.db ".import --csv /dev/stdin T"`.
// Counter ratio: ours over theirs (goal: 2 or less). The table is TESSARY_BENCH_MDB /
// TESSARY_BENCH_TABLE when set (a large table, e.g. 100,000 rows), else Table1 of the Access 97 fixture.
#include "AccessBenchFile.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "tables/ImportTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

double toolsSeconds(const QString& target) {
    QElapsedTimer t;
    t.start();
    QProcess exporter, importer;
    exporter.setStandardOutputProcess(&importer);
    exporter.start(QStringLiteral("mdb-export"), {AccessBenchFile(), AccessBenchTable()});
    importer.start(QStringLiteral("sqlite3"), {target, QStringLiteral(".import --csv /dev/stdin T")});
    exporter.waitForFinished(-1);
    importer.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

double oursSeconds(const QString& target) {
    QElapsedTimer t;
    t.start();
    auto ws = dao::DBEngine::Workspaces(0);
    auto to = ws->CreateDatabase(target);
    auto from = ws->OpenDatabase(AccessBenchFile(), false, true);
    tables::ImportTables(*ws, *from, *to, {{AccessBenchTable(), AccessBenchTable(), false}});
    from->Close();
    to->Close();
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_ImportAccessTable(benchmark::State& state) {
    QTemporaryDir dir;
    double ours = 0, theirs = 0;
    int run = 0;
    for (auto _ : state) {
        const double s = oursSeconds(dir.filePath(QStringLiteral("ours%1.mdb").arg(run)));
        state.SetIterationTime(s);
        ours += s;
        theirs += toolsSeconds(dir.filePath(QStringLiteral("tools%1.db").arg(run++)));
    }
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_ImportAccessTable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MdbExportSqliteImport(benchmark::State& state) {
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state)
        state.SetIterationTime(toolsSeconds(dir.filePath(QStringLiteral("t%1.db").arg(run++))));
}
BENCHMARK(BM_MdbExportSqliteImport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
