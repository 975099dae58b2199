/*
 * Renders SVG pictures into pixmaps and gathers four sizes of one into an icon; a missing picture
 * gives a null pixmap and so an empty icon.
 */
#include "app/Icons.h"

#include "app/App.h"

#include <QPainter>
#include <QSvgRenderer>

namespace app {

QPixmap Icons::picture(const QString& resourcePath, const QSize& size, qreal devicePixelRatio) {
    App::ensureResources();
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid() || size.isEmpty()) return QPixmap();
    // The pixmap holds physical pixels while painting uses logical ones: 16 x 16 at ratio 2 makes
    // 32 x 32 pixels, filled by a 16 x 16 rectangle.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

QIcon Icons::icon(const QString& name) {
    QIcon icon;
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    for (int s : {16, 24, 32, 48}) {
        const QPixmap pm = picture(path, QSize(s, s));
        if (!pm.isNull()) icon.addPixmap(pm);
    }
    return icon;
}

QIcon Icons::programIcon() {
    return icon(QStringLiteral("program"));
}

} // namespace app
