/*
 * Turns a scene's hit regions into an HTML image map and appends it to the model's map file.
 * mapElement builds the text, choosing link and description for each region, and areaOf formats
 * the shape; append checks the path first and then writes the UTF-8 bytes.
 */
#include "chart/io/ImageMapWriter.h"

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartScene.h"
#include "vb/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace chart {

namespace {

QString coord(double v) {
    return QString::number(std::lround(v));
}

QString pointsOf(const QPolygonF& polygon) {
    QStringList out;
    for (const QPointF& p : polygon) out << coord(p.x()) << coord(p.y());
    return out.join(u',');
}

QString areaOf(const HitRegion& h, const QString& link, const QString& alt) {
    QString shape, coords;
    switch (h.kind) {
    case HitRegion::Kind::Rect: {
        const QRectF r = h.rect();
        shape = QStringLiteral("RECT");
        coords = QStringList{coord(r.left()), coord(r.top()), coord(r.right()), coord(r.bottom())}.join(u',');
        break;
    }
    case HitRegion::Kind::Ellipse: {
        const QRectF r = h.rect();
        shape = QStringLiteral("CIRCLE");
        // A circle has one radius, so half the shorter side is used and the area stays within the
        // region's rectangle. The floor of 1 keeps a tiny marker from rounding to a radius of 0.
        coords = QStringList{coord(r.center().x()), coord(r.center().y()),
                             coord(std::max(1.0, std::min(r.width(), r.height()) / 2))}
                     .join(u',');
        break;
    }
    case HitRegion::Kind::Polygon:
    case HitRegion::Kind::Hull:
        shape = QStringLiteral("POLY");
        coords = pointsOf(h.outline());
        break;
    }
    // Passing the four strings in one call substitutes them in a single pass, so a link that
    // itself contains %1 is left as it is.
    return QStringLiteral("<AREA SHAPE=\"%1\" COORDS=\"%2\" HREF=\"%3\" ALT=\"%4\">")
        .arg(shape, coords, link.toHtmlEscaped(), alt.toHtmlEscaped());
}

} // namespace

QString ImageMapWriter::mapElement(const ChartScene& scene, const ChartModel& m) {
    QString out = QStringLiteral("<MAP NAME=\"%1\">\r\n").arg(m.MapName().toHtmlEscaped());
    // Walked backwards, so the region added last is listed first and wins where areas overlap.
    for (auto it = scene.hitRegions.rbegin(); it != scene.hitRegions.rend(); ++it) {
        const int point = it->point;
        const QString link = point >= 1 && point <= m.NumPoints() ? m.MapRefString(point) : QString();
        const QString legend = it->set >= 1 && it->set <= m.NumSets() ? m.legend(it->set) : QString();
        const QString label = point >= 1 && point <= m.NumPoints() ? m.label(point) : QString();
        // Missing names fall back to numbers: set 2, point 3 reads "Set 2, point 3", or "Sales,
        // March" when both legend and label exist. An overlay region, numbered beyond NumSets, has
        // no legend here.
        QString alt = legend.isEmpty() ? QStringLiteral("Set %1").arg(it->set) : legend;
        alt += label.isEmpty() ? QStringLiteral(", point %1").arg(point) : QStringLiteral(", %1").arg(label);
        out += areaOf(*it, link, alt) + QStringLiteral("\r\n");
    }
    out += QStringLiteral("</MAP>\r\n");
    return out;
}

void ImageMapWriter::append(const ChartScene& scene, const ChartModel& m) {
    const QString path = m.MapFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists())
        throw vb::AppError(vb::err::PathNotFound, QStringLiteral("Path not found: %1").arg(path));
    QFile f(path);
    // Append mode keeps earlier content, so repeated calls add further maps to the same file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
    const QByteArray bytes = mapElement(scene, m).toUtf8();
    if (f.write(bytes) != bytes.size())
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
}

} // namespace chart
