#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace chart {

// Plays a Windows metafile (placeable or plain) into an image: the records our writer uses and the
// common ones of other programs (lines, polygons, rectangles, ellipses, text, clipping, saved
// states, stretched bitmaps). A metafile is outside input: every record is checked against the
// bytes it stands in, the picture's size, the object table and the work are bounded, and records
// the player does not know are passed over. A file that is no metafile gives a null image.
class WmfPlayer {
public:
    // The largest side of the image made, in pixels.
    static constexpr int MaxSide = 4096;

    // The picture at its own size (its frame at 96 pixels per inch), or a null image.
    static QImage render(const QByteArray& bytes);
    // The size render() would give; an empty size when the bytes are no metafile.
    static QSize naturalSize(const QByteArray& bytes);
};

} // namespace chart
