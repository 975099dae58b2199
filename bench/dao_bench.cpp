// Speed of the database layer against SQLite's own command-line import, on the same data.
//
// BM_HandParsedCsvIntoLayer: one CSV file of 1,000,000 rows of five numbers, read and parsed by both
// sides: by a parse written here for the file (not the program's text import, which text_import
// measures) line by line into AddNew/Update inside one BeginTrans/CommitTrans, and by `sqlite3` with
// .import into a declared table. Counter handparsed_layer_ratio: our time over sqlite3's (goal 1.5 or
// less).
// read_s is the time to read the rows back through a recordset (five field values a row), shown alone.
// BM_AutocommitRows: rows written through AddNew/Update with no transaction, each in the file when
// Update returns.
// BM_OpenLargeTable: opening a 1,000,000-row table and reading its RecordCount (goal under 50 ms), with
// the growth of the resident memory while it is open (it does not grow with the table).
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "support/SqliteImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <random>
#include <unistd.h>

namespace {

constexpr int Rows = 1000000;
constexpr int Cols = 5;

double residentMiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

std::vector<double> makeValues() {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    std::vector<double> v(size_t(Rows) * Cols);
    for (double& x : v) x = dist(gen);
    return v;
}

void writeCsv(const QString& path, const std::vector<double>& values) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray line;
    for (int r = 0; r < Rows; ++r) {
        line.clear();
        for (int c = 0; c < Cols; ++c) {
            if (c) line += ',';
            line += QByteArray::number(values[size_t(r) * Cols + size_t(c)], 'g', 17);
        }
        line += '\n';
        f.write(line);
    }
}

std::shared_ptr<dao::Database> createFiveDoubleTable(const QString& path) {
    auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral));
    auto td = db->CreateTableDef(QStringLiteral("T"));
    for (const char* n : {"a", "b", "c", "d", "e"})
        td->Fields().Append(td->CreateField(QString::fromLatin1(n), dao::dbDouble));
    db->TableDefs().Append(td);
    return db;
}

// A hand-written parse feeding the layer: the CSV read line by line, each line's numbers parsed
// and written.
void handParseCsvIntoLayer(dao::Database& db, const QString& csv) {
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    auto ws = dao::DBEngine::Workspaces(0);
    ws->BeginTrans();
    auto rs = db.OpenRecordset(QStringLiteral("T"));
    std::shared_ptr<dao::Field> f[Cols];
    for (int c = 0; c < Cols; ++c) f[c] = rs->Fields(c);
    char line[512];
    qint64 n = 0;
    while ((n = in.readLine(line, sizeof line)) > 0) {
        rs->AddNew();
        const char* p = line;
        const char* end = line + n;
        for (int c = 0; c < Cols && p < end; ++c) {
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            f[c]->SetValue(v);
            p = r.ptr + 1;
        }
        rs->Update();
    }
    rs->Close();
    ws->CommitTrans();
}

void BM_HandParsedCsvIntoLayer(benchmark::State& state) {
    QTemporaryDir dir;
    const std::vector<double> values = makeValues();
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    writeCsv(csv, values);
    double layerSeconds = 0, readSeconds = 0, sqliteSeconds = 0, checksum = 0;
    int run = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("bench%1.mdb").arg(run++));
        auto db = createFiveDoubleTable(path);
        QElapsedTimer t;
        t.start();
        handParseCsvIntoLayer(*db, csv);
        layerSeconds += t.elapsed() / 1000.0;
        t.restart();
        {
            auto rs = db->OpenRecordset(QStringLiteral("T"));
            std::shared_ptr<dao::Field> f[Cols];
            for (int c = 0; c < Cols; ++c) f[c] = rs->Fields(c);
            rs->MoveFirst();
            while (!rs->Eof()) {
                for (int c = 0; c < Cols; ++c) checksum += f[c]->Value().toDouble();
                rs->MoveNext();
            }
            rs->Close();
        }
        readSeconds += t.elapsed() / 1000.0;
        db->Close();
        sqliteSeconds += sqliteImportSeconds(dir.path(), csv);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["handparsed_layer_s"] = layerSeconds / run;
    state.counters["sqlite3_import_s"] = sqliteSeconds / run;
    state.counters["handparsed_layer_ratio"] = layerSeconds / sqliteSeconds;
    state.counters["read_s"] = readSeconds / run;
}
BENCHMARK(BM_HandParsedCsvIntoLayer)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AutocommitRows(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = createFiveDoubleTable(dir.filePath(QStringLiteral("autocommit.mdb")));
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    double x = 0;
    for (auto _ : state) {
        rs->AddNew();
        for (int c = 0; c < Cols; ++c) rs->SetValue(c, vb::Variant(x += 1));
        rs->Update();
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutocommitRows)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_OpenLargeTable(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    {
        auto db = createFiveDoubleTable(path);
        db->Execute(
            QStringLiteral("INSERT INTO [T] ([a], [b], [c], [d], [e]) SELECT value, value * 2, value * 3, "
                           "value * 4, value * 5 FROM (SELECT 1 AS value)"));
        db->Close();
        // Fill through SQLite itself: the benchmark is about opening, not filling.
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO T SELECT i, i * 2, i * 3, i * 4, i * 5 FROM n;")
                           .arg(Rows)});
        p.waitForFinished(-1);
    }
    double growth = 0;
    long long count = 0;
    for (auto _ : state) {
        const double before = residentMiB();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path);
        auto rs = db->OpenRecordset(QStringLiteral("T"));
        count = rs->RecordCount();
        benchmark::DoNotOptimize(rs->Value(0));
        growth = std::max(growth, residentMiB() - before);
        db->Close();
    }
    state.counters["record_count"] = double(count);
    state.counters["rss_growth_MiB"] = growth;
}
BENCHMARK(BM_OpenLargeTable)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GridRandomRow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.mdb"));
    {
        auto db = createFiveDoubleTable(path);
        db->Close();
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO T SELECT i, i * 2, i * 3, i * 4, i * 5 FROM n;")
                           .arg(Rows)});
        p.waitForFinished(-1);
    }
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path);
    if (state.range(0) == 1) // rows deleted here and there: positions go through the noted rowids
        db->Execute(QStringLiteral("DELETE FROM [T] WHERE [a] Mod 1000 = 7"));
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<long long> pick(0, rs->RecordCount() - 1);
    rs->RowAt(rs->RecordCount() - 1); // the first far jump notes the rowids once
    double sum = 0;
    for (auto _ : state) sum += rs->RowAt(pick(gen))[0].toDouble();
    benchmark::DoNotOptimize(sum);
    db->Close();
}
BENCHMARK(BM_GridRandomRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
