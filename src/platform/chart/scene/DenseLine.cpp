/*
 * Strokes a left-to-right line into an image without a painter. paint() first runs over the
 * segments: for each sample line a segment may touch, Segment::spanAt widens one top and bottom
 * pair, so that the two float arrays end up holding the stroke's outline. It then runs over the
 * pixel columns and turns each column's four pairs into coverage, row by row. paint() relies on
 * the point order and finite values that suits() tests, so suits() has to be asked first.
 */
#include "chart/scene/DenseLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace chart {

namespace {

constexpr int kSamples = 4; // sample lines across a pixel column

// One segment of the line with what every sample line across it needs worked out once.
struct Segment {
    QPointF a, b;
    double r, r2, slope = 0, half = 0, dx, len2, invDy = 0;

    Segment(const QPointF& from, const QPointF& to, double radius)
        : a(from), b(to), r(radius), r2(radius * radius), dx(to.x() - from.x()) {
        const double dy = to.y() - from.y();
        len2 = dx * dx + dy * dy;
        if (dx != 0) {
            slope = dy / dx;
            // Half the height of the stroke's band on a vertical line: r is measured across the
            // segment, so it is stretched by length / |dx|. With dx 3, dy 4 and r 1 it is 5/3.
            half = r * std::sqrt(len2) / std::fabs(dx);
        }
        if (dy != 0) invDy = 1 / dy;
    }

    // The rows y with (x, y) within r of the segment (a round-ended stroke: a convex shape, so one
    // span); false when the line x misses it.
    bool spanAt(double x, float& top, float& bottom) const {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        // Adds the rows a round cap covers on this line. For a vertical segment the two caps are
        // enough, since lo and hi then reach from one to the other and take in the body between.
        auto disc = [&](const QPointF& c) {
            const double d = x - c.x();
            if (d * d > r2) return;
            const double h = std::sqrt(r2 - d * d);
            lo = std::min(lo, c.y() - h);
            hi = std::max(hi, c.y() + h);
        };
        disc(a);
        disc(b);
        if (dx != 0) {
            // The body: within r of the segment's line, and over the segment rather than past its
            // ends: 0 <= ((x - ax) dx + (y - ay) dy) / len2 <= 1.
            const double yMid = a.y() + (x - a.x()) * slope;
            double bodyLo = yMid - half, bodyHi = yMid + half;
            const double base = (x - a.x()) * dx;
            if (invDy != 0) {
                // The rows where the projection onto the segment is exactly 0 and 1; they come out
                // in reverse order when dy is negative.
                double y0 = a.y() - base * invDy, y1 = a.y() + (len2 - base) * invDy;
                if (y0 > y1) std::swap(y0, y1);
                bodyLo = std::max(bodyLo, y0);
                bodyHi = std::min(bodyHi, y1);
            } else if (base < 0 || base > len2) {
                // An empty interval, low end above high end, so a level segment adds no body past
                // its ends.
                bodyLo = 1, bodyHi = 0;
            }
            if (bodyLo <= bodyHi) {
                lo = std::min(lo, bodyLo);
                hi = std::max(hi, bodyHi);
            }
        }
        if (!(lo <= hi)) return false;
        top = std::min(top, float(lo));
        bottom = std::max(bottom, float(hi));
        return true;
    }
};

} // namespace

bool DenseLine::suits(const QPolygonF& line) {
    if (line.size() < 2) return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QPointF& p = line[i];
        // NaN compares false with everything, so the order test below would let it through.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
        if (i > 0 && p.x() < line[i - 1].x()) return false;
    }
    return true;
}

void DenseLine::paint(QImage& image, const QPolygonF& line, double width, QRgb premultiplied,
                      const QRectF& clip) {
    // A pen thinner than one pixel is drawn one pixel wide.
    const double r = std::max(width, 1.0) / 2;
    const QRectF area = clip & QRectF(0, 0, image.width(), image.height());
    if (area.isEmpty() || line.size() < 2) return;
    const int c0 = std::max(int(std::floor(std::max(line.front().x() - r, area.left()))), 0);
    const int c1 =
        std::min(int(std::ceil(std::min(line.back().x() + r, area.right()))) - 1, image.width() - 1);
    if (c1 < c0) return;
    const size_t columns = size_t(c1 - c0 + 1);
    std::vector<float> top(columns * kSamples, std::numeric_limits<float>::infinity());
    std::vector<float> bottom(columns * kSamples, -std::numeric_limits<float>::infinity());
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const Segment seg(line[i], line[i + 1], r);
        // Sample s lies at c0 + (s + 0.5) / 4, solved here for s. With c0 10 and a left reach of
        // 10.3 this gives ceil(0.7) = 1, the sample at 10.375; sample 0 at 10.125 is out of reach.
        const int s0 = std::max(int(std::ceil((seg.a.x() - r - c0) * kSamples - 0.5)), 0);
        const int s1 =
            std::min(int(std::floor((seg.b.x() + r - c0) * kSamples - 0.5)), int(columns) * kSamples - 1);
        for (int s = s0; s <= s1; ++s)
            seg.spanAt(c0 + (s + 0.5) / kSamples, top[size_t(s)], bottom[size_t(s)]);
    }
    const double rowTop = area.top(), rowBottom = area.bottom();
    const int firstRow = std::max(int(std::floor(rowTop)), 0);
    const int lastRow = std::min(int(std::ceil(rowBottom)) - 1, image.height() - 1);
    const uint ca = qAlpha(premultiplied), cr = qRed(premultiplied), cg = qGreen(premultiplied),
               cb = qBlue(premultiplied);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (size_t c = 0; c < columns; ++c) {
        const float* t = &top[c * kSamples];
        const float* u = &bottom[c * kSamples];
        // lo and hi become the outer limits of the four spans, innerLo and innerHi the rows common
        // to them.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, innerLo = -lo, innerHi = lo;
        bool everySample = true; // else no row is covered whole
        for (int k = 0; k < kSamples; ++k) {
            if (!(t[k] <= u[k])) {
                everySample = false;
                continue;
            }
            lo = std::min(lo, double(t[k]));
            hi = std::max(hi, double(u[k]));
            innerLo = std::max(innerLo, double(t[k]));
            innerHi = std::min(innerHi, double(u[k]));
        }
        if (!(lo <= hi)) continue;
        const int y0 = std::max(int(std::floor(std::max(lo, rowTop))), firstRow);
        const int y1 = std::min(int(std::ceil(std::min(hi, rowBottom))) - 1, lastRow);
        if (y1 < y0) continue;
        // Rows every sample line covers whole take the colour as it is; only the ends are shared.
        const bool solid = everySample && innerLo < innerHi;
        // Spans that all share 2.3 to 6.8 give the solid rows 3 to 5. Without a solid part solid0
        // is y1 + 1, past solid1, which sends the whole range to shared().
        const int solid0 = solid ? std::max(int(std::ceil(innerLo)), y0) : y1 + 1;
        const int solid1 = solid ? std::min(int(std::floor(innerHi)) - 1, y1) : y1;
        const int x = c0 + int(c);
        auto blend = [&](int y, float k) {
            const uint a = uint(std::lround(std::min(k, 1.0f) * 255));
            if (a == 0) return;
            QRgb& px = reinterpret_cast<QRgb*>(bits + y * stride)[x];
            // Source-over on premultiplied values: the colour is scaled by coverage alone, as its
            // alpha is already in it. An opaque pen at half coverage has a = 128 and keep = 127.
            const uint srcA = ca * a / 255, keep = 255 - srcA;
            px = qRgba(int((cr * a + qRed(px) * keep) / 255), int((cg * a + qGreen(px) * keep) / 255),
                       int((cb * a + qBlue(px) * keep) / 255), int(srcA + qAlpha(px) * keep / 255));
        };
        // Averages the overlap of each row with the four spans: 0.5, 0.5, 1 and a missed sample
        // give 2 / 4 = 0.5.
        auto shared = [&](int from, int to) {
            for (int y = from; y <= to; ++y) {
                float k = 0;
                for (int j = 0; j < kSamples; ++j)
                    if (t[j] <= u[j])
                        k += std::max(0.0f, std::min(u[j], float(y + 1)) - std::max(t[j], float(y)));
                blend(y, k / kSamples);
            }
        };
        if (solid0 > solid1) {
            shared(y0, y1);
            continue;
        }
        shared(y0, solid0 - 1);
        for (int y = solid0; y <= solid1; ++y) {
            if (ca == 255)
                reinterpret_cast<QRgb*>(bits + y * stride)[x] = premultiplied;
            else
                blend(y, 1.0f);
        }
        shared(solid1 + 1, y1);
    }
}

} // namespace chart
