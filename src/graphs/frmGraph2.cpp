/*
 * Keeps a chart in step with a database table by opening the table again and binding the chart to
 * the new recordset. Form_Load copies the source and the settings of two dialogs into the window,
 * then openTable does the first read. After that both the timer and a resize go through
 * refreshData, which calls openTable again until a read fails. The window owns its database and
 * recordset: openTable replaces them as a pair, and unloading or destroying the window closes
 * them.
 */
#include "graphs/frmGraph2.h"

#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "data/DataControl.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/VariableLists.h"
#include "forms/Timer.h"
#include "graphs/GraphForm.h"
#include "graphs/RecordBinding.h"
#include "graphs/frmTimeSeries.h"
#include "graphs/frmVariables.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QLineEdit>

namespace graphs {

using data::Command;

namespace {
constexpr int DesignWidth = 9645;
constexpr int DesignHeight = 4185;
constexpr int ChartLeft = 120;
// One tick a second, so that counting ticks in Timer1_Timer counts seconds.
constexpr int TickMilliseconds = 1000;
constexpr int MaxListItems = 255;

// Closes the database behind a recordset, whatever state either is in.
void closeQuietly(std::shared_ptr<dao::Recordset>& records, std::shared_ptr<dao::Database>& database) {
    // Each close has its own try block, so a recordset that fails to close does not keep the
    // database from being closed. The recordset goes first because it was opened from the
    // database.
    for (auto close : {std::function<void()>([&] {
                           if (records) records->Close();
                       }),
                       std::function<void()>([&] {
                           if (database) database->Close();
                       })}) {
        try {
            close();
        } catch (const vb::AppError&) {
        }
    }
    records.reset();
    database.reset();
}
} // namespace

frmGraph2::frmGraph2()
    : ChildWindow(QStringLiteral("frmGraph2"), QStringLiteral("Time Series Graph"), DesignWidth,
                  DesignHeight) {
    data1_ = new data::DataControl(QStringLiteral("Data1"), this);
    graph_ = new chart::ChartControl(this);
    graph_->setObjectName(QStringLiteral("graph"));
    graph_->setHost(this);
    graph_->move(toPixels(ChartLeft), 0);
    connect(graph_, &chart::ChartControl::PointClick, this,
            ui::Guarded([this](short set, short point) { graph_PointClick(set, point); }));
    connect(graph_, &chart::ChartControl::AboutRequest, this, ui::Guarded([] {
                if (GraphForm::calls().ShowAbout) GraphForm::calls().ShowAbout();
            }));

    timer1_ = new forms::Timer(QStringLiteral("Timer1"), this);
    timer1_->setInterval(TickMilliseconds);
    ui::GuardTimer(*timer1_, [this] { Timer1_Timer(); });
    // The timer runs from construction on. A tick that comes before the table is open does no
    // harm, since refreshData returns while records_ is empty.
    timer1_->setEnabled(true);
}

frmGraph2::~frmGraph2() {
    // After Form_Unload both pointers are already empty and this does nothing; it matters for a
    // window destroyed without being unloaded.
    closeQuietly(records_, database_);
}

QSize frmGraph2::sizeHint() const {
    return {toPixels(designWidth()), toPixels(designHeight())};
}

int16_t frmGraph2::PowerSize() {
    ++powerSizeCalls_;
    // The first call on a window gives 0, and later calls give -1.
    return powerSizeCalls_ == 1 ? 0 : -1;
}

// --- load ------------------------------------------------------------------------------------------

void frmGraph2::openTable() {
    // The window only reads its table: it is opened read-only, so that it never holds a writer's
    // lock on a table another program keeps changing. The table opened before stays until the new
    // one is open.
    auto database = dao::DBEngine::Workspaces(0)->OpenDatabase(boundDatabasePath_, false, true);
    auto records = database->OpenRecordset(boundTable_);
    // Both opens have succeeded by now; had either thrown, the members would still hold the old
    // pair. After the two swaps the locals hold the old recordset and database, which are then
    // closed.
    std::swap(records, records_);
    std::swap(database, database_);
    closeQuietly(records, database);
    data1_->setDatabaseName(boundDatabasePath_);
    data1_->setRecordSource(boundTable_);
    data1_->setRecordset(records_);
    data1_->Refresh();
    // The chart draws what the data control has just read.
    BindChartToRecords(*graph_, *records_);
    graph_->setDrawMode(2);
}

void frmGraph2::Form_Load() {
    data::ProgramState& s = data::State();
    try {
        // The source is copied here because the program state may name another table later, while
        // each refresh must read this window's own.
        boundDatabasePath_ = s.DatabasePath;
        boundTable_ = s.CurrentSource;
        frmTimeSeries& settings = frmTimeSeries::Instance();
        refreshSeconds_ = vb::LeadingNumber(settings.txtTime()->text());

        chart::ChartControl& g = *graph_;
        g.setBoundSettingA(2);
        g.setYAxisMax(vb::LeadingNumber(settings.txtYMax()->text()));
        g.setYAxisMin(vb::LeadingNumber(settings.txtYMin()->text()));
        g.setBoundSettingB(4);
        frmVariables& vars = frmVariables::Instance();
        const QString xName = vars.cmbX().Text();
        g.setBoundXField(xName);
        g.setBoundSettingC(10);
        g.setXFieldName(xName);
        forms::ListControl& ys = vars.cmbY();
        // The limit applies to the length of the whole list, not to the number of selected items.
        // Too long a list ends in the outer handler, which unloads the window.
        if (ys.ListCount() > MaxListItems) throw vb::AppError(vb::err::Overflow);
        QString lastName;
        int n = 0;
        for (int i = 0; i < ys.ListCount(); ++i) {
            if (!ys.Selected(i)) continue;
            lastName = ys.List(i);
            // n numbers only the selected items, from 1 and without gaps: if items 0 and 3 are
            // selected, they become Y fields 1 and 2. The first one is also stored separately on
            // the chart.
            if (++n == 1) g.setFirstYFieldName(lastName);
            g.setBoundYField(n, lastName);
            g.setYFieldName(n, lastName);
        }
        setCaption(lastName);

        try {
            openTable();
        } catch (const vb::AppError& e) {
            // Only an unrecognised format earns a second try. Any other error, or a failure of the
            // second try, goes to the outer handler and closes the window.
            if (e.number() != vb::err::UnrecognisedFormat) throw;
            openTable(); // once more; the load ends there
            // A load that needed the second try skips the menu switching, the sizing and the final
            // caption below; the caption set before the open remains.
            return;
        }
        switchMenus({Command::ZoomMenu, Command::EditCopy}, true);
        switchMenus({Command::EditInsert, Command::TransSimple, Command::EditDeleteCol,
                     Command::EditDeleteRow, Command::EditDeleteRows, Command::FileSaveText,
                     Command::FileExportExcel},
                    false);
        fillWithChart();
        writeSize();
        setCaption(lastName);
    } catch (const vb::AppError& e) {
        // The window cannot show its table: it goes again at once.
        vb::logSilentError(lcGraphs(), "frmGraph2 Load", e);
        // The timer stops before the unload, so no further tick reaches a window that is going
        // away.
        timer1_->setEnabled(false);
        unload(forms::vbFormCode);
    }
}

// --- activation, sizes, closing ----------------------------------------------------------------------

void frmGraph2::Form_Activate() {
    data::MainWindow* main = data::MainWindow::Current();
    if (!main) return;
    // The table and query lists are read only when the main window has none yet.
    if (main->tableNames().isEmpty()) {
        main->GetTables();
        main->LoadQry();
    }
    switchMenus(
        {Command::FileClose, Command::FileSaveAs, Command::EditMenu, Command::EditCopy, Command::ZoomMenu},
        true);
    data::ProgramState& s = data::State();
    // The lists follow the window's table; its caption is a field's name.
    if (s.SuppressListRefresh == 0)
        data::SyncGraphVariables(boundTable_);
    else
        s.SuppressListRefresh = 0; // the refresh is skipped this once
    // The refresh lets events run, which may have closed this window.
    if (isUnloading()) return;
    writeSize();
}

void frmGraph2::Form_Deactivate() {
    switchMenus(
        {Command::FileClose, Command::FileSaveAs, Command::EditMenu, Command::EditCopy, Command::ZoomMenu},
        false);
    SetStatusPanel(QStringLiteral("Status"));
}

void frmGraph2::fillWithChart() {
    // The chart starts a little in from the left edge and ends at the right edge.
    const int left = toPixels(ChartLeft);
    // A window narrower than the left margin would give a negative width; qMax holds it at 0.
    graph_->setGeometry(left, 0, qMax(0, width() - left), height());
}

void frmGraph2::writeSize() {
    SetStatusPanel(
        GraphSizeText(data::State().CurrentSource, graph_->Height(), graph_->Width(), SizeTextForm::Inch));
}

void frmGraph2::Form_Resize() {
    fillWithChart();
    writeSize();
    // A resize also reads the table again. It leaves secondsSinceRefresh_ alone, so the next timed
    // refresh comes no later for it.
    refreshData();
}

void frmGraph2::Form_Unload(int& cancel) {
    (void)cancel;
    timer1_->setEnabled(false);
    switchMenus({Command::ZoomMenu, Command::FileClose, Command::EditCopy}, false);
    SetStatusPanel(QStringLiteral("Status"));
    // The data control lets go of the recordset before it is closed, so it is not left bound to a
    // closed one.
    data1_->setRecordset(nullptr);
    closeQuietly(records_, database_);
}

// --- refreshing ------------------------------------------------------------------------------------

void frmGraph2::refreshData() {
    // A failure is final for this window: refreshFailed_ is not set back, so neither ticks nor
    // resizes try again. An empty records_ means that no table is open, as before the load or
    // after the unload.
    if (refreshFailed_ || !records_) return;
    try {
        openTable();
    } catch (const vb::AppError& e) {
        // The last drawing stays; the window stops reading the table and says why, once.
        refreshFailed_ = true;
        // Stopping the timer ends only the ticks. Resizes still call refreshData, and there the
        // flag holds them off.
        timer1_->setEnabled(false);
        ui::MsgBox(QStringLiteral("The graph can no longer be refreshed from the table \"%1\": %2\n\n"
                                  "It keeps its last drawing.")
                       .arg(boundTable_, e.description()),
                   ui::vbExclamation, QStringLiteral("Time Series Graph"));
    }
}

void frmGraph2::Timer1_Timer() {
    ++secondsSinceRefresh_;
    // With 5 seconds set, the fifth tick refreshes; with 2.5 it is the third, as the count is
    // whole. A setting of 0 or less refreshes at every tick.
    if (secondsSinceRefresh_ >= refreshSeconds_) {
        refreshData();
        secondsSinceRefresh_ = 0;
    }
}

void frmGraph2::graph_PointClick(short set, short point) {
    WriteValueLabel(*graph_, set, point);
}

} // namespace graphs
