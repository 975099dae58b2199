#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace app {

// The program's pictures, drawn from the compiled-in SVG files without relying on an icon plug-in.
class Icons {
public:
    // ":/icons/<name>.svg" as an icon with the sizes toolbars and menus ask for.
    static QIcon icon(const QString& name);
    // Any compiled-in SVG picture drawn at the given size in device-independent pixels; a null
    // pixmap when the picture is missing.
    static QPixmap picture(const QString& resourcePath, const QSize& size, qreal devicePixelRatio = 1.0);
    // The program's own icon.
    static QIcon programIcon();
};

} // namespace app
