// The query dialogs' statements on large tables, timed from the statement to the first screen of the
// grid window painted:
// BM_SortFirstScreen: a 1,000,000-row table sorted by one Double field (goal under 1 s).
// BM_MergeFirstScreen: two 100,000-row tables joined on one key that has no index (goal under 1 s).
// For comparison, in the same run:
// BM_EngineSortFirstRows: SQLite itself giving the first 40 rows of the same sort.
// BM_SortReadAll: every row of the sorted query read in order, as a graph reads its data.
// BM_SortReadAllAcrossEvents: the same, a screen of 40 rows per turn of the event loop, as a grid
// scrolled through it reads them (every turn ends the read and the next one starts another).
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataGrid.h"
#include "data/GridTableModel.h"
#include "data/RecordsetRowSource.h"
#include "queries/QueryRoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString& benchDatabase() {
    static QString path;
    return path;
}

// Tables as the program's own databases keep them, filled in one statement each; the values come
// in no order, so that the sort and the join have work to do.
void makeTables(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const char* sql =
        "CREATE TABLE \"Big\" (\"Observation\" LONG, \"Value\" DOUBLE, \"Label\" TEXT COLLATE NOCASE);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "INSERT INTO \"Big\" SELECT i, ((i * 7919) % 1000003) * 0.5, 'row ' || i FROM n;"
        "CREATE TABLE \"Left\" (\"Observation\" LONG, \"Key\" LONG, \"A\" DOUBLE);"
        "CREATE TABLE \"Right\" (\"Observation\" LONG, \"Key\" LONG, \"B\" DOUBLE);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO \"Left\" SELECT i, (i * 7919) % 100003, i * 0.25 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO \"Right\" SELECT i, (i * 104729) % 100003, i * 1.5 FROM n;";
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void firstScreen(benchmark::State& state, const QString& sql) {
    long rows = 0;
    for (auto _ : state) {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(benchDatabase());
        auto rs = db->OpenRecordsetSql(sql);
        data::GridTableModel model;
        model.setSource(std::make_shared<data::RecordsetRowSource>(rs));
        data::DataGrid grid;
        grid.setGridModel(&model);
        grid.resize(1000, 700);
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
        rows = model.rowCount();
        model.setSource(nullptr);
        db->Close();
    }
    state.counters["rows"] = double(rows);
}

void BM_SortFirstScreen(benchmark::State& state) {
    firstScreen(state, queries::SortQuery(QStringLiteral("Big"), {QStringLiteral("Value")}));
}
BENCHMARK(BM_SortFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineSortFirstRows(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(benchDatabase()).constData(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"Big\" ORDER BY \"Value\"", -1, &s, nullptr);
        for (int i = 0; i < 40 && sqlite3_step(s) == SQLITE_ROW; ++i)
            benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_EngineSortFirstRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortReadAll(benchmark::State& state) {
    for (auto _ : state) {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(benchDatabase());
        auto rs = db->OpenRecordsetSql(queries::SortQuery(QStringLiteral("Big"), {QStringLiteral("Value")}));
        double sum = 0;
        for (long long p = 0, n = rs->RecordCount(); p < n; ++p) sum += rs->RowAt(p)[1].toDouble();
        benchmark::DoNotOptimize(sum);
        db->Close();
    }
}
BENCHMARK(BM_SortReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortReadAllAcrossEvents(benchmark::State& state) {
    for (auto _ : state) {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(benchDatabase());
        auto rs = db->OpenRecordsetSql(queries::SortQuery(QStringLiteral("Big"), {QStringLiteral("Value")}));
        double sum = 0;
        for (long long p = 0, n = rs->RecordCount(); p < n; ++p) {
            sum += rs->RowAt(p)[1].toDouble();
            if (p % 40 == 39) QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(sum);
        db->Close();
    }
}
BENCHMARK(BM_SortReadAllAcrossEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MergeFirstScreen(benchmark::State& state) {
    firstScreen(state, queries::MergeQuery(QStringLiteral("Left"), QStringLiteral("Right"),
                                           {{QStringLiteral("Key"), QStringLiteral("Key")}}));
}
BENCHMARK(BM_MergeFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    benchDatabase() = QDir(dir.path()).filePath(QStringLiteral("queries.mdb"));
    makeTables(benchDatabase());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
