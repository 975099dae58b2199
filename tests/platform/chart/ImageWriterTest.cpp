/*
 * Writes a laid-out chart to a PNG, reads it back and compares it with the picture rendered in
 * memory, pixel by pixel.
 */
#include "chart/io/ImageWriter.h"
#include "chart/layout/ChartLayout.h"
#include "chart/model/ChartModel.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace chart;

namespace {

// The remainder adds a jagged 0 to 4.8 on top of a slow wave, so the lines are full of fine
// detail, yet the scene is the same on each call.
ChartScene lineScene() {
    ChartModel m;
    m.setGraphType(6);
    m.setNumSets(2);
    m.setNumPoints(3000);
    for (int s = 1; s <= 2; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 3000; ++p)
            m.setData(p, s * 20 + 10 * std::sin(p / 90.0) + (p * 7919 % 13) * 0.4);
    }
    m.setGraphTitle("Written and read back");
    m.setYAxisStyle(1);
    return ChartLayout::layout(m, QSizeF(517, 333), 120);
}

} // namespace

// A PNG holds exactly the picture the chart paints, with its resolution: opaque as RGB, with a
// transparent background as RGBA.
TEST(ImageWriter, APngHoldsThePaintedPictureExactly) {
    QTemporaryDir dir;
    for (const bool transparent : {false, true}) {
        ChartScene scene = lineScene();
        if (transparent) scene.background = Qt::transparent;
        const QString path = dir.filePath(transparent ? "clear.png" : "opaque.png");
        ImageWriter::write(scene, path);
        const QImage back(path);
        ASSERT_FALSE(back.isNull()) << transparent;
        // Both pictures are brought to the same pixel format, as images in different formats do
        // not compare equal.
        const QImage painted = ImageWriter::render(scene).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), painted.size());
        EXPECT_EQ(back.hasAlphaChannel(), transparent);
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), painted) << transparent;
        // PNG stores whole dots per metre, and 120 / 0.0254 is about 4724.4, hence the tolerance
        // of 1.
        EXPECT_NEAR(back.dotsPerMeterX(), 120 / 0.0254, 1);
        EXPECT_NEAR(back.dotsPerMeterY(), 120 / 0.0254, 1);
    }
}
