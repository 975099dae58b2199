#pragma once

#include <QImage>
#include <QString>

namespace ui {

// The system clipboard as the commands use it: emptied, given a text or a picture, read back.
namespace Clipboard {
void Clear();
void SetText(const QString& text);
QString GetText();
void SetImage(const QImage& image);
QImage GetImage();
} // namespace Clipboard

} // namespace ui
