/*
 * Paints small convex polygons with smooth edges into a 32-bit premultiplied image. fillConvex()
 * first tries fillByArea(), which computes exact coverage, and falls back to four sample rows per
 * pixel row when the polygon reaches past the sides or is very large. fillMany() draws a list of
 * polygons, optionally enlarged by growConvex(), and may split the image into bands of rows with
 * one thread each. Each band has its own rasterizer with its own work buffers and writes only its
 * own rows.
 */
#include "chart/PolygonRasterizer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace chart {

namespace {

constexpr int kSamples = 4;
constexpr int kMaxCorners = 16;

// Coverage 256 rather than 255 means full, so that the shift by 8 leaves the source unchanged. At
// coverage 128 an opaque source has sa = 127 and inv = 128; over an opaque pixel the alpha is 127
// + 128 = 255, so it stays opaque.
inline QRgb blend(QRgb src, QRgb dst, uint32_t coverage /* 0..256 */) {
    // Source over, the source scaled by its coverage; all premultiplied.
    const uint32_t sa = (qAlpha(src) * coverage) >> 8;
    const uint32_t inv = 255 - sa;
    // (x + 128) * 257 >> 16 divides by 255 with rounding, without a division.
    auto ch = [&](uint32_t s, uint32_t d) { return ((s * coverage) >> 8) + ((d * inv + 128) * 257 >> 16); };
    return (ch(qAlpha(src), qAlpha(dst)) & 0xff) << 24 | (ch(qRed(src), qRed(dst)) & 0xff) << 16 |
           (ch(qGreen(src), qGreen(dst)) & 0xff) << 8 | (ch(qBlue(src), qBlue(dst)) & 0xff);
}

} // namespace

// Moves each edge outwards by d, in place, by shifting each corner along the sum of its two edge
// normals. Fewer than 3 or more than kMaxCorners corners are left as they are.
void PolygonRasterizer::growConvex(QPointF* pts, int n, double d) {
    if (n < 3 || n > kMaxCorners) return;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    // Without area there is no winding, and so no outward side to move to.
    if (std::fabs(area) < 1e-9) return;
    const double side = area > 0 ? 1.0 : -1.0; // outward normal of edge (dx, dy): side * (dy, -dx)
    QPointF normals[kMaxCorners];
    for (int i = 0; i < n; ++i) {
        const QPointF e = pts[(i + 1) % n] - pts[i];
        const double len = std::hypot(e.x(), e.y());
        // An edge of no length gets a zero normal, so its corners move by the other edge's normal
        // alone.
        normals[i] = len > 1e-12 ? QPointF(e.y(), -e.x()) * (side / len) : QPointF(0, 0);
    }
    QPointF moved[kMaxCorners];
    for (int i = 0; i < n; ++i) {
        const QPointF& n1 = normals[(i + n - 1) % n];
        const QPointF& n2 = normals[i];
        const double dot = n1.x() * n2.x() + n1.y() * n2.y();
        // Dividing by 1 + dot makes the shift along either normal exactly d. At a right angle dot
        // is 0, so the corner (0, 0) of a square moves to (-d, -d). As the normals turn opposite
        // the divisor nears 0, and the limit of 0.2 keeps a spike from shooting out.
        const double k = 1.0 + dot > 0.2 ? d / (1.0 + dot) : d / 0.2; // a sharp corner is capped
        moved[i] = pts[i] + (n1 + n2) * k;
    }
    std::copy(moved, moved + n, pts);
}

namespace {

struct Edge {
    float top, bottom, x, slope; // rows top <= y < bottom; x at top; dx per dy
};

} // namespace

PolygonRasterizer::PolygonRasterizer(QImage& target)
    : PolygonRasterizer(target.bits(), target.bytesPerLine(), target.width(), 0, target.height() - 1) {}

// bits points at row 0 of the image, not at firstRow, and must stay valid while the object draws.
// Rows outside firstRow to lastRow are not written.
PolygonRasterizer::PolygonRasterizer(uchar* bits, qsizetype bytesPerLine, int width, int firstRow,
                                     int lastRow)
    : bits_(bits), stride_(bytesPerLine), width_(width), firstRow_(firstRow), lastRow_(lastRow),
      edge_(size_t(width_) + 2, 0.f) {}

// Returns false, having drawn nothing, when the caller must use the sampling method; true means
// done, even if no pixel needed paint.
bool PolygonRasterizer::fillByArea(const QPointF* pts, int n, QRgb colour) {
    // Exact area coverage: each edge leaves signed area in a buffer over the polygon's bounds, and a
    // running sum along each row turns it into coverage (the method of font rasterizers). Work grows
    // with the edges and the bounds, with no sampling per row.
    double minX = pts[0].x(), maxX = minX, minY = pts[0].y(), maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, pts[i].x());
        maxX = std::max(maxX, pts[i].x());
        minY = std::min(minY, pts[i].y());
        maxY = std::max(maxY, pts[i].y());
    }
    // The column indexes below need the polygon to lie within the image's width, and the extent
    // limit bounds the buffer. The negated comparisons also reject a NaN extent.
    if (minX < 0 || maxX > width_ - 1 || !(maxY - minY < 4096) || !(maxX - minX < 4096)) return false;
    const int ox = int(std::floor(minX)), oy = int(std::floor(minY));
    // Two spare columns take the share an edge passes on to the column right of it: x from 2.3 to
    // 5.6 gives ox = 2 and w = 6.
    const int w = int(std::ceil(maxX)) - ox + 2, h = int(std::ceil(maxY)) - oy;
    if (h <= 0 || oy + h - 1 < firstRow_ || oy > lastRow_) return true;
    area_.assign(size_t(w) * size_t(h) + 2, 0.0f);
    span_.assign(size_t(h) * 2, 0);
    // A row no edge touches keeps first = w and last = 0, an empty range that the painting loop
    // skips.
    for (int y = 0; y < h; ++y) span_[size_t(2 * y)] = w; // first touched column of each row, then last
    float* a = area_.data();
    for (int i = 0; i < n; ++i) {
        float x0p = float(pts[i].x() - ox), y0p = float(pts[i].y() - oy);
        const QPointF& q = pts[i + 1 == n ? 0 : i + 1];
        float x1p = float(q.x() - ox), y1p = float(q.y() - oy);
        // A horizontal edge spans no height and so adds no signed area.
        if (y0p == y1p) continue;
        // Edges are walked downwards; dir remembers the original direction, so that the left and
        // right sides of the polygon cancel in the running sum.
        float dir = 1.0f;
        if (y0p > y1p) {
            std::swap(x0p, x1p);
            std::swap(y0p, y1p);
            dir = -1.0f;
        }
        const float dxdy = (x1p - x0p) / (y1p - y0p);
        float x = x0p;
        const int yStart = int(y0p), yEnd = std::min(h, int(std::ceil(y1p)));
        for (int y = yStart; y < yEnd; ++y) {
            float* row = a + size_t(y) * size_t(w);
            // The height of the edge inside this row, less than 1 where it starts or ends partway.
            const float dy = std::min(float(y + 1), y1p) - std::max(float(y), y0p);
            const float xnext = x + dxdy * dy;
            const float d = dy * dir;
            const float xa = std::min(x, xnext), xb = std::max(x, xnext);
            const float xaf = std::floor(xa);
            const int xai = int(xaf);
            const float xbc = std::ceil(xb);
            const int xbi = int(xbc);
            int& first = span_[size_t(2 * y)];
            int& last = span_[size_t(2 * y + 1)];
            first = std::min(first, xai);
            last = std::max(last, std::min(xbi, w - 1));
            // The edge stays within one column: that pixel gets the part to the right of the edge,
            // and the next column the rest. A full-height edge at x = 2.25 leaves 0.75 in column 2
            // and 0.25 in column 3, so the sums run 0.75, 1, 1.
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (x + xnext) - xaf;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                // The edge crosses several columns, and d is shared out so that the parts add up
                // to d again. From x = 0 to 2 over a full row, a0 and am are both 0.25 and the
                // columns get 0.25, 0.5 and 0.25, which sum to 0.25, 0.75 and 1.
                const float sInv = 1.0f / (xb - xa);
                const float x0f = xa - xaf;
                const float a0 = 0.5f * sInv * (1.0f - x0f) * (1.0f - x0f);
                const float x1f = xb - xbc + 1.0f;
                const float am = 0.5f * sInv * x1f * x1f;
                row[xai] += d * a0;
                if (xbi == xai + 2) {
                    row[xai + 1] += d * (1.0f - a0 - am);
                } else {
                    const float a1 = sInv * (1.5f - x0f);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * sInv;
                    const float a2 = a1 + float(xbi - xai - 3) * sInv;
                    row[xbi - 1] += d * (1.0f - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xnext;
        }
    }
    const bool opaque = qAlpha(colour) == 255;
    const int r0 = std::max(oy, firstRow_), r1 = std::min(oy + h - 1, lastRow_);
    for (int y = r0; y <= r1; ++y) {
        const float* row = a + size_t(y - oy) * size_t(w);
        QRgb* line = reinterpret_cast<QRgb*>(bits_ + stride_ * y) + ox;
        float acc = 0;
        // Only the columns between the first and the last edge crossing of the row can be covered.
        const int from = span_[size_t(2 * (y - oy))],
                  to = std::min(span_[size_t(2 * (y - oy) + 1)], width_ - ox - 1);
        for (int x = from; x <= to; ++x) {
            acc += row[x];
            // The sign depends only on the winding, so polygons of either direction fill alike.
            const float c = std::fabs(acc);
            const int cov = c >= 1.0f ? 256 : int(c * 256.0f + 0.5f);
            if (cov <= 0) continue;
            line[x] = cov == 256 && opaque ? colour : blend(colour, line[x], uint32_t(cov));
        }
    }
    return true;
}

// Corner lists outside 3 to kMaxCorners are ignored. The sampling below is exact across a row and
// takes kSamples steps down it.
void PolygonRasterizer::fillConvex(const QPointF* pts, int n, QRgb colour) {
    if (n < 3 || n > kMaxCorners) return;
    if (fillByArea(pts, n, colour)) return;
    float minY = float(pts[0].y()), maxY = minY, minX = float(pts[0].x()), maxX = minX;
    Edge edges[kMaxCorners];
    int ne = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[i + 1 == n ? 0 : i + 1];
        minY = std::min(minY, float(a.y()));
        maxY = std::max(maxY, float(a.y()));
        minX = std::min(minX, float(a.x()));
        maxX = std::max(maxX, float(a.x()));
        // Horizontal edges have no slope to follow; the edges on either side already bound the
        // span.
        if (a.y() == b.y()) continue;
        const bool down = a.y() < b.y();
        const QPointF& t = down ? a : b;
        const QPointF& u = down ? b : a;
        edges[ne++] = {float(t.y()), float(u.y()), float(t.x()), float((u.x() - t.x()) / (u.y() - t.y()))};
    }
    if (!(maxY > firstRow_ && minY < lastRow_ + 1 && maxX > 0 && minX < width_) || ne < 2) return;
    const int y0 = std::max(firstRow_, int(std::floor(minY))), y1 = std::min(lastRow_, int(std::ceil(maxY)));
    const float w = 1.0f / kSamples, fw = float(width_);
    const bool opaque = qAlpha(colour) == 255;
    // Adds the exact width covered in each pixel, weighted by one sample row. [1.5, 3.25) adds
    // 0.125, 0.25 and 0.0625 to columns 1, 2 and 3.
    auto add = [&](float u, float v) { // coverage of one sample row over [u, v)
        const int iu = int(u), iv = int(v);
        if (iu == iv) {
            edge_[size_t(iu)] += (v - u) * w;
            return;
        }
        edge_[size_t(iu)] += (float(iu + 1) - u) * w;
        for (int x = iu + 1; x < iv; ++x) edge_[size_t(x)] += w;
        // v may equal the image width, and then iv is no pixel.
        if (iv < width_) edge_[size_t(iv)] += (v - float(iv)) * w;
    };
    for (int y = y0; y <= y1; ++y) {
        float xl[kSamples], xr[kSamples];
        bool all = true;
        float inL = -1e30f, inR = 1e30f, lo = 1e30f, hi = -1e30f;
        for (int k = 0; k < kSamples; ++k) {
            // Sample rows lie in the middle of their quarters, at y + 0.125, 0.375, 0.625 and
            // 0.875.
            const float sy = float(y) + (float(k) + 0.5f) * w;
            float l = 1e30f, r = -1e30f;
            for (int e = 0; e < ne; ++e) {
                const Edge& g = edges[e];
                // The bottom is excluded, so a sample on a corner shared by an upper and a lower
                // edge meets only the lower one.
                if (sy < g.top || sy >= g.bottom) continue;
                const float x = g.x + (sy - g.top) * g.slope;
                l = std::min(l, x);
                r = std::max(r, x);
            }
            l = std::max(l, 0.0f);
            r = std::min(r, fw);
            xl[k] = l;
            xr[k] = r;
            if (!(l < r)) {
                // One empty sample row means that no pixel of this row is covered whole.
                all = false;
                continue;
            }
            inL = std::max(inL, l);
            inR = std::min(inR, r);
            lo = std::min(lo, l);
            hi = std::max(hi, r);
        }
        if (!(lo < hi)) continue;
        // Pixels every sample row covers whole are filled outright; only the rest is summed.
        int a = all ? int(std::ceil(inL)) : 0, b = all ? int(std::floor(inR)) : 0;
        // No whole pixel in common: a == b sends the complete spans through the sums.
        if (b <= a) a = b = 0;
        for (int k = 0; k < kSamples; ++k) {
            if (!(xl[k] < xr[k])) continue;
            // Only the ends outside [a, b) are summed. With left ends from 2.1 to 2.4 and right
            // ends from 7.9 to 8.3, a is 3 and b is 7, so pixels 3 to 6 are filled directly.
            if (a < b) {
                if (xl[k] < float(a)) add(xl[k], float(a));
                if (xr[k] > float(b)) add(float(b), xr[k]);
            } else {
                add(xl[k], xr[k]);
            }
        }
        QRgb* line = reinterpret_cast<QRgb*>(bits_ + stride_ * y);
        const int first = int(lo), last = std::min(width_ - 1, int(hi));
        auto edgePixel = [&](int x) {
            const float c = edge_[size_t(x)];
            // Cleared as it is read, because the next row and the next polygon expect the buffer
            // to be all zeros.
            edge_[size_t(x)] = 0;
            const int cov = std::min(256, int(c * 256.0f + 0.5f));
            if (cov <= 0) return;
            line[x] = cov == 256 && opaque ? colour : blend(colour, line[x], uint32_t(cov));
        };
        if (a < b) {
            for (int x = first; x < a; ++x) edgePixel(x);
            if (opaque) {
                std::fill(line + a, line + b, colour);
            } else {
                for (int x = a; x < b; ++x) line[x] = blend(colour, line[x], 256);
            }
            for (int x = b; x <= last; ++x) edgePixel(x);
        } else {
            for (int x = first; x <= last; ++x) edgePixel(x);
        }
    }
}

void PolygonRasterizer::fillMany(QImage& target, const QPointF* points, const int* sizes, const QRgb* colours,
                                 int count, QPointF offset, double grow) {
    // Prefix sums of the corner counts: sizes 4, 4, 3 give starts 0, 4, 8, 11. They use the full
    // sizes, so a polygon cut to kMaxCorners corners does not shift those after it.
    std::vector<int> starts(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) starts[size_t(i) + 1] = starts[size_t(i)] + sizes[i];
    uchar* bits = target.bits(); // detached here, once, before the bands share the buffer
    const qsizetype stride = target.bytesPerLine();
    const int width = target.width();
    // Each band walks the whole list in order and clips to its rows, so overlapping polygons stack
    // the same way however many bands there are.
    auto band = [&](int first, int last) {
        PolygonRasterizer r(bits, stride, width, first, last);
        QPointF local[kMaxCorners];
        for (int i = 0; i < count; ++i) {
            const int n = std::min(sizes[i], kMaxCorners);
            const QPointF* p = points + starts[size_t(i)];
            double top = 1e300, bottom = -1e300;
            for (int k = 0; k < n; ++k) local[k] = p[k] - offset;
            // Grown before the bounds are taken, since the enlarged outline may reach into a band
            // the original did not.
            if (grow > 0) growConvex(local, n, grow);
            for (int k = 0; k < n; ++k) {
                top = std::min(top, local[k].y());
                bottom = std::max(bottom, local[k].y());
            }
            if (bottom < first || top > last + 1) continue;
            r.fillConvex(local, n, colours[i]);
        }
    };
    const int rows = target.height();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Threads are used only from 1500 polygons and 128 rows on, with at least 64 rows per band and
    // at most 8 bands: 1000 rows on 6 cores give 6 bands.
    const int bands =
        count < 1500 || rows < 128 ? 1 : int(std::min<unsigned>({cores, 8u, unsigned(rows / 64)}));
    if (bands <= 1) {
        band(0, rows - 1);
        return;
    }
    std::vector<std::thread> threads;
    // Rounded up so that the bands cover the remainder: 1000 rows in 6 bands make steps of 167,
    // and the last band is cut to rows 835 to 999.
    const int step = (rows + bands - 1) / bands;
    for (int b = 1; b < bands; ++b)
        threads.emplace_back(band, b * step, std::min(rows - 1, (b + 1) * step - 1));
    band(0, step - 1);
    // The threads use this function's local variables by reference, so it must not return before
    // they have finished.
    for (std::thread& t : threads) t.join();
}

} // namespace chart
