// Paste Special: the active graph or picture onto a new first slide of the program's presentation,
// or at the end of its document, and onto the clipboard.
#include "app/frmMain.h"

#include "chart/io/WmfWriter.h"
#include "chart/widget/ChartControl.h"
#include "data/CancelHandshake.h"
#include "data/PictureBox.h"
#include "data/ProgramState.h"
#include "data/frmPicture.h"
#include "data/frmPicture2.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "graphs/GraphForm.h"
#include "output/OfficeTargets.h"
#include "output/frmPower.h"
#include "screen/ScreenMetrics.h"
#include "ui/Clipboard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <cmath>

namespace app {

namespace {

// The sizes the first paste of a graph window gives its graph, from the last GetPowerPoint.
struct PowerPointState {
    // PptAdjustFonts follows the -1/0 convention for true and false. It is set just when a new
    // presentation is made, while the sizes are worked out again on later calls of
    // GetPowerPoint().
    double PptGraphWidth = 0, PptGraphHeight = 0, PptWindowWidth = 0, PptWindowHeight = 0;
    int16_t PptAdjustFonts = 0;
};
// One instance lives for the whole run, so the font choice made for a new presentation still holds
// when later graphs are pasted into it.
PowerPointState& ppt() {
    static PowerPointState s;
    return s;
}

// The comparison is case-sensitive, so the lower-case g of "frmgraph3d" has to match the window's
// name exactly.
bool isGraphWindow(const forms::Form& w, bool timeSeriesToo) {
    return w.name() == QLatin1String("frmGraph") || w.name() == QLatin1String("frmgraph3d") ||
           (timeSeriesToo && w.name() == QLatin1String("frmGraph2"));
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What a paste puts on the clipboard and into the file: the window's picture.
struct Pasted {
    QImage image;
    QByteArray metafile; // graphs only
    office::OfficePicture picture;
};

// The draw mode is set before anything is read, so the metafile, the bitmap and the size in inches
// all describe the same state of the control.
Pasted pastedGraph(chart::ChartControl& graph) {
    graph.setDrawMode(2);
    Pasted p;
    p.metafile = chart::WmfWriter::write(graph.drawnScene());
    p.image = graph.renderToImage(graph.size());
    // Pixels become inches through the control's own resolution, with 96 standing in when it
    // reports none. A graph 480 pixels wide at 96 dpi is passed on as 5 inches.
    const double dpi = graph.logicalDpiX() > 0 ? graph.logicalDpiX() : 96.0;
    p.picture = {encoded(p.image, "PNG"), QStringLiteral("png"),
                 QSizeF(graph.width() / dpi, graph.height() / dpi)};
    return p;
}

// A window of neither picture class leaves the picture null and so ends in error 481, which the
// catch blocks of both paste commands turn into a message.
Pasted pastedPicture(forms::Form& window) {
    Pasted p;
    data::StdPicture picture;
    if (auto* file = dynamic_cast<data::frmPicture*>(&window)) {
        // The window's own file, whatever its caption says.
        picture = file->SourcePath().isEmpty() ? file->Picture1()->Picture()
                                               : data::StdPicture::LoadPicture(file->SourcePath());
    } else if (auto* record = dynamic_cast<data::frmPicture2*>(&window)) {
        picture = record->Picture1()->Picture();
    }
    if (picture.isNull()) throw vb::AppError(481, QStringLiteral("Invalid picture"));
    p.image = picture.image();
    // Pictures are sized at a fixed 96 pixels per inch, whatever the screen's resolution: 960 by
    // 480 pixels give 10 by 5 inches.
    const QSizeF inches(p.image.width() / 96.0, p.image.height() / 96.0);
    // A JPEG goes on with its original bytes, which avoids a second lossy compression. Other
    // formats are encoded again as PNG from the decoded image.
    if (picture.format() == "jpg")
        p.picture = {picture.bytes(), QStringLiteral("jpeg"), inches};
    else
        p.picture = {encoded(p.image, "PNG"), QStringLiteral("png"), inches};
    // A picture loaded from a WMF offers its own bytes as the metafile, so this member is filled
    // for such pictures as well as for graphs.
    if (picture.format() == "wmf") p.metafile = picture.bytes();
    return p;
}

void putOnClipboard(const Pasted& p) {
    ui::Clipboard::SetPicture(p.image, p.metafile);
}

} // namespace

// Whether a presentation is ready for a slide; asks for the format of a new one in frmPower.
static bool GetPowerPoint(frmMain& main) {
    output::OfficeTargets& office = output::OfficeTargets::instance();
    const double screenW = screen::ScreenMetrics::WidthTwips(),
                 screenH = screen::ScreenMetrics::HeightTwips();
    // The screen's width decides whether both factors apply. A screen of 28800 by 16200 twips
    // gives w = 1.67 and h = 1.21; one no wider than 12000 twips gives 1 for both, whatever its
    // height.
    const double w = screenW > 12000 ? screenW / 17280 : 1, h = screenW > 12000 ? screenH / 13400 : 1;
    auto* power = forms::Forms::instance<output::frmPower>();
    bool landscape = true, slide35 = true;
    if (!office.hasPresentation()) {
        ui::MsgBox(QStringLiteral("Select the options for PowerPoint\r\npresentation."), ui::vbQuestion,
                   QStringLiteral("Select PowerPoint Options"));
        forms::showModal(*power);
        data::CancelHandshake::Current().DialogClosed = -1;
        // A Cancel makes no presentation, so the next paste asks again.
        if (main.ExitSub()) return false;
        landscape = !power->optOrientation(1)->isChecked();
        slide35 = power->optType(0)->isChecked();
        // The codes passed here, 4 or 2 for the size and 1 or 2 for the orientation, are the ones
        // compared again below when a presentation already exists. Change both places together.
        office.newPresentation(slide35 ? 4 : 2, landscape ? 1 : 2);
        ppt().PptAdjustFonts = output::frmPower::value(power->chkFont()) == 1 ? -1 : 0;
    } else {
        // An open presentation decides for itself: its own orientation and size count, not what
        // the dialog's buttons still show.
        landscape = office.presentation()->SlideOrientation() == 1;
        slide35 = office.presentation()->SlideSize() == 4;
    }
    PowerPointState& s = ppt();
    // This box is read on each call that gets this far, even when the dialog was not shown. With
    // both factors at 1, the graph becomes 11.25 by 7.5 on a landscape slide of code 4, 10 by 7.5
    // on another landscape slide, and 7.5 by 10 on a portrait one.
    if (output::frmPower::value(power->chkAutoSize()) != 0) {
        if (landscape && slide35) {
            s.PptWindowWidth = 11.25 * h, s.PptWindowHeight = 7.5 * w, s.PptGraphWidth = 11.25 * h,
            s.PptGraphHeight = 7.5 * w;
        } else if (landscape) {
            s.PptWindowWidth = 7.5 * w, s.PptWindowHeight = 10 * h, s.PptGraphWidth = 10 * h,
            s.PptGraphHeight = 7.5 * w;
        } else if (!slide35) {
            s.PptWindowWidth = 10 * w, s.PptWindowHeight = 7.5 * h, s.PptGraphWidth = 7.5 * h,
            s.PptGraphHeight = 10 * w;
        } else {
            s.PptWindowWidth = 7.5 * w, s.PptWindowHeight = 10, s.PptGraphWidth = 7.5 * w,
            s.PptGraphHeight = 10;
        }
        if (data::State().UseMetric == -1) {
            // With metric units the graph's size is given in centimetres, so 11.25 inches become
            // 28.575.
            s.PptGraphWidth *= 2.54;
            s.PptGraphHeight *= 2.54;
        }
    } else if (forms::Form* active = main.host().activeChild()) {
        s.PptWindowWidth = active->width();
        s.PptWindowHeight = active->height();
        // Without automatic sizing the graph's present size is stored, so setting it again in the
        // paste changes nothing. A window with no child named "graph" leaves the earlier graph
        // sizes standing.
        if (auto* graph = active->findChild<chart::ChartControl*>(QStringLiteral("graph"))) {
            s.PptGraphWidth = graph->Width();
            s.PptGraphHeight = graph->Height();
        }
    }
    forms::DoEvents();
    return true;
}

void frmMain::mnuEditPastePower_Click() {
    forms::Form* active = host().activeChild();
    if (!active) return;
    try {
        if (QMdiSubWindow* sub = active->subWindow()) sub->showNormal();
        if (!GetPowerPoint(*this)) return;
        Pasted pasted;
        if (isGraphWindow(*active, false)) {
            auto* window = qobject_cast<graphs::GraphForm*>(active);
            chart::ChartControl& graph = window->graph();
            if (!window->PowerSize()) {
                if (ppt().PptAdjustFonts == -1) {
                    graph.setLeftTitleStyle(1);
                    graph.setRightTitleStyle(1);
                    graph.setFontUse(4);
                    graph.setFontSize(250);
                    graph.setFontStyle(2);
                }
                graph.setWidth(ppt().PptGraphWidth);
                graph.setHeight(ppt().PptGraphHeight);
                window->fitWindowToGraph();
                window->update();
                window->PowerSize();
            }
            pasted = pastedGraph(graph);
        } else {
            pasted = pastedPicture(*active);
        }
        putOnClipboard(pasted);
        active->update();
        output::OfficeTargets::instance().addSlide(pasted.picture);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "mnuEditPastePower_Click", e);
        ui::MsgBox(QStringLiteral("An error occured with MS PowerPoint!"), ui::vbOKOnly,
                   QStringLiteral("MS PowerPoint Error"));
    }
}

void frmMain::mnuEditPasteWord_Click() {
    forms::Form* active = host().activeChild();
    if (!active) return;
    try {
        Pasted pasted;
        if (isGraphWindow(*active, true)) {
            mnuZoomSize_Click();
            auto* graph = active->findChild<chart::ChartControl*>(QStringLiteral("graph"));
            if (!graph) return;
            pasted = pastedGraph(*graph);
        } else {
            pasted = pastedPicture(*active);
        }
        putOnClipboard(pasted);
        // The document takes the picture at its end directly: no keystrokes go to other windows.
        output::OfficeTargets::instance().addToDocument(pasted.picture);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "mnuEditPasteWord_Click", e);
        ui::MsgBox(QStringLiteral("An error occured with MS Word!"), ui::vbOKOnly,
                   QStringLiteral("MS Word Error"));
    }
}

} // namespace app
