#pragma once

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartScene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace chart {

// The state one layout works on: the drawn model, the scene being built, the target and the fonts.
// Kinds lay themselves out into contentRect, the room left by the titles and the legend.
class LayoutContext {
public:
    LayoutContext(const ChartModel& model, ChartScene& scene, QSizeF pixels, double dpi);

    const ChartModel& model;
    ChartScene& scene;
    QSizeF pixels;
    double dpi;
    double sizeFactor; // 1 for a chart of about 640 x 420 at 96 dpi; bigger charts get bigger text
    QRectF contentRect;
    // Where a kind wants the centres of its axis titles (a 3D box: beside its slanting axes, which
    // the bands along the plot are far from); unset: along the plot.
    struct AxisTitlePlaces {
        std::optional<QPointF> bottom, left, right;
    } axisTitlePlaces;

    // Pixel-sized fonts of the text groups (ChartModel::FontGroup), with FontSize and FontStyle.
    const QFont& font(int group) const { return fonts_[size_t(group)]; }
    const QFontMetricsF& metrics(int group) const { return *metrics_[size_t(group)]; }
    // A length given in points at 96 dpi, in pixels of this target, grown with the chart.
    double px(double points) const { return points * dpi / 72.0 * sizeFactor; }
    // A stroke width: not grown as fast as text, so lines stay fine on big charts.
    double stroke(double pixelsAt96) const;

    QColor seriesColour(int set) const; // the set's colour of the cycle
    QColor colour(int number) const;    // any colour number, with the model's Palette
    // The colour of a point: its ColorData when written, else the set's colour.
    QColor pointColour(int set, int point) const;
    static MarkerShape seriesMarker(int set);
    static Qt::PenStyle seriesDash(int set);
    static Qt::PenStyle patternDash(int pattern); // OverlayPattern 0..7

    // Primitive helpers: each adds one primitive and returns it for further touches.
    ScenePrimitive& addText(const QString& text, const QRectF& box, int flags, int group, PrimitiveRole role,
                            const QColor& colour = QColor(40, 40, 40), double angle = 0);
    ScenePrimitive& addLine(const QPointF& a, const QPointF& b, const QPen& pen, PrimitiveRole role);
    ScenePrimitive& addPolyline(const QPolygonF& pts, const QPen& pen, PrimitiveRole role);
    ScenePrimitive& addPolygon(const QPolygonF& pts, const QPen& pen, const QBrush& brush,
                               PrimitiveRole role);
    ScenePrimitive& addRect(const QRectF& r, const QPen& pen, const QBrush& brush, PrimitiveRole role);
    // Symbols of a set at the given points, filled in `fill`. Filled shapes are outlined a shade
    // darker, except in a dense cloud, where outlines would merge into a dark smear; the cross and
    // the plus are strokes only, and keep a pen in the fill colour at every size.
    ScenePrimitive& addMarkers(const QPolygonF& at, std::vector<int> pointNumbers, int set, MarkerShape shape,
                               double size, const QColor& fill, PrimitiveRole role = PrimitiveRole::Marker);
    static bool strokedOnly(MarkerShape shape) {
        return shape == MarkerShape::Cross || shape == MarkerShape::Plus;
    }
    // The size a text takes in a group's font.
    QSizeF textSize(const QString& text, int group) const;
    QString elided(const QString& text, int group, double width) const;

private:
    std::array<QFont, ChartModel::FontGroupCount> fonts_;
    std::array<std::unique_ptr<QFontMetricsF>, ChartModel::FontGroupCount> metrics_;
};

} // namespace chart
