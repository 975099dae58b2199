/*
 * Turns chart models into scenes, pictures and click results that tests can check. Scenes come
 * from sceneOf, and each picture is painted from such a scene over a white ground. savePicture
 * goes furthest: it writes a file, reads it back and looks for the colours dataColours finds in
 * the same scene. Its checks are recorded as gtest expectations, so a failed one marks the calling
 * test and the path is still returned. Clicks are answered either by the scene's own regions or by
 * a chart control that receives mouse events.
 */
#include "KindSceneSupport.h"

#include "TestPaths.h"
#include "chart/layout/ChartLayout.h"
#include "chart/scene/ChartPainter.h"
#include "chart/widget/ChartControl.h"

#include <QFile>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace kinds_test {

chart::ChartScene sceneOf(const chart::ChartModel& m, QSizeF size) {
    return chart::ChartLayout::layout(m, size, 96);
}

QImage pictureOf(const chart::ChartModel& m, QSize size, bool monochrome) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    chart::ChartPainter::paint(sceneOf(m, QSizeF(size)), p,
                               monochrome ? chart::ChartPainter::Mode::Monochrome
                                          : chart::ChartPainter::Mode::Colour);
    return img;
}

namespace {

// The colours the data of a scene are painted in, opaque as they show over white.
std::vector<QRgb> dataColours(const chart::ChartScene& scene) {
    using chart::PrimitiveRole;
    std::vector<QRgb> out;
    // Blends by alpha, since a translucent fill reaches the picture mixed with white: red 200 at
    // alpha 0.5 gives 200 * 0.5 + 255 * 0.5 = 227. A colour already listed is not added again.
    auto add = [&](QColor c) {
        const double a = c.alphaF();
        const QRgb over = qRgb(int(c.red() * a + 255 * (1 - a)), int(c.green() * a + 255 * (1 - a)),
                               int(c.blue() * a + 255 * (1 - a)));
        if (std::find(out.begin(), out.end(), over) == out.end()) out.push_back(over);
    };
    for (const chart::ScenePrimitive& p : scene.primitives) {
        const PrimitiveRole r = p.role;
        if (r != PrimitiveRole::Bar && r != PrimitiveRole::Line && r != PrimitiveRole::Marker &&
            r != PrimitiveRole::Area && r != PrimitiveRole::Slice && r != PrimitiveRole::Face3D &&
            r != PrimitiveRole::Stick)
            continue;
        if (p.shape == chart::PrimitiveShape::Mesh) {
            // One colour from the middle of the list stands for the whole mesh.
            if (!p.polygonColours.empty())
                add(QColor::fromRgba(p.polygonColours[p.polygonColours.size() / 2]));
        } else if (p.brush.style() == Qt::SolidPattern) {
            // A solid fill takes precedence, so the pen counts only for shapes without one, such
            // as lines.
            add(p.brush.color());
        } else if (p.pen.style() != Qt::NoPen) {
            add(p.pen.color());
        }
        // Six distinct colours are enough; each one costs a search through the picture.
        if (out.size() >= 6) break;
    }
    return out;
}

bool holds(const QImage& img, QRgb colour) {
    for (int y = 0; y < img.height(); ++y) {
        // Reading a row as QRgb needs a format of 32 bits per pixel, which savePicture ensures by
        // converting to RGB32.
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (std::abs(qRed(row[x]) - qRed(colour)) <= 24 &&
                std::abs(qGreen(row[x]) - qGreen(colour)) <= 24 &&
                std::abs(qBlue(row[x]) - qBlue(colour)) <= 24)
                return true;
    }
    return false;
}

} // namespace

QString savePicture(const chart::ChartModel& m, const QString& name, QSize size, bool monochrome) {
    const QString path = testing_support::BuildOutputPath(QStringLiteral("chart/%1.png").arg(name));
    // Written afresh and read back from the file: a picture left by an earlier run never passes.
    QFile::remove(path);
    // The scene is kept because the colour check below must look at the one that was painted.
    const chart::ChartScene scene = sceneOf(m, QSizeF(size));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        // The braces end the painter before the image is saved.
        QPainter p(&img);
        chart::ChartPainter::paint(
            scene, p, monochrome ? chart::ChartPainter::Mode::Monochrome : chart::ChartPainter::Mode::Colour);
    }
    EXPECT_TRUE(img.save(path)) << path.toStdString();
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.size(), size) << path.toStdString();
    // A file that could not be read gives a null image, which has no pixel (0, 0) to compare with.
    if (back.isNull()) return path;
    // Not blank: a share of the picture is ink.
    qsizetype ink = 0;
    // The top left pixel is taken as the background, and each pixel that differs from it counts as
    // ink.
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) ink += back.pixel(x, y) != back.pixel(0, 0);
    // The bar is half a percent: 760 x 480 needs more than 1824 pixels of ink.
    EXPECT_GT(ink, qsizetype(size.width()) * size.height() / 200) << path.toStdString();
    if (!monochrome) {
        const std::vector<QRgb> colours = dataColours(scene);
        // A scene may lack data colours only if it has nothing to click either.
        EXPECT_TRUE(!colours.empty() || scene.hitRegions.empty())
            << path.toStdString() << ": data without colours";
        for (QRgb c : colours)
            EXPECT_TRUE(holds(back, c))
                << path.toStdString() << ": no pixel of the data colour " << QColor(c).name().toStdString();
    }
    return path;
}

void fill(chart::ChartModel& m, int sets, int points, const std::function<double(int, int)>& f) {
    m.setNumSets(sets);
    m.setNumPoints(points);
    for (int s = 1; s <= sets; ++s) {
        // setData writes to the current set, so the set is chosen before its points.
        m.setThisSet(s);
        for (int p = 1; p <= points; ++p) m.setData(p, f(s, p));
    }
    m.setThisSet(1);
}

std::pair<int, int> clickAtCentreOf(const chart::ChartScene& scene, int set, int point) {
    const auto c = scene.hitCentre(set, point);
    if (!c) return {0, 0};
    // The centre goes back through the hit test, so a region lying over it shows up as a different
    // pair.
    const auto hit = scene.hitTest(*c);
    if (!hit) return {0, 0};
    return {hit->set, hit->point};
}

std::vector<std::pair<int, int>>
clicksOnControl(const chart::ChartModel& m, const std::vector<std::pair<int, int>>& targets, QSize size) {
    chart::ChartControl control;
    control.resize(size);
    control.model() = m;
    control.setDrawMode(2);
    std::pair<int, int> last{0, 0};
    QObject::connect(&control, &chart::ChartControl::PointClick, &control, [&](short set, short point) {
        last = {set, point};
    });
    std::vector<std::pair<int, int>> out;
    for (const auto& [set, point] : targets) {
        // Cleared each time, or a click that reports nothing would repeat the previous answer.
        last = {0, 0};
        const std::optional<QPoint> at = control.hitCentre(set, point);
        if (at) QTest::mouseClick(&control, Qt::LeftButton, {}, *at);
        // Added even without a click, so that result i belongs to target i.
        out.push_back(last);
    }
    return out;
}

std::vector<const chart::ScenePrimitive*> dataWithRole(const chart::ChartScene& scene,
                                                       chart::PrimitiveRole role) {
    // The pointers lead into the scene, which must outlive the result.
    std::vector<const chart::ScenePrimitive*> out;
    for (const chart::ScenePrimitive& p : scene.primitives)
        if (p.role == role && p.set > 0) out.push_back(&p);
    return out;
}

bool textsOverlap(const chart::ChartScene& scene, chart::PrimitiveRole role) {
    const auto texts = scene.withRole(role);
    // Compares each pair once. Rectangles that only touch along an edge do not intersect.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->rect.intersects(texts[j]->rect)) return true;
    return false;
}

} // namespace kinds_test
