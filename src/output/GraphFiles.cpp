/*
 * Saves graphs as templates or images, loads templates into a chart and runs the file dialogs for
 * both. SaveGraphAs asks for a path and branches on its ending: the chart writes a template that
 * WriteTemplateDataLines then completes, while an image goes through WriteImage. The chart is
 * driven by properties: file name, size and current point are set first and a DrawMode assignment
 * then does the work, so the order of the setters matters. Failures travel as vb::AppError, which
 * the two Save As functions turn into a message.
 */
#include "output/GraphFiles.h"

#include "chart/io/WmfPlayer.h"
#include "chart/widget/ChartControl.h"
#include "data/StdPicture.h"
#include "forms/Form.h"
#include "screen/ScreenMetrics.h"
#include "ui/AskFile.h"
#include "ui/CommonDialog.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/FileReplace.h"
#include "vb/ScopeExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <cstdio>

namespace output {

namespace {

constexpr double Enlargement = 1.15;
constexpr double WideScreenTwips = 12000;

const QString& crlf() {
    static const QString s = QStringLiteral("\r\n");
    return s;
}

// General number format: no thousands separator, the user's decimal separator, every digit the
// template reader needs to give the same value back.
QString generalNumber(double v) {
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    const QString point = QLocale().decimalPoint();
    // QString::number writes a point in every locale; with a decimal comma 2.5 becomes 2,5 here.
    if (point != QLatin1String(".")) s.replace(QLatin1Char('.'), point);
    return s;
}

void showWriteFailure(const QString& title, const vb::AppError& e) {
    ui::MsgBox(QStringLiteral("The file could not be written: %1").arg(e.description()), ui::vbExclamation,
               title);
}

// The template goes into a temporary file beside the chosen one, which takes its place only when it
// is whole, so that a failure never leaves half a template in place of a good one.
void writeTemplate(chart::ChartControl& graph, const QString& path) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw vb::AppError(vb::err::PathNotFound, QStringLiteral("Path not found: %1").arg(path));
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // For graph.gsp the name is .graph.gsp. plus six random characters.
    QTemporaryFile temp(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temp.open())
        throw vb::AppError(vb::err::PathFileAccess,
                           QStringLiteral("Path/File access error: %1 (%2)").arg(path, temp.errorString()));
    // Closing gives up the handle but keeps the name and the automatic removal, so the chart can
    // write to the file by name and a later throw still deletes it.
    temp.close();
    // Temporary files are the owner's alone; the template itself is an ordinary document.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    graph.setGraphFile(temp.fileName());
    {
        // The chart must not go on naming the temporary file, so GraphFile gets the real path
        // again even when drawing or completing the template throws.
        const vb::ScopeExit restore([&] { graph.setGraphFile(path); });
        graph.setDrawMode(11);
        WriteTemplateDataLines(temp.fileName(), graph);
    }
    // QFile::rename would refuse a target that already exists; std::rename replaces it on POSIX
    // systems.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
    temp.setAutoRemove(false);
}

} // namespace

// Each value is followed by a tilde, the last of a set included, and a caret stands only between
// sets: the sets 1, 2 and 3, 4 give GraphData=1~2~^3~4~. Sets and points count from 1.
QString GraphDataLine(chart::ChartControl& graph) {
    const int sets = graph.NumSets(), points = graph.NumPoints();
    QString line = QStringLiteral("GraphData=");
    for (int s = 1; s <= sets; ++s) {
        graph.setThisSet(s);
        for (int p = 1; p <= points; ++p) {
            graph.setThisPoint(p);
            line += generalNumber(graph.GraphData()) + QLatin1Char('~');
        }
        if (s < sets) line += QLatin1Char('^');
    }
    return line;
}

// Leaves ThisSet alone and so reads with whatever set is current; WriteTemplateDataLines calls it
// after GraphDataLine, which ends on the last set.
QString XPosDataLine(chart::ChartControl& graph) {
    const int points = graph.NumPoints();
    QString line = QStringLiteral("XPosData=");
    for (int p = 1; p <= points; ++p) {
        graph.setThisPoint(p);
        line += generalNumber(graph.XPosData()) + QLatin1Char('~');
    }
    return line;
}

void WriteTemplateDataLines(const QString& path, chart::ChartControl& graph) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw vb::AppError(vb::err::FileNotFound, QStringLiteral("File not found: '%1'").arg(path));
    const QString original = QString::fromUtf8(in.readAll());
    in.close();
    QStringList lines = original.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast(); // the end of the last line
    QString text;
    bool found = false;
    QString graphData;
    for (QString line : lines) {
        // Every line gets a fresh CR LF below; without this a CR LF file would end its lines in CR
        // CR LF.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.contains(QLatin1String("GraphData="))) {
            if (!found) graphData = GraphDataLine(graph);
            found = true;
            line = graphData;
        }
        text += line + crlf();
    }
    QString result;
    if (found) {
        result = text + crlf();
    } else {
        // Built in a statement of its own because the operands of + may be evaluated in either
        // order, and both data-line functions move ThisPoint.
        const QString graphLine = GraphDataLine(graph);
        result = original + QStringLiteral("RandomData=0") + crlf() + graphLine + crlf() +
                 XPosDataLine(graph) + crlf();
    }
    vb::replaceFile(path, result.toUtf8());
}

void WriteImage(chart::ChartControl& graph, const QString& path, int drawMode) {
    const QSize own = graph.size();
    const vb::ScopeExit restore([&] { graph.resize(own); });
    // At 15 twips a pixel (96 dpi) an 800-pixel screen is exactly 12000 twips and keeps the
    // chart's size; a 1024-pixel one is 15360 and enlarges it.
    if (screen::ScreenMetrics::WidthTwips() > WideScreenTwips) {
        graph.setWidth(graph.Width() * Enlargement);
        graph.setHeight(graph.Height() * Enlargement);
    }
    graph.setImageFile(path);
    graph.setDrawMode(drawMode);
    graph.setDrawMode(6);
}

bool SaveGraphAs(ui::CommonDialog& dialog, const GraphWindowRef& window) {
    const auto markSaved = [&] {
        if (window.SavedGraph) window.SavedGraph();
    };
    const QString path = ui::AskSaveFile(dialog, {.title = QStringLiteral("Save Graph As"),
                                                  .filter = ui::filter::GraphFormats,
                                                  .defaultExt = QStringLiteral(".gsp")});
    if (path.isEmpty()) {
        markSaved();
        return false;
    }
    chart::ChartControl* graph = window.graph;
    // Comes after the Cancel branch, so cancelling marks even a window without a chart as saved.
    if (!graph) return false;
    try {
        graph->setGraphFile(path);
        graph->setGraphName(dialog.FileTitle());
        // plot.wmf gives WMF and is drawn with mode 2; plot.png, and also plot.jpeg with its PEG,
        // take the image branch with mode 3.
        const QString ending = path.right(3).toUpper();
        if (ending == QLatin1String("GSP")) {
            if (window.formName == QLatin1String("frmgraph3d")) {
                ui::MsgBox(
                    QStringLiteral("Can't save 3D graph in *.gsp format, use *.bmp,*.jpg *.wmf or *.png."),
                    ui::vbOKOnly, QStringLiteral("3D Graph"));
                return false;
            }
            writeTemplate(*graph, path);
        } else {
            WriteImage(*graph, path, ending == QLatin1String("WMF") ? 2 : 3);
        }
    } catch (const vb::AppError& e) {
        showWriteFailure(QStringLiteral("Save Graph As"), e);
        return false;
    }
    markSaved();
    return true;
}

// The file name must be set before the drawing modes, and Visible comes last, so a chart whose
// loading throws is not made visible.
void LoadTemplate(chart::ChartControl& graph, const QString& path, const QString& fileTitle) {
    graph.setGraphFile(path);
    graph.setGraphName(fileTitle);
    graph.setDrawMode(9);
    graph.setDrawMode(2);
    graph.setVisible(true);
}

bool ChooseTemplate(ui::CommonDialog& dialog) {
    return !ui::AskOpenFile(dialog, {.title = QStringLiteral("Select Graphics Server Template To Open"),
                                     .filter = ui::filter::Templates})
                .isEmpty();
}

bool ChooseGraphFile(ui::CommonDialog& dialog) {
    return !ui::AskOpenFile(
                dialog, {.title = QStringLiteral("Open Graph"), .filter = ui::filter::TemplatesAndPictures})
                .isEmpty();
}

bool ChoosePictureFile(ui::CommonDialog& dialog) {
    return !ui::AskOpenFile(dialog, {.title = QStringLiteral("Open Graph (Picture)"),
                                     .filter = ui::filter::Pictures,
                                     .defaultExt = QStringLiteral(".jpg"),
                                     .flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNHideReadOnly})
                .isEmpty();
}

bool IsTemplatePath(const QString& path) {
    return path.endsWith(QLatin1String(".gsp"), Qt::CaseInsensitive);
}

bool SaveEquationAs(ui::CommonDialog& dialog, const QString& text) {
    const QString path = ui::AskSaveFile(dialog, {.title = QStringLiteral("Save Equation As"),
                                                  .filter = ui::filter::TextFile,
                                                  .defaultExt = QStringLiteral(".txt")});
    if (path.isEmpty()) return false;
    try {
        vb::replaceFile(path, (text + crlf()).toLatin1());
    } catch (const vb::AppError& e) {
        showWriteFailure(QStringLiteral("Save Equation As"), e);
    }
    return true;
}

// Returns a reference to one shared function, so assigning to it changes the call for the whole
// program. The default looks SavedGraph up by name through Qt's meta-object system, which finds
// only slots, signals and invokable methods.
std::function<void(forms::Form&)>& SavedGraphCall() {
    static std::function<void(forms::Form&)> call = [](forms::Form& w) {
        QMetaObject::invokeMethod(&w, "SavedGraph");
    };
    return call;
}

void InstallMetafileReader() {
    data::StdPicture::setMetafileReader(
        [](const QByteArray& bytes) { return chart::WmfPlayer::render(bytes); });
}

} // namespace output
