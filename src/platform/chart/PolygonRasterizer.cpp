#include "chart/PolygonRasterizer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace chart {

namespace {

constexpr int kSamples = 4;
constexpr int kMaxCorners = 16;

inline QRgb blend(QRgb src, QRgb dst, uint32_t coverage /* 0..256 */) {
    // Source over, the source scaled by its coverage; all premultiplied.
    const uint32_t sa = (qAlpha(src) * coverage) >> 8;
    const uint32_t inv = 255 - sa;
    auto ch = [&](uint32_t s, uint32_t d) { return ((s * coverage) >> 8) + ((d * inv + 128) * 257 >> 16); };
    return (ch(qAlpha(src), qAlpha(dst)) & 0xff) << 24 | (ch(qRed(src), qRed(dst)) & 0xff) << 16 |
           (ch(qGreen(src), qGreen(dst)) & 0xff) << 8 | (ch(qBlue(src), qBlue(dst)) & 0xff);
}

struct Edge {
    float top, bottom, x, slope; // rows top <= y < bottom; x at top; dx per dy
};

} // namespace

PolygonRasterizer::PolygonRasterizer(QImage& target)
    : PolygonRasterizer(target.bits(), target.bytesPerLine(), target.width(), 0, target.height() - 1) {}

PolygonRasterizer::PolygonRasterizer(uchar* bits, qsizetype bytesPerLine, int width, int firstRow,
                                     int lastRow)
    : bits_(bits), stride_(bytesPerLine), width_(width), firstRow_(firstRow), lastRow_(lastRow),
      edge_(size_t(width_) + 2, 0.f) {}

void PolygonRasterizer::fillConvex(const QPointF* pts, int n, QRgb colour) {
    if (n < 3 || n > kMaxCorners) return;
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
        if (!(lo < hi)) continue;
        // Pixels every sample row covers whole are filled outright; only the rest is summed.
        int a = all ? int(std::ceil(inL)) : 0, b = all ? int(std::floor(inR)) : 0;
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
                                 int count, QPointF offset) {
    std::vector<int> starts(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) starts[size_t(i) + 1] = starts[size_t(i)] + sizes[i];
    uchar* bits = target.bits(); // detached here, once, before the bands share the buffer
    const qsizetype stride = target.bytesPerLine();
    const int width = target.width();
    auto band = [&](int first, int last) {
        PolygonRasterizer r(bits, stride, width, first, last);
        QPointF local[kMaxCorners];
        for (int i = 0; i < count; ++i) {
            const int n = std::min(sizes[i], kMaxCorners);
            const QPointF* p = points + starts[size_t(i)];
            double top = p[0].y(), bottom = top;
            for (int k = 0; k < n; ++k) {
                local[k] = p[k] - offset;
                top = std::min(top, local[k].y());
                bottom = std::max(bottom, local[k].y());
            }
            if (bottom < first || top > last + 1) continue;
            r.fillConvex(local, n, colours[i]);
        }
    };
    const int rows = target.height();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int bands =
        count < 1500 || rows < 128 ? 1 : int(std::min<unsigned>({cores, 8u, unsigned(rows / 64)}));
    if (bands <= 1) {
        band(0, rows - 1);
        return;
    }
    std::vector<std::thread> threads;
    const int step = (rows + bands - 1) / bands;
    for (int b = 1; b < bands; ++b)
        threads.emplace_back(band, b * step, std::min(rows - 1, (b + 1) * step - 1));
    band(0, step - 1);
    for (std::thread& t : threads) t.join();
}

} // namespace chart
