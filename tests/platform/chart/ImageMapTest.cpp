// DrawMode 13: the image map of the image written last, one area per drawn point, lying on it.
#include "chart/widget/ChartControl.h"
#include "vb/AppError.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using chart::ChartControl;

namespace {

// One area tag read back from the written map. The link stays as it stands in the HTML, with its
// escapes not undone.
struct Area {
    QString shape;
    std::vector<int> coords;
    QString href;
};

// Collects the area tags in document order. A tag that differs from the expected form, for example
// in attribute order or without ALT, is skipped silently, so callers have to compare the number of
// areas with what they expect.
std::vector<Area> areasIn(const QString& html) {
    std::vector<Area> out;
    static const QRegularExpression re(
        QStringLiteral("<AREA SHAPE=\"(\\w+)\" COORDS=\"([-0-9,]*)\" HREF=\"([^\"]*)\" ALT=\"[^\"]*\">"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        Area a{m.captured(1), {}, m.captured(3)};
        for (const QString& c : m.captured(2).split(u',', Qt::SkipEmptyParts)) a.coords.push_back(c.toInt());
        out.push_back(a);
    }
    return out;
}

// Gives a point that lies inside the area. A RECT of 10,20,30,60 gives (20, 40); a CIRCLE starts
// with its centre, so the radius after it is not needed. The mean of the corners is sure to be
// inside only for a convex polygon.
QPointF centreOf(const Area& a) {
    if (a.shape == QLatin1String("RECT"))
        return QPointF((a.coords[0] + a.coords[2]) / 2.0, (a.coords[1] + a.coords[3]) / 2.0);
    if (a.shape == QLatin1String("CIRCLE")) return QPointF(a.coords[0], a.coords[1]);
    // A polygon: the mean of its corners (the layouts make convex areas).
    QPointF sum;
    const size_t n = a.coords.size() / 2;
    for (size_t i = 0; i < n; ++i) sum += QPointF(a.coords[2 * i], a.coords[2 * i + 1]);
    return sum / double(n);
}

// Sets and points count from 1, and setThisSet chooses the set that the following setData and
// setXPos calls write to. Values differ by set and point, so set 2, point 5 is 3 + 4 + 5 = 12.
// Type 9 also gets x positions, shifted by 0.3 per set so that the sets do not share an x.
void fill(ChartControl& c, int type, int sets, int points) {
    c.resize(480, 360);
    c.setGraphType(type);
    c.setNumSets(sets);
    c.setNumPoints(points);
    for (int s = 1; s <= sets; ++s) {
        c.setThisSet(s);
        for (int p = 1; p <= points; ++p) {
            c.setData(p, 3 + s * 2 + p);
            if (type == 9) c.setXPos(p, p * 1.5 + s * 0.3);
        }
    }
    for (int p = 1; p <= points; ++p) c.setMapRefString(p, QStringLiteral("p%1.htm").arg(p));
}

} // namespace

// A scatter, a bar, a pie and a 3D bar graph: every drawn point has an area, and the image under
// the middle of each area is drawn (not the background) in a colour of the data.
TEST(ImageMap, AreasLieOnTheDrawnPointsOfEveryKindOfGraph) {
    struct Case {
        int type, sets, points;
        const char* shape;
    };
    for (const Case k :
         {Case{9, 2, 5, "CIRCLE"}, Case{3, 2, 4, "RECT"}, Case{1, 1, 4, "POLY"}, Case{4, 2, 3, "POLY"}}) {
        QTemporaryDir dir;
        ChartControl c;
        fill(c, k.type, k.sets, k.points);
        c.setImageFile(dir.filePath("g.png"));
        // The order matters: mode 13 describes the image written last, so the file name must be
        // set and modes 3 and 6 run before it.
        c.setDrawMode(3);
        c.setDrawMode(6);
        c.setMapFile(dir.filePath("g.htm"));
        c.setMapName("g map");
        c.setHot(1);
        c.setDrawMode(13);
        QFile f(dir.filePath("g.htm"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.type;
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.startsWith(QStringLiteral("<MAP NAME=\"g map\">"))) << k.type;
        EXPECT_TRUE(html.endsWith(QStringLiteral("</MAP>\r\n"))) << k.type;
        const std::vector<Area> areas = areasIn(html);
        // An area is expected for each point of each set, for instance 2 * 5 = 10 for the scatter
        // and 1 * 4 = 4 for the pie.
        ASSERT_EQ(int(areas.size()), k.sets * k.points) << k.type;
        const QImage img = QImage(dir.filePath("g.png")).convertToFormat(QImage::Format_RGB32);
        // A pixel near the top left corner stands for the background, which holds as long as the
        // chart draws nothing there.
        const QColor background = img.pixelColor(2, 2);
        for (const Area& a : areas) {
            EXPECT_EQ(a.shape, QLatin1String(k.shape)) << k.type;
            const QPointF at = centreOf(a);
            const QColor under = img.pixelColor(int(at.x()), int(at.y()));
            EXPECT_NE(under, background) << "type " << k.type << " " << a.href.toStdString();
            // White, black and grey have a saturation of 0, so this rejects an area that lies on
            // an axis line or on text instead of on a coloured mark.
            EXPECT_GT(under.hsvSaturationF(), 0.2f) << "type " << k.type << " " << a.href.toStdString();
            EXPECT_TRUE(a.href.startsWith(u'p') && a.href.endsWith(QLatin1String(".htm")));
        }
    }
}

TEST(ImageMap, NothingIsWrittenWhileHotIsZeroAndMissingFoldersAre76) {
    QTemporaryDir dir;
    ChartControl c;
    fill(c, 9, 1, 3);
    c.setImageFile(dir.filePath("g.png"));
    c.setDrawMode(3);
    c.setDrawMode(6);
    c.setMapFile(dir.filePath("g.htm"));
    // Everything but Hot is set up as in the test above, so the absent file can only be due to
    // Hot.
    c.setDrawMode(13);
    EXPECT_FALSE(QFile::exists(dir.filePath("g.htm")));
    c.setHot(1);
    c.setMapFile(dir.filePath("missing/g.htm"));
    try {
        c.setDrawMode(13);
        // FAIL returns from the test without throwing, so the handler below sees only errors
        // raised by setDrawMode.
        FAIL() << "written into a missing folder";
    } catch (const vb::AppError& e) {
        EXPECT_EQ(e.number(), 76);
    }
}

TEST(ImageMap, HostileNamesAndLinksAreEscaped) {
    QTemporaryDir dir;
    ChartControl c;
    fill(c, 9, 1, 2);
    // The quote would end the HREF attribute and the bracket would close the tag if they were
    // written as they are.
    c.setMapRefString(1, QStringLiteral("\"><script>alert(1)</script>"));
    c.setImageFile(dir.filePath("g.png"));
    c.setDrawMode(3);
    c.setDrawMode(6);
    c.setMapFile(dir.filePath("g.htm"));
    c.setMapName(QStringLiteral("a\"b<c>&"));
    c.setHot(1);
    c.setDrawMode(13);
    QFile f(dir.filePath("g.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;")));
    // The expected text also fixes the order of escaping: replacing the ampersand after the other
    // characters would turn &quot; into &amp;quot;.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<MAP NAME=\"a&quot;b&lt;c&gt;&amp;\">")));
    // The link is kept as typed in the chart.
    EXPECT_EQ(c.MapRefString(1), QStringLiteral("\"><script>alert(1)</script>"));
}
