/*
 * Writes a graph image together with an HTML page whose image map links its points. WriteHtmlMap
 * draws the image first, stores one link per point in the chart, has the chart write its map
 * element to a temporary file and then builds the page around those bytes. Errors are not caught
 * here, so they reach the caller.
 */
#include "output/HtmlMap.h"

#include "chart/widget/ChartControl.h"
#include "ui/AskFile.h"
#include "ui/CommonDialog.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/FileReplace.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace output {

// Only the last extension goes: plot.v2.jpg gives plot.v2.htm. A dot at the very start does not
// count as one, so .jpg gives .jpg.htm.
QString HtmlMapPath(const QString& imagePath) {
    const QFileInfo info(imagePath);
    const QString leaf = info.fileName();
    const qsizetype dot = leaf.lastIndexOf(u'.');
    const QString stem = dot > 0 ? leaf.left(dot) : leaf;
    return info.dir().filePath(stem + QStringLiteral(".htm"));
}

QString DefaultPointLink(int point) {
    return QStringLiteral("Point - %1.htm").arg(point);
}

QString ImageReference(const QString& pagePath, const QString& imagePath) {
    const QString relative =
        QFileInfo(pagePath).absoluteDir().relativeFilePath(QFileInfo(imagePath).absoluteFilePath());
    if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) return imagePath;
    // The slash is left unencoded so that folders stay separate: img/my plot.jpg becomes
    // img/my%20plot.jpg.
    return QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
}

bool WriteHtmlMap(ui::CommonDialog& dialog, chart::ChartControl& graph) {
    const QString image = ui::AskSaveFile(dialog, {.title = QStringLiteral("Save Image File As"),
                                                   .filter = ui::filter::Images,
                                                   .defaultExt = QStringLiteral(".jpg")});
    if (image.isEmpty()) return false;
    graph.setImageFile(image);
    graph.setDrawMode(3);
    graph.setDrawMode(6);
    const QString page = HtmlMapPath(image);
    // The chart's map and the USEMAP attribute below must carry the same name, or the browser
    // cannot join image and map.
    const QString mapName = QFileInfo(image).fileName();
    graph.setMapFormat(0);
    graph.setMapName(mapName);

    const int points = graph.NumPoints();
    const bool ask = ui::MsgBox(QStringLiteral("Create html links now?"), ui::vbYesNo,
                                QStringLiteral("Create Links?")) == ui::vbYes;
    for (int i = 1; i <= points; ++i) {
        QString link;
        if (ask) {
            graph.setThisPoint(i);
            const QString label = graph.LabelText();
            const QString about = label.isEmpty()
                                      ? QStringLiteral("(Value is %1).").arg(vb::NumberToText(graph.Data(i)))
                                      : QStringLiteral("(Value for %1).").arg(label);
            link = ui::InputBox(
                QStringLiteral("Enter link for point %1 %2\r\nExample: https://www.example.com/%3")
                    .arg(i)
                    .arg(about, DefaultPointLink(i)));
        }
        // An empty answer and No to the question both end in the default link, so no point is left
        // without one.
        graph.setMapRefString(i, link.isEmpty() ? DefaultPointLink(i) : link);
    }

    // The map element goes to a file of its own beside the page first, so that a failure leaves
    // no half-written page.
    QTemporaryFile part(QFileInfo(page).dir().filePath(QStringLiteral("map-XXXXXX.part")));
    if (!part.open())
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(page));
    part.close();
    graph.setMapFile(part.fileName());
    const int hot = graph.Hot();
    graph.setHot(1);
    {
        // The temporary file disappears with this function, so the chart is pointed at the page
        // again, and Hot gets its old value, even when drawing throws.
        const vb::ScopeExit restore([&] {
            graph.setHot(hot);
            graph.setMapFile(page);
        });
        graph.setDrawMode(13);
    }
    QByteArray map;
    if (part.open()) map = part.readAll();
    // The three values go into one arg call, which replaces all places in a single pass; a title
    // that itself contains %2 is therefore left as it is.
    const QString head = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>%1</Title>\r\n</HEAD>\r\n<BODY>\r\n"
                                        "<IMG SRC=\"%2\" USEMAP=\"#%3\">\r\n")
                             .arg(graph.GraphTitle().toHtmlEscaped(),
                                  ImageReference(page, image).toHtmlEscaped(), mapName.toHtmlEscaped());
    vb::replaceFile(page, head.toUtf8() + map + QByteArrayLiteral("</BODY>\r\n</HTML>\r\n"));
    return true;
}

} // namespace output
