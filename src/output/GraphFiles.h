#pragma once

#include <QString>
#include <functional>

namespace chart {
class ChartControl;
}
namespace forms {
class Form;
}
namespace ui {
class CommonDialog;
}

namespace output {

// The graph window Save Graph As works on: the window that asked (the active one from the menu, the
// closing one from its "Save graph before closing?"), its form name, its chart (nullptr when it has
// none) and its SavedGraph method.
struct GraphWindowRef {
    QString formName;
    chart::ChartControl* graph = nullptr;
    std::function<void()> SavedGraph;
};

// Save Graph As: a template (".gsp") completed with the program's data lines, or an image in the
// format the last three letters of the path name (JPEG, BMP, PNG, WMF). The window is marked saved
// after a written file and after Cancel. A failure to write shows its reason and leaves the window
// unsaved and an older file in place; a window without a chart is left alone. True only when the
// graph was written.
bool SaveGraphAs(ui::CommonDialog& dialog, const GraphWindowRef& window);

// Completes a template the chart has just written (DrawMode 11) with the program's data lines:
// replaces every line holding "GraphData=" with one built afresh, or appends "RandomData=0", the
// GraphData line and the XPosData line. Moves the chart's ThisSet and ThisPoint (to the last set).
void WriteTemplateDataLines(const QString& path, chart::ChartControl& graph);
// The two data lines, without their line ends.
QString GraphDataLine(chart::ChartControl& graph);
QString XPosDataLine(chart::ChartControl& graph);

// Writes the graph as an image in the format the path's extension names: drawn with drawMode (2
// before a metafile, 3 before other images), then DrawMode 6. On a screen wider than 12000 twips
// the image is 1.15 times the chart's size each way. The enlargement is the image's alone: the
// chart is back at its own size afterwards on every way out, so that its window shows it whole
// and the same graph always gives the same image.
void WriteImage(chart::ChartControl& graph, const QString& path, int drawMode);

// Loads a template into a new graph window's chart and draws it: GraphFile, GraphName, DrawMode 9,
// DrawMode 2, Visible. Raises 53 or 380 (with the reason) when the template cannot be shown.
void LoadTemplate(chart::ChartControl& graph, const QString& path, const QString& fileTitle);

// The file dialogs of the open commands; each returns false on Cancel.
bool ChooseTemplate(ui::CommonDialog& dialog);    // Open Graphics Server Template
bool ChooseGraphFile(ui::CommonDialog& dialog);   // Open Graph (templates and pictures)
bool ChoosePictureFile(ui::CommonDialog& dialog); // Open Graph (Picture)
// Whether a path chosen in Open Graph names a template: its name ends in ".gsp", in any case (a
// picture in a folder such as "old.gsp.d" is a picture).
bool IsTemplatePath(const QString& path);

// Save Equation As: the text and one CR LF, in a single-byte character set. False on Cancel;
// a failure to write shows its reason.
bool SaveEquationAs(ui::CommonDialog& dialog, const QString& text);

// Calls a graph window's SavedGraph; the program installs the call that knows the graph windows.
std::function<void(forms::Form& graphWindow)>& SavedGraphCall();

// Makes metafiles readable wherever pictures are read (picture windows and picture fields).
void InstallMetafileReader();

} // namespace output
