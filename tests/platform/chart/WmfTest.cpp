/*
 * Charts are drawn to metafile bytes by WmfWriter and checked in three ways: by walking the raw
 * words, by comparing the picture WmfPlayer makes with the one ImageWriter renders, and by handing
 * a saved file to an outside converter. Most tests start from the same two-set scatter chart,
 * turned into a scene and then into bytes. The record walk relies on the fixed layout of a 22-byte
 * placeable header, an 18-byte standard header and then records measured in 16-bit words. Damaged
 * copies of good output are fed to the player as well, where surviving matters more than the
 * picture.
 */
#include "KindSceneSupport.h"
#include "chart/io/ImageWriter.h"
#include "chart/io/WmfPlayer.h"
#include "chart/io/WmfRecords.h"
#include "chart/io/WmfWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using chart::ChartModel;
using chart::WmfPlayer;
using chart::WmfWriter;

namespace {

// Little-endian: bytes A0 05 give 0x05A0, which is 1440. Each byte passes through uint8_t because
// a signed char of 0x80 or more would otherwise smear its sign over the high byte. The caller must
// ensure that at + 1 lies inside the array.
uint16_t u16(const QByteArray& b, qsizetype at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t u32(const QByteArray& b, qsizetype at) {
    return u16(b, at) | (uint32_t(u16(b, at + 2)) << 16);
}

// One record without its three leading words (two of size, one of function). Parameters are kept
// signed because coordinates may be negative.
struct Record {
    uint16_t function;
    std::vector<int16_t> params;
};

// The records of a placeable metafile, checked to fill the file exactly.
std::vector<Record> recordsOf(const QByteArray& b) {
    std::vector<Record> out;
    // Both headers are skipped, so the first record starts at byte 40.
    qsizetype at = 22 + 18;
    while (at + 6 <= b.size()) {
        const uint32_t size = u32(b, at);
        EXPECT_GE(size, 3u);
        EXPECT_LE(at + qsizetype(size) * 2, b.size());
        Record r{u16(b, at + 4), {}};
        // The size counts the record's own three header words, so a record of size 5 yields two
        // parameters, at byte offsets 6 and 8.
        for (uint32_t i = 3; i < size; ++i) r.params.push_back(int16_t(u16(b, at + 2 * i)));
        out.push_back(r);
        at += qsizetype(size) * 2;
        if (r.function == chart::wmf::Eof) break;
    }
    // Since the walk stops at Eof, this also fails when bytes trail the end record.
    EXPECT_EQ(at, b.size());
    return out;
}

ChartModel scatter() {
    ChartModel m;
    m.setGraphType(9);
    m.setAutoInc(0);
    kinds_test::fill(m, 2, 40, [](int s, int p) { return std::sin(p * 0.2 + s) * 10 + s * 5; });
    for (int s = 1; s <= 2; ++s) {
        // setXPos takes a point but no set, so the set has to be chosen first.
        m.setThisSet(s);
        for (int p = 1; p <= 40; ++p) m.setXPos(p, p * 2.5);
        m.setLegend(s, QStringLiteral("Set %1").arg(s));
    }
    m.setGraphTitle(QStringLiteral("Scatter of two sets"));
    m.setLeftTitle(QStringLiteral("Value"));
    m.setBottomTitle(QStringLiteral("Position"));
    return m;
}

// Mean absolute difference of the channels, in 0..255.
double meanDifference(const QImage& a0, const QImage& b0) {
    // One common format lets the channels be compared directly. The loops run over the size of a,
    // so b must be at least as large and neither may be empty; callers assert the size beforehand.
    const QImage a = a0.convertToFormat(QImage::Format_RGB32), b = b0.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The pictures seen from a little way off: blurred over a few pixels, where anti-aliasing and
// glyph shapes no longer count.
QImage softened(const QImage& image) {
    // A quarter of each side: 640 by 420 becomes 160 by 105, each pixel blending roughly a 4 by 4
    // block.
    return image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TEST(Metafile, HeaderAndRecordsAreWellFormed) {
    const chart::ChartScene scene = kinds_test::sceneOf(scatter(), QSizeF(640, 420));
    const QByteArray b = WmfWriter::write(scene);
    // Fatal on failure, because the fixed offsets read below need both headers to be present.
    ASSERT_GT(b.size(), 40);
    EXPECT_EQ(u32(b, 0), chart::wmf::PlaceableKey);
    EXPECT_EQ(int16_t(u16(b, 10)), 640 * 15); // right edge: twips at 96 pixels per inch
    EXPECT_EQ(int16_t(u16(b, 12)), 420 * 15);
    EXPECT_EQ(u16(b, 14), 1440);
    // The placeable header's checksum is the XOR of the ten words before it.
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= u16(b, i);
    EXPECT_EQ(u16(b, 20), sum);
    EXPECT_EQ(u16(b, 22), 1);
    EXPECT_EQ(u16(b, 24), 9);
    // The count starts at the standard header, so the 22 placeable bytes are left out.
    EXPECT_EQ(u32(b, 28), uint32_t((b.size() - 22) / 2)); // size in words
    const std::vector<Record> records = recordsOf(b);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().function, chart::wmf::Eof);
    std::map<uint16_t, int> counts;
    // Deleted objects free their table slots for reuse, so the header must announce the peak of
    // objects alive together, not the number created. Pen, brush, delete, font makes three
    // creations but a peak of 2.
    int live = 0, most = 0;
    for (const Record& r : records) {
        ++counts[r.function];
        if (r.function == chart::wmf::CreatePenIndirect || r.function == chart::wmf::CreateBrushIndirect ||
            r.function == chart::wmf::CreateFontIndirect)
            most = std::max(most, ++live);
        if (r.function == chart::wmf::DeleteObject) --live;
    }
    EXPECT_EQ(u16(b, 22 + 10), most); // the object table the header announces
    EXPECT_GT(counts[chart::wmf::ExtTextOut], 5);
    EXPECT_GT(counts[chart::wmf::Polygon] + counts[chart::wmf::PolyPolygon], 40); // the symbols
    // Indexing the map with an absent function yields 0, so no bitmap record at all passes here.
    EXPECT_EQ(counts[chart::wmf::StretchDib], 0);
    EXPECT_EQ(counts[chart::wmf::SaveDC], counts[chart::wmf::RestoreDC]);
}

TEST(Metafile, PlayedBackItLooksLikeThePng) {
    const ChartModel m = scatter();
    const chart::ChartScene scene = kinds_test::sceneOf(m, QSizeF(640, 420));
    const QImage png = chart::ImageWriter::render(scene);
    const QImage played = WmfPlayer::render(WmfWriter::write(scene));
    ASSERT_EQ(played.size(), png.size());
    // Softening removes edge differences, so its limit can be tighter than that of the raw
    // comparison below.
    EXPECT_LT(meanDifference(softened(played), softened(png)), 1.5);
    EXPECT_LT(meanDifference(played, png), 2.5);
}

TEST(Metafile, EveryKindPlaysBackClose) {
    for (int kind = 1; kind <= 21; ++kind) {
        // Adds the kind to any failure message, which would otherwise not tell the rounds of the
        // loop apart.
        SCOPED_TRACE(kind);
        ChartModel m = scatter();
        m.setGraphType(kind);
        m.setNumSets(kind == 11 || kind >= 18 ? 4 : 2);
        const chart::ChartScene scene = kinds_test::sceneOf(m, QSizeF(480, 320));
        const QImage played = WmfPlayer::render(WmfWriter::write(scene));
        ASSERT_EQ(played.size(), QSize(480, 320));
        EXPECT_LT(meanDifference(softened(played), softened(chart::ImageWriter::render(scene))),
                  kind == 12 ? 5.0 : 3.0); // a metafile has no see-through bubbles
    }
}

TEST(Metafile, TheLargestChartKeepsItsCoordinatesInSixteenBits) {
    // 24 inches, enlarged twice by 1.15.
    const double side = 24 * 96 * 1.3225;
    const chart::ChartScene scene = kinds_test::sceneOf(scatter(), QSizeF(side, side * 0.75));
    // The side is about 3047 pixels; at the usual 15 units per pixel that is some 45705, past the
    // 32767 a signed word holds, so the writer has to choose a coarser scale.
    EXPECT_LT(WmfWriter::unitsPerInch(scene), 1440);
    const QByteArray b = WmfWriter::write(scene);
    const int right = int16_t(u16(b, 10)), bottom = int16_t(u16(b, 12));
    // The lower bound checks that the coarser scale still uses most of the 16-bit range. An
    // overflow would show as a negative value: 45705 wraps to -19831.
    EXPECT_GT(right, 29000);
    EXPECT_LE(right, 32767);
    EXPECT_GT(bottom, 0);
    for (const Record& r : recordsOf(b))
        if (r.function == chart::wmf::Polygon || r.function == chart::wmf::Polyline) {
            // Parameter 0 is the point count, so coordinates start at 1. The margin admits shapes
            // slightly outside the frame, while a wrapped coordinate would usually fall far below
            // it.
            for (size_t i = 1; i < r.params.size(); ++i) EXPECT_GE(r.params[i], -2000);
        }
    const QImage played = WmfPlayer::render(b);
    EXPECT_EQ(played.width(), int(std::lround(side)));
}

TEST(Metafile, TextOutsideLatin1IsDrawnAsOutlines) {
    // Counts text records and PolyPolygon records for a chart that differs only in its title, so
    // any change between two calls comes from the title.
    const auto textRecords = [](const QString& title) {
        ChartModel m = scatter();
        m.setGraphTitle(title);
        int texts = 0, fills = 0;
        for (const Record& r : recordsOf(WmfWriter::write(kinds_test::sceneOf(m))))
            r.function == chart::wmf::ExtTextOut    ? ++texts
            : r.function == chart::wmf::PolyPolygon ? ++fills
                                                    : 0;
        return std::pair(texts, fills);
    };
    const auto latin = textRecords(QStringLiteral("Grüße"));
    const auto greek = textRecords(QStringLiteral("Ωμέγα"));
    // The Greek title costs exactly one text record, and its glyphs turn up as additional filled
    // outlines.
    EXPECT_EQ(greek.first, latin.first - 1);
    EXPECT_GT(greek.second, latin.second);
}

TEST(Metafile, DamagedOrHostileMetafilesNeverCrash) {
    const QByteArray good = WmfWriter::write(kinds_test::sceneOf(scatter(), QSizeF(200, 150)));
    EXPECT_FALSE(WmfPlayer::render(good).isNull());
    // Cuts the file at every 97th length, from empty upwards; the results are dropped because only
    // returning matters.
    for (qsizetype n = 0; n < good.size(); n += 97) (void)WmfPlayer::render(good.left(n));
    EXPECT_TRUE(WmfPlayer::render(good.left(30)).isNull()); // no whole header
    EXPECT_TRUE(WmfPlayer::render("not a metafile at all").isNull());
    QByteArray mutated = good;
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        seed = seed * 1103515245u + 12345u;
        // The index stays between 40 and the last byte, leaving both headers intact. Damage
        // accumulates, as the copy is not restored between rounds.
        mutated[qsizetype(40 + seed % uint32_t(good.size() - 40))] = char(seed >> 16);
        (void)WmfPlayer::render(mutated);
    }
    // A frame far beyond any screen is made no larger than the player's limit.
    QByteArray huge = good;
    // Right and bottom become 32767 at 1 unit per inch, which at 96 pixels per inch would be
    // 3,145,632 pixels a side.
    huge[10] = char(0xFF);
    huge[11] = char(0x7F);
    huge[12] = char(0xFF);
    huge[13] = char(0x7F);
    huge[14] = 1;
    huge[15] = 0;
    const QSize s = WmfPlayer::naturalSize(huge);
    EXPECT_LE(std::max(s.width(), s.height()), WmfPlayer::MaxSide);
    // A record announcing more points than it holds, and a bitmap claiming a vast size.
    QByteArray lying = good.left(40);
    const auto add16 = [&](int v) {
        lying.append(char(v & 0xFF));
        lying.append(char((v >> 8) & 0xFF));
    };
    // The record is 5 words long, with room for one word after a count of 30000 points.
    add16(5), add16(0), add16(chart::wmf::Polygon), add16(30000), add16(0);
    add16(20), add16(0), add16(chart::wmf::StretchDib);
    for (int i = 0; i < 11; ++i) add16(0);
    // The bitmap header gives its own size, then a width and height of 0x7FFF7FFF each, and the
    // record ends there.
    add16(40), add16(0), add16(0x7FFF), add16(0x7FFF), add16(0x7FFF), add16(0x7FFF);
    add16(3), add16(0), add16(0);
    // The headers are good, so bad records must still leave a picture rather than a null image.
    EXPECT_FALSE(WmfPlayer::render(lying).isNull());
}

TEST(Metafile, AnOutsidePlayerReadsIt) {
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    if (wmf2svg.isEmpty()) GTEST_SKIP() << "wmf2svg (Debian's libwmf-bin) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.wmf"));
    WmfWriter::save(kinds_test::sceneOf(scatter()), path);
    QProcess p;
    p.start(wmf2svg, {QStringLiteral("-o"), dir.filePath(QStringLiteral("g.svg")), path});
    // Also false when the program could not be started, not just after 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile svg(dir.filePath(QStringLiteral("g.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // Finding the title whole shows that it was stored as text, not as outlines.
    EXPECT_TRUE(svg.readAll().contains("Scatter of two sets"));
}
