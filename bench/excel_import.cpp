// Import Excel File and Save Data To New Table, whole process beside whole process.
//
// BM_ExcelSheetToNewTable: a workbook of one sheet, a header row and 65,000 rows of 10 numbers (as
// Excel stores them, MULRK records), opened through the Excel driver and saved as a new table of a
// program database (WriteSheetTable), in a process of its own; beside it, python3 reading the same
// values from a CSV file and writing them with its sqlite3 module in one transaction (xlrd, which
// would read the workbook itself, is not installed here). Counter ratio: ours over Python's (goal
// 1.0 or less); peak_MiB and python_peak_MiB are the processes' peak resident memory.
// BM_SparseSheet/1: a workbook whose only cells are A1, A2 and IV65536 saved the same way: its
// seconds and peak resident memory, which should stay near those of BM_SparseSheet/0, the same
// workbook without IV65536.
#include "../tests/support/WorkbookBytes.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "tables/SaveToNewTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

using workbook_bytes::Bytes;
using workbook_bytes::record;

constexpr int Rows = 65000;
constexpr int Cols = 10;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString write(const QString& leaf, const QByteArray& bytes) {
    const QString path = folder().filePath(leaf);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray label(int row, int col, const QString& text) {
    return record(0x0204, Bytes().u16(row).u16(col).u16(0).unicode(text).b);
}

// The workbook and a CSV file of the same values: numbers of two decimals, as RK values.
std::pair<QString, QString> denseFiles() {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> cents(-10000000, 10000000);
    QByteArray cells, csv;
    for (int c = 0; c < Cols; ++c) {
        cells += label(0, c, QStringLiteral("c%1").arg(c));
        csv += (c ? ",c" : "c") + QByteArray::number(c);
    }
    csv += '\n';
    for (int r = 1; r <= Rows; ++r) {
        Bytes mulrk;
        mulrk.u16(r).u16(0);
        for (int c = 0; c < Cols; ++c) {
            const int v = cents(gen);
            mulrk.u16(0).u32((quint32(v) << 2) | 3);
            if (c) csv += ',';
            csv += QByteArray::number(v / 100.0, 'f', 2);
        }
        mulrk.u16(Cols - 1);
        cells += record(0x00bd, mulrk.b);
        csv += '\n';
    }
    return {
        write(QStringLiteral("dense.xls"), workbook_bytes::biff8({}, {{QStringLiteral("Sheet1"), cells}})),
        write(QStringLiteral("dense.csv"), csv)};
}

// A1, A2 and, when far, IV65536.
QString sparseFile(bool far) {
    QByteArray cells = label(0, 0, QStringLiteral("first")) + workbook_bytes::numberCell(1, 0, 0, 1);
    if (far) cells += workbook_bytes::numberCell(65535, 255, 0, 1);
    return write(far ? QStringLiteral("sparse.xls") : QStringLiteral("small.xls"),
                 workbook_bytes::biff8({}, {{QStringLiteral("Sheet1"), cells}}));
}

const char* PythonWrite = R"(
import csv, sqlite3, sys
with open(sys.argv[1], newline='') as f:
    rows = csv.reader(f)
    names = next(rows)
    db = sqlite3.connect(sys.argv[2])
    db.execute('CREATE TABLE S (Observation INTEGER PRIMARY KEY, %s)' % ', '.join('"%s" REAL' % n for n in names))
    marks = ', '.join('?' * (len(names) + 1))
    db.executemany('INSERT INTO S VALUES (%s)' % marks,
                   ([None] + [float(v) if v else None for v in row] for row in rows))
    db.commit()
)";

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

// One whole process: its wall time and peak resident memory. GNU time reports the memory: a child
// spawned from this process would count this one's memory as its own from before its exec.
Run runProcess(const QStringList& args) {
    const QString report = folder().filePath(QStringLiteral("time.txt"));
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("/usr/bin/time"),
            QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report} + args);
    p.waitForFinished(-1);
    Run run{double(t.nsecsElapsed()) / 1e9, 0};
    QFile f(report);
    if (f.open(QIODevice::ReadOnly))
        run.peakMiB = f.readAll().trimmed().split('\n').last().toDouble() / 1024.0;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        run.seconds = -1;
    }
    return run;
}

// Our import of the workbook into a new database of its own.
Run ours(const QString& xls) {
    static int run = 0;
    const QString target = folder().filePath(QStringLiteral("ours%1.mdb").arg(run++));
    return runProcess({QCoreApplication::applicationFilePath(), QStringLiteral("--save"), xls, target});
}

void BM_ExcelSheetToNewTable(benchmark::State& state) {
    const auto [xls, csv] = denseFiles();
    double mine = 0, python = 0, peak = 0, pythonPeak = 0;
    int run = 0;
    for (auto _ : state) {
        const Run r = ours(xls);
        const Run p =
            runProcess({QStringLiteral("python3"), QStringLiteral("-c"), QString::fromLatin1(PythonWrite),
                        csv, folder().filePath(QStringLiteral("python%1.db").arg(run))});
        ++run;
        if (r.seconds < 0 || p.seconds < 0) state.SkipWithError("a process failed");
        state.SetIterationTime(r.seconds);
        mine += r.seconds;
        python += p.seconds;
        peak = std::max(peak, r.peakMiB);
        pythonPeak = std::max(pythonPeak, p.peakMiB);
    }
    state.counters["ours_s"] = mine / run;
    state.counters["python_sqlite3_s"] = python / run;
    state.counters["ratio"] = python > 0 ? mine / python : 0;
    state.counters["peak_MiB"] = peak;
    state.counters["python_peak_MiB"] = pythonPeak;
}
BENCHMARK(BM_ExcelSheetToNewTable)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SparseSheet(benchmark::State& state) {
    const QString xls = sparseFile(state.range(0) != 0);
    double peak = 0;
    for (auto _ : state) {
        const Run r = ours(xls);
        if (r.seconds < 0) state.SkipWithError("the import failed");
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_SparseSheet)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The child: the worksheet saved as table S of a new program database, as the program does it.
int saveSheet(const QString& xls, const QString& target) {
    try {
        auto ws = dao::DBEngine::Workspaces(0);
        auto book = ws->OpenDatabase(xls, false, true, QStringLiteral("Excel 8.0;"));
        auto sheet = book->OpenRecordset(QStringLiteral("Sheet1"));
        auto db = ws->CreateDatabase(target);
        tables::WriteSheetTable(*ws, *db, QStringLiteral("S"), *sheet);
        // A figure counts only for a table that holds every row.
        auto saved = db->OpenRecordset(QStringLiteral("S"));
        saved->MoveLast();
        sheet->MoveLast();
        const bool whole = saved->RecordCount() == sheet->RecordCount() && saved->RecordCount() > 0;
        db->Close();
        return whole ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--save")
        return saveSheet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
