// Speed of reading a genuine Access table through the reader process, against mdbtools' own
// mdb-export of the same table.
//
// BM_AccessOpenAndRead: the file opened, the table opened and every value of every row read.
// BM_MdbExport: `mdb-export FILE TABLE` with its output read whole. Counter ratio: ours over theirs.
// The table: see AccessBenchFile.h.
#include "AccessBenchFile.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

double exportSeconds() {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {AccessBenchFile(), AccessBenchTable()});
    p.waitForFinished(-1);
    const qint64 bytes = p.readAllStandardOutput().size();
    benchmark::DoNotOptimize(bytes);
    return double(t.nsecsElapsed()) / 1e9;
}

double oursSeconds(long long* rows) {
    QElapsedTimer t;
    t.start();
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(AccessBenchFile(), false, true, QString());
    auto rs = db->OpenRecordset(AccessBenchTable());
    const int fields = rs->Fields().Count();
    long long n = 0;
    while (!rs->Eof()) {
        for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(rs->Value(i));
        rs->MoveNext();
        ++n;
    }
    db->Close();
    *rows = n;
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_AccessOpenAndRead(benchmark::State& state) {
    double ours = 0, theirs = 0;
    long long rows = 0;
    for (auto _ : state) {
        const double s = oursSeconds(&rows);
        state.SetIterationTime(s);
        ours += s;
        theirs += exportSeconds();
    }
    state.counters["rows"] = double(rows);
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_AccessOpenAndRead)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MdbExport(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(exportSeconds());
}
BENCHMARK(BM_MdbExport)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
