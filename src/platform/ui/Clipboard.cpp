#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui::Clipboard {

void Clear() {
    QGuiApplication::clipboard()->clear();
}
void SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
QString GetText() {
    return QGuiApplication::clipboard()->text();
}
void SetImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}
QImage GetImage() {
    return QGuiApplication::clipboard()->image();
}

} // namespace ui::Clipboard
