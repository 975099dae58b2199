/*
 * Exercises the text format in which a chart's settings and data are saved: models are written,
 * read back onto a base model and compared by value, by rewritten text and by picture. Most tests
 * start from one sample model, and a helper appends the data lines that the writer leaves out, so
 * both forms of a template are covered. The last tests feed in damaged text, which must end in
 * error 380, and run the same writing and reading through the widget's draw modes 11 and 9 on
 * files in a temporary folder.
 */
#include "chart/io/TemplateIO.h"
#include "AppErrorOf.h"
#include "KindSceneSupport.h"
#include "chart/widget/ChartControl.h"
#include "vb/AppError.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using chart::ChartModel;
using chart::TemplateIO;

namespace {

// A graph of the kind with three sets of five points, X positions on the first two sets, titles,
// labels, legends, point labels and an overlay.
ChartModel sample(int kind) {
    ChartModel m;
    m.setGraphType(kind);
    m.setGraphStyle(kind == 1 ? 6 : 1);
    m.setAutoInc(0);
    // Every value is a multiple of an eighth, for example 3 * 10.5 + 25 - 0.125 = 56.375 for set
    // 3, point 5. Binary doubles hold these exactly, so the tests can compare with EXPECT_EQ.
    kinds_test::fill(m, 3, 5, [](int s, int p) { return s * 10.5 + p * p - 0.125; });
    // Set 3 gets no X positions on purpose: the round trip must also keep a set without them.
    for (int s = 1; s <= 2; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= 5; ++p) m.setXPos(p, p * 1.5 + s);
        m.setLegend(s, QStringLiteral("Set %1").arg(s));
        m.setTrendSets(s == 1 ? 24 : 0);
    }
    // The point label, the explode flag and the colour that follow go to set 2, the colour to
    // point 4 of it. The round trip test looks for them there.
    m.setThisSet(2);
    // The label uses the format's own characters: the equals sign after a key, the tilde after an
    // item, the caret between sets, and the backslash.
    m.setPointLabel(3, QStringLiteral("peak = 1~2^3\\4"));
    m.setPointExplode(2, 1);
    m.setThisPoint(4);
    m.setColorData(44);
    for (int p = 1; p <= 5; ++p) {
        m.setLabel(p, QStringLiteral("L%1").arg(p));
        m.setOverlayData(p, p * 0.3);
    }
    m.setZLabel(3, QStringLiteral("third"));
    // The title imitates a data line and holds a line feed. The written text may contain neither
    // "GraphData=" nor a bare line feed, so the writer has to encode both and the reader has to
    // restore them.
    m.setGraphTitle(QStringLiteral("Sales GraphData=1~2~ and\nmore"));
    m.setLeftTitle(QStringLiteral("Left ü"));
    m.setBottomTitle(QStringLiteral("Bottom"));
    m.setRightTitle(QStringLiteral("Right"));
    // FontUse chooses the font that the size and style apply to. It goes back to 0 afterwards, so
    // the tests can tell the stored selection (0) from the font that was changed (2).
    m.setFontUse(2);
    m.setFontSize(150);
    m.setFontStyle(3);
    m.setFontUse(0);
    m.setYAxisMax(120.25);
    m.setYAxisMin(-3);
    m.setGraphName(QStringLiteral("sample.gsp"));
    return m;
}

// The program's completion of a written template: its three lines, in the user's decimal separator.
QByteArray withProgramLines(const ChartModel& m, QChar point) {
    // The written template already carries the values in lines of its own, so a reader of the
    // completed text meets the data twice and must still arrive at the same model.
    QByteArray t = TemplateIO::write(m);
    QString data = QStringLiteral("RandomData=0\r\nGraphData=");
    // A tilde follows each value and a caret stands between sets, as in 1~2~3~^4~5~6~. Seventeen
    // significant digits bring a double back exactly. QString::number writes a point in every
    // locale, hence the replacement.
    for (int s = 1; s <= m.NumSets(); ++s) {
        for (int p = 1; p <= m.NumPoints(); ++p)
            data +=
                QString::number(m.value(s, p), 'g', 17).replace(QLatin1Char('.'), point) + QLatin1Char('~');
        if (s < m.NumSets()) data += QLatin1Char('^');
    }
    data += QStringLiteral("\r\nXPosData=");
    // This line has room for one list of positions, taken from the last set. The decimal separator
    // test therefore gives set 3 positions of its own before calling this.
    for (int p = 1; p <= m.NumPoints(); ++p)
        data += QString::number(m.xPosition(m.NumSets(), p), 'g', 17).replace(QLatin1Char('.'), point) +
                QLatin1Char('~');
    data += QStringLiteral("\r\n");
    return t + data.toUtf8();
}

} // namespace

TEST(TemplateFormat, LinesFollowTheAgreedShape) {
    const QString text = QString::fromUtf8(TemplateIO::write(sample(9)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[sample.gsp]\r\nVersion=1\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("GraphData=")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& l : lines) {
        EXPECT_FALSE(l.startsWith(QStringLiteral("XPosData="))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QStringLiteral("RandomData="))) << l.toStdString();
        EXPECT_FALSE(l.contains(QLatin1Char('\n')));
    }
    // Set 1 has the positions p * 1.5 + 1, so 2.5 to 8.5, with a tilde after the last one too. The
    // list compares whole lines, so extra text on either side would fail.
    EXPECT_TRUE(lines.contains(QStringLiteral("SetXPos(1)=2.5~4~5.5~7~8.5~")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GraphType=9")));
    EXPECT_TRUE(lines.contains(QStringLiteral("YAxisMax=120.25")));
}

TEST(TemplateFormat, EveryTwoDimensionalKindComesBackWhole) {
    for (int kind : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19}) {
        SCOPED_TRACE(kind);
        const ChartModel m = sample(kind);
        ChartModel base; // the name comes from the window's command, as the file's title
        base.setGraphName(m.GraphName());
        for (const QByteArray& text : {TemplateIO::write(m), withProgramLines(m, QLatin1Char('.'))}) {
            const ChartModel back = TemplateIO::read(text, base);
            // Equal text shows that whatever is written is also read. It can't reveal a setting
            // that the writer drops, which is why single values are checked against the source as
            // well.
            EXPECT_EQ(TemplateIO::write(back), TemplateIO::write(m));
            EXPECT_EQ(back.GraphType(), kind);
            EXPECT_EQ(back.value(3, 5), m.value(3, 5));
            EXPECT_EQ(back.xPosition(2, 4), m.xPosition(2, 4));
            // In the second pass the text also has an XPosData line, which must not give set 3
            // positions.
            EXPECT_FALSE(back.hasXPositions(3));
            EXPECT_EQ(back.GraphTitle(), m.GraphTitle());
            EXPECT_EQ(back.LeftTitle(), m.LeftTitle());
            EXPECT_EQ(back.pointLabel(2, 3), m.pointLabel(2, 3));
            EXPECT_EQ(back.colorNumber(2, 4), 44);
            EXPECT_EQ(back.trendSets(1), 24);
            EXPECT_EQ(back.fontSizePercent(2), 150);
            EXPECT_EQ(back.FontUse(), 0);
        }
        EXPECT_EQ(
            kinds_test::pictureOf(TemplateIO::read(TemplateIO::write(m), ChartModel()), QSize(320, 200)),
            kinds_test::pictureOf(m, QSize(320, 200)));
    }
}

// Zeros among the values and positions (a bar of no rain, a point at X 0) are written as empty items;
// the template opens again with them, as the graph it was written from.
TEST(TemplateFormat, ZeroValuesAndPositionsComeBack) {
    ChartModel m = sample(3);
    m.setThisSet(1);
    m.setData(2, 0);
    m.setData(5, 0);
    m.setXPos(1, 0);
    m.setThisSet(2);
    m.setZPos(3, 0);
    m.setZPos(4, 2.5);
    const QByteArray text = TemplateIO::write(m);
    // Makes sure the text really contains an empty item. The values of set 1 become
    // 11.375~~19.375~26.375~~, and each empty item must keep its place, or 19.375 would move to
    // point 2.
    ASSERT_TRUE(text.contains("~~"));
    ChartModel base;
    base.setGraphName(m.GraphName());
    const ChartModel back = TemplateIO::read(text, base);
    EXPECT_EQ(TemplateIO::write(back), text);
    EXPECT_EQ(back.value(1, 2), 0);
    EXPECT_EQ(back.value(1, 3), m.value(1, 3));
    EXPECT_EQ(back.xPosition(1, 1), 0);
    EXPECT_EQ(back.xPosition(1, 2), m.xPosition(1, 2));
    EXPECT_EQ(back.zPosition(2, 4), 2.5);
}

TEST(TemplateFormat, DataLinesInTheUsersDecimalSeparatorAreRead) {
    // A default-constructed QLocale copies the current default. That default is process-wide, so
    // it is put back before the checks and later tests don't run in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ChartModel m = sample(9);
    m.setThisSet(3);
    for (int p = 1; p <= 5; ++p) m.setXPos(p, p + 0.75);
    // The template is written under the German default too, so its own lines have to survive that
    // locale along with the appended ones, where 2.75 is 2,75.
    const ChartModel back = TemplateIO::read(withProgramLines(m, QLatin1Char(',')), ChartModel());
    QLocale::setDefault(before);
    EXPECT_EQ(back.value(1, 1), m.value(1, 1));
    EXPECT_EQ(back.xPosition(3, 2), 2.75);
}

TEST(TemplateFormat, ForeignTemplatesBringTheirDataBack) {
    // Lines of another program, then the data lines: unknown keys are passed over.
    const QByteArray text = "[old graph]\r\nSomeSetting=7\r\nGraphType=9\r\nRandomData=0\r\n"
                            "GraphData=1~2~3~^4~5~6~\r\nXPosData=10~20~30~\r\n";
    // No line gives the counts, so they come from GraphData: one caret makes two sets and three
    // items make three points. The single XPosData list serves both sets.
    const ChartModel m = TemplateIO::read(text, ChartModel());
    EXPECT_EQ(m.NumSets(), 2);
    EXPECT_EQ(m.NumPoints(), 3);
    EXPECT_EQ(m.value(2, 3), 6);
    EXPECT_EQ(m.xPosition(1, 2), 20);
    EXPECT_EQ(m.xPosition(2, 3), 30);
    // A graph without X positions writes zeros: those give it none.
    const ChartModel flat = TemplateIO::read("GraphData=1~2~\r\nXPosData=0~0~\r\n", ChartModel());
    EXPECT_FALSE(flat.hasXPositions(1));
}

TEST(TemplateFormat, TheWindowsOwnSettingsStay) {
    ChartModel base;
    base.setVisible(false);
    base.setGraphFile(QStringLiteral("/tmp/a.gsp"));
    base.setGraphName(QStringLiteral("a.gsp"));
    // The text's header says sample.gsp, yet the name of the base model wins.
    const ChartModel m = TemplateIO::read(TemplateIO::write(sample(6)), base);
    EXPECT_FALSE(m.Visible());
    EXPECT_EQ(m.GraphFile(), QStringLiteral("/tmp/a.gsp"));
    EXPECT_EQ(m.GraphName(), QStringLiteral("a.gsp"));
}

TEST(TemplateFormat, GraphNameIsReadSafely) {
    EXPECT_EQ(TemplateIO::graphName("[My graph]\r\nVersion=1"), QStringLiteral("My graph"));
    EXPECT_EQ(TemplateIO::graphName("[no end\r\nVersion=1"), QString());
    EXPECT_EQ(TemplateIO::graphName("Version=1 ] ["), QString());
    EXPECT_EQ(TemplateIO::graphName(""), QString());
    // A name with a bracket of its own cannot end the header early.
    ChartModel m;
    m.setGraphName(QStringLiteral("a]b"));
    // The closing bracket is replaced, not escaped, so such a name doesn't come back unchanged.
    EXPECT_EQ(TemplateIO::graphName(TemplateIO::write(m)), QStringLiteral("a_b"));
}

TEST(TemplateFormat, HostileTemplatesAreRefusedWith380) {
    const QByteArray good = TemplateIO::write(sample(6));
    // Two cases are about size. 40000 carets would make 40001 sets, more than a signed 16-bit
    // count can hold. A list of 32767 positions given to each of 32767 sets would need over a
    // billion doubles, so it has to be refused before that memory is taken.
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"newer version", "[x]\r\nVersion=2\r\n"},
        {"version not a number", "[x]\r\nVersion=abc\r\n"},
        {"too many sets", "NumSets=40000\r\n"},
        {"sets as a huge real", "NumSets=1e300\r\n"},
        {"no points", "NumPoints=0\r\n"},
        {"kind out of range", "GraphType=99\r\n"},
        {"not a number", "NumSets=2\r\nNumPoints=2\r\nSetValues(1)=1~x~\r\n"},
        {"infinite value", "NumPoints=2\r\nSetValues(1)=1~inf~\r\n"},
        {"nan value", "NumPoints=2\r\nSetValues(1)=nan~\r\n"},
        {"more values than points", "NumPoints=2\r\nSetValues(1)=1~2~3~\r\n"},
        {"more labels than points", "NumPoints=1\r\nLabels=a~b~\r\n"},
        {"more data sets than sets", "NumSets=1\r\nNumPoints=1\r\nGraphData=1~^2~\r\n"},
        {"more data values than points", "NumSets=1\r\nNumPoints=1\r\nGraphData=1~2~\r\n"},
        {"data sets beyond 16 bits", QByteArray("GraphData=") + QByteArray(40000, '^') + "\r\n"},
        {"X positions for every one of many sets",
         "NumSets=32767\r\nNumPoints=32767\r\nXPosData=" + QByteArray("1~").repeated(32767) + "\r\n"},
        {"bad colour", "SetColors(1)=99999~\r\n"},
        {"bad date format", "LabelXFormat=dd.mm\r\n"},
        {"bad font", "FontSize(1)=5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf([&] { TemplateIO::read(c.text, ChartModel()); }), 380);
    }
    // Every cut of a good template, and garbage, is a model or a 380: never anything else.
    for (qsizetype n = 0; n < good.size(); n += 7) {
        // Lengths go up in steps of seven from the empty text, so a cut can fall inside a key, a
        // number or a list. Zero stands for a read without an error.
        const int e = ErrorOf([&] { TemplateIO::read(good.left(n), ChartModel()); });
        EXPECT_TRUE(e == 0 || e == 380) << n;
    }
    QByteArray noise;
    // Because 7919 is odd, each run of 256 steps yields every byte value once, including zero
    // bytes and bytes that are invalid in UTF-8. The sequence is the same on each run.
    for (int i = 0; i < 5000; ++i) noise += char((i * 7919) % 256);
    const int e = ErrorOf([&] { TemplateIO::read(noise, ChartModel()); });
    EXPECT_TRUE(e == 0 || e == 380);
    // Set lines beyond NumSets are no sets of the graph; a lone backslash at the end is a backslash.
    const ChartModel m = TemplateIO::read("NumPoints=1\r\nSetValues(9)=5~\r\nLegends=a\\\r\n", ChartModel());
    // A surplus set line is passed over, whereas surplus values within a set are refused in the
    // table above.
    EXPECT_EQ(m.value(9, 1), 0);
    EXPECT_EQ(m.legend(1), QStringLiteral("a\\"));
}

TEST(TemplateFormat, TheChartsDrawModesWriteAndLoadTemplates) {
    QTemporaryDir dir;
    chart::ChartControl c;
    c.resize(300, 200);
    c.model() = sample(6);
    c.setGraphFile(dir.filePath(QStringLiteral("t.gsp")));
    // Setting the mode does the work at once: 11 writes the model to GraphFile, 9 loads from it,
    // and a failure leaves the setter as an error.
    c.setDrawMode(11);
    chart::ChartControl other;
    other.resize(300, 200);
    other.setGraphFile(dir.filePath(QStringLiteral("t.gsp")));
    other.setDrawMode(9);
    EXPECT_EQ(other.model().value(3, 5), sample(6).value(3, 5));
    EXPECT_EQ(other.GraphFile(), dir.filePath(QStringLiteral("t.gsp")));

    // A missing file is 53; a damaged one 380, and the chart keeps what it had.
    other.setGraphFile(dir.filePath(QStringLiteral("none.gsp")));
    EXPECT_EQ(ErrorOf([&] { other.setDrawMode(9); }), 53);
    QFile bad(dir.filePath(QStringLiteral("bad.gsp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[bad]\r\nVersion=1\r\nNumSets=0\r\n");
    // Closing flushes the buffered text, so the load that follows sees the whole file.
    bad.close();
    other.setGraphFile(bad.fileName());
    EXPECT_EQ(ErrorOf([&] { other.setDrawMode(9); }), 380);
    // These are still the values of the first load, so a template must be read completely before
    // it replaces the chart's model.
    EXPECT_EQ(other.model().value(3, 5), sample(6).value(3, 5));

    // Writing into a missing folder is 76, over a folder 75.
    c.setGraphFile(dir.filePath(QStringLiteral("gone/t.gsp")));
    EXPECT_EQ(ErrorOf([&] { c.setDrawMode(11); }), 76);
    c.setGraphFile(dir.path());
    EXPECT_EQ(ErrorOf([&] { c.setDrawMode(11); }), 75);
}
