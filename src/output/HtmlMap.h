#pragma once

#include <QString>

namespace chart {
class ChartControl;
}
namespace ui {
class CommonDialog;
}

namespace output {

// The page's path: the image path with its last extension replaced by ".htm".
QString HtmlMapPath(const QString& imagePath);
// The default link of a point: "Point - 3.htm".
QString DefaultPointLink(int point);
// How a page refers to its image: the image's path relative to the page's folder, as a URL path,
// when the image lies there or below, so that the folder can be copied to a web server or another
// machine whole; otherwise the image's absolute path.
QString ImageReference(const QString& pagePath, const QString& imagePath);

// Write HTML Map File on a graph: asks for the image file, writes the image, asks for the links
// (or gives every point its default link) and writes the page with the chart's map element, named
// after the image's file. The page is written whole or not at all; every value in it is
// HTML-escaped. False when the user cancelled the file dialog; a failure goes to the caller.
bool WriteHtmlMap(ui::CommonDialog& dialog, chart::ChartControl& graph);

} // namespace output
