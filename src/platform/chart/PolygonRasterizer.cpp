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
      edge_(size_t(width_) + 2, 0.f), run_(size_t(width_) + 2, 0.f) {}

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
    for (int y = y0; y <= y1; ++y) {
        int lo = width_, hi = -1;
        for (int k = 0; k < kSamples; ++k) {
            const float sy = float(y) + (float(k) + 0.5f) * w;
            float xl = 1e30f, xr = -1e30f;
            for (int e = 0; e < ne; ++e) {
                const Edge& g = edges[e];
                if (sy < g.top || sy >= g.bottom) continue;
                const float x = g.x + (sy - g.top) * g.slope;
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
            xl = std::max(xl, 0.0f);
            xr = std::min(xr, fw);
            if (!(xl < xr)) continue;
            const int il = int(xl), ir = int(xr);
            lo = std::min(lo, il);
            hi = std::max(hi, std::min(ir, width_ - 1));
            if (il == ir) {
                edge_[size_t(il)] += (xr - xl) * w;
            } else {
                edge_[size_t(il)] += (float(il + 1) - xl) * w;
                run_[size_t(il + 1)] += w; // whole pixels il+1 .. ir-1, summed when blending
                run_[size_t(ir)] -= w;
                if (ir < width_) edge_[size_t(ir)] += (xr - float(ir)) * w;
            }
        }
        if (hi < lo) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits_ + stride_ * y);
        const bool opaque = qAlpha(colour) == 255;
        float acc = 0;
        for (int x = lo; x <= hi; ++x) {
            acc += run_[size_t(x)];
            const float c = edge_[size_t(x)] + acc;
            edge_[size_t(x)] = 0;
            run_[size_t(x)] = 0;
            const int cov = std::min(256, int(c * 256.0f + 0.5f));
            if (cov <= 0) continue;
            line[x] = cov == 256 && opaque ? colour : blend(colour, line[x], uint32_t(cov));
        }
        run_[size_t(hi + 1)] = 0;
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
