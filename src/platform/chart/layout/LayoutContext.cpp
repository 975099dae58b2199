#include "chart/layout/LayoutContext.h"

#include "chart/model/ChartColors.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
// Default sizes in points of the title, axis titles, labels and legend.
constexpr double kBasePoints[ChartModel::FontGroupCount] = {13.0, 9.5, 8.0, 8.5};
} // namespace

LayoutContext::LayoutContext(const ChartModel& m, ChartScene& s, QSizeF px, double d)
    : model(m), scene(s), pixels(px), dpi(d > 0 ? d : 96.0) {
    // Text follows the physical size of the chart: small charts (the splash, thumbnails) get smaller
    // text so the graph keeps room, large ones a little more, within bounds that stay readable.
    const double w96 = pixels.width() * 96.0 / dpi, h96 = pixels.height() * 96.0 / dpi;
    const double area = std::sqrt(std::max(w96, 1.0) * std::max(h96, 1.0));
    sizeFactor = std::clamp(area / std::sqrt(640.0 * 420.0), 0.72, 1.3);
    contentRect = QRectF(QPointF(0, 0), pixels);
    for (int g = 0; g < ChartModel::FontGroupCount; ++g) {
        QFont f(QStringLiteral("DejaVu Sans"));
        const double points = kBasePoints[g] * model.fontSizePercent(g) / 100.0;
        f.setPixelSize(std::max(6, int(std::lround(points * dpi / 72.0 * sizeFactor))));
        const int style = model.fontStyleBits(g);
        f.setItalic(style & 1);
        f.setWeight((style & 2) ? QFont::Bold
                                : (g == ChartModel::TitleFont ? QFont::DemiBold : QFont::Normal));
        f.setUnderline(style & 4);
        f.setHintingPreference(QFont::PreferNoHinting);
        fonts_[size_t(g)] = f;
        metrics_[size_t(g)] = std::make_unique<QFontMetricsF>(f);
    }
}

double LayoutContext::stroke(double at96) const {
    return at96 * dpi / 96.0 * std::sqrt(sizeFactor);
}

QColor LayoutContext::seriesColour(int set) const {
    return ChartColors::series(set, model.Palette());
}

QColor LayoutContext::colour(int number) const {
    return ChartColors::fromNumber(number, model.Palette());
}

QColor LayoutContext::pointColour(int set, int point) const {
    const int n = model.colorNumber(set, point);
    return n < 0 ? seriesColour(set) : colour(n);
}

MarkerShape LayoutContext::seriesMarker(int set) {
    static const MarkerShape shapes[] = {
        MarkerShape::Circle,       MarkerShape::Square, MarkerShape::Triangle, MarkerShape::Diamond,
        MarkerShape::TriangleDown, MarkerShape::Star,   MarkerShape::Cross,    MarkerShape::Plus};
    return shapes[size_t(std::max(set, 1) - 1) % 8];
}

Qt::PenStyle LayoutContext::seriesDash(int set) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    return styles[size_t(std::max(set, 1) - 1) % 5];
}

Qt::PenStyle LayoutContext::patternDash(int pattern) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    return styles[size_t(std::clamp(pattern, 0, 7))];
}

ScenePrimitive& LayoutContext::addText(const QString& text, const QRectF& box, int flags, int group,
                                       PrimitiveRole role, const QColor& colour, double angle) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Text;
    p.role = role;
    p.text = text;
    p.rect = box;
    p.textFlags = flags;
    p.font = font(group);
    p.pen = QPen(colour);
    p.angle = angle;
    return scene.add(std::move(p));
}

ScenePrimitive& LayoutContext::addLine(const QPointF& a, const QPointF& b, const QPen& pen,
                                       PrimitiveRole role) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Polyline;
    p.role = role;
    p.points = QPolygonF{a, b};
    p.pen = pen;
    return scene.add(std::move(p));
}

ScenePrimitive& LayoutContext::addPolyline(const QPolygonF& pts, const QPen& pen, PrimitiveRole role) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Polyline;
    p.role = role;
    p.points = pts;
    p.pen = pen;
    return scene.add(std::move(p));
}

ScenePrimitive& LayoutContext::addPolygon(const QPolygonF& pts, const QPen& pen, const QBrush& brush,
                                          PrimitiveRole role) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Polygon;
    p.role = role;
    p.points = pts;
    p.pen = pen;
    p.brush = brush;
    return scene.add(std::move(p));
}

ScenePrimitive& LayoutContext::addMarkers(const QPolygonF& at, std::vector<int> pointNumbers, int set,
                                          MarkerShape shape, double size, const QColor& fill,
                                          PrimitiveRole role) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Markers;
    p.role = role;
    p.set = set;
    p.marker = shape;
    p.markerSize = size;
    p.points = at;
    p.pointNumbers = std::move(pointNumbers);
    if (strokedOnly(shape)) {
        p.pen = QPen(fill, std::max(stroke(1.1), size * 0.28), Qt::SolidLine, Qt::FlatCap);
        p.brush = Qt::NoBrush;
    } else {
        p.pen = size < px(3.5) ? QPen(Qt::NoPen) : QPen(fill.darker(140), stroke(0.8));
        p.brush = QBrush(fill);
    }
    return scene.add(std::move(p));
}

ScenePrimitive& LayoutContext::addRect(const QRectF& r, const QPen& pen, const QBrush& brush,
                                       PrimitiveRole role) {
    ScenePrimitive p;
    p.shape = PrimitiveShape::Rect;
    p.role = role;
    p.rect = r;
    p.pen = pen;
    p.brush = brush;
    return scene.add(std::move(p));
}

QSizeF LayoutContext::textSize(const QString& text, int group) const {
    const QFontMetricsF& fm = metrics(group);
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

QString LayoutContext::elided(const QString& text, int group, double width) const {
    return metrics(group).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

} // namespace chart
