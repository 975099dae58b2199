/*
 * Picks an image format from the file extension, paints the scene into a bitmap and writes it out.
 * Metafiles branch off to WmfWriter before any bitmap exists. Other formats are encoded completely
 * in memory and handed to vb::replaceFile last, so an encoding failure raises its error before the
 * target is touched.
 */
#include "chart/io/ImageWriter.h"

#include "chart/io/PngEncoder.h"
#include "chart/io/WmfWriter.h"
#include "vb/AppError.h"
#include "vb/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace chart {

ImageWriter::Format ImageWriter::formatOf(const QString& path) {
    // Only the part after the last dot counts, so "sales.2.PNG" is a png.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QStringLiteral("png")) return Format::Png;
    if (ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg")) return Format::Jpeg;
    if (ext == QStringLiteral("bmp")) return Format::Bmp;
    if (ext == QStringLiteral("wmf")) return Format::Wmf;
    return Format::Unknown;
}

QImage ImageWriter::render(const ChartScene& scene, ChartPainter::Mode mode) {
    // A dimension that rounds to 0 would make a null image that cannot be painted on, hence the
    // minimum of one pixel.
    const QSize size(std::max(1, int(std::lround(scene.size.width()))),
                     std::max(1, int(std::lround(scene.size.height()))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 metres, so 96 dpi is stored as 3780 dots per metre; this lets the file
    // keep its physical size.
    image.setDotsPerMeterX(int(std::lround(scene.dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(scene.dpi / 0.0254)));
    image.fill(scene.background);
    QPainter painter(&image);
    ChartPainter::paint(scene, painter, mode);
    return image;
}

void ImageWriter::write(const ChartScene& scene, const QString& path) {
    const Format format = formatOf(path);
    const char* name = nullptr;
    switch (format) {
    case Format::Png:
        name = "png";
        break;
    case Format::Jpeg:
        name = "jpeg";
        break;
    case Format::Bmp:
        name = "bmp";
        break;
    case Format::Wmf:
        WmfWriter::save(scene, path);
        return;
    case Format::Unknown:
        // Raised before the folder check, so a bad extension is reported even when the folder is
        // missing too.
        throw vb::AppError(vb::err::InvalidPropertyValue,
                           QStringLiteral("The image file's extension names no image format: %1").arg(path));
    }
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists())
        throw vb::AppError(vb::err::PathNotFound, QStringLiteral("Path not found: %1").arg(path));
    QImage image = render(scene);
    // An opaque chart needs no alpha channel, which makes its file smaller and quicker to write.
    const bool opaque = scene.background.alpha() == 255;
    QByteArray bytes;
    if (format == Format::Png) {
        bytes = PngEncoder::encode(image, opaque);
        // An empty array is the encoder's only failure signal, so it has to be turned into an
        // error here.
        if (bytes.isEmpty())
            throw vb::AppError(vb::err::PathFileAccess,
                               QStringLiteral("Path/File access error: %1 (out of memory)").arg(path));
    } else {
        // Drops the alpha channel for both JPEG and BMP, whatever the background's alpha is.
        image = image.convertToFormat(QImage::Format_RGB32);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, name);
        if (format == Format::Jpeg) writer.setQuality(90);
        if (!writer.write(image))
            throw vb::AppError(
                vb::err::PathFileAccess,
                QStringLiteral("Path/File access error: %1 (%2)").arg(path, writer.errorString()));
    }
    image = QImage(); // not held while the file is replaced
    vb::replaceFile(path, bytes);
}

} // namespace chart
