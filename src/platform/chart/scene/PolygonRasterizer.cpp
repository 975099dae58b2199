/*
 * Fills convex polygons into a pixel buffer by one of two routes. fillConvex first offers each
 * polygon to fillByArea, which suits small ones lying within the image's width; what that declines
 * is sampled four times a pixel row instead. Both routes gather coverage in member buffers that
 * must be all zero between polygons, so each clears what it reads while painting. fillMany sits on
 * top: it sorts the polygons into bands of rows and gives each band its own rasterizer, so that
 * threads share neither scratch buffers nor image rows.
 */
#include "chart/scene/PolygonRasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace chart {

namespace {

constexpr int kSamples = 4;
constexpr int kMaxCorners = 16;

// With premultiplied input no channel can pass 255: the scaled source is at most sa and the rest
// at most inv. The factor 257 with the shift by 16 is a rounded division by 255. An opaque source
// at coverage 128 over an opaque pixel gives sa = 127, inv = 128 and an alpha of 127 + 128 = 255,
// so an opaque picture stays opaque.
inline QRgb blend(QRgb src, QRgb dst, uint32_t coverage /* 0..256 */) {
    // Source over, the source scaled by its coverage; all premultiplied.
    const uint32_t sa = (qAlpha(src) * coverage) >> 8;
    const uint32_t inv = 255 - sa;
    auto ch = [&](uint32_t s, uint32_t d) { return ((s * coverage) >> 8) + ((d * inv + 128) * 257 >> 16); };
    return (ch(qAlpha(src), qAlpha(dst)) & 0xff) << 24 | (ch(qRed(src), qRed(dst)) & 0xff) << 16 |
           (ch(qGreen(src), qGreen(dst)) & 0xff) << 8 | (ch(qBlue(src), qBlue(dst)) & 0xff);
}

} // namespace

// Each corner moves along the sum of its two edges' outward unit normals, scaled so that both
// edges shift by d. A right angle has dot = 0 and k = d, so the corner (0, 0) of a square grown by
// 1 goes to (-1, -1). Polygons with too few or too many corners are left as they are.
void PolygonRasterizer::growConvex(QPointF* pts, int n, double d) {
    if (n < 3 || n > kMaxCorners) return;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    // The sum is twice the signed area. Near zero it gives no reliable winding, hence no outward
    // side, and the corners stay put.
    if (std::fabs(area) < 1e-9) return;
    const double side = area > 0 ? 1.0 : -1.0; // outward normal of edge (dx, dy): side * (dy, -dx)
    QPointF normals[kMaxCorners];
    for (int i = 0; i < n; ++i) {
        const QPointF e = pts[(i + 1) % n] - pts[i];
        const double len = std::sqrt(e.x() * e.x() + e.y() * e.y());
        // Two equal corners make an edge without direction; its zero normal leaves the corner to
        // follow the other edge alone.
        normals[i] = len > 1e-12 ? QPointF(e.y(), -e.x()) * (side / len) : QPointF(0, 0);
    }
    QPointF moved[kMaxCorners];
    for (int i = 0; i < n; ++i) {
        const QPointF& n1 = normals[(i + n - 1) % n];
        const QPointF& n2 = normals[i];
        const double dot = n1.x() * n2.x() + n1.y() * n2.y();
        // Without the cap, k would grow without limit as the two normals turn opposite ways. From
        // 1 + dot = 0.2 down it stays at 5 * d.
        const double k = 1.0 + dot > 0.2 ? d / (1.0 + dot) : d / 0.2; // a sharp corner is capped
        moved[i] = pts[i] + (n1 + n2) * k;
    }
    std::copy(moved, moved + n, pts);
}

namespace {

// The bottom is left out so that a sample row passing exactly through a corner between two
// descending edges meets one of them, not both.
struct Edge {
    float top, bottom, x, slope; // rows top <= y < bottom; x at top; dx per dy
};

} // namespace

// Keeps a raw pointer into the image, which must outlive the rasterizer and keep its buffer
// meanwhile.
PolygonRasterizer::PolygonRasterizer(QImage& target)
    : PolygonRasterizer(target.bits(), target.bytesPerLine(), target.width(), 0, target.height() - 1) {}

// bits is the start of row 0 of the whole image even for a band, since rows are addressed by their
// absolute number. The row buffer starts zeroed, as fillConvex expects to find it.
PolygonRasterizer::PolygonRasterizer(uchar* bits, qsizetype bytesPerLine, int width, int firstRow,
                                     int lastRow)
    : bits_(bits), stride_(bytesPerLine), width_(width), firstRow_(firstRow), lastRow_(lastRow),
      edge_(size_t(width_) + 2, 0.f) {}

// A true result means that nothing is left to do, which includes a polygon with no rows in this
// band. False is returned before a pixel or buffer has been touched, so the caller can start over.
bool PolygonRasterizer::fillByArea(const QPointF* pts, int n, QRgb colour) {
    // Exact area coverage: each edge leaves signed area in a buffer over the polygon's bounds, and a
    // running sum along each row turns it into coverage (the method of font rasterizers). Work grows
    // with the edges and the bounds, with no sampling per row. Only the rows of this rasterizer's
    // band are worked, and the buffer is left zeroed for the next polygon as it is read.
    double minX = pts[0].x(), maxX = minX, minY = pts[0].y(), maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, pts[i].x());
        maxX = std::max(maxX, pts[i].x());
        minY = std::min(minY, pts[i].y());
        maxY = std::max(maxY, pts[i].y());
    }
    // Large polygons go the sampled way, whose solid interior runs are filled outright.
    if (minX < 0 || maxX > width_ - 1 || !((maxY - minY) * (maxX - minX) < 20000)) return false;
    const int ox = int(std::floor(minX));
    const int top = std::max(int(std::floor(minY)), firstRow_),
              bottom = std::min(int(std::ceil(maxY)) - 1, lastRow_);
    if (bottom < top) return true;
    // The spare columns take the share an edge passes on to its right neighbour. Bounds of 2.3 to
    // 5.6 give ox = 2 and w = 6; x is held to 0..4 below, so the write to xai + 1 reaches column 5
    // at most.
    const int w = int(std::ceil(maxX)) - ox + 2, h = bottom - top + 1;
    const size_t cells = size_t(w) * size_t(h) + 2;
    // Only ever grows. The row width differs from polygon to polygon, which does no harm because
    // every cell is zero by now.
    if (area_.size() < cells) area_.resize(cells, 0.0f);
    if (span_.size() < size_t(2 * h)) span_.resize(size_t(2 * h));
    for (int y = 0; y < h; ++y) {
        span_[size_t(2 * y)] = w; // first touched column of each row, then last
        span_[size_t(2 * y + 1)] = -1;
    }
    float* a = area_.data();
    for (int i = 0; i < n; ++i) {
        float x0p = float(pts[i].x() - ox), y0p = float(pts[i].y() - top);
        const QPointF& q = pts[i + 1 == n ? 0 : i + 1];
        float x1p = float(q.x() - ox), y1p = float(q.y() - top);
        if (y0p == y1p) continue;
        // Descending and ascending edges count with opposite signs, so the running sum rises to
        // full at one side of the polygon and returns to zero at the other. Horizontal edges
        // contribute nothing.
        float dir = 1.0f;
        if (y0p > y1p) {
            std::swap(x0p, x1p);
            std::swap(y0p, y1p);
            dir = -1.0f;
        }
        if (y1p <= 0 || y0p >= float(h)) continue;
        const float dxdy = (x1p - x0p) / (y1p - y0p);
        // Enter the band where the edge does.
        const float yFrom = std::max(y0p, 0.0f), yTo = std::min(y1p, float(h));
        // An edge that begins above the band is carried along its slope to the band's first row.
        float x = x0p + (yFrom - y0p) * dxdy;
        const int yStart = int(yFrom), yEnd = std::min(h, int(std::ceil(yTo)));
        for (int y = yStart; y < yEnd; ++y) {
            float* row = a + size_t(y) * size_t(w);
            const float dy = std::min(float(y + 1), yTo) - std::max(float(y), yFrom);
            const float xnext = x + dxdy * dy;
            const float d = dy * dir;
            const float xa = std::clamp(std::min(x, xnext), 0.0f, float(w - 2));
            const float xb = std::clamp(std::max(x, xnext), 0.0f, float(w - 2));
            const float xaf = std::floor(xa);
            const int xai = int(xaf);
            const float xbc = std::ceil(xb);
            const int xbi = int(xbc);
            int& first = span_[size_t(2 * y)];
            int& last = span_[size_t(2 * y + 1)];
            first = std::min(first, xai);
            // One column beyond xbi is included because an edge lying exactly on a column boundary
            // has xbi equal to xai and still writes to xai + 1. A cell left out here would not be
            // cleared and would stain a later polygon.
            last = std::max(last, std::min(xbi + 1, w - 1));
            // The edge stays within one column, and its mean position splits d between that column
            // and the next. A vertical edge at 2.25 through a full row leaves 0.75 in column 2 and
            // 0.25 in column 3, so the sum runs 0.75, then 1.
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (x + xnext) - xaf;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                // A flat edge crosses several columns: a triangle at either end and equal steps
                // between, adding up to d. From x = 0 to 4 with d = 1 the cells get 0.125, 0.25,
                // 0.25, 0.25 and 0.125, and the running sum is 0.125, 0.375, 0.625, 0.875, 1.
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
    for (int y = 0; y < h; ++y) {
        float* row = a + size_t(y) * size_t(w);
        const int from = span_[size_t(2 * y)], to = span_[size_t(2 * y + 1)];
        if (to < from) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits_ + stride_ * (top + y)) + ox;
        // The touched columns can reach one past the image's right side. Those cells are still
        // cleared in the loop, but no pixel is written for them.
        const int lastPixel = std::min(to, width_ - ox - 1);
        float acc = 0;
        for (int x = from; x <= to; ++x) {
            acc += row[x];
            row[x] = 0;
            if (x > lastPixel) continue;
            // The sign of the sum depends on the winding, which callers may choose freely.
            const float c = std::fabs(acc);
            // Rounding can leave a whole pixel slightly off 1. Counting 0.998 and more as 256
            // keeps the interior in the plain colour and also caps sums above 1.
            const int cov = c >= 0.998f ? 256 : int(c * 256.0f + 0.5f);
            if (cov <= 0) continue;
            line[x] = cov == 256 && opaque ? colour : blend(colour, line[x], uint32_t(cov));
        }
    }
    return true;
}

// On the sampled way, each of four lines per pixel row, at 0.125, 0.375, 0.625 and 0.875, finds
// the leftmost and rightmost edge it crosses. Convexity makes everything between them inside.
// Polygons of more than kMaxCorners corners are not drawn.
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
        // A horizontal edge has no slope to divide by, and its neighbours already mark its ends.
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
    // Each sample row is worth a quarter of a pixel. add(2.5, 4.25) leaves 0.125 in column 2, 0.25
    // in column 3 and 0.0625 in column 4.
    auto add = [&](float u, float v) { // coverage of one sample row over [u, v)
        const int iu = int(u), iv = int(v);
        if (iu == iv) {
            edge_[size_t(iu)] += (v - u) * w;
            return;
        }
        edge_[size_t(iu)] += (float(iu + 1) - u) * w;
        for (int x = iu + 1; x < iv; ++x) edge_[size_t(x)] += w;
        if (iv < width_) edge_[size_t(iv)] += (v - float(iv)) * w;
    };
    for (int y = y0; y <= y1; ++y) {
        float xl[kSamples], xr[kSamples];
        bool all = true;
        float inL = -1e30f, inR = 1e30f, lo = 1e30f, hi = -1e30f;
        for (int k = 0; k < kSamples; ++k) {
            const float sy = float(y) + (float(k) + 0.5f) * w;
            float l = 1e30f, r = -1e30f;
            for (int e = 0; e < ne; ++e) {
                const Edge& g = edges[e];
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
                all = false;
                continue;
            }
            inL = std::max(inL, l);
            inR = std::min(inR, r);
            lo = std::min(lo, l);
            hi = std::max(hi, r);
        }
        // No sample row crossed the polygon, so lo and hi still hold their huge starting values
        // and must not be turned into columns.
        if (!(lo < hi)) continue;
        // Pixels every sample row covers whole are filled outright; only the rest is summed.
        int a = all ? int(std::ceil(inL)) : 0, b = all ? int(std::floor(inR)) : 0;
        // A sliver may have no column that is whole in all four sample rows; then everything is
        // summed. With left ends of 2.1 to 2.8 and right ends of 9.2 to 9.9, a = 3 and b = 9, and
        // columns 3 to 8 are filled outright.
        if (b <= a) a = b = 0;
        for (int k = 0; k < kSamples; ++k) {
            if (!(xl[k] < xr[k])) continue;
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
            // Cleared before the test on cov, so that the buffer is zero again for the next row
            // whether or not the pixel is painted.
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
    // Where each polygon's corners start, and the rows it can reach (its corners grow by at most
    // five times the growth, at a sharp corner).
    std::vector<qsizetype> starts(size_t(count) + 1, 0);
    // Running totals: sizes of 4, 3 and 4 give starts of 0, 4, 7 and 11.
    for (int i = 0; i < count; ++i) starts[size_t(i) + 1] = starts[size_t(i)] + sizes[i];
    std::vector<std::pair<float, float>> rowsOf(static_cast<size_t>(count));
    const double margin = grow > 0 ? grow * 5 + 1 : 0;
    for (int i = 0; i < count; ++i) {
        const QPointF* q = points + starts[size_t(i)];
        double top = 1e300, bottom = -1e300;
        for (int k = 0; k < sizes[i]; ++k) {
            top = std::min(top, q[k].y());
            bottom = std::max(bottom, q[k].y());
        }
        rowsOf[size_t(i)] = {float(top - offset.y() - margin), float(bottom - offset.y() + margin)};
    }
    uchar* bits = target.bits(); // detached here, once, before the bands share the buffer
    const qsizetype stride = target.bytesPerLine();
    const int width = target.width(), rows = target.height();
    // The image is cut into bands of a few rows; each band keeps the list of polygons that reach
    // into it, and the threads take bands one after another, so that a crowded part of the picture
    // does not leave one thread working while the others wait.
    constexpr int kBandRows = 24;
    const int bandCount = std::max(1, (rows + kBandRows - 1) / kBandRows);
    std::vector<std::vector<int>> inBand(static_cast<size_t>(bandCount));
    for (int i = 0; i < count; ++i) {
        const auto [top, bottom] = rowsOf[size_t(i)];
        if (!(bottom >= 0 && top < float(rows))) continue;
        const int b0 = std::clamp(int(std::floor(top)) / kBandRows, 0, bandCount - 1);
        const int b1 = std::clamp(int(std::ceil(bottom)) / kBandRows, 0, bandCount - 1);
        // Indices are added in ascending order, so within each band later polygons are painted
        // over earlier ones, as the callers' order demands.
        for (int b = b0; b <= b1; ++b) inBand[size_t(b)].push_back(i);
    }
    // The counter hands every band to exactly one thread. As bands have no rows in common, the
    // pixels need no lock.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b; (b = next.fetch_add(1)) < bandCount;) {
            PolygonRasterizer r(bits, stride, width, b * kBandRows,
                                std::min(rows - 1, (b + 1) * kBandRows - 1));
            QPointF local[kMaxCorners];
            for (int i : inBand[size_t(b)]) {
                // Each band takes the corners into the image's pixels and grows them itself, so
                // that this work, too, is shared out.
                const int n = std::min(sizes[i], kMaxCorners);
                const QPointF* q = points + starts[size_t(i)];
                for (int k = 0; k < n; ++k) local[k] = q[k] - offset;
                if (grow > 0) growConvex(local, n, grow);
                r.fillConvex(local, n, colours[i]);
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Below 1500 polygons the calling thread works alone. Otherwise 12 cores and 600 rows, which
    // make 25 bands, give 8 threads: seven helpers and the caller.
    const int threads = count < 1500 ? 1 : int(std::min<unsigned>({cores, 8u, unsigned(bandCount)}));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so all must have ended before it
    // returns.
    for (std::thread& t : helpers) t.join();
}

} // namespace chart
