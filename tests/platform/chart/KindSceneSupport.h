#pragma once

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartScene.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <utility>
#include <vector>

// Small helpers for the scene tests of the pie, stock, Gantt, bubble, box-whisker and 3D kinds.
namespace kinds_test {

// The scene of a model as the chart lays it out.
chart::ChartScene sceneOf(const chart::ChartModel& m, QSizeF size = QSizeF(640, 420));
// The model painted into an image, in colour or as for a monochrome printer.
QImage pictureOf(const chart::ChartModel& m, QSize size, bool monochrome = false);
// Writes the picture afresh to the build folder's test output (chart/<name>.png), reads the file back
// and checks it: not blank, and (in colour) every colour the data are painted in present. Returns
// the path.
QString savePicture(const chart::ChartModel& m, const QString& name, QSize size = QSize(760, 480),
                    bool monochrome = false);
// Sets NumSets x NumPoints values from f(set, point).
void fill(chart::ChartModel& m, int sets, int points, const std::function<double(int, int)>& f);
// The (set, point) a click at the centre of (set, point)'s region reports; (0, 0) when nothing is hit.
std::pair<int, int> clickAtCentreOf(const chart::ChartScene& scene, int set, int point);
// Draws the model in a chart control of the given size, clicks at the centre the control reports for
// each (set, point), and returns what each click's PointClick said ((0, 0) when there was none, or
// when the control has no centre for it).
std::vector<std::pair<int, int>> clicksOnControl(const chart::ChartModel& m,
                                                 const std::vector<std::pair<int, int>>& targets,
                                                 QSize size = QSize(640, 420));
// Primitives of one role that belong to data (set > 0).
std::vector<const chart::ScenePrimitive*> dataWithRole(const chart::ChartScene& scene,
                                                       chart::PrimitiveRole role);
// Whether any two of the rectangles of texts of a role overlap.
bool textsOverlap(const chart::ChartScene& scene, chart::PrimitiveRole role);

} // namespace kinds_test
