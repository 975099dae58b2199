/*
 * Encodes an image as PNG, compressing bands of rows on several threads. Each Band filters and
 * deflates its rows on its own and records a checksum. The encode function joins the pieces in
 * order into one zlib stream, combines the checksums and wraps the result in PNG chunks. Any
 * failed band makes the whole result empty.
 */
#include "chart/io/PngEncoder.h"

#include <algorithm>
#include <thread>
#include <vector>
#include <zlib.h>

namespace chart {

namespace {

// Stores the most significant byte first, as PNG and the zlib trailer require: 640 becomes 0, 0,
// 2, 128.
void be32(uchar* at, quint32 v) {
    for (int b = 0; b < 4; ++b) at[b] = uchar(v >> (24 - 8 * b));
}

void chunk(QByteArray& out, const char* type, const uchar* data, size_t size) {
    uchar length[4];
    be32(length, quint32(size));
    out.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size) out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    uchar crc[4];
    // The checksum covers the type and the data but not the length, which is why start is taken
    // after the length was appended.
    be32(crc, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(size + 4))));
    out.append(reinterpret_cast<const char*>(crc), 4);
}

// Rows first..last of the image, filtered by the row above ("up") and deflated as a raw stream that
// ends on a byte boundary (the last band ends the whole stream); the adler32 of the rows filtered.
struct Band {
    // The band covers rows from first up to but not including last, so one band's last is the next
    // one's first.
    int first = 0, last = 0;
    bool final = false;
    std::vector<uchar> packed;
    uLong adler = 1;
    size_t bytes = 0;
    bool ok = false;

    void run(const QImage& image, bool opaque) {
        const int w = image.width();
        const size_t row = 1 + size_t(w) * (opaque ? 3 : 4);
        z_stream z{};
        // Negative window bits ask zlib for raw deflate without header or trailer; the joined
        // stream gets a single one of each in encode.
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        packed.resize(std::max<size_t>(row * size_t(last - first) / 8, 4096));
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        // The row above starts as zeros, which is what the filter assumes for the top row of the
        // image.
        std::vector<uchar> above(row, 0), here(row), filtered(row);
        // Each row begins with its filter type, and 2 means that bytes are stored as differences
        // from the row above.
        filtered[0] = 2;
        auto unpack = [&](int y, std::vector<uchar>& into) {
            const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* o = into.data() + 1;
            for (int x = 0; x < w; ++x) {
                *o++ = uchar(qRed(px[x]));
                *o++ = uchar(qGreen(px[x]));
                *o++ = uchar(qBlue(px[x]));
                if (!opaque) *o++ = uchar(qAlpha(px[x]));
            }
        };
        // A later band reads its predecessor's last row from the image itself, so it needs nothing
        // from the other threads.
        if (first > 0) unpack(first - 1, above);
        bool failed = false;
        for (int y = first; y <= last && !failed; ++y) {
            const bool end = y == last;
            if (!end) {
                unpack(y, here);
                // Differences wrap modulo 256: 10 below 20 is stored as 246, and a decoder's
                // wrapped addition restores 10.
                for (size_t i = 1; i < row; ++i) filtered[i] = uchar(here[i] - above[i]);
                std::swap(above, here);
                adler = adler32(adler, filtered.data(), uInt(row));
                z.next_in = filtered.data();
                z.avail_in = uInt(row);
            }
            for (;;) {
                // The extra pass at y == last adds no row. It flushes to a byte boundary, or ends
                // the stream in the final band.
                const int rc = deflate(&z, end ? (final ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
                if (rc == Z_STREAM_END) break;
                // Z_BUF_ERROR only says that no progress was possible with the present buffers, so
                // it is not treated as a failure.
                if (rc != Z_OK && rc != Z_BUF_ERROR) {
                    failed = true;
                    break;
                }
                if (z.avail_out == 0) {
                    const size_t used = packed.size();
                    packed.resize(used * 2);
                    // Resizing may move the storage, so the output pointer is rebuilt from the old
                    // length.
                    z.next_out = packed.data() + used;
                    z.avail_out = uInt(packed.size() - used);
                    continue;
                }
                // Spare output space with no input left means this step is complete. The final
                // band's closing pass instead continues until Z_STREAM_END.
                if (z.avail_in == 0 && (!end || !final)) break;
            }
        }
        bytes = z.total_out;
        deflateEnd(&z);
        ok = !failed;
    }
};

} // namespace

QByteArray PngEncoder::encode(const QImage& source, bool opaque) {
    // Unless the image is opaque with 32-bit pixels, it is converted to ARGB32, whose colours are
    // not premultiplied by alpha, as PNG expects.
    const QImage image =
        opaque && source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const size_t row = 1 + size_t(w) * (opaque ? 3 : 4);
    // Bands of rows deflated side by side and joined into one zlib stream: each but the last ends
    // on a byte boundary without ending the stream, so that they follow one another as they are.
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, h / 128));
    // At most four bands are used. With at least three hardware threads, 500 rows give 500 / 128 =
    // 3 bands, covering 0 to 166, 166 to 333 and 333 to 500.
    std::vector<Band> parts(size_t(std::min(bands, 4)));
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].first = int(size_t(h) * i / parts.size());
        parts[i].last = int(size_t(h) * (i + 1) / parts.size());
        parts[i].final = i + 1 == parts.size();
    }
    {
        std::vector<std::thread> helpers;
        for (size_t i = 1; i < parts.size(); ++i)
            helpers.emplace_back([&, i] { parts[i].run(image, opaque); });
        // The calling thread takes the first band. Each thread writes to its own element, and the
        // vector is not resized while they run.
        parts[0].run(image, opaque);
        for (std::thread& t : helpers) t.join();
    }
    std::vector<uchar> stream{0x78, 0x01}; // deflate with a 32K window, the quickest level
    uLong adler = 1;
    for (const Band& b : parts) {
        if (!b.ok) return {};
        // Only the bytes produced are copied, since packed is usually larger than its content.
        stream.insert(stream.end(), b.packed.begin(), b.packed.begin() + qsizetype(b.bytes));
        // Combining needs the uncompressed length of the band being added, filter bytes included,
        // and the bands must come in row order.
        adler = adler32_combine(adler, b.adler, z_off_t(row * size_t(b.last - b.first)));
    }
    uchar check[4];
    be32(check, quint32(adler));
    stream.insert(stream.end(), check, check + 4);

    QByteArray out;
    // The spare 128 bytes cover the signature, the small chunks and the chunk framing, 78 bytes in
    // all when the resolution is written.
    out.reserve(qsizetype(stream.size()) + 128);
    out.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13] = {};
    be32(header, quint32(w));
    be32(header + 4, quint32(h));
    header[8] = 8;              // bits per channel
    header[9] = opaque ? 2 : 6; // RGB or RGBA; deflate, per-row filters, not interlaced
    chunk(out, "IHDR", header, sizeof header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        uchar phys[9];
        be32(phys, quint32(image.dotsPerMeterX()));
        be32(phys + 4, quint32(image.dotsPerMeterY()));
        phys[8] = 1; // per metre
        chunk(out, "pHYs", phys, sizeof phys);
    }
    chunk(out, "IDAT", stream.data(), stream.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace chart
