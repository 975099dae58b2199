/*
 * Turns a QImage into the bytes of a PNG file held in memory. Rows are converted to RGB or RGBA,
 * filtered against the row above and fed one at a time to zlib, whose output collects in a growing
 * buffer. Once the compressed size is known, the signature and the chunks are written in file
 * order. A zlib failure gives an empty array.
 */
#include "chart/PngEncoder.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace chart {

namespace {

// PNG stores its integers with the high byte first: 258 becomes 0, 0, 1, 2.
void be32(uchar* at, quint32 v) {
    for (int b = 0; b < 4; ++b) at[b] = uchar(v >> (24 - 8 * b));
}

void chunk(QByteArray& out, const char* type, const uchar* data, size_t size) {
    uchar length[4];
    be32(length, quint32(size));
    out.append(reinterpret_cast<const char*>(length), 4);
    // The checksum covers the type and the data but not the length, so it starts here and spans
    // size + 4 bytes.
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size) out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    uchar crc[4];
    be32(crc, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(size + 4))));
    out.append(reinterpret_cast<const char*>(crc), 4);
}

} // namespace

QByteArray PngEncoder::encode(const QImage& source, bool opaque) {
    const QImage image =
        opaque && source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // One filter byte, then 3 or 4 bytes per pixel: a row 10 pixels wide takes 31 or 41 bytes.
    const size_t row = 1 + size_t(w) * (opaque ? 3 : 4);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    // A first guess at one eighth of the raw size, at least 4096 bytes; the loop below doubles it
    // when it runs full.
    std::vector<uchar> packed(std::max<size_t>(row * size_t(h) / 8, 4096));
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    // Each row after its filter byte 2 ("up"): every byte less the one above it.
    std::vector<uchar> above(row, 0), here(row), filtered(row);
    filtered[0] = 2;
    bool failed = false;
    // Runs once more than there are rows: the extra pass brings no input and only finishes the
    // stream.
    for (int y = 0; y <= h && !failed; ++y) {
        const bool last = y == h;
        if (!last) {
            const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* o = here.data() + 1;
            for (int x = 0; x < w; ++x) {
                *o++ = uchar(qRed(px[x]));
                *o++ = uchar(qGreen(px[x]));
                *o++ = uchar(qBlue(px[x]));
                if (!opaque) *o++ = uchar(qAlpha(px[x]));
            }
            // The row above the first counts as zeros, so row 0 passes unchanged. Differences wrap
            // modulo 256: 3 below 5 is stored as 254.
            for (size_t i = 1; i < row; ++i) filtered[i] = uchar(here[i] - above[i]);
            // The raw row, not the filtered one, becomes the reference for the next.
            std::swap(above, here);
            z.next_in = filtered.data();
            z.avail_in = uInt(row);
        }
        for (;;) {
            const int rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_END) break;
            // Z_BUF_ERROR only means that no progress was possible with the present buffers, so it
            // does not end the encoding.
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                failed = true;
                break;
            }
            if (z.avail_out == 0) {
                const size_t used = packed.size();
                packed.resize(used * 2);
                // resize() may move the buffer, so the output pointer is set again, just past the
                // bytes already written.
                z.next_out = packed.data() + used;
                z.avail_out = uInt(packed.size() - used);
                continue;
            }
            if (!last && z.avail_in == 0) break;
        }
    }
    const size_t size = z.total_out;
    deflateEnd(&z);
    if (failed) return {};

    QByteArray out;
    out.reserve(qsizetype(size) + 128);
    out.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13] = {};
    be32(header, quint32(w));
    be32(header + 4, quint32(h));
    header[8] = 8;              // bits per channel
    header[9] = opaque ? 2 : 6; // RGB or RGBA; deflate, per-row filters, not interlaced
    chunk(out, "IHDR", header, sizeof header);
    // The resolution chunk has to stand before the image data.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        uchar phys[9];
        be32(phys, quint32(image.dotsPerMeterX()));
        be32(phys + 4, quint32(image.dotsPerMeterY()));
        phys[8] = 1; // per metre
        chunk(out, "pHYs", phys, sizeof phys);
    }
    chunk(out, "IDAT", packed.data(), size);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace chart
