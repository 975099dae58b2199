#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

namespace data {

// A picture as a picture box holds it: the decoded image and the encoded bytes it came from, which
// are what a bound picture box stores in its field (a picture made from an image alone is stored
// as PNG). JPEG, BMP, GIF and PNG are read through Qt; metafiles through the reader installed with
// setMetafileReader.
class StdPicture {
public:
    StdPicture() = default;

    // Reads an image file: 53 when the file is missing or unreadable, 481 when it holds no picture
    // the program can read.
    static StdPicture LoadPicture(const QString& path);
    // Decodes stored bytes (a picture field's value); 481 when they hold no picture. Empty bytes give
    // an empty picture.
    static StdPicture fromBytes(const QByteArray& bytes);
    static StdPicture fromImage(const QImage& image);

    bool isNull() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    // The encoded picture, as it is stored: the bytes it was read from, or PNG.
    QByteArray bytes() const;
    // The file format of the bytes ("png", "jpg", "bmp", "gif", "wmf"); empty for no picture.
    const QByteArray& format() const { return format_; }

    // The reader of Windows metafiles (placeable WMF) that the file-output code provides; it returns
    // a null image for bytes it cannot read. Without one, metafiles are not readable.
    using MetafileReader = std::function<QImage(const QByteArray&)>;
    static void setMetafileReader(MetafileReader reader);

private:
    static bool decode(const QByteArray& bytes, StdPicture& out);
    QImage image_;
    QByteArray bytes_;
    QByteArray format_;
};

} // namespace data
