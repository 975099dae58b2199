// The delimited text format as the program reads it: splitting a data line, line ends, encodings,
// and the preview with its column count for each delimiter.
#include "tables/DelimitedText.h"
#include "TempSettings.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {

using tables::SplitDataLine;

// Checks how text files are read by writing exact bytes to a temporary file and comparing what
// comes back. TextLineReader turns bytes of differing encodings and line ends into lines,
// SplitDataLine cuts one line into a fixed number of optional fields, and PreviewDelimitedText
// numbers a file's lines and counts its columns. The preview shows blanks as they stand, whereas
// SplitDataLine turns blanks inside a field into dots. Several tests loop over a table of cases
// and name the failing one in the message.
QString write(const testing_support::TempSettings& s, const QString& leaf, const QByteArray& bytes) {
    const QString path = s.path(leaf);
    QFile f(path);
    // Without the Text flag no line end is translated, so "\r\n" reaches the disk as given.
    // WriteOnly also truncates, which lets the cases of a loop reuse one file name.
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The destructor of f flushes and closes the file on return, before a reader opens the path.
    return path;
}

QStringList readLines(const QString& path) {
    tables::TextLineReader r(path);
    QStringList out;
    QByteArrayView line;
    while (r.ReadLine(line)) out << r.Text(line);
    return out;
}

// Fields as text, a missing one as "<none>".
QStringList fields(const char* line, char delimiter, int n) {
    std::vector<QByteArrayView> values(static_cast<size_t>(n));
    const int found = SplitDataLine(QByteArrayView(line), delimiter, values);
    QStringList out;
    for (int k = 0; k < n; ++k)
        out << (k < found ? QString::fromUtf8(values[size_t(k)]) : QStringLiteral("<none>"));
    return out;
}

TEST(SplitDataLine, FieldsAsTheImportReadsThem) {
    struct Case {
        const char* line;
        char delimiter;
        int n;
        QStringList expected;
    } cases[] = {
        {"1.5,2 3,x", ',', 3, {"1.5", "2 3", "x"}},      // blanks stay as they stand
        {" New York , x", ',', 2, {" New York ", " x"}}, // around a value too
        {"a  b", ' ', 3, {"a", "", "b"}},                // every further blank makes a field
        {"1,2,3,4", ',', 2, {"1", "2"}},                 // extra fields dropped
        {"1,2,", ',', 3, {"1", "2", ""}},                // a trailing delimiter: an empty last field
        {"", ',', 2, {"", "<none>"}},                    // an empty line: nothing in any field
        {"1,2", ',', 4, {"1", "2", "<none>", "<none>"}}, // a short line never repeats its first fields
        {"only", ';', 3, {"only", "<none>", "<none>"}},  // no delimiter at all
        {"a\tb c", '\t', 2, {"a", "b c"}},               // Tab
        {"x;;y", ';', 3, {"x", "", "y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(c.line, c.delimiter, c.n), c.expected) << c.line;
}

// CR LF counts as one end, so "a\n\n\r\nb" has two empty lines, not three. A line end at the very
// end of the file starts no further line.
TEST(TextLineReader, EndsLinesAtCrCrLfAndLf) {
    testing_support::TempSettings s;
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed, no end on the last line", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines kept", "a\n\n\r\nb", {"a", "", "", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(readLines(write(s, "f.txt", c.bytes)), c.lines) << c.what;
}

TEST(TextLineReader, ACarriageReturnAtAChunkEndKeepsItsLineFeed) {
    testing_support::TempSettings s;
    // The CR is byte 1048575 and its LF byte 1048576, so a reader that takes 1 MiB at a time gets
    // them in different chunks. Taken as two line ends, they would add an empty line and make
    // three.
    QByteArray bytes(1 << 20, 'x');
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nnext\n";
    const QStringList lines = readLines(write(s, "big.txt", bytes));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "next");
}

TEST(TextLineReader, LinesLongerThanAChunkComeWhole) {
    testing_support::TempSettings s;
    // Carriage returns alone end the lines, and a line spans several chunks.
    const QByteArray longLine(3 << 20, 'y');
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i) bytes += "l\r";
    bytes += longLine + "\r\nend";
    const QStringList lines = readLines(write(s, "cr.txt", bytes));
    ASSERT_EQ(lines.size(), 20002);
    EXPECT_EQ(lines[19999], "l");
    EXPECT_EQ(lines[20000].size(), longLine.size());
    EXPECT_EQ(lines[20001], "end");
}

// Lines of every length with every kind of line end, across the chunks the reader reads, come out
// as a plain split of the bytes gives them.
TEST(TextLineReader, AnyMixOfLineEndsAndLengthsSplitsAsThePlainRuleSays) {
    testing_support::TempSettings s;
    std::mt19937 gen(7);
    QByteArray bytes;
    while (bytes.size() < (5 << 19)) {
        const int kind = int(gen() % 100);
        if (kind < 2)
            bytes += QByteArray(int(gen() % 300000), 'L'); // now and then a long run
        else if (kind < 30)
            bytes += '\r';
        else if (kind < 60)
            bytes += '\n';
        else
            bytes += char('a' + gen() % 26);
    }
    QList<QByteArray> expected;
    QByteArray current;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            current += c;
            continue;
        }
        expected << current;
        current.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    if (!current.isEmpty()) expected << current;

    tables::TextLineReader r(write(s, "mix.txt", bytes));
    QList<QByteArray> got;
    QByteArrayView line;
    while (r.ReadLine(line)) got << line.toByteArray();
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
}

TEST(TextLineReader, ReadsEachEncoding) {
    testing_support::TempSettings s;
    // The euro sign separates Windows-1252 from Latin-1, where byte 0x80 is a control character.
    const QString text = QStringLiteral("Zürich;€ 5\nMünchen;2");
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    for (QChar ch : text) {
        // Each UTF-16 unit is split by hand: the euro sign, U+20AC, becomes AC 20 in little endian
        // and 20 AC in big endian.
        const char16_t u = ch.unicode();
        utf16le += char(u & 0xFF);
        utf16le += char(u >> 8);
        utf16be += char(u >> 8);
        utf16be += char(u & 0xFF);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be},
        {"Windows-1252", QByteArray("Z\xFCrich;\x80 5\nM\xFCnchen;2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLines(write(s, "enc.txt", c.bytes)), QStringList({"Zürich;€ 5", "München;2"}))
            << c.what;
}

TEST(Preview, NumbersTheLinesAndCountsTheColumnsOfTheLastDelimitedLine) {
    testing_support::TempSettings s;
    const QString path = write(s, "p.txt", "a,b,c,d\n1,2\nno delimiter\n");
    const tables::DelimitedPreview p = tables::PreviewDelimitedText(path, u',', 100, 40);
    EXPECT_EQ(p.columns, 2); // the last line with a delimiter, not the widest
    EXPECT_EQ(p.lines, 3);
    EXPECT_EQ(p.text, "Row\tCol. 1\tCol. 2\t\r\n1\ta\tb\tc\td\r\n2\t1\t2\r\n3\tno delimiter\r\n");
}

TEST(Preview, EachDelimiterAndAFileWithoutOne) {
    testing_support::TempSettings s;
    const QString path = write(s, "d.txt", "1;2 3\t4,5\n");
    struct Case {
        QChar delimiter;
        int columns;
        QString line;
    } cases[] = {
        {u',', 2, "1\t1;2 3\t4\t5"},
        {u' ', 2, "1\t1;2\t3\t4,5"},
        {u'\t', 2, "1\t1;2 3\t4,5"},
        {u';', 2, "1\t1\t2 3\t4,5"},
    };
    for (const Case& c : cases) {
        const tables::DelimitedPreview p = tables::PreviewDelimitedText(path, c.delimiter, 100, 40);
        EXPECT_EQ(p.columns, c.columns) << QString(c.delimiter).toStdString();
        EXPECT_TRUE(p.text.contains(c.line + "\r\n")) << p.text.toStdString();
    }
    const QString none = write(s, "n.txt", "abc\ndef");
    const tables::DelimitedPreview p = tables::PreviewDelimitedText(none, u',', 100, 40);
    EXPECT_EQ(p.columns, 1);
    EXPECT_TRUE(p.text.startsWith("Row\tCol. 1\t\r\n"));
}

TEST(Preview, ALongFileShowsItsFirstLinesAndCountsThemAll) {
    testing_support::TempSettings s;
    QByteArray bytes;
    for (int i = 0; i < 50; ++i) bytes += QByteArray::number(i) + ",x\n";
    bytes += "1,2,3\n";
    const tables::DelimitedPreview p = tables::PreviewDelimitedText(write(s, "l.txt", bytes), u',', 10, 40);
    EXPECT_EQ(p.lines, 51);
    EXPECT_EQ(p.columns, 3);
    EXPECT_TRUE(p.text.contains("10\t9\tx\r\n"));
    EXPECT_FALSE(p.text.contains("11\t10\tx"));
    EXPECT_TRUE(p.text.endsWith("... 41 more lines (51 in all) are not shown here.\r\n"));
}

// A line longer than a screen shows its start and says that it goes on, in the text window and in
// the preview; the preview heads no more columns than a table can have, yet counts them all.
TEST(Preview, ALongLineIsCutAndOnlyTheColumnsATableCanHaveAreHeaded) {
    testing_support::TempSettings s;
    QByteArray wide = "first";
    for (int i = 2; i <= 100000; ++i) wide += "," + QByteArray::number(i);
    const QString path = write(s, "wide.txt", "a,b\n" + wide + "\n");
    const QString cut = QStringLiteral(" ... (the line is cut here: it has %L1 characters)").arg(wide.size());

    const tables::DelimitedPreview p = tables::PreviewDelimitedText(path, u',', 100, 40);
    EXPECT_EQ(p.columns, 100000);
    const QStringList lines = p.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].count(QStringLiteral("Col. ")), 40);
    EXPECT_TRUE(lines[0].endsWith("Col. 40\t"));
    EXPECT_EQ(lines[1], "1\ta\tb");
    EXPECT_TRUE(lines[2].startsWith("2\tfirst\t2\t3\t")) << lines[2].left(40).toStdString();
    EXPECT_TRUE(lines[2].endsWith(cut)) << lines[2].right(80).toStdString();
    EXPECT_LE(lines[2].size(), 2 + tables::MaxShownLineBytes + cut.size());

    const QString window = tables::LoadTextForWindow(path, 100);
    EXPECT_TRUE(window.startsWith("a,b\nfirst,2,3,"));
    EXPECT_TRUE(window.endsWith(cut + "\n")) << window.right(80).toStdString();
    EXPECT_LE(window.size(), 4 + tables::MaxShownLineBytes + cut.size() + 1);
}

TEST(Preview, ALineIsCutBetweenCharacters) {
    testing_support::TempSettings s;
    // Two-byte characters: a cut at an odd byte would split one.
    const QString line = QString(400, QChar(0x00FC));
    const QString window = tables::LoadTextForWindow(write(s, "u.txt", ("x" + line).toUtf8()), 10);
    EXPECT_TRUE(
        window.startsWith("x" + QString((tables::MaxShownLineBytes - 1) / 2, QChar(0x00FC)) + " ... "))
        << window.left(20).toStdString();
    EXPECT_TRUE(window.contains("it has 401 characters"));
}

} // namespace
