#include "chart/ChartLayout.h"

#include "chart/ChartColors.h"
#include "chart/ChartFrame.h"
#include "chart/EmptyKindLayout.h"
#include "chart/KindLayout.h"
#include "chart/LayoutContext.h"

namespace chart {

const KindLayout& ChartLayout::kindFor(int graphType) {
    static const EmptyKindLayout empty;
    switch (graphType) {
    // Each kind plugs in here with its own file.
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
