// Speed of the thirteen transformations over a 1,000,000-row table against the same computation
// typed into `sqlite3` as one UPDATE of a file database, both in one run.
//
// BM_Transform/<action>: a copy of a table of 1,000,000 positive Doubles gets a new Double field
// filled by the action, in one transaction. Counter ratio: our time over sqlite3's UPDATE (goal under
// 2). The running sum and the derivatives are compared with UPDATE ... FROM a window query.
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "queries/Transformations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int Rows = 1000000;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The table, made once: Observation and two positive Doubles.
QString sourceDatabase() {
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("source.mdb"));
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(p, QString::fromLatin1(dao::dbLangGeneral));
        db->Execute(QStringLiteral("CREATE TABLE [T] ([A] DOUBLE, [B] DOUBLE)"));
        auto ws = dao::DBEngine::Workspaces(0);
        ws->BeginTrans();
        auto rs = db->OpenRecordset(QStringLiteral("T"));
        std::mt19937_64 gen(7);
        std::uniform_real_distribution<double> dist(0.5, 5.0);
        for (int r = 0; r < Rows; ++r) {
            rs->AddNew();
            rs->SetValue(0, vb::Variant(dist(gen)));
            rs->SetValue(1, vb::Variant(dist(gen)));
            rs->Update();
        }
        rs->Close();
        ws->CommitTrans();
        db->Close();
        return p;
    }();
    return path;
}

QString copyOf(const QString& leaf) {
    const QString p = folder().filePath(leaf);
    QFile::remove(p);
    QFile::copy(sourceDatabase(), p);
    return p;
}

// The same computation as sqlite3 runs it, on a copy of the same file.
const char* kSqlite[] = {
    "UPDATE T SET N = A - B",
    "UPDATE T SET N = A + B",
    "UPDATE T SET N = A * B",
    "UPDATE T SET N = A / B",
    "UPDATE T SET N = CASE WHEN A = 0 THEN NULL ELSE ln(A) END",
    "UPDATE T SET N = CASE WHEN A = 0 THEN NULL ELSE log10(A) END",
    "UPDATE T SET N = s.v FROM (SELECT rowid AS r, sum(A) OVER (ORDER BY rowid) AS v FROM T) AS s WHERE "
    "T.rowid = s.r",
    "UPDATE T SET N = sin(A)",
    "UPDATE T SET N = cos(A)",
    "UPDATE T SET N = exp(A)",
    "UPDATE T SET N = s.v FROM (SELECT rowid AS r, A - lag(A) OVER (ORDER BY rowid) AS v FROM T) AS s WHERE "
    "T.rowid = s.r",
    "UPDATE T SET N = s.v FROM (SELECT rowid AS r, A - 2 * lag(A) OVER (ORDER BY rowid) + lag(A, 2) OVER "
    "(ORDER "
    "BY rowid) AS v FROM T) AS s WHERE T.rowid = s.r",
    "UPDATE T SET N = pow(A, 0.5)",
};

double sqliteSeconds(int action) {
    const QString file = copyOf(QStringLiteral("sqlite%1.mdb").arg(action));
    QProcess prepare;
    prepare.start(QStringLiteral("sqlite3"), {file, QStringLiteral("ALTER TABLE T ADD COLUMN N DOUBLE;")});
    prepare.waitForFinished(-1);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, QString::fromLatin1(kSqlite[action]) + u';'});
    p.waitForFinished(-1);
    return t.elapsed() / 1000.0;
}

void BM_Transform(benchmark::State& state) {
    const int action = int(state.range(0));
    double ours = 0, theirs = 0;
    int runs = 0;
    for (auto _ : state) {
        const QString path = copyOf(QStringLiteral("ours%1.mdb").arg(action));
        auto ws = dao::DBEngine::Workspaces(0);
        auto db = ws->OpenDatabase(path);
        queries::TransformRequest r;
        r.action = action;
        r.byField = true;
        r.field1 = QStringLiteral("A");
        r.field2 = QStringLiteral("B");
        r.newField = QStringLiteral("N");
        r.powerText = QStringLiteral("0.5");
        QElapsedTimer t;
        t.start();
        ws->BeginTrans();
        auto def = db->TableDefs()[QStringLiteral("T")];
        def->Fields().Append(def->CreateField(r.newField, dao::dbDouble));
        auto rs = db->OpenRecordset(QStringLiteral("T"), dao::dbOpenTable);
        queries::RunTransformation(*rs, r);
        rs->Close();
        ws->CommitTrans();
        ours += t.elapsed() / 1000.0;
        db->Close();
        theirs += sqliteSeconds(action);
        ++runs;
    }
    state.counters["ours_s"] = ours / runs;
    state.counters["sqlite3_s"] = theirs / runs;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_Transform)->DenseRange(0, 12)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sourceDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
