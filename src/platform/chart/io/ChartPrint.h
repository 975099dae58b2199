#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace chart {

class ChartModel;
class ChartScene;

// Where DrawMode 5 prints: the program's printer, installed by the program.
class IChartPrinter {
public:
    virtual ~IChartPrinter() = default;
    virtual QPainter& painter() = 0; // the current page, the job begun
    virtual double dotsPerInch() const = 0;
};

// Printing the drawn graph from the scene the screen shows.
class ChartPrint {
public:
    // Where the graph goes, in inches from the printable area's top left corner: full page
    // (PrintInfo(12) = 1) is the printer's scale rectangle PrintInfo(6..9), which the graph, laid out
    // at its proportions, fills; otherwise the graph's screen size (or PrintInfo(4) x (5) when not 0)
    // at the offsets PrintInfo(2), (3).
    static QRectF placement(const ChartModel& m, QSizeF screenInches);
    // Paints the scene scaled into target (device pixels): PrintStyle 0 and 2 in monochrome, 1 and
    // 3 in colour, 2 and 3 with a border round the graph.
    static void paint(QPainter& painter, const ChartScene& scene, const ChartModel& m, const QRectF& target);
};

} // namespace chart
