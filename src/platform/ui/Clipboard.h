#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ui {

// The system clipboard as the commands use it: emptied, given a text or a picture, read back.
namespace Clipboard {
void Clear();
void SetText(const QString& text);
QString GetText();
void SetImage(const QImage& image);
// A picture with its metafile ("image/x-wmf") beside it, for programs that take the vector form.
void SetPicture(const QImage& image, const QByteArray& metafile);
QImage GetImage();
} // namespace Clipboard

} // namespace ui
