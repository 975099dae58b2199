#include "chart/layout/ChartLayout.h"

#include "chart/layout/ChartFrame.h"
#include "chart/layout/LayoutContext.h"
#include "chart/layout/kinds/Area3DLayout.h"
#include "chart/layout/kinds/Bar3DLayout.h"
#include "chart/layout/kinds/BoxWhiskerLayout.h"
#include "chart/layout/kinds/BubbleLayout.h"
#include "chart/layout/kinds/CartesianLayout.h"
#include "chart/layout/kinds/EmptyKindLayout.h"
#include "chart/layout/kinds/GanttLayout.h"
#include "chart/layout/kinds/KindLayout.h"
#include "chart/layout/kinds/Pie3DLayout.h"
#include "chart/layout/kinds/PieLayout.h"
#include "chart/layout/kinds/PolarLayout.h"
#include "chart/layout/kinds/Scatter3DLayout.h"
#include "chart/layout/kinds/StockLayout.h"
#include "chart/layout/kinds/SurfaceLayout.h"
#include "chart/layout/kinds/TapeLayout.h"
#include "chart/model/ChartColors.h"

namespace chart {

const KindLayout& ChartLayout::kindFor(int graphType) {
    static const EmptyKindLayout empty;
    static const CartesianLayout cartesian;
    switch (GraphType(graphType)) {
    // Each kind plugs in here with its own file.
    case GraphType::Bar:
    case GraphType::Line:
    case GraphType::LogLin:
    case GraphType::Area:
    case GraphType::Scatter:
    case GraphType::LogLog:
    case GraphType::LinLog:
        return cartesian;
    case GraphType::Bar3D: {
        static const Bar3DLayout bar3d;
        return bar3d;
    }
    case GraphType::Polar: {
        static const PolarLayout polar;
        return polar;
    }
    case GraphType::Pie: {
        static const PieLayout pie;
        return pie;
    }
    case GraphType::Pie3D: {
        static const Pie3DLayout pie3d;
        return pie3d;
    }
    case GraphType::Gantt: {
        static const GanttLayout gantt;
        return gantt;
    }
    case GraphType::HighLowClose: {
        static const StockLayout hlc(StockLayout::Form::HighLowClose);
        return hlc;
    }
    case GraphType::Bubble: {
        static const BubbleLayout bubble;
        return bubble;
    }
    case GraphType::BoxWhisker: {
        static const BoxWhiskerLayout box;
        return box;
    }
    case GraphType::OpenHighLowClose: {
        static const StockLayout ohlc(StockLayout::Form::OpenHighLowClose);
        return ohlc;
    }
    case GraphType::Candlestick: {
        static const StockLayout candles(StockLayout::Form::Candlestick);
        return candles;
    }
    case GraphType::Tape: {
        static const TapeLayout tape;
        return tape;
    }
    case GraphType::Area3D: {
        static const Area3DLayout area3d;
        return area3d;
    }
    case GraphType::Surface: {
        static const SurfaceLayout surface;
        return surface;
    }
    case GraphType::Scatter3D: {
        static const Scatter3DLayout scatter3d;
        return scatter3d;
    }
    default:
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
    scene.add(std::move(bg));
    return scene;
}

ChartScene ChartLayout::layout(const ChartModel& model, QSizeF pixels, double dpi) {
    // Numbers near the largest double are drawn at a bound far below it, so that ranges, stacks,
    // pie totals and projections stay finite; the model itself keeps them as written.
    constexpr double drawable = 1e300;
    if (model.exceeds(drawable)) {
        ChartModel bounded = model;
        bounded.clampTo(drawable);
        return layout(bounded, pixels, dpi);
    }
    ChartScene scene = blank(model, pixels, dpi);
    if (pixels.width() < 2 || pixels.height() < 2) return scene;
    LayoutContext ctx(model, scene, pixels, dpi);
    const KindLayout& kind = kindFor(model.GraphType());
    ChartFrame frame(ctx);
    frame.placeTitleAndLegend(kind.legendEntries(ctx));
    kind.layout(ctx);
    frame.placeAxisTitles();
    return scene;
}

} // namespace chart
