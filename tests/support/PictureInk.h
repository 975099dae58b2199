#pragma once

#include <QColor>
#include <QHash>
#include <QImage>

namespace testing_support {

// What a picture holds besides its background (its commonest colour): the pixels of other colours
// and how many colours those are. A blank or one-colour picture has none, a drawn graph thousands.
struct PictureInk {
    qsizetype pixels = 0;
    qsizetype colours = 0;
};

inline PictureInk InkOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
    }
    QRgb background = 0;
    qsizetype most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    PictureInk ink;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != background) ink.pixels += it.value(), ++ink.colours;
    return ink;
}

} // namespace testing_support
