/*
 * Turns a model into a scene of primitives for a given pixel size and dpi. The work goes through a
 * fixed sequence: background, title and legend, the plot of the chosen kind, then the axis titles,
 * all sharing one LayoutContext that writes into the same scene. The kind is picked by the
 * GraphType number from layout objects that are created once and reused for later charts.
 */
#include "chart/ChartLayout.h"

#include "chart/Area3DLayout.h"
#include "chart/Bar3DLayout.h"
#include "chart/BoxWhiskerLayout.h"
#include "chart/BubbleLayout.h"
#include "chart/CartesianLayout.h"
#include "chart/ChartColors.h"
#include "chart/ChartFrame.h"
#include "chart/EmptyKindLayout.h"
#include "chart/GanttLayout.h"
#include "chart/KindLayout.h"
#include "chart/LayoutContext.h"
#include "chart/Pie3DLayout.h"
#include "chart/PieLayout.h"
#include "chart/PolarLayout.h"
#include "chart/Scatter3DLayout.h"
#include "chart/StockLayout.h"
#include "chart/SurfaceLayout.h"
#include "chart/TapeLayout.h"

namespace chart {

// Returns a reference to a function-local static, which is built on first use and lives until the
// program ends. The objects are const and shared by all charts, so what belongs to one layout run
// must live in the LayoutContext.
const KindLayout& ChartLayout::kindFor(int graphType) {
    static const EmptyKindLayout empty;
    static const CartesianLayout cartesian;
    switch (graphType) {
    // Each kind plugs in here with its own file.
    case 3:  // bar
    case 6:  // line
    case 7:  // log/lin
    case 8:  // area
    case 9:  // scatter
    case 15: // log/log
    case 16: // lin/log
        return cartesian;
    case 4: {
        static const Bar3DLayout bar3d;
        return bar3d;
    }
    case 10: {
        static const PolarLayout polar;
        return polar;
    }
    case 1: {
        static const PieLayout pie;
        return pie;
    }
    case 2: {
        static const Pie3DLayout pie3d;
        return pie3d;
    }
    case 5: {
        static const GanttLayout gantt;
        return gantt;
    }
    case 11: {
        // StockLayout serves three graph types. The form given here is what tells 11, 18 and 19
        // apart, so each needs its own static object.
        static const StockLayout hlc(StockLayout::Form::HighLowClose);
        return hlc;
    }
    case 12: {
        static const BubbleLayout bubble;
        return bubble;
    }
    case 17: {
        static const BoxWhiskerLayout box;
        return box;
    }
    case 18: {
        static const StockLayout ohlc(StockLayout::Form::OpenHighLowClose);
        return ohlc;
    }
    case 19: {
        static const StockLayout candles(StockLayout::Form::Candlestick);
        return candles;
    }
    case 13: {
        static const TapeLayout tape;
        return tape;
    }
    case 14: {
        static const Area3DLayout area3d;
        return area3d;
    }
    case 20: {
        static const SurfaceLayout surface;
        return surface;
    }
    case 21: {
        static const Scatter3DLayout scatter3d;
        return scatter3d;
    }
    default:
        // A number without a case still gives a usable object, so callers need no null test.
        return empty;
    }
}

ChartScene ChartLayout::blank(const ChartModel& model, QSizeF pixels, double dpi) {
    ChartScene scene;
    scene.size = pixels;
    scene.dpi = dpi;
    scene.background = ChartColors::fromNumber(model.Background(), model.Palette());
    ScenePrimitive bg;
    bg.shape = PrimitiveShape::Rect;
    bg.role = PrimitiveRole::Background;
    bg.rect = QRectF(QPointF(0, 0), pixels);
    bg.brush = QBrush(scene.background);
    // The background goes in as the first primitive, before anything a layout adds.
    scene.add(std::move(bg));
    return scene;
}

ChartScene ChartLayout::layout(const ChartModel& model, QSizeF pixels, double dpi) {
    // Numbers near the largest double are drawn at a bound far below it, so that ranges, stacks,
    // pie totals and projections stay finite; the model itself keeps them as written.
    constexpr double drawable = 1e300;
    // Copies the model only when a number is too large. The second call does not come back here:
    // clampTo leaves at most 1e300 and exceeds() asks for more than that, so 1e305 becomes 1e300
    // and passes.
    if (model.exceeds(drawable)) {
        ChartModel bounded = model;
        bounded.clampTo(drawable);
        return layout(bounded, pixels, dpi);
    }
    ChartScene scene = blank(model, pixels, dpi);
    // Below 2 pixels in either direction the scene keeps its background and nothing else.
    if (pixels.width() < 2 || pixels.height() < 2) return scene;
    LayoutContext ctx(model, scene, pixels, dpi);
    const KindLayout& kind = kindFor(model.GraphType());
    ChartFrame frame(ctx);
    // The order of these three calls is fixed: the frame sets contentRect for the kind, and the
    // axis titles need the plotRect that the kind leaves in the scene.
    frame.placeTitleAndLegend(kind.legendEntries(ctx));
    kind.layout(ctx);
    frame.placeAxisTitles();
    return scene;
}

} // namespace chart
