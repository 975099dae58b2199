/*
 * Passes text and pictures to and from the system clipboard through QClipboard, keeping no state
 * of its own.
 */
#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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
void SetPicture(const QImage& image, const QByteArray& metafile) {
    auto* mime = new QMimeData; // the clipboard takes it over
    mime->setImageData(image);
    // Without metafile bytes only the image is offered, so the clipboard doesn't announce a vector
    // format that has no content.
    if (!metafile.isEmpty()) mime->setData(QStringLiteral("image/x-wmf"), metafile);
    QGuiApplication::clipboard()->setMimeData(mime);
}
QImage GetImage() {
    return QGuiApplication::clipboard()->image();
}

} // namespace ui::Clipboard
