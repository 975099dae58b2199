#pragma once

#include "chart/layout/axes/AxisScale.h"

#include <QRectF>
#include <QString>
#include <functional>

namespace chart {

class ChartModel;
class LayoutContext;

// The X and Y axes (and the second Y axis of an overlay) of the cartesian kinds: picks the plot
// rectangle so that every tick label fits, and draws axis lines, ticks, grid lines and labels.
// The X axis is numeric (a value scale) or categorical (slot p for point p, labelled by a function
// of p, ticks every TickEvery and labels every LabelEvery points, thinned further so that labels
// never overlap).
class CartesianAxes {
public:
    enum class XKind { Numeric, Categorical };

    struct Setup {
        XKind xKind = XKind::Numeric;
        double xMin = 0, xMax = 1; // data range of a numeric X axis, or the slot range
        bool xLog = false;
        int points = 1;                            // categorical: slots 1..points
        std::function<QString(int)> categoryLabel; // categorical: the label of point p
        double yMin = 0, yMax = 1;
        bool yLog = false;
        bool yFixed = false; // yMin..yMax kept as given (YAxisMin..YAxisMax)
        bool hasY2 = false;
        double y2Min = 0, y2Max = 1;
        bool y2MinorTicks = false;
        int xStyle = 0, yStyle = 0; // 0 axis, 1 axis with grid lines, 2 hidden
        int tickEvery = 1, labelEvery = 1;
        bool ticksBetween = false; // categorical: ticks and grid lines between the slots (bars)
    };

    // Categorical axes of count slots named by label, over lo..hi unless the model fixes the Y range
    // (YAxisMin below YAxisMax), in the model's axis styles.
    static Setup slots(const ChartModel& m, int count, std::function<QString(int)> label, double lo,
                       double hi);

    CartesianAxes(LayoutContext& ctx, Setup setup);

    // Chooses scales and the plot rectangle inside room.
    void fit(const QRectF& room);
    // What every kind on these axes does first: fits them into the kind's room, records the plot
    // and the axis ranges in the scene (for SDKInfo and the clip) and draws the grid under the data.
    const QRectF& place();
    // Grid lines first (under the data), then the axes themselves.
    void drawGrid() const;
    void drawAxes() const;

    const QRectF& plot() const { return plot_; }
    const AxisScale& x() const { return x_; }
    const AxisScale& y() const { return y_; }
    const AxisScale& y2() const { return y2_; }
    bool hasY2() const { return setup_.hasY2; }
    double mapX(double v) const;
    double mapY(double v) const;
    double mapY2(double v) const;
    // Pixel x of the centre of slot p (categorical), and the slot width in pixels.
    double slotX(int p) const { return mapX(double(p)); }
    double slotWidth() const;

private:
    struct XLabel {
        double at; // pixel x
        QString text;
        double value; // the tick value, or the point number of a category
    };
    AxisScale makeY(double lo, double hi, bool log, bool fixed, double length) const;
    void chooseXLabels();
    double yLabelWidth(const AxisScale& s) const;

    LayoutContext& ctx_;
    Setup setup_;
    QRectF plot_;
    AxisScale x_, y_, y2_;
    std::vector<double> xTicks_; // pixel x of the X ticks
    std::vector<XLabel> xLabels_;
    bool rotateX_ = false;
    double xLabelHeight_ = 0;
};

} // namespace chart
