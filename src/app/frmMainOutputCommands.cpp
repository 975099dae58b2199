// Commands of graph output, printing, Office exchange and the picture database. They work on the
// active child window through that subsystem; the items whose commands are not built yet say so.
#include "app/StatusBar.h"
#include "app/frmMain.h"

#include "chart/widget/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/frmDocument2.h"
#include "data/frmPicture.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "graphs/GraphForm.h"
#include "output/GraphFiles.h"
#include "output/HtmlMap.h"
#include "output/Printing.h"
#include "output/frmPictureDataBase.h"
#include "output/frmPrintOptions.h"
#include "output/frmWord.h"
#include "print/Printer.h"
#include "ui/CommonDialog.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextEdit>
#include <cmath>
#include <optional>

namespace app {

namespace {
// A picture window for an image file: normal state, captioned with the path whatever the file holds;
// a file that is no picture leaves it empty, without a message.
void openPictureWindow(frmMain& main, const QString& path) {
    data::frmPicture* window = main.AddPicture();
    if (QMdiSubWindow* sub = window->subWindow()) sub->showNormal();
    window->setCaption(path);
    try {
        window->LoadImageFile(path);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "Open Graph (Picture)", e);
    }
}
// A new 2D graph window showing a template: captioned with the path and the Zoom menu on once it
// is drawn. A template that cannot be shown leaves the window empty, with the reason in a message.
void openTemplateWindow(frmMain& main, const QString& path, const QString& fileTitle) {
    main.AddGraph();
    forms::Form* window = main.ActiveForm();
    auto* graph = window->findChild<chart::ChartControl*>(QStringLiteral("graph"));
    if (!graph) return;
    try {
        output::LoadTemplate(*graph, path, fileTitle);
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("The graph template could not be opened: %1").arg(e.description()),
                   ui::vbExclamation, QStringLiteral("Open Graph"));
        return;
    }
    if (QAction* zoom = main.menuItem(QStringLiteral("mnuZoom"))) zoom->setEnabled(true);
    window->setCaption(path);
}
// The current source as a table. A source that cannot be opened is said so, and nothing is printed
// (never the rows of the table opened before under the new title).
void printCurrentSource(print::Printer& printer, const output::PageGeometry& page, int copies) {
    data::ProgramState& s = data::State();
    std::shared_ptr<dao::Recordset> rs;
    try {
        s.CurrentRecordset.reset();
        data::OpenRecordSource();
        rs = s.CurrentRecordset;
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("\"%1\" could not be opened for printing: %2")
                       .arg(s.CurrentSource, e.description()),
                   ui::vbExclamation, QStringLiteral("Print"));
        return;
    }
    if (!rs) return;
    QStringList names;
    const int fields = rs->Fields().Count();
    for (int i = 0; i < fields; ++i) names.append(rs->Fields(i)->Name());
    std::vector<std::vector<vb::Variant>> records;
    while (!rs->Eof()) {
        std::vector<vb::Variant> row;
        row.reserve(size_t(fields));
        for (int i = 0; i < fields; ++i) row.push_back(rs->Value(i));
        records.push_back(std::move(row));
        rs->MoveNext();
    }
    output::PrintTable(printer, page, s.CurrentSource,
                       output::LayOutTable(names, records, page.FieldsPerGroup), copies);
}
} // namespace

void frmMain::mnuFileGraphOpen_Click() {
    if (!output::ChooseTemplate(dlgCommonDialog())) return;
    openTemplateWindow(*this, dlgCommonDialog().FileName, dlgCommonDialog().FileTitle());
}

void frmMain::OpenGraph() {
    if (!output::ChooseGraphFile(dlgCommonDialog())) return;
    const QString path = dlgCommonDialog().FileName;
    if (output::IsTemplatePath(path))
        openTemplateWindow(*this, path, dlgCommonDialog().FileTitle());
    else
        openPictureWindow(*this, path);
}

void frmMain::mnuFileOpenPicture_Click() {
    if (!output::ChoosePictureFile(dlgCommonDialog())) {
        mnuViewRefresh_Click();
        return;
    }
    openPictureWindow(*this, dlgCommonDialog().FileName);
}

void frmMain::mnuFileSaveAs_Click() {
    SaveGraphAs(*ActiveForm());
}

bool frmMain::SaveGraphAs(forms::Form& graphWindow) {
    auto* graph = graphWindow.findChild<chart::ChartControl*>(QStringLiteral("graph"));
    QPointer<graphs::GraphForm> window = qobject_cast<graphs::GraphForm*>(&graphWindow);
    return output::SaveGraphAs(dlgCommonDialog(), {graphWindow.name(), graph, [window] {
                                                       if (window) window->SavedGraph();
                                                   }});
}
// Shows the picture database dialog; errors while it loads or shows (its own refusal in Excel mode,
// which unloads it) end the command quietly.
void frmMain::mnuFileGraphDB_Click() {
    output::SavedGraphCall() = [](forms::Form& w) {
        if (auto* graph = qobject_cast<graphs::GraphForm*>(&w)) graph->SavedGraph();
    };
    auto* dialog = forms::Forms::instance<output::frmPictureDataBase>();
    try {
        forms::showModal(*dialog);
    } catch (const vb::AppError& e) {
        // 364: the dialog refused to open and said why.
        if (e.number() != 364) ui::ShowError(lcApp(), "mnuFileGraphDB_Click", e);
        if (!dialog->isVisible()) dialog->unload();
    }
}
void frmMain::mnuFileWriteMap_Click() {
    forms::Form* active = host().activeChild();
    if (!active) return;
    auto* graph = active->findChild<chart::ChartControl*>(QStringLiteral("graph"));
    if (!graph) return;
    try {
        output::WriteHtmlMap(dlgCommonDialog(), *graph);
    } catch (const vb::AppError& e) {
        ui::MsgBox(QStringLiteral("The HTML map could not be written: %1").arg(e.description()),
                   ui::vbExclamation, QStringLiteral("Write HTML Map File"));
    }
}
void frmMain::mnuFileSaveEqu_Click() {
    auto* window = dynamic_cast<data::frmDocument2*>(host().ActiveForm());
    if (!window) return;
    output::SaveEquationAs(dlgCommonDialog(), window->txtDocument()->toPlainText());
}
void frmMain::mnuFilePageSetup_Click() {
    print::setQtPrinterDevice(ui::CommonDialog::printer());
    // A cancel is the user's answer; a failure is told.
    try {
        ui::Answered([this] { dlgCommonDialog().ShowPrinter(); });
    } catch (const vb::AppError& e) {
        ui::ShowError(lcApp(), "Page Setup", e);
    }
}

void frmMain::mnuFilePrint_Click() {
    forms::Form* active = host().activeChild();
    if (!active) return; // no child window: nothing to print, no dialog
    const QString kind = active->name();
    if (kind == QLatin1String("frmDataGrid") && caption().contains(QLatin1String(".xls"))) {
        ui::MsgBox(QStringLiteral("Can't print Excel file!"), ui::vbCritical, QStringLiteral("Excel File"));
        return;
    }
    if (kind == QLatin1String("frmPicture") || kind == QLatin1String("frmPicture2")) {
        ui::MsgBox(QStringLiteral("Print pictures from another application."), ui::vbOKOnly,
                   QStringLiteral("Use Another Application"));
        return;
    }
    ui::CommonDialog& dialog = dlgCommonDialog();
    dialog.FileName.clear();
    dialog.Flags = 1048598;
    dialog.CancelError = true;
    // The choices stay with the program's printer; the system's default printer is left alone.
    dialog.PrinterDefault = true;
    dialog.Copies = 1;
    print::setQtPrinterDevice(ui::CommonDialog::printer());
    if (!ui::Answered([&] { dialog.ShowPrinter(); })) return;
    const int copies = std::max(1, dialog.Copies);
    try {
        print::Printer& printer = print::ProgramPrinter();
        const output::PageGeometry page = output::BeginPrint(printer, dialog.Orientation);
        if (kind == QLatin1String("frmGraph") || kind == QLatin1String("frmgraph3d")) {
            auto* graph = active->findChild<chart::ChartControl*>(QStringLiteral("graph"));
            if (!graph) return;
            output::frmPrintOptions& options = output::frmPrintOptions::Instance();
            forms::showModal(options);
            if (output::frmPrintOptions::PrintCancelled == -1) {
                output::frmPrintOptions::PrintCancelled = 0;
                options.unload();
                return;
            }
            output::PrintGraph(*graph, printer, options.choices(), copies);
            printer.endDoc();
        } else if (auto* text = dynamic_cast<data::frmDocument2*>(active)) {
            output::PrintText(printer, page, text->txtDocument()->toPlainText());
        } else {
            printCurrentSource(printer, page, copies);
        }
    } catch (const vb::AppError& e) {
        // A print that cannot begin (no printer, a file that cannot be written) is not done.
        ui::MsgBox(QStringLiteral("The print could not be made: %1").arg(e.description()), ui::vbExclamation,
                   QStringLiteral("Print"));
    }
}
namespace {

// The window a child shows in: its MDI frame, or the form itself when it stands alone.
QWidget& frameOf(forms::Form& f) {
    return f.subWindow() ? static_cast<QWidget&>(*f.subWindow()) : static_cast<QWidget&>(f);
}
double twipsPerPixel(const QWidget& w) {
    const int dpi = w.logicalDpiX();
    return 1440.0 / (dpi > 0 ? dpi : 96);
}
double windowWidth(forms::Form& f) {
    return frameOf(f).width() * twipsPerPixel(frameOf(f));
}
double windowHeight(forms::Form& f) {
    return frameOf(f).height() * twipsPerPixel(frameOf(f));
}
void setWindowWidth(forms::Form& f, double twips) {
    QWidget& w = frameOf(f);
    w.resize(std::max(1, int(std::lround(twips / twipsPerPixel(w)))), w.height());
}
void setWindowHeight(forms::Form& f, double twips) {
    QWidget& w = frameOf(f);
    w.resize(w.width(), std::max(1, int(std::lround(twips / twipsPerPixel(w)))));
}
// The window follows its resized graph. A graph window's chart fills it, so the window takes the
// chart's new size exactly (scaling its frame would hand the chart the borders' share as well); any
// other window is scaled by the graph's ratios.
void followGraph(forms::Form& f, double widthRatio, double heightRatio) {
    if (auto* window = qobject_cast<graphs::GraphForm*>(&f)) {
        window->fitWindowToGraph();
        return;
    }
    setWindowHeight(f, windowHeight(f) * heightRatio);
    setWindowWidth(f, windowWidth(f) * widthRatio);
}
void showNormalState(forms::Form& f) {
    QWidget& w = frameOf(f);
    if (w.isMinimized() || w.isMaximized()) {
        w.showNormal();
        w.update();
    }
}
bool is2DOr3DGraph(const forms::Form* f) {
    return f && (f->name() == QLatin1String("frmGraph") || f->name() == QLatin1String("frmgraph3d"));
}
chart::ChartControl* chartOf(forms::Form& f) {
    return f.findChild<chart::ChartControl*>(QStringLiteral("graph"));
}

double ZoomFactor = 0;

// The active child at its normal state and, for a 2D or 3D graph, its chart and window scaled by
// ZoomFactor; any error ends it quietly.
void ApplyZoom(frmMain& main) {
    try {
        forms::Form* active = main.host().activeChild();
        if (!active) return;
        showNormalState(*active);
        if (!is2DOr3DGraph(active)) return;
        chart::ChartControl* graph = chartOf(*active);
        if (!graph) return;
        graph->setWidth(graph->Width() * ZoomFactor);
        graph->setHeight(graph->Height() * ZoomFactor);
        followGraph(*active, ZoomFactor, ZoomFactor);
    } catch (const vb::AppError& e) {
        ui::ShowError(lcApp(), "ApplyZoom", e);
    }
}

void zoom(frmMain& main, double factor) {
    ZoomFactor = factor;
    ApplyZoom(main);
}

// The statics of Size Graph, shared by every graph window for the rest of the run.
struct SizeGraphState {
    int16_t SizeGraphCount = 0;
    float SizeWidthRatio = 0, SizeHeightRatio = 0;
    float LastChosenWidth = 0, LastChosenHeight = 0;
};
SizeGraphState& sizeGraph() {
    static SizeGraphState s;
    return s;
}

// The size dialog, modally; the chosen width and height as its lists show them, nothing when the
// dialog was closed without a choice.
std::optional<std::pair<float, float>> askSize() {
    output::frmWord& dialog = output::frmWord::Instance();
    if (!dialog.Choose()) return std::nullopt;
    return std::pair{float(vb::LeadingNumber(dialog.cmbWidth()->currentText())),
                     float(vb::LeadingNumber(dialog.cmbHeight()->currentText()))};
}

} // namespace

void frmMain::mnuZoomSize_Click() {
    forms::Form* active = host().activeChild();
    if (!active) throw vb::AppError(vb::err::ObjectNotSet);
    chart::ChartControl* graph = chartOf(*active);
    if (!graph) throw vb::AppError(vb::err::ObjectNotSet);
    SizeGraphState& s = sizeGraph();
    ++s.SizeGraphCount;
    showNormalState(*active);
    // A size dialog closed without a choice leaves the graph and the recorded size as they were.
    auto chooseAndRecord = [&] {
        const auto size = askSize();
        if (!size) return false;
        const auto [w, h] = *size;
        s.LastChosenWidth = w;
        s.LastChosenHeight = h;
        s.SizeWidthRatio = float(w / graph->Width());
        s.SizeHeightRatio = float(h / graph->Height());
        return true;
    };
    if (s.SizeGraphCount == 1) {
        if (!chooseAndRecord()) return;
    } else if (double(s.LastChosenWidth) == graph->Width() && double(s.LastChosenHeight) == graph->Height()) {
        if (ui::MsgBox(QStringLiteral("Change graph height and width settings?"),
                       ui::vbYesNo | ui::vbQuestion, QStringLiteral("Change Graph Size")) == ui::vbYes) {
            const auto size = askSize();
            if (!size) return;
            const auto [w, h] = *size;
            if (w == s.LastChosenWidth && h == s.LastChosenHeight) {
                s.SizeWidthRatio = s.SizeHeightRatio = 1;
            } else {
                s.SizeWidthRatio = float(w / graph->Width());
                s.SizeHeightRatio = float(h / graph->Height());
            }
        } else {
            s.SizeWidthRatio = s.SizeHeightRatio = 1;
        }
    } else if (!chooseAndRecord()) {
        return;
    }
    // A size the chart cannot take (a chart without width or height gives no ratio) is refused
    // before anything is written.
    const double width = double(s.SizeWidthRatio) * graph->Width();
    const double height = double(s.SizeHeightRatio) * graph->Height();
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid size"));
    graph->setWidth(width);
    graph->setHeight(height);
    followGraph(*active, double(s.SizeWidthRatio), double(s.SizeHeightRatio));
}
void frmMain::mnuZoom25_Click() {
    zoom(*this, 0.25);
}
void frmMain::mnuZoom50_Click() {
    zoom(*this, 0.5);
}
void frmMain::mnuZoom75_Click() {
    zoom(*this, 0.75);
}
void frmMain::mnuZoom125_Click() {
    zoom(*this, 1.25);
}
void frmMain::mnuZoom150_Click() {
    zoom(*this, 1.5);
}
void frmMain::mnuZoom175_Click() {
    zoom(*this, 1.75);
}
void frmMain::mnuZoom200_Click() {
    zoom(*this, 2.0);
}
void frmMain::mnuZoom300_Click() {
    zoom(*this, 3.0);
}
// Switches the active 2D or 3D graph window between inches and centimetres.
void frmMain::sbStatusBar_PanelDblClick(int panelIndex) {
    (void)panelIndex;
    try {
        forms::Form* active = host().activeChild();
        if (!is2DOr3DGraph(active)) return;
        auto* window = dynamic_cast<graphs::GraphForm*>(active);
        chart::ChartControl* graph = chartOf(*active);
        if (!graph) return;
        data::ProgramState& state = data::State();
        const bool metric = state.UseMetric == -1;
        if (ui::MsgBox(metric ? QStringLiteral("Change dimensions to inches?")
                              : QStringLiteral("Change dimensions to centimeters?"),
                       ui::vbYesNo,
                       metric ? QStringLiteral("Use English?") : QStringLiteral("Use Metric?")) != ui::vbYes)
            return;
        const double h = graph->Height(), w = graph->Width();
        const QString head = QStringLiteral("Graph ") + active->caption() + QStringLiteral(" dimensions: ");
        if (metric) {
            sbStatusBar()->setPanelText(1, head + vb::FormatNumber(h / 2.54, "00.00") +
                                               QStringLiteral("'' x ") + vb::FormatNumber(w / 2.54, "00.00") +
                                               QStringLiteral("''"));
            state.UseMetric = 0;
        } else {
            sbStatusBar()->setPanelText(1, head + vb::FormatNumber(h * 2.54, "00.00") +
                                               QStringLiteral(" x ") + vb::FormatNumber(w * 2.54, "00.00") +
                                               QStringLiteral(" cm"));
            state.UseMetric = -1;
        }
        // Every 2D and 3D graph window takes the unit, not only the active one: a window whose
        // unit differed from UseMetric would read the size dialog's values 2.54 times off.
        const int mode = state.UseMetric == -1 ? 7 : 5;
        if (window) window->setScaleMode(mode);
        for (forms::Form* child : host().children())
            if (auto* other = dynamic_cast<graphs::GraphForm*>(child); other && is2DOr3DGraph(child))
                other->setScaleMode(mode);
        // Both dialogs list sizes in the unit: they are built anew when next shown.
        for (const char* name : {"frmWord", "frmPower"})
            if (forms::Form* f = forms::Forms::findByName(QString::fromLatin1(name))) f->unload();
    } catch (const vb::AppError& e) {
        ui::ShowError(lcApp(), "sbStatusBar_PanelDblClick", e);
    }
}
void frmMain::sbStatusBar_MouseMove() {
    forms::Form* active = host().activeChild();
    if (is2DOr3DGraph(active))
        sbStatusBar()->setToolTip(QStringLiteral("Double click to change graph units!"));
}

} // namespace app
