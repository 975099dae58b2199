// Graphs of a table of 32,767 rows, from Next in the variables dialog to the painted window: the
// source opened, the window made, the sets loaded (the statistics question answered No) and the chart
// laid out and painted. A line and a scatter graph, and each 3D kind: tape, 3D bar, 3D area and 3D
// scatter over three Y fields, and a surface over a grid of 151 Z values by 217 X values.
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"
#include "graphs/BuildGraph.h"
#include "graphs/GraphWindow.h"
#include "graphs/GraphWindows.h"
#include "graphs/KindBuilders.h"
#include "graphs/ScatterGraph.h"
#include "graphs/frmScatter.h"
#include "graphs/frmVariables.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int Rows = 32767;

// Every question is answered No, but Yes to the regression equation.
class AnswerNo : public ui::PrompterBackend {
public:
    int messageBox(const QString& text, int, const QString&) override {
        // The text is compared whole, so a question worded in any other way gets No.
        return text == QStringLiteral("Display regression equation?") ? ui::vbYes : ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

// The statistics dialog answered with a polynomial fit of order 3.
class PolynomialFit : public forms::ModalRunner {
public:
    void run(forms::Form& form) override {
        // The cast is unchecked: this runner may be installed only while the form shown modally is
        // frmScatter.
        auto& d = static_cast<graphs::frmScatter&>(form);
        // A click toggles the box, so it is clicked only when clear; clicking a checked one would
        // switch the curve off.
        if (!d.chkCurve()->isChecked()) d.chkCurve()->click();
        d.optBestFit(2)->click();
        d.txtOrder()->setText(QStringLiteral("3"));
        d.cmdNext()->click();
    }
};

// A graph window as the builder needs one: a chart named "graph" filling a form.
class BenchGraphWindow : public forms::Form, public graphs::GraphWindow {
public:
    BenchGraphWindow() : Form(QStringLiteral("frmGraph")) {
        auto* chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
        // A layout constructed with the widget as its parent installs itself there, which is why
        // layout() on the next line returns it. The form owns both the layout and the chart.
        new QVBoxLayout(this);
        layout()->addWidget(chart);
        resize(1200, 800);
    }
    // Read from the shared state at each call, not kept from when the window was made.
    QString MyNumber() override { return data::State().NewGraphNumber; }
};

void makeTable(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray sql =
        QStringLiteral(
            "CREATE TABLE \"Big\" (\"Observation\" LONG, \"X\" DOUBLE, \"Y1\" DOUBLE, \"Y2\" DOUBLE, "
            "\"Y3\" DOUBLE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO \"Big\" SELECT i, i * 0.01, (i % 977) * 1.5, (i % 313) * 2.0 + 100, "
            "(i % 41) * 3.0 - 50 FROM n;"
            "CREATE TABLE \"Grid\" (\"X\" DOUBLE, \"Z\" DOUBLE, \"Y\" DOUBLE);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
            "INSERT INTO \"Grid\" SELECT i % 217, i / 217, ((i % 217) - 108) * ((i / 217) - 75) * 0.01 "
            "FROM n;")
            .arg(Rows)
            .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The program on the benchmark's table, with the variables chosen: X and the Y fields of `ys`.
app::frmMain* startOn(const QString& path, std::initializer_list<int> ys) {
    data::GraphWindowMakers::Register(data::GraphWindowMakers::Kind::Graph2D,
                                      {[] { return forms::Forms::create<BenchGraphWindow>(); }, {}});
    // The 3D kinds draw into the program's own 3D window.
    graphs::RegisterGraphWindows();
    data::State().DatabasePath = path;
    data::State().CurrentSource = QStringLiteral("Big");
    auto* main = forms::Forms::create<app::frmMain>();
    app::SetMainForm(main);
    main->load();
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    for (const char* f : {"Observation", "X", "Y1", "Y2", "Y3"}) vars.AddFieldName(QString::fromLatin1(f));
    vars.cmbX().setListIndex(1);
    for (int i : ys) vars.cmbY().setSelected(i, true);
    return main;
}

// The request of the variables chosen, as Next accepts it, for a graph kind.
graphs::GraphRequest nextAccepted(const char* kind) {
    graphs::GraphRequest request = graphs::frmVariables::Instance().Choice();
    request.kind = graphs::GraphKindOf(QString::fromLatin1(kind));
    return request;
}

// Paints the active window's chart as the screen would; its number of points.
// With `maximized`, the window is first enlarged as a user maximizes it, so that its chart is laid
// out again and painted at about 1200 x 800.
int paintActive(app::frmMain& main, QImage& image, bool maximized) {
    forms::Form* window = main.host().activeChild();
    if (!window) qFatal("no graph was drawn");
    chart::ChartControl& chart = graphs::ChartOf(*window);
    if (maximized) {
        QWidget& frame = window->subWindow() ? static_cast<QWidget&>(*window->subWindow()) : *window;
        frame.resize(frame.size() + (image.size() - chart.size()));
    }
    QPainter painter(&image);
    chart.render(&painter);
    painter.end();
    return chart.NumPoints();
}

void closeGraphs(app::frmMain& main) {
    for (forms::Form* child : main.host().children())
        if (child->name() != QStringLiteral("frmDataGrid")) child->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAll() {
    forms::Forms::destroyAll();
    data::State() = data::ProgramState{}; // the last source's database closes before the program ends
    app::SetMainForm(nullptr);
    ui::setPrompterBackend(nullptr);
    forms::setModalRunner(nullptr);
}

// Times `draw` (the source opened and a builder run) up to the painted window, round after round;
// the graph windows are closed between the rounds, untimed. Argument 0: the window at its own size;
// 1: maximized to a chart of 1200 x 800 before it is painted.
void timeToPainted(benchmark::State& state, app::frmMain& main, const std::function<void()>& draw) {
    QImage image(1200, 800, QImage::Format_RGB32);
    int points = 0;
    for (auto _ : state) {
        draw();
        points = paintActive(main, image, state.range(0) == 1);
        state.PauseTiming();
        closeGraphs(main);
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    closeAll();
}

// The benchmark's own database of its tables, and every question answered No (but Yes to the
// regression equation).
struct BenchSession {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.mdb"));
    AnswerNo no;
    BenchSession() {
        makeTable(path);
        ui::setPrompterBackend(&no);
    }
};

void BM_ScatterPolynomialFromNextToEquationWindow(benchmark::State& state) {
    BenchSession session;
    PolynomialFit fit;
    forms::setModalRunner(&fit);
    app::frmMain* main = startOn(session.path, {2});
    const graphs::GraphRequest request = nextAccepted("Scatter");
    for (auto _ : state) {
        data::State().GraphKind = graphs::GraphKindWord(request.kind);
        data::OpenRecordSource();
        graphs::ScatterGraph(request);
        state.PauseTiming();
        for (forms::Form* child : main->host().children()) child->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    closeAll();
}
BENCHMARK(BM_ScatterPolynomialFromNextToEquationWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LineGraphFromNextToDrawnWindow(benchmark::State& state) {
    BenchSession session;
    app::frmMain* main = startOn(session.path, {2, 3, 4});
    const graphs::GraphRequest request = nextAccepted("Line");
    timeToPainted(state, *main, [&request] {
        data::State().GraphKind = graphs::GraphKindWord(request.kind);
        data::OpenRecordSource();
        graphs::BuildGraph(request);
    });
}
BENCHMARK(BM_LineGraphFromNextToDrawnWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Tape, 3D bar, 3D area and 3D scatter (Z from the first Y field) of the three Y fields.
void BM_3DGraphFromNextToPaintedWindow(benchmark::State& state, const char* kind) {
    BenchSession session;
    app::frmMain* main = startOn(session.path, {2, 3, 4});
    // The table in its grid window, as a user has it before drawing; the lists hold its fields.
    main->cmbTables().setText(QStringLiteral("Big"));
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    vars.cmbX().setListIndex(1);
    for (int i : {2, 3, 4}) vars.cmbY().setSelected(i, true);
    const bool withZ = qstrcmp(kind, "Scatter3D") == 0;
    vars.cmbZ().setEnabled(withZ);
    if (withZ) vars.cmbZ().setListIndex(2);
    const graphs::GraphRequest request = nextAccepted(kind);
    timeToPainted(state, *main, [&request] {
        data::State().GraphKind = graphs::GraphKindWord(request.kind);
        data::OpenRecordSource();
        graphs::BuildGraph(request);
    });
}
BENCHMARK_CAPTURE(BM_3DGraphFromNextToPaintedWindow, Tape, "Tape")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_3DGraphFromNextToPaintedWindow, Bar3D, "Bar3D")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_3DGraphFromNextToPaintedWindow, Area3D, "Area3D")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_3DGraphFromNextToPaintedWindow, Scatter3D, "Scatter3D")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_SurfaceFromNextToPaintedWindow(benchmark::State& state) {
    BenchSession session;
    app::frmMain* main = startOn(session.path, {});
    main->cmbTables().setText(QStringLiteral("Grid"));
    graphs::frmVariables& vars = graphs::frmVariables::Instance();
    vars.cmbX().setListIndex(0);
    vars.cmbY().setListIndex(2); // the one-Y kinds plot the Y list's current item
    vars.cmbZ().setEnabled(true);
    vars.cmbZ().setListIndex(1);
    const graphs::GraphRequest request = nextAccepted("");
    timeToPainted(state, *main, [&request] {
        data::State().SortByZX = -1;
        data::OpenRecordSource(request.z, request.x);
        graphs::SurfaceGraph(request);
    });
}
BENCHMARK(BM_SurfaceFromNextToPaintedWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, replacing any platform already named, so no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
