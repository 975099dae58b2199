// The data-bound line reading its table again: a 32,767-row table with three Y fields is reopened,
// bound to the chart and drawn, as every timer refresh does. The goal is well under the shortest
// interval, one second.
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/Timer.h"
#include "graphs/frmGraph2.h"
#include "graphs/frmTimeSeries.h"
#include "graphs/frmVariables.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Bound of the recursive insert in makeTable, with the last number included: i runs from 1 to
// 32767.
constexpr int Rows = 32767;

// Creates the file through dao and closes it before sqlite3 opens it to add the table in one
// batch. Row 250 holds Time 125, A 50 * 1.5 = 75, B 28 * 2 = 56 and C 2.5.
void makeTable(const QString& path) {
    dao::DBEngine::Workspaces(0)->CreateDatabase(path)->Close();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray sql =
        QStringLiteral(
            "CREATE TABLE \"Live\" (\"Observation\" LONG, \"Time\" DOUBLE, \"A\" DOUBLE, \"B\" DOUBLE, "
            "\"C\" DOUBLE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO \"Live\" SELECT i, i * 0.5, (i % 100) * 1.5, (i % 37) * 2.0, i * 0.01 FROM n;")
            .arg(Rows)
            .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_TimeSeriesRefresh32767Rows(benchmark::State& state) {
    // Declared first so that it is destroyed last: the database and the settings live in this
    // folder.
    QTemporaryDir dir;
    // The main window's settings stay in the temporary folder, never in the user's own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString path = dir.filePath(QStringLiteral("live.mdb"));
    makeTable(path);
    data::State().DatabasePath = path;
    data::State().CurrentSource = QStringLiteral("Live");
    auto* main = forms::Forms::create<app::frmMain>();
    app::SetMainForm(main);
    main->load();
    main->resize(1400, 900);
    main->showForm();
    main->cmbTables().setText(QStringLiteral("Live"));
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    vars.cmbX().setListIndex(1);
    // Counted from 0 in the table's column order, 1 is Time and 2, 3 and 4 are A, B and C.
    for (int i : {2, 3, 4}) vars.cmbY().setSelected(i, true);
    graphs::frmTimeSeries& settings = graphs::frmTimeSeries::Instance();
    // C climbs highest, to 32767 * 0.01 = 327.67, while A stops at 148.5 and B at 72, so an axis
    // from 0 to 400 holds all three lines.
    settings.txtYMax()->setText(QStringLiteral("400"));
    settings.txtYMin()->setText(QStringLiteral("0"));
    settings.txtTime()->setText(QStringLiteral("1"));
    auto* window = qobject_cast<graphs::frmGraph2*>(main->Addgraph2());
    if (!window) {
        state.SkipWithError("the time-series window did not open");
        return;
    }
    window->Timer1().setInterval(0);
    for (auto _ : state) {
        window->Timer1_Timer(); // reopen, bind, draw
        // Drawing into an image is part of the measured time, and DoNotOptimize keeps the compiler
        // from dropping it.
        QImage shot = window->graph().renderToImage(window->graph().size());
        benchmark::DoNotOptimize(shot);
    }
    state.counters["points"] = window->graph().NumPoints();
    // The forms go while the temporary folder still exists, and the main form pointer is then
    // cleared because its form is gone.
    forms::Forms::destroyAll();
    app::SetMainForm(nullptr);
}
// With no iteration count set, the library may call the function several times, so each call
// builds its own folder, table and forms.
BENCHMARK(BM_TimeSeriesRefresh32767Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is constructed, so this must come before it. A
    // value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
