/*
 * Builds pictures from files, raw bytes or images, and gives their bytes back. Loading goes
 * through decode, which sends metafiles to an installed reader and other data to Qt's image
 * reader, limited to a few formats. A decoded picture keeps its source bytes beside the image; one
 * made from an image has none, so bytes() encodes it on request.
 */
#include "data/StdPicture.h"

#include "vb/AppError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>

namespace data {

namespace {
// A static inside the function is made on first use, so the reader can be installed at any point
// of startup. It starts empty.
StdPicture::MetafileReader& metafileReader() {
    static StdPicture::MetafileReader reader;
    return reader;
}

// A placeable metafile begins with its key; a plain one with its header (type 1 or 2, header size 9).
bool looksLikeMetafile(const QByteArray& b) {
    if (b.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4))) return true;
    // The two fields are 16-bit, low byte first: 01 00 09 00 reads as type 1, header size 9. The
    // size test comes first to keep the indexing in range.
    return b.size() >= 4 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}
} // namespace

void StdPicture::setMetafileReader(MetafileReader reader) {
    metafileReader() = std::move(reader);
}

// Writes to out only once the image is decoded; on false it is untouched.
bool StdPicture::decode(const QByteArray& bytes, StdPicture& out) {
    if (looksLikeMetafile(bytes)) {
        if (!metafileReader()) return false;
        const QImage image = metafileReader()(bytes);
        if (image.isNull()) return false;
        out.image_ = image;
        out.format_ = "wmf";
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QByteArray format = reader.format();
        static const QByteArray accepted[] = {"png", "jpeg", "jpg", "bmp", "gif"};
        // Unrecognized data, empty input included, gives an empty format name and is refused here.
        if (std::find(std::begin(accepted), std::end(accepted), format) == std::end(accepted)) return false;
        QImage image = reader.read();
        if (image.isNull()) return false;
        out.image_ = std::move(image);
        out.format_ = format == "jpeg" ? QByteArray("jpg") : format;
    }
    out.bytes_ = bytes;
    return true;
}

StdPicture StdPicture::LoadPicture(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw vb::AppError(vb::err::FileNotFound, QStringLiteral("File not found: '%1'").arg(path));
    StdPicture p;
    // An empty file fails here, whereas fromBytes takes empty bytes as an empty picture.
    if (!decode(file.readAll(), p))
        throw vb::AppError(vb::err::InvalidPicture, QStringLiteral("Invalid picture: '%1'").arg(path));
    return p;
}

StdPicture StdPicture::fromBytes(const QByteArray& bytes) {
    StdPicture p;
    if (bytes.isEmpty()) return p;
    if (!decode(bytes, p)) throw vb::AppError(vb::err::InvalidPicture, QStringLiteral("Invalid picture"));
    return p;
}

StdPicture StdPicture::fromImage(const QImage& image) {
    StdPicture p;
    p.image_ = image;
    if (!image.isNull()) p.format_ = "png";
    return p;
}

QByteArray StdPicture::bytes() const {
    // Source bytes go back unchanged, so a loaded JPEG is not encoded again. With neither bytes
    // nor image the result is empty.
    if (!bytes_.isEmpty() || image_.isNull()) return bytes_;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image_.save(&buffer, "PNG");
    return out;
}

} // namespace data
