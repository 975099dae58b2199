// Commands of graph output, printing, Office exchange and the picture database. They work on the
// active child window through that subsystem; the items whose commands are not built yet say so.
#include "app/frmMain.h"

#include "chart/ChartControl.h"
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
#include "print/Printer.h"
#include "ui/CommonDialog.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextEdit>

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
        vb::logSilentError("Open Graph (Picture)", e);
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

void frmMain::SaveGraphAs(forms::Form& graphWindow) {
    auto* graph = graphWindow.findChild<chart::ChartControl*>(QStringLiteral("graph"));
    QPointer<graphs::GraphForm> window = qobject_cast<graphs::GraphForm*>(&graphWindow);
    output::SaveGraphAs(dlgCommonDialog(), {graphWindow.name(), graph, [window] {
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
        vb::logSilentError("mnuFileGraphDB_Click", e);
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
    try {
        dlgCommonDialog().ShowPrinter();
    } catch (const vb::AppError& e) {
        vb::logSilentError("Page Setup", e);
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
    try {
        dialog.ShowPrinter();
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::DialogCancelled) return;
        throw;
    }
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
void frmMain::mnuZoomSize_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom25_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom50_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom75_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom125_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom150_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom175_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom200_Click() {
    ui::NotAvailableYet();
}
void frmMain::mnuZoom300_Click() {
    ui::NotAvailableYet();
}
// Offers to switch the graph sizes between inches and centimetres while a graph window is active.
void frmMain::sbStatusBar_PanelDblClick(int panelIndex) {
    (void)panelIndex;
    ui::NotAvailableYet();
}
void frmMain::sbStatusBar_MouseMove() {}

} // namespace app
