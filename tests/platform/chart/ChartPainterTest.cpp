#include "chart/scene/ChartPainter.h"
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"
#include "chart/scene/DenseLine.h"
#include "chart/scene/PolygonRasterizer.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace chart;

namespace {

// Mean and largest difference of two images of one size, per colour channel (0..255).
std::pair<double, int> difference(const QImage& a, const QImage& b) {
    // Both images become 32-bit RGB, so alpha is not compared and each row can be read as QRgb.
    // The loops take their limits from the first image, so a smaller second one would be read past
    // its end.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int worst = 0;
    for (int r = 0; r < x.height(); ++r) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            for (int d : {std::abs(qRed(p[c]) - qRed(q[c])), std::abs(qGreen(p[c]) - qGreen(q[c])),
                          std::abs(qBlue(p[c]) - qBlue(q[c]))}) {
                sum += d;
                worst = std::max(worst, d);
            }
        }
    }
    // There are three channels per pixel. In a 400 x 300 image, one pixel off by 255 in every
    // channel gives a mean of only 765 / 360000, about 0.002, but a worst of 255, so the two
    // numbers catch different faults.
    return {sum / (3.0 * x.width() * x.height()), worst};
}

// 60 sets of 60 points make 3600 bars, enough for the layout to deliver the faces as one mesh,
// which a test below asserts. Heights stay between 2 and 18. The current set is chosen before its
// row is written because setData takes no set number.
ChartModel denseBars() {
    ChartModel m;
    m.setGraphType(4);
    m.setGraphStyle(6);
    m.setPalette(6);
    m.setNumSets(60);
    m.setNumPoints(60);
    for (int s = 1; s <= 60; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 60; ++p) m.setData(p, 10 + 8 * std::sin(p * 0.2) * std::cos(s * 0.15));
    }
    return m;
}

} // namespace

TEST(PolygonRasterizer, FillsAsQPainterDoes) {
    QImage ours(300, 200, QImage::Format_ARGB32_Premultiplied), theirs = ours;
    ours.fill(Qt::white);
    theirs.fill(Qt::white);
    PolygonRasterizer raster(ours);
    QPainter painter(&theirs);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The fixed seed gives the same polygons on every run. Unsigned arithmetic wraps at 32 bits,
    // and the top 24 bits divided by 2^24 give a number from 0 up to, but not including, 1.
    uint32_t seed = 7;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 300; ++i) {
        // A convex quadrilateral: four corners round a centre, in angle order.
        const QPointF c(rnd() * 300, rnd() * 200);
        const double r = 2 + rnd() * 25, turn = rnd() * 6.28;
        QPolygonF q;
        for (int k = 0; k < 4; ++k) {
            // Corners are a quarter turn apart plus at most 0.6 radians, so neighbouring angles
            // differ by at least 0.97 and the last stays within one full turn of the first. The
            // corners keep their order.
            const double a = turn + k * 1.5708 + rnd() * 0.6;
            q << c + QPointF(std::cos(a), std::sin(a)) * r * (0.6 + rnd() * 0.4);
        }
        // Every third polygon, starting with the first, has alpha 160, so blending over earlier
        // polygons is compared as well as plain cover. The rasterizer gets the colour
        // premultiplied, as the image stores it, while QPainter takes the plain colour.
        const QColor colour = QColor::fromHsv(int(rnd() * 359), 200, 220, i % 3 ? 255 : 160);
        raster.fillConvex(q.constData(), int(q.size()), qPremultiply(colour.rgba()));
        painter.setBrush(colour);
        painter.drawConvexPolygon(q);
    }
    painter.end();
    const auto [mean, worst] = difference(ours, theirs);
    EXPECT_LT(mean, 0.6);
    EXPECT_LT(worst, 110); // anti-aliased edges differ a little, never whole faces
}

// The share of each pixel within r of the polyline (points left to right), from 8 x 8 samples.
std::vector<float> strokeCoverage(const QPolygonF& line, double r, int w, int h) {
    std::vector<float> cover(size_t(w) * size_t(h), 0);
    auto near = [&](double x, double y) {
        const auto from =
            std::partition_point(line.begin(), line.end(), [&](const QPointF& p) { return p.x() < x - r; });
        for (qsizetype i = std::max<qsizetype>(from - line.begin() - 1, 0); i + 1 < line.size(); ++i) {
            const QPointF a = line[i], b = line[i + 1];
            if (a.x() > x + r) break;
            const double dx = b.x() - a.x(), dy = b.y() - a.y(), len2 = dx * dx + dy * dy;
            const double t =
                len2 > 0 ? std::clamp(((x - a.x()) * dx + (y - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
            const double ex = a.x() + t * dx - x, ey = a.y() + t * dy - y;
            if (ex * ex + ey * ey <= r * r) return true;
        }
        return false;
    };
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int in = 0;
            for (int sy = 0; sy < 8; ++sy)
                for (int sx = 0; sx < 8; ++sx) in += near(px + (sx + 0.5) / 8, py + (sy + 0.5) / 8);
            cover[size_t(py) * size_t(w) + size_t(px)] = in / 64.0f;
        }
    return cover;
}

// A line drawn column by column is the stroked line at pixel resolution: each pixel holds the share
// of the round-ended stroke it holds (up to the sampling of both), for a dense line of noise and for
// a few long slanted segments alike; and it looks as QPainter's stroke of the same line.
TEST(DenseLine, DrawsTheStrokedLinesPicture) {
    uint32_t seed = 11;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    QPolygonF dense, sparse;
    for (int i = 0; i < 2000; ++i)
        dense << QPointF(20 + i * 0.06, 50 + 30 * std::sin(i / 100.0) + (rnd() - 0.5) * 30);
    sparse << QPointF(10, 20) << QPointF(50, 90) << QPointF(52, 10) << QPointF(100, 30) << QPointF(100, 70)
           << QPointF(139, 64);
    const QColor colour(40, 90, 200);
    for (const QPolygonF& line : {dense, sparse})
        for (const double width : {1.0, 1.8, 3.2}) {
            const std::string what =
                (line.size() > 100 ? "dense" : "sparse") + std::string(" width ") + std::to_string(width);
            QImage ours(150, 100, QImage::Format_ARGB32_Premultiplied), theirs = ours;
            ours.fill(Qt::transparent);
            DenseLine::paint(ours, line, width, qPremultiply(colour.rgba()), QRectF(0, 0, 150, 100));
            const std::vector<float> exact = strokeCoverage(line, width / 2, 150, 100);
            double sum = 0, worst = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 150; ++x) {
                    const double e =
                        std::fabs(qAlpha(ours.pixel(x, y)) / 255.0 - exact[size_t(y) * 150 + size_t(x)]);
                    sum += e;
                    worst = std::max(worst, e);
                }
            EXPECT_LT(worst, 0.3) << what;
            EXPECT_LT(sum / (150 * 100), 0.01) << what;
            // Beside QPainter's stroke over white: the same look, a little apart along edges only.
            ours.fill(Qt::white);
            theirs.fill(Qt::white);
            DenseLine::paint(ours, line, width, qPremultiply(colour.rgba()), QRectF(0, 0, 150, 100));
            QPainter painter(&theirs);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
            painter.end();
            EXPECT_LT(difference(ours, theirs).first, 3.0) << what;
        }
}

TEST(ChartPainter, AHighDensityPaintIsTheSameGraphSharper) {
    const ChartScene scene = ChartLayout::layout(denseBars(), QSizeF(400, 300), 96);
    QImage single(400, 300, QImage::Format_ARGB32_Premultiplied);
    single.fill(Qt::white);
    {
        QPainter p(&single);
        ChartPainter::paint(scene, p);
    }
    QImage dense(800, 600, QImage::Format_ARGB32_Premultiplied);
    // With a ratio of 2 the 800 x 600 image measures 400 x 300 in painter units, so the same scene
    // fills it without a new layout. The ratio must be set before the painter is opened.
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::white);
    {
        QPainter p(&dense);
        ChartPainter::paint(scene, p);
    }
    const QImage down = dense.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(difference(single, down).first, 4.0);
}

TEST(ChartPainter, FacesAsOneMeshLookAsFacesOneByOne) {
    // A dense view comes as one mesh; the same faces drawn one by one by QPainter look alike.
    const ChartScene scene = ChartLayout::layout(denseBars(), QSizeF(400, 300), 96);
    const auto meshes = scene.withRole(PrimitiveRole::Face3D);
    ASSERT_FALSE(meshes.empty());
    // If the layout gave separate faces here, both images could be drawn the same way and their
    // likeness would prove nothing about the mesh.
    ASSERT_EQ(meshes.front()->shape, PrimitiveShape::Mesh);
    QImage fast(400, 300, QImage::Format_ARGB32_Premultiplied), slow = fast;
    fast.fill(Qt::white);
    slow.fill(Qt::white);
    {
        QPainter p(&fast);
        ChartPainter::paint(scene, p);
    }
    {
        // Recorded as a picture (not a raster device), the mesh is drawn face by face by QPainter.
        QPicture picture;
        QPainter recorder(&picture);
        ChartPainter::paint(scene, recorder);
        // Recording has to end before the picture is played into the second image.
        recorder.end();
        QPainter p(&slow);
        p.drawPicture(0, 0, picture);
    }
    EXPECT_LT(difference(fast, slow).first, 1.0);
}

// The painter's state is the caller's: a painter at opacity 0, one clipped to a corner, or one that
// keeps the destination, leaves the image as it was (outside the clip), the fast paths too.
TEST(ChartPainter, HonoursThePaintersOpacityClipAndComposition) {
    const ChartScene scene = ChartLayout::layout(denseBars(), QSizeF(400, 300), 96);
    QImage blank(400, 300, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    struct Case {
        const char* name;
        std::function<void(QPainter&)> setUp;
        // The area that must stay white. In the clip case it starts at the clip's far corner and
        // reaches the image's edges: 40 + 360 = 400 and 30 + 270 = 300.
        QRect untouched;
    };
    const Case cases[] = {
        {"opacity 0", [](QPainter& p) { p.setOpacity(0); }, blank.rect()},
        {"clip", [](QPainter& p) { p.setClipRect(QRect(0, 0, 40, 30)); }, QRect(40, 30, 360, 270)},
        {"destination kept", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Destination); },
         blank.rect()},
    };
    for (const Case& c : cases) {
        // Each case paints on its own copy, so pixels changed by one cannot be counted against the
        // next.
        QImage img = blank.copy();
        {
            QPainter p(&img);
            c.setUp(p);
            ChartPainter::paint(scene, p);
        }
        int changed = 0;
        for (int y = c.untouched.top(); y <= c.untouched.bottom(); ++y)
            for (int x = c.untouched.left(); x <= c.untouched.right(); ++x)
                changed += img.pixel(x, y) != blank.pixel(x, y);
        EXPECT_EQ(changed, 0) << c.name;
    }
}
