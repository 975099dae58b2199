#include "graphs/GraphForm.h"

#include "chart/fit/GsLibrary.h"
#include "chart/widget/ChartControl.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "data/VariableLists.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"
#include "graphs/frmVariables.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <utility>

namespace graphs {

using data::Command;

namespace {

constexpr Command ActivationMenus[] = {Command::FileWriteMap,    Command::FileClose, Command::FileSaveAs,
                                       Command::EditMenu,        Command::EditCopy,  Command::ZoomMenu,
                                       Command::PasteSpecialMenu};
constexpr Command LoadOffMenus[] = {Command::EditInsert,     Command::TransSimple,    Command::EditDeleteCol,
                                    Command::EditDeleteRow,  Command::EditDeleteRows, Command::FileSaveText,
                                    Command::FileExportExcel};

template <typename Names> void switchItems(const Names& names, bool on) {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    for (Command command : names) main->enableCommand(command, on);
}

// Runs one step of the activation: an invalid call (such as focusing a window that cannot take the
// focus) is passed over and the activation goes on; any other error ends it.
template <typename Step> void passingOverInvalidCalls(Step&& step) {
    try {
        step();
    } catch (const vb::AppError& e) {
        if (e.number() != vb::err::InvalidProcedureCall) throw;
    }
}

} // namespace

QString GraphSizeText(const QString& source, double height, double width, SizeTextForm form) {
    // The chart's size is taken as a single-precision number before it is formatted.
    const QString h = vb::FormatNumber(double(float(height)), QStringLiteral("00.00"));
    const QString w = vb::FormatNumber(double(float(width)), QStringLiteral("00.00"));
    QString text = QStringLiteral("Graph ") + source + QStringLiteral(" dimensions: ") + h;
    switch (form) {
    case SizeTextForm::Inch:
        return text + QStringLiteral("'' x ") + w + QStringLiteral("''");
    case SizeTextForm::CentimetreActivation:
        return text + QStringLiteral(" x ") + w + QStringLiteral(" cm");
    case SizeTextForm::CentimetreResize:
        break;
    }
    return text + QStringLiteral(" x ") + w + QStringLiteral("cm");
}

QString ClickedValueText(double value) {
    return vb::FormatNumber(value, value < 0.01 ? QStringLiteral("Scientific") : QStringLiteral("0.00"));
}

void WriteValueLabel(chart::ChartControl& graph, short set, short point) {
    graph.setClickStartMode(3);
    graph.setPointLabelMode(2);
    // The label goes to the set that was clicked, whatever set the chart had current.
    graph.setThisSet(set);
    graph.setPointLabel(point, ClickedValueText(gs::GSDataGetAmp(short(point - 1), short(set - 1))));
    graph.setDrawMode(3);
}

void SetStatusPanel(const QString& text) {
    if (data::MainWindow* main = data::MainWindow::Current()) main->SetStatusPanel(text);
}

GraphForm::Calls& GraphForm::calls() {
    static Calls c;
    return c;
}

GraphForm::GraphForm(const QString& formName, int widthTwips, int heightTwips)
    : ChildWindow(formName, QStringLiteral("Form1"), widthTwips, heightTwips) {
    graph_ = new chart::ChartControl(this);
    graph_->setObjectName(QStringLiteral("graph"));
    graph_->setHost(this);
    graph_->move(0, 0);
    // Each event runs as a handler of its own, through the guard.
    connect(graph_, &chart::ChartControl::PointClick, this,
            ui::Guarded([this](short set, short point) { graph_PointClick(set, point); }));
    connect(graph_, &chart::ChartControl::AboutRequest, this,
            ui::Guarded([this](short) { graph_AboutRequest(); }));
    connect(graph_, &chart::ChartControl::Changed, this, ui::Guarded([this] { graph_Changed(); }));
}

GraphForm::~GraphForm() = default;

QString GraphForm::MyNumber() {
    data::State().CurrentGraphNumber = graphNumber_;
    return graphNumber_;
}

int16_t GraphForm::PowerSize() {
    ++powerSizeCalls_;
    return powerSizeCalls_ == 1 ? 0 : -1;
}

void GraphForm::fitWindowToGraph() {
    QWidget& frame = subWindow() ? static_cast<QWidget&>(*subWindow()) : static_cast<QWidget&>(*this);
    frame.resize(frame.size() + (graph_->size() - size()));
}

QSize GraphForm::sizeHint() const {
    return {toPixels(designWidth()), toPixels(designHeight())};
}

void GraphForm::setScaleMode(int mode) {
    if (mode != 5 && mode != 7) throw vb::AppError(vb::err::InvalidPropertyValue);
    scaleUnit_ = mode == 7 ? ScaleUnit::Centimetre : ScaleUnit::Inch;
}

void GraphForm::graph_AboutRequest() {
    if (calls().ShowAbout) calls().ShowAbout();
}

// --- sizes and the status panel ----------------------------------------------------------------------

void GraphForm::fillWithChart() {
    graph_->setGeometry(0, 0, width(), height());
    placeControls();
}

QString GraphForm::sizeText(SizeTextForm form) const {
    return GraphSizeText(data::State().CurrentSource, graph_->Height(), graph_->Width(), form);
}

SizeTextForm GraphForm::metricForm(SizeTextForm centimetreForm) {
    return data::State().UseMetric == 0 ? SizeTextForm::Inch : centimetreForm;
}

// --- load, activation, closing -------------------------------------------------------------------------

void GraphForm::Form_Load() {
    data::ProgramState& s = data::State();
    graphDatabasePath_ = s.DatabasePath;
    if (s.OpeningStoredGraph == -1) fromPictureDatabase_ = -1;
    if (s.IsQuery == -1) isQueryGraph_ = -1;
    switchItems(menus().loadOn, true);
    switchItems(LoadOffMenus, false);
    fillWithChart();
    lastSize_ = size();
    SetStatusPanel(sizeText(SizeTextForm::Inch));
    graphNumber_ = s.NewGraphNumber;
    s.CurrentGraphNumber = MyNumber();
    if (s.IsQuery == -1) setCaption(caption() + QStringLiteral(" Query"));
}

void GraphForm::Form_Activate() {
    try {
        activate();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcGraphs(), "graph window Activate", e);
    }
    activatedBefore_ = true;
}

void GraphForm::activate() {
    data::ProgramState& s = data::State();
    data::MainWindow* m = data::MainWindow::Current();
    if (!m) return;
    data::MainWindow& main = *m;
    const bool sameDatabase = graphDatabasePath_ == s.DatabasePath;
    if (!sameDatabase) {
        // The graph belongs to another database: its fields are not the open database's.
        frmVariables& lists = frmVariables::Instance();
        lists.cmbX().Clear();
        lists.cmbY().Clear();
    } else if (isQueryGraph_ == 0) {
        s.IsQuery = 0;
    } else {
        s.IsQuery = -1;
        main.clearTables();
        if (queryRefocusCount_ == 0) {
            main.clearQueries();
            main.LoadQry();
        }
        main.GetTables();
        // The first activation comes while the window is being made, for a graph about to be drawn
        // into it from the variables chosen: the lists keep them, and the window stays the active
        // child, so that the drawing reaches its chart.
        if (activatedBefore_) {
            data::ClearVariableLists();
            refocusQuery();
        }
    }
    if (fromPictureDatabase_ == -1) {
        main.clearTables();
        main.clearQueries();
        data::ClearVariableLists();
    }
    if (main.tableNames().isEmpty()) {
        main.GetTables();
        main.LoadQry();
    }
    switchItems(ActivationMenus, true);
    forms::DoEvents();
    // The events let through may have closed this window (its own close box, clicked twice): a closed
    // window writes nothing more.
    if (isUnloading()) return;
    if (graphDatabasePath_ == s.DatabasePath && fromPictureDatabase_ == 0) {
        if (s.SuppressListRefresh == 0)
            data::SyncGraphVariables();
        else
            s.SuppressListRefresh = 0; // the refresh is skipped this once
    }
    if (isUnloading()) return;
    SetStatusPanel(sizeText(metricForm(SizeTextForm::CentimetreActivation)));
}

// A query graph hands the focus to its query's window on every other activation that finds it, so
// that the two windows never pass the focus back and forth.
void GraphForm::refocusQuery() {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    const QString own = caption();
    if (main->queryNames().contains(own)) {
        ++queryRefocusCount_;
        const bool rowRangeFree = !refocusWaitsForRowRange() || data::RowRangeState::Current().LimitRows == 0;
        if (queryRefocusCount_ == 1 && rowRangeFree) {
            passingOverInvalidCalls([&] { main->chooseQuery(own); });
            update();
        } else {
            queryRefocusCount_ = 0;
        }
        return;
    }
    for (forms::Form* f : forms::Forms::all()) {
        if (f->name() != QStringLiteral("frmDataGrid") || !f->caption().contains(own) ||
            !f->caption().contains(QStringLiteral("Query")))
            continue;
        ++queryRefocusCount_;
        if (queryRefocusCount_ == 1) {
            passingOverInvalidCalls([&] {
                if (!f->isMdiChild()) throw vb::AppError(vb::err::InvalidProcedureCall);
                f->host()->setActive(f);
            });
            update();
        } else {
            queryRefocusCount_ = 0;
        }
        return;
    }
}

void GraphForm::Form_Deactivate() {
    switchItems(ActivationMenus, false);
    SetStatusPanel(QStringLiteral("Status"));
    data::State().CurrentGraphNumber = MyNumber();
}

void GraphForm::Form_QueryUnload(int& cancel, int unloadMode) {
    (void)unloadMode;
    // The items held off come back as they were, whatever the answer: the window may stay, and
    // while the main window closes the active child may be another window.
    std::vector<std::pair<Command, bool>> held;
    if (data::MainWindow* main = data::MainWindow::Current())
        for (Command command : menus().offWhileAsked)
            held.emplace_back(command, main->commandEnabled(command));
    const vb::ScopeExit restore([&] {
        if (data::MainWindow* main = data::MainWindow::Current())
            for (auto& [command, on] : held) main->enableCommand(command, on);
    });
    switchItems(menus().offWhileAsked, false);
    if (!mayClose()) cancel = 1;
}

bool GraphForm::mayClose() {
    if (graphSaved_ == -1) return true;
    const int answer = ui::MsgBox(QStringLiteral("Save graph before closing?"), ui::vbYesNo | ui::vbQuestion,
                                  QStringLiteral("Save Graph?"));
    if (answer != ui::vbYes || !calls().SaveGraphAs) return true;
    // This window's own graph is saved, whichever window is active: the main window asks every
    // child in turn while it closes.
    bool written = false;
    try {
        written = calls().SaveGraphAs(*this);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcGraphs(), "Save graph before closing", e);
    }
    // A graph the user wanted kept and that is not on disk stays in its window, unsaved, so that
    // the next close asks again (a cancelled dialog would otherwise have marked it saved).
    if (!written) graphSaved_ = 0;
    return written;
}

void GraphForm::Form_Unload(int& cancel) {
    (void)cancel;
    switchItems(menus().unloadOff, false);
    SetStatusPanel(QStringLiteral("Status"));
}

void GraphForm::Form_Resize() {
    // Only a real change of size is a resize: Qt also reports the size a window already has.
    if (size() == lastSize_) return;
    lastSize_ = size();
    fillWithChart();
    afterResize();
    SetStatusPanel(sizeText(metricForm(SizeTextForm::CentimetreResize)));
}

} // namespace graphs
