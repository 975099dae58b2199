#include "chart/scene/ChartPainter.h"

#include "chart/model/ChartColors.h"
#include "chart/scene/DenseLine.h"
#include "chart/scene/PolygonRasterizer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace chart {

namespace {

QPainterPath markerPath(MarkerShape shape, double size) {
    const double r = size / 2;
    QPainterPath path;
    switch (shape) {
    case MarkerShape::Circle:
        path.addEllipse(QPointF(0, 0), r, r);
        break;
    case MarkerShape::Square:
        path.addRect(QRectF(-r * 0.88, -r * 0.88, r * 1.76, r * 1.76));
        break;
    case MarkerShape::Triangle:
        path.moveTo(0, -r * 1.1);
        path.lineTo(r * 1.0, r * 0.7);
        path.lineTo(-r * 1.0, r * 0.7);
        path.closeSubpath();
        break;
    case MarkerShape::TriangleDown:
        path.moveTo(0, r * 1.1);
        path.lineTo(r * 1.0, -r * 0.7);
        path.lineTo(-r * 1.0, -r * 0.7);
        path.closeSubpath();
        break;
    case MarkerShape::Diamond:
        path.moveTo(0, -r * 1.15);
        path.lineTo(r * 1.0, 0);
        path.lineTo(0, r * 1.15);
        path.lineTo(-r * 1.0, 0);
        path.closeSubpath();
        break;
    case MarkerShape::Cross:
        path.moveTo(-r, -r);
        path.lineTo(r, r);
        path.moveTo(-r, r);
        path.lineTo(r, -r);
        break;
    case MarkerShape::Plus:
        path.moveTo(-r, 0);
        path.lineTo(r, 0);
        path.moveTo(0, -r);
        path.lineTo(0, r);
        break;
    case MarkerShape::Star:
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? r * 0.45 : r * 1.1;
            const QPointF q(rr * std::cos(a), rr * std::sin(a));
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        path.closeSubpath();
        break;
    }
    return path;
}

bool isFilledDataRole(PrimitiveRole role) {
    switch (role) {
    case PrimitiveRole::Bar:
    case PrimitiveRole::Area:
    case PrimitiveRole::Face3D:
    case PrimitiveRole::Slice:
    case PrimitiveRole::LegendSwatch:
        return true;
    default:
        return false;
    }
}

Qt::BrushStyle hatchFor(int set) {
    static const Qt::BrushStyle styles[] = {Qt::BDiagPattern,     Qt::FDiagPattern, Qt::CrossPattern,
                                            Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern,
                                            Qt::Dense5Pattern,    Qt::Dense6Pattern};
    return styles[size_t(std::max(set, 1) - 1) % (sizeof styles / sizeof styles[0])];
}

QPen monoPen(QPen pen) {
    if (pen.style() == Qt::NoPen) return pen;
    QColor g = ChartColors::grey(pen.color());
    // Lines must stay visible on white paper: grey them, but never lighter than mid grey.
    if (g.red() > 140 && pen.color() != Qt::white) g = QColor(110, 110, 110, g.alpha());
    pen.setColor(g);
    return pen;
}

// A marker drawn once into an image and stamped at every point: far quicker than filling a path
// per point, and the same look on raster devices.
class MarkerSprite {
public:
    MarkerSprite(const ScenePrimitive& p, const QPen& pen, const QBrush& brush) {
        const double extent = p.markerSize * 1.3 + pen.widthF() + 2;
        half_ = int(std::ceil(extent / 2));
        image_ = QImage(2 * half_ + 1, 2 * half_ + 1, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        QPainter sp(&image_);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.translate(half_ + 0.5, half_ + 0.5);
        sp.setPen(pen);
        sp.setBrush(brush);
        sp.drawPath(markerPath(p.marker, p.markerSize));
    }
    void stamp(QPainter& painter, const QPolygonF& points, const QRectF& clip) const {
        for (const QPointF& q : points) {
            if (!clip.isNull() && !clip.contains(q)) continue;
            painter.drawImage(QPoint(int(std::floor(q.x())) - half_, int(std::floor(q.y())) - half_), image_);
        }
    }

private:
    QImage image_;
    int half_ = 0;
};

bool rasterDevice(const QPainter& painter) {
    const QPaintDevice* dev = painter.device();
    if (!dev) return false;
    const int type = dev->devType();
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

// Markers are stamped as they are: only where scene pixels are device pixels.
bool rasterWithoutScale(const QPainter& painter) {
    return rasterDevice(painter) && painter.worldTransform().type() <= QTransform::TxTranslate &&
           painter.device()->devicePixelRatioF() == 1.0;
}

// Filled faces go through a layer of device pixels: any raster device without rotation or shear.
bool rasterLayers(const QPainter& painter) {
    return rasterDevice(painter) && painter.worldTransform().type() <= QTransform::TxScale;
}

void paintPolygonLayer(QPainter& painter, const QRectF& bounds, const QPointF* points, const int* sizes,
                       const QRgb* premultiplied, int count, double grow);

bool isLarge(const QRectF& r) {
    return r.width() * r.height() > 40000;
}

// Long thin straight lines (grid lines across a 3D wall, the edges of its floor) as thin quads
// filled by the rasterizer: QPainter fills a stroke over its whole bounds, which for a long slanted
// line is most of the picture. Only for plain solid pens; false when the line is left to QPainter.
bool strokeLongLines(QPainter& painter, const QPen& pen, const QPolygonF& line) {
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || line.size() < 2)
        return false;
    const double width = pen.widthF() <= 0 ? 1.0 : pen.widthF();
    if (width > 4) return false;
    if (line.boundingRect().width() * line.boundingRect().height() < 20000) return false;
    std::vector<QPointF> quads;
    std::vector<int> sizes;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        if (len < 1e-9) continue;
        // Half the width across, and half of it along at each end, so that corners close.
        const QPointF along = d * (width / 2 / len), across(-along.y(), along.x());
        quads.insert(quads.end(),
                     {a - along + across, b + along + across, b + along - across, a - along - across});
        sizes.push_back(4);
    }
    if (sizes.empty()) return true;
    std::vector<QRgb> colours(sizes.size(), qPremultiply(pen.color().rgba()));
    QRectF bounds = line.boundingRect().adjusted(-width, -width, width, width);
    paintPolygonLayer(painter, bounds, quads.data(), sizes.data(), colours.data(), int(sizes.size()), 0.0);
    return true;
}

// A plain filled polygon: the kind a run of which may be filled by the rasterizer.
bool isPlainPolygon(const ScenePrimitive& p) {
    return p.shape == PrimitiveShape::Polygon && !p.clipToPlot && p.pen.style() == Qt::NoPen &&
           p.brush.style() == Qt::SolidPattern && p.points.size() >= 3 && p.points.size() <= 16;
}

// Fills polygons into a layer of their own and draws the layer: one image blit in place of
// thousands of QPainter fills (a dense 3D view has tens of thousands of small faces).
void paintPolygonLayer(QPainter& painter, const QRectF& bounds, const QPointF* points, const int* sizes,
                       const QRgb* premultiplied, int count, double grow) {
    // In device pixels (a high-density screen has two or more per scene pixel), so the layer is as
    // sharp as the painter's own fills would be.
    const QPaintDevice* dev = painter.device();
    const double dpr = dev->devicePixelRatioF() > 0 ? dev->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter.worldTransform() * QTransform::fromScale(dpr, dpr);
    const QRectF device(0, 0, dev->width() * dpr, dev->height() * dpr);
    const QRect area = (toDevice.mapRect(bounds) & device).toAlignedRect();
    if (area.isEmpty()) return;
    int total = 0;
    for (int i = 0; i < count; ++i) total += sizes[i];
    std::vector<QPointF> mapped(size_t(std::max(total, 0)));
    for (int i = 0; i < total; ++i) mapped[size_t(i)] = toDevice.map(points[i]);
    // Painting on an image of our own pixel format, unclipped, opaque and blending over: the faces go
    // straight into it, which saves making, clearing and blending a layer the size of the graph.
    // Any other state of the painter is honoured by drawing the layer through it.
    if (dev->devType() == QInternal::Image && !painter.hasClipping() && painter.opacity() == 1.0 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        QImage* target = static_cast<QImage*>(painter.device());
        if (target->format() == QImage::Format_ARGB32_Premultiplied && target->isDetached()) {
            PolygonRasterizer::fillMany(*target, mapped.data(), sizes, premultiplied, count, QPointF(0, 0),
                                        grow);
            return;
        }
    }
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    PolygonRasterizer::fillMany(layer, mapped.data(), sizes, premultiplied, count, QPointF(area.topLeft()),
                                grow);
    layer.setDevicePixelRatio(dpr);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(area.topLeft()) / dpr, layer);
    painter.restore();
}

// A line of many points left to right on an image of our own, in scene pixels: drawn column by
// column. False when it is left to QPainter.
bool paintDenseLine(QPainter& painter, const ScenePrimitive& p, const QPen& pen, const QRectF& clip) {
    // Dense: more than two points a pixel column on average (a line of 32,767 points across a
    // thousand columns, or one set of many across a few).
    const qsizetype n = p.points.size();
    if (n < 64 || double(n) <= 2 * std::max(p.points.back().x() - p.points.front().x(), 1.0) ||
        pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.widthF() > 4 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        !rasterWithoutScale(painter) || painter.device()->devType() != QInternal::Image)
        return false;
    QImage* target = static_cast<QImage*>(painter.device());
    if (target->format() != QImage::Format_ARGB32_Premultiplied || !target->isDetached() ||
        !DenseLine::suits(p.points))
        return false;
    const QPointF shift(painter.worldTransform().dx(), painter.worldTransform().dy());
    DenseLine::paint(*target, p.points.translated(shift), pen.widthF() <= 0 ? 1.0 : pen.widthF(),
                     qPremultiply(pen.color().rgba()), clip.translated(shift));
    return true;
}

void paintPolygonRun(QPainter& painter, const ScenePrimitive* first, const ScenePrimitive* last) {
    QRectF bounds;
    std::vector<QPointF> points;
    std::vector<int> sizes;
    std::vector<QRgb> colours;
    for (const ScenePrimitive* p = first; p != last; ++p) {
        bounds |= p->points.boundingRect();
        points.insert(points.end(), p->points.begin(), p->points.end());
        sizes.push_back(int(p->points.size()));
        colours.push_back(qPremultiply(p->brush.color().rgba()));
    }
    paintPolygonLayer(painter, bounds, points.data(), sizes.data(), colours.data(), int(sizes.size()), 0.0);
}

void paintMesh(QPainter& painter, const ScenePrimitive& p, bool raster, bool mono) {
    const size_t count = std::min(p.polygonSizes.size(), p.polygonColours.size());
    if (raster && !mono) {
        std::vector<QRgb> colours(count);
        for (size_t i = 0; i < count; ++i) colours[i] = qPremultiply(p.polygonColours[i]);
        // The faces of a mesh meet edge to edge: grown by a third of a pixel they close up.
        paintPolygonLayer(painter, p.points.boundingRect().adjusted(-1, -1, 1, 1), p.points.constData(),
                          p.polygonSizes.data(), colours.data(), int(count), 0.35);
        return;
    }
    painter.setPen(Qt::NoPen);
    // Grown by a third of a device pixel, as the layer's faces are, so that no seams show.
    const QTransform t = painter.worldTransform() * painter.deviceTransform();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), 1e-9);
    qsizetype at = 0;
    QPointF corners[16];
    for (size_t i = 0; i < count; ++i) {
        const int n = p.polygonSizes[i];
        if (at + n > p.points.size() || n > 16) break;
        std::copy(p.points.constData() + at, p.points.constData() + at + n, corners);
        PolygonRasterizer::growConvex(corners, n, 0.35 / scale);
        const QColor c = QColor::fromRgba(p.polygonColours[i]);
        painter.setBrush(mono ? ChartColors::grey(c) : c);
        painter.drawConvexPolygon(corners, n);
        at += n;
    }
}

// How one paint goes: onto what, in colour or not, and what the caller's painter already does.
struct PaintPass {
    const ChartScene& scene;
    QPainter& painter;
    bool mono, raster, layers, callerClips;
};

// The brush a primitive is filled with: on paper, greys; a set's fill light, so that the hatch of
// its own pattern drawn over it (below) tells the sets apart.
QBrush brushFor(const ScenePrimitive& p, bool mono) {
    QBrush brush = p.brush;
    if (!mono || brush.style() == Qt::NoBrush) return brush;
    if (isFilledDataRole(p.role) && p.set > 0) {
        const int g = qGray(brush.color().rgb());
        const int light = 255 - (255 - g) * 35 / 100;
        return QBrush(QColor(light, light, light));
    }
    brush.setColor(ChartColors::grey(brush.color()));
    return brush;
}

void paintPolygon(const PaintPass& pass, const ScenePrimitive& p, const QPen& pen, const QBrush& brush) {
    QPainter& painter = pass.painter;
    if (pass.layers && !pass.mono && !p.clipToPlot && brush.style() == Qt::SolidPattern &&
        p.points.size() >= 3 && p.points.size() <= 16 && isLarge(p.points.boundingRect())) {
        // A large face (a 3D floor or wall) is filled by the rasterizer, its outline by QPainter.
        const int n = int(p.points.size());
        const QRgb colour = qPremultiply(brush.color().rgba());
        paintPolygonLayer(painter, p.points.boundingRect(), p.points.constData(), &n, &colour, 1, 0.0);
        painter.setBrush(Qt::NoBrush);
        if (pen.style() != Qt::NoPen) {
            QPolygonF closed = p.points;
            closed << p.points.front();
            if (!strokeLongLines(painter, pen, closed)) painter.drawPolyline(closed);
        }
    } else {
        painter.drawPolygon(p.points);
    }
}

void paintPolyline(const PaintPass& pass, const ScenePrimitive& p, const QPen& pen) {
    QPainter& painter = pass.painter;
    painter.setBrush(Qt::NoBrush);
    // A long line is stroked in short runs: stroking it whole makes one huge outline whose filling
    // costs far more than the runs together. Round joins hide the seams.
    constexpr qsizetype run = 16;
    const qsizetype n = p.points.size();
    if (pass.layers && !pass.mono && !p.clipToPlot && n <= 5 && strokeLongLines(painter, pen, p.points))
        return;
    if (!pass.callerClips && paintDenseLine(painter, p, pen,
                                            p.clipToPlot ? pass.scene.plotRect.adjusted(-1, -1, 1, 1)
                                                         : QRectF(QPointF(0, 0), pass.scene.size)))
        return;
    // A dashed line is stroked whole, so that its dashes run on without a break.
    if (n <= 2 * run || pen.style() != Qt::SolidLine) {
        painter.drawPolyline(p.points);
    } else {
        for (qsizetype from = 0; from < n - 1; from += run)
            painter.drawPolyline(p.points.constData() + from, int(std::min(run + 1, n - from)));
    }
}

void paintText(QPainter& painter, const ScenePrimitive& p) {
    painter.setFont(p.font);
    if (p.angle == 0) {
        painter.drawText(p.rect, p.textFlags, p.text);
        return;
    }
    painter.save();
    painter.translate(p.rect.center());
    painter.rotate(-p.angle);
    painter.drawText(p.rect.translated(-p.rect.center()), p.textFlags, p.text);
    painter.restore();
}

void paintShape(const PaintPass& pass, const ScenePrimitive& p, const QPen& pen, const QBrush& brush) {
    QPainter& painter = pass.painter;
    switch (p.shape) {
    case PrimitiveShape::Rect:
        // A pixel-aligned fill without an outline (the background) needs no anti-aliasing.
        if (pen.style() == Qt::NoPen && brush.style() == Qt::SolidPattern && p.rect == p.rect.toRect() &&
            painter.worldTransform().type() <= QTransform::TxTranslate)
            painter.fillRect(p.rect, brush);
        else
            painter.drawRect(p.rect);
        break;
    case PrimitiveShape::Ellipse:
        painter.drawEllipse(p.rect);
        break;
    case PrimitiveShape::Polygon:
        paintPolygon(pass, p, pen, brush);
        break;
    case PrimitiveShape::Polyline:
        paintPolyline(pass, p, pen);
        break;
    case PrimitiveShape::Segments: {
        painter.setBrush(Qt::NoBrush);
        QVector<QLineF> lines;
        lines.reserve(p.points.size() / 2);
        for (qsizetype i = 0; i + 1 < p.points.size(); i += 2)
            lines.append(QLineF(p.points[i], p.points[i + 1]));
        painter.drawLines(lines);
        break;
    }
    case PrimitiveShape::Text:
        paintText(painter, p);
        break;
    case PrimitiveShape::Mesh:
        paintMesh(painter, p, pass.layers, pass.mono);
        break;
    case PrimitiveShape::Markers: {
        const QRectF clip = p.clipToPlot ? pass.scene.plotRect.adjusted(-p.markerSize, -p.markerSize,
                                                                        p.markerSize, p.markerSize)
                                         : QRectF();
        if (pass.raster && p.points.size() > 64) {
            MarkerSprite(p, pen, brush).stamp(painter, p.points, clip);
        } else {
            const QPainterPath shape = markerPath(p.marker, p.markerSize);
            for (const QPointF& q : p.points) painter.drawPath(shape.translated(q));
        }
        break;
    }
    }
}

// On paper, the hatch of the set's own pattern over a set's filled shape.
void paintHatch(QPainter& painter, const ScenePrimitive& p) {
    if (!isFilledDataRole(p.role) || p.set <= 0 || p.brush.style() == Qt::NoBrush) return;
    if (p.shape != PrimitiveShape::Rect && p.shape != PrimitiveShape::Polygon &&
        p.shape != PrimitiveShape::Ellipse)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(70, 70, 70), hatchFor(p.set)));
    if (p.shape == PrimitiveShape::Rect)
        painter.drawRect(p.rect);
    else if (p.shape == PrimitiveShape::Ellipse)
        painter.drawEllipse(p.rect);
    else
        painter.drawPolygon(p.points);
}

} // namespace

void ChartPainter::paint(const ChartScene& scene, QPainter& painter, Mode mode) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Lines drawn straight into the image honour the plot's clip, not one of the caller's.
    const PaintPass pass{scene,
                         painter,
                         mode == Mode::Monochrome,
                         rasterWithoutScale(painter),
                         rasterLayers(painter),
                         painter.hasClipping()};
    const bool mono = pass.mono;
    bool clipped = false;

    const ScenePrimitive* const begin = scene.primitives.data();
    const ScenePrimitive* const end = begin + scene.primitives.size();
    for (const ScenePrimitive* it = begin; it != end; ++it) {
        const ScenePrimitive& p = *it;
        if (pass.layers && !mono && !clipped && isPlainPolygon(p)) {
            const ScenePrimitive* stop = it;
            while (stop != end && isPlainPolygon(*stop)) ++stop;
            if (stop - it >= 48) {
                paintPolygonRun(painter, it, stop);
                it = stop - 1;
                continue;
            }
        }
        if (p.clipToPlot != clipped) {
            if (p.clipToPlot) {
                painter.save();
                painter.setClipRect(scene.plotRect.adjusted(-1, -1, 1, 1));
            } else {
                painter.restore();
            }
            clipped = p.clipToPlot;
        }
        const QPen pen = mono ? monoPen(p.pen) : p.pen;
        const QBrush brush = brushFor(p, mono);
        painter.setPen(pen);
        painter.setBrush(brush);
        paintShape(pass, p, pen, brush);
        if (mono) paintHatch(painter, p);
    }
    if (clipped) painter.restore();
    painter.restore();
}

} // namespace chart
