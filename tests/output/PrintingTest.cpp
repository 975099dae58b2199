// Printing on the recording printer (tables in groups, headers, rows, page breaks, copies, text
// windows, the page geometry, graphs at full page and screen size) and, once, to a PDF file.
#include "output/Printing.h"
#include "TestPaths.h"
#include "chart/io/ChartPrint.h"
#include "chart/widget/ChartControl.h"
#include "print/Printer.h"
#include "script/ScriptedUi.h"
#include "vb/AppError.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using output::LayOutTable;
using output::PageGeometry;
using print::RecordingPrinter;

namespace {

// Names count from zero, so a group's first name shows where it was cut: at six fields per group,
// F6 opens the second group.
QStringList fieldNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names.append(QStringLiteral("F%1").arg(i));
    return names;
}

// Each value encodes its place as row * 100 + field, so record 1, field 6 holds 106. With zero
// rows the result is empty and the field count leaves no trace.
std::vector<std::vector<vb::Variant>> records(int rows, int fields) {
    std::vector<std::vector<vb::Variant>> out;
    for (int r = 0; r < rows; ++r) {
        std::vector<vb::Variant> row;
        for (int f = 0; f < fields; ++f) row.emplace_back(double(r * 100 + f));
        out.push_back(row);
    }
    return out;
}

// The names a header holds, in order.
QStringList namesIn(QString header) {
    // The header ends in a line break, which would otherwise stay on the last name and make it
    // differ from the expected one.
    header.remove(QStringLiteral("\r\n"));
    QStringList parts = header.split(u'\t', Qt::SkipEmptyParts);
    EXPECT_EQ(parts.value(0), QStringLiteral("Obs."));
    parts.removeFirst();
    return parts;
}

// Orientation is 1 for portrait and 2 for landscape. BeginPrint sets it on the printer and returns
// the matching geometry, which the tests then hand to PrintTable or PrintText together with the
// same printer.
PageGeometry begin(RecordingPrinter& printer, int orientation) {
    return output::BeginPrint(printer, orientation);
}

} // namespace

// The paper is 11 in high and 10.5 in of it can be printed on, so the top margin is (11 - 10.5) /
// 2 = 0.25. The same printer is begun twice, so the second call has to replace the orientation
// left by the first.
TEST(PrintGeometry, MarginsAreHalfTheUnprintablePaperAndLandscapeTakesEightFields) {
    RecordingPrinter printer;
    const PageGeometry portrait = begin(printer, 1);
    EXPECT_DOUBLE_EQ(portrait.paperWidth, 8.5);
    EXPECT_DOUBLE_EQ(portrait.paperHeight, 11);
    EXPECT_DOUBLE_EQ(portrait.LeftMargin, 0.25);
    EXPECT_DOUBLE_EQ(portrait.TopMargin, 0.25);
    EXPECT_EQ(portrait.FieldsPerGroup, 6);
    EXPECT_EQ(printer.orientation(), 1);
    const PageGeometry landscape = begin(printer, 2);
    EXPECT_EQ(landscape.FieldsPerGroup, 8);
    EXPECT_EQ(printer.orientation(), 2);
}

// Each case gives the field count, the group size and the names expected in each group. Thirteen
// fields at six per group make groups of 6, 6 and 1.
TEST(PrintTable, FieldsGoInGroupsBySizeAndOrientation) {
    struct Case {
        int fields, perGroup;
        std::vector<QStringList> groups;
    };
    // The counts stand on both sides of a full group: 6 of 6 and 8 of 8 must not leave an empty
    // group behind, while 7 of 6 and 9 of 8 spill exactly one field into a second.
    const Case cases[] = {
        {5, 6, {{"F0", "F1", "F2", "F3", "F4"}}},
        {6, 6, {{"F0", "F1", "F2", "F3", "F4", "F5"}}},
        {7, 6, {{"F0", "F1", "F2", "F3", "F4", "F5"}, {"F6"}}},
        {13, 6, {{"F0", "F1", "F2", "F3", "F4", "F5"}, {"F6", "F7", "F8", "F9", "F10", "F11"}, {"F12"}}},
        {8, 8, {{"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7"}}},
        {9, 8, {{"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7"}, {"F8"}}},
    };
    for (const Case& c : cases) {
        const output::TableLayout t = LayOutTable(fieldNames(c.fields), records(3, c.fields), c.perGroup);
        // This has to stop the test on a mismatch, because the loop below uses GroupCount to index
        // c.groups and a larger count would read past its end.
        ASSERT_EQ(t.GroupCount, int(c.groups.size())) << c.fields << " fields";
        for (int g = 0; g < t.GroupCount; ++g) {
            EXPECT_EQ(namesIn(t.GroupHeader[g]), c.groups[size_t(g)]) << c.fields << " fields, group " << g;
            // Each row of the group holds its number and one value per field of the group.
            ASSERT_EQ(t.RowText[size_t(g)].size(), 3u);
            // Row index 1 is the second record, hence the number 2 in its first cell.
            const QStringList cells = t.RowText[size_t(g)][1].split(u'\t');
            EXPECT_EQ(cells.value(0), QStringLiteral("2"));
            // A row that ends in a separator splits into one extra empty cell, which is not
            // counted. For the second group of seven fields the row holds 2 and 1.06E+02: two
            // cells, one more than the group's single name.
            EXPECT_EQ(cells.size() - (cells.last().isEmpty() ? 1 : 0), c.groups[size_t(g)].size() + 1)
                << c.fields << " fields, group " << g;
        }
    }
}

// Numbers keep three significant digits and an exponent of at least two digits, so 123.4 = 1.234 x
// 10^2 becomes 1.23E+02. Zero takes the same form instead of a bare 0.
TEST(PrintTable, ValuesAreScientificTextsStayAndNullIsEmpty) {
    EXPECT_EQ(output::TableValueText(vb::Variant(123.4)), QStringLiteral("1.23E+02"));
    EXPECT_EQ(output::TableValueText(vb::Variant(-0.5)), QStringLiteral("-5.00E-01"));
    EXPECT_EQ(output::TableValueText(vb::Variant(0.0)), QStringLiteral("0.00E+00"));
    EXPECT_EQ(output::TableValueText(vb::Variant(QStringLiteral("abc"))), QStringLiteral("abc"));
    EXPECT_EQ(output::TableValueText(vb::Variant::null()), QString());
    // Three fields fit in one group of six, so the first index of RowText (the group) and the
    // second (the row) are both 0 and the text is the whole record.
    const output::TableLayout t =
        LayOutTable({"Name", "Value", "Note"},
                    {{vb::Variant(QStringLiteral("abc")), vb::Variant(123.4), vb::Variant::null()}}, 6);
    // The Null keeps its column: the row has as many separators as the header.
    EXPECT_EQ(t.RowText[0][0], QStringLiteral("1\tabc\t1.23E+02\t"));
    // Only the header carries its own line break; the row text above ends right after its last
    // separator.
    EXPECT_EQ(t.GroupHeader[0], QStringLiteral("Obs.\tName\tValue\tNote\r\n"));
}

// The last argument of PrintTable is the number of copies. Each copy is a document of its own with
// its own header and row numbers, but the title stands on the first copy alone.
TEST(PrintTable, TitleOnceHeadersPerGroupAndCopiesAsDocuments) {
    RecordingPrinter printer;
    const PageGeometry page = begin(printer, 1);
    output::PrintTable(printer, page, "Sales", LayOutTable(fieldNames(5), records(4, 5), 6), 2);
    EXPECT_EQ(printer.documents, 2);
    int titles = 0, headers = 0;
    for (const auto& l : printer.lines) {
        EXPECT_EQ(l.font, QStringLiteral("Courier"));
        // Positions are measured from the edge of the printable area, 0.25 in inside the paper:
        // 0.5 - 0.25 = 0.25 across, and 1 - 0.25 = 0.75 down for the title.
        EXPECT_DOUBLE_EQ(l.x, 0.25); // 0.5 in from the paper's edge
        if (l.text == QLatin1String("Sales")) {
            ++titles;
            EXPECT_EQ(l.document, 1);
            EXPECT_EQ(l.page, 1);
            EXPECT_DOUBLE_EQ(l.y, 0.75); // line 0: 1 in below the paper's top
        }
        if (l.text.startsWith(QLatin1String("Obs."))) ++headers;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(headers, 2); // one group per copy
    // Rows numbered 1..4 in each copy.
    QStringList numbers;
    // The second copy has no title, so leaving out its header leaves just the rows. The text
    // before the first tab is the row number.
    for (const auto& l : printer.lines)
        if (l.document == 2 && !l.text.startsWith(QLatin1String("Obs.")))
            numbers.append(l.text.section(u'\t', 0, 0));
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));
}

// Seven fields at six per group make two groups of 150 rows. At about 60 rows a page each group
// runs over three pages, of which only the first has a header.
TEST(PrintTable, AGroupLongerThanAPageRunsOnWithoutAHeaderAndEachGroupStartsAPage) {
    RecordingPrinter printer;
    const PageGeometry page = begin(printer, 1);
    // 1/6 in lines on 10.5 in of printable height: about 60 rows per page.
    output::PrintTable(printer, page, "Long", LayOutTable(fieldNames(7), records(150, 7), 6), 1);
    ASSERT_EQ(printer.documents, 1);
    // The map holds pointers into printer.lines, so nothing more may be printed while it is in
    // use: a growing vector could move its elements.
    std::map<int, std::vector<const RecordingPrinter::Line*>> byPage;
    for (const auto& l : printer.lines) byPage[l.page].push_back(&l);
    // About six pages are expected. The bound is loose so that the test does not depend on the
    // exact number of rows per page.
    ASSERT_GE(byPage.size(), 4u);
    const double h = 1.0 / 6.0;
    int groupStarts = 0;
    for (const auto& [number, lines] : byPage) {
        // The header is the first line of a page, or the second where the title stands above it,
        // as on page 1. The size check keeps a page with a single line from being read past its
        // end.
        const bool header = lines.front()->text.startsWith(QLatin1String("Obs.")) ||
                            (lines.size() > 1 && lines[1]->text.startsWith(QLatin1String("Obs.")));
        if (header) {
            ++groupStarts;
        } else {
            // A continuation page: its first row stands on line 2.
            EXPECT_NEAR(lines.front()->y, 1 + 2 * h - 0.25, 1e-9) << "page " << number;
        }
        // A line has to fit with its whole height, not just its top edge. The tiny allowance
        // absorbs rounding in the sums of sixths.
        for (const auto* l : lines) EXPECT_LT(l->y + h, page.printableHeight + 1e-9) << "page " << number;
    }
    EXPECT_EQ(groupStarts, 2);
    // Every group numbers its rows 1..150.
    int ones = 0;
    // The tab in the pattern keeps rows such as 10 and 100 from being counted as row 1. Each match
    // adds one to the sum.
    for (const auto& l : printer.lines) ones += l.text.startsWith(QLatin1String("1\t"));
    EXPECT_EQ(ones, 2);
}

// Eight fields make two groups, so there are three lines: the title and first header on page 1 and
// the second header on page 2. Having no records does not suppress the headers.
TEST(PrintTable, AnEmptyTablePrintsTitleAndHeadersOnly) {
    RecordingPrinter printer;
    const PageGeometry page = begin(printer, 1);
    output::PrintTable(printer, page, "Empty", LayOutTable(fieldNames(8), {}, 6), 1);
    ASSERT_EQ(printer.lines.size(), 3u);
    EXPECT_EQ(printer.lines[0].text, QStringLiteral("Empty"));
    EXPECT_EQ(printer.lines[2].page, 2); // the second group on a page of its own
}

TEST(PrintText, ATextWindowPrintsOnceInCourierFromHalfAnInchAndAnInch) {
    RecordingPrinter printer;
    const PageGeometry page = begin(printer, 1);
    output::PrintText(printer, page, "Y = 1.23E+02\nr = 0.99");
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].font, QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(printer.lines[0].x, 0.25);
    EXPECT_DOUBLE_EQ(printer.lines[0].y, 0.75);
    EXPECT_EQ(printer.documents, 1);
}

namespace {

// setThisSet chooses the set that the following setData calls write to, so it has to come before
// each run of points. The values are 5 + s * p: 6 to 9 in set 1 and 7 to 13 in set 2. The draw
// mode is set last, once the data is complete.
void fillGraph(chart::ChartControl& c) {
    c.resize(400, 300);
    c.setGraphType(3);
    c.setNumSets(2);
    c.setNumPoints(4);
    for (int s = 1; s <= 2; ++s) {
        c.setThisSet(s);
        for (int p = 1; p <= 4; ++p) c.setData(p, 5 + s * p);
    }
    c.setDrawMode(2);
}

// The bounds of what is not white on an image.
QRect inkOf(const QImage& img) {
    // The rectangle starts empty and grows by each pixel that is not white, so an all-white image
    // returns an empty rectangle. The comparison includes alpha, so the image should be opaque, as
    // in RGB32.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(PrintGraph, FullPageAndScreenSizeInBothOrientationsOncePerCopy) {
    struct Case {
        int orientation;
        bool fullPage;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{1, false}, Case{2, false}}) {
        RecordingPrinter printer;
        // The program printer is set before PrintGraph and cleared right after it. The printer is
        // local to this loop pass, so a pointer left behind would outlive it.
        print::setProgramPrinter(&printer);
        begin(printer, c.orientation);
        chart::ChartControl graph;
        fillGraph(graph);
        output::GraphPrintOptions options;
        options.PrintStyle = 3;
        options.FullPage = c.fullPage;
        output::PrintGraph(graph, printer, options, 3);
        print::setProgramPrinter(nullptr);
        EXPECT_EQ(printer.graphics, 3);
        EXPECT_EQ(graph.DrawMode(), 5);
        // PrintGraph writes the print's settings into the graph: 11 is 1 for landscape, 12 is 1
        // for a full page, and 8 and 9 take the printer's scale width and height.
        EXPECT_EQ(graph.PrintInfo(11), c.orientation == 2 ? 1 : 0);
        EXPECT_EQ(graph.PrintInfo(12), c.fullPage ? 1 : 0);
        EXPECT_EQ(graph.PrintStyle(), 3);
        // Both sides are compared in single precision, so a setting that was rounded to a float
        // still matches.
        EXPECT_FLOAT_EQ(float(graph.PrintInfo(8)), float(printer.scaleWidth()));
        EXPECT_FLOAT_EQ(float(graph.PrintInfo(9)), float(printer.scaleHeight()));
        // PrintGraph leaves the document open, so it has to be ended before its page count can be
        // read. The copies of a graph are pages of one document, unlike those of a table.
        printer.endDoc();
        EXPECT_EQ(printer.pagesOfDocuments.back(), 3); // a page per copy
    }
}

TEST(PrintGraph, TheGraphLandsWhereItsSettingsPlaceIt) {
    // Screen size at 1 in, 1 in: the graph's own size in inches from there.
    chart::ChartModel m;
    m.setPrintInfo(2, 1);
    m.setPrintInfo(3, 1);
    EXPECT_EQ(chart::ChartPrint::placement(m, QSizeF(4, 3)), QRectF(1, 1, 4, 3));
    // Full page: the whole scale rectangle, whatever the graph's proportions.
    m.setPrintInfo(12, 1);
    m.setPrintInfo(8, 8);
    m.setPrintInfo(9, 10.5);
    EXPECT_EQ(chart::ChartPrint::placement(m, QSizeF(4, 3)), QRectF(0, 0, 8, 10.5));
    // And the ink of a printed graph lies inside its place.
    RecordingPrinter printer;
    print::setProgramPrinter(&printer);
    chart::ChartControl graph;
    fillGraph(graph);
    output::GraphPrintOptions options;
    options.FullPage = false;
    options.PrintStyle = 1;
    output::PrintGraph(graph, printer, options, 1);
    print::setProgramPrinter(nullptr);
    QImage page(int(printer.scaleWidth() * 72), int(printer.scaleHeight() * 72), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        const double dpi = graph.logicalDpiX();
        chart::ChartPrint::paint(p, graph.drawnScene(), *graph.drawnModel(),
                                 QRectF(72, 72, 400 / dpi * 72, 300 / dpi * 72));
    }
    const QRect ink = inkOf(page);
    EXPECT_GE(ink.left(), 71);
    EXPECT_GE(ink.top(), 71);
    EXPECT_LE(ink.right(), 72 + int(400 / graph.logicalDpiX() * 72) + 1);
}

namespace {
// Sets the device to print a letter page into a PDF file of the build folder's test output, kept
// there for a person to look at; the file's path.
QString letterPdf(QPrinter& device, const QString& leaf) {
    const QString pdf = testing_support::BuildOutputPath(leaf);
    QFile::remove(pdf);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(pdf);
    device.setPageSize(QPageSize(QPageSize::Letter));
    return pdf;
}
} // namespace

// A graph and a table printed through Qt's printer into a PDF file: two documents' pages, none blank.
TEST(PrintToPdf, AGraphAndATableMakePagesThatAreNotBlank) {
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo"),
                  pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    for (const bool graphPrint : {true, false}) {
        QPrinter device(QPrinter::HighResolution);
        const QString pdf = letterPdf(device, graphPrint ? "print/graph.pdf" : "print/table.pdf");
        print::QtPrinter printer(device);
        print::setProgramPrinter(&printer);
        const PageGeometry page = output::BeginPrint(printer, graphPrint ? 2 : 1);
        if (graphPrint) {
            chart::ChartControl graph;
            fillGraph(graph);
            output::GraphPrintOptions options;
            options.PrintStyle = 3;
            output::PrintGraph(graph, printer, options, 2);
            printer.endDoc();
        } else {
            output::PrintTable(printer, page, "Sales",
                               LayOutTable(fieldNames(7), records(80, 7), page.FieldsPerGroup), 1);
        }
        print::setProgramPrinter(nullptr);
        QProcess info;
        info.start(pdfinfo, {pdf});
        ASSERT_TRUE(info.waitForFinished(20000));
        const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
        const int pages = text.section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0).toInt();
        EXPECT_EQ(pages, graphPrint ? 2 : 4) << text.toStdString(); // 2 copies; 2 groups of 80 rows
        QProcess render;
        render.start(pdftoppm, {"-r", "20", "-png", pdf, dir.filePath(graphPrint ? "g" : "t")});
        ASSERT_TRUE(render.waitForFinished(20000));
        for (int p = 1; p <= pages; ++p) {
            QString png = dir.filePath(QStringLiteral("%1-%2.png").arg(graphPrint ? "g" : "t").arg(p));
            if (!QFile::exists(png))
                png = dir.filePath(QStringLiteral("%1-0%2.png").arg(graphPrint ? "g" : "t").arg(p));
            const QImage img(png);
            ASSERT_FALSE(img.isNull()) << png.toStdString();
            EXPECT_FALSE(inkOf(img.convertToFormat(QImage::Format_RGB32)).isEmpty())
                << "page " << p << " is blank";
        }
    }
}

// "Full Page" through Qt's printer into a PDF file: the graph of a wide, a tall and a square window
// fills the printable area of a portrait page both ways, as the ink of the rendered page shows.
TEST(PrintToPdf, FullPageFillsThePageWhateverTheWindowsShape) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    const struct {
        const char* name;
        QSize window;
    } cases[] = {{"wide", {1590, 88}}, {"tall", {88, 1590}}, {"square", {400, 400}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter device(QPrinter::HighResolution);
        const QString pdf = letterPdf(device, QStringLiteral("print/full-page-%1.pdf").arg(c.name));
        print::QtPrinter printer(device);
        print::setProgramPrinter(&printer);
        output::BeginPrint(printer, 1);
        const double printableWidth = printer.scaleWidth(), printableHeight = printer.scaleHeight();
        chart::ChartControl graph;
        fillGraph(graph);
        graph.resize(c.window);
        graph.setDrawMode(2);
        output::GraphPrintOptions options; // monochrome: the ink is the graph's own lines and texts
        output::PrintGraph(graph, printer, options, 1);
        printer.endDoc();
        print::setProgramPrinter(nullptr);
        constexpr int dpi = 20;
        QProcess render;
        render.start(pdftoppm,
                     {"-r", QString::number(dpi), "-png", "-singlefile", pdf, dir.filePath(c.name)});
        ASSERT_TRUE(render.waitForFinished(20000));
        const QImage img(dir.filePath(QStringLiteral("%1.png").arg(c.name)));
        ASSERT_FALSE(img.isNull());
        const QRect ink = inkOf(img.convertToFormat(QImage::Format_RGB32));
        EXPECT_GE(ink.width(), 0.85 * printableWidth * dpi) << ink.width() << " of " << img.width();
        EXPECT_GE(ink.height(), 0.85 * printableHeight * dpi) << ink.height() << " of " << img.height();
    }
}

// A print that cannot begin (here a PDF file in a folder that does not exist) says so with 482; it
// is never taken for done.
TEST(PrintToPdf, APrintThatCannotBeginRaises482) {
    QTemporaryDir dir;
    QPrinter device;
    device.setOutputFormat(QPrinter::PdfFormat);
    // The temporary folder exists but its subfolder is not created, so the file cannot be opened
    // for writing.
    device.setOutputFileName(dir.filePath("missing/out.pdf"));
    print::QtPrinter printer(device);
    try {
        // Only this call stands in the try block: the print begins with the first line, and that
        // is where the error has to come from. If it returns normally, FAIL ends the test.
        printer.printLine("x");
        FAIL() << "the print began";
    } catch (const vb::AppError& e) {
        EXPECT_EQ(e.number(), 482);
    }
}

// The recorder's shown text has its tabs expanded to columns, so a character index in it is a
// position on paper. Each value has to begin at the index where its name begins in the header.
TEST(PrintTable, EachValueStandsUnderItsNameWhenANameOrValueFillsAColumn) {
    // "Observation" is as wide as a usual tab column and "twelve chars" is wider: both used to push
    // the names or values after them one column to the right of the rest of the table.
    const QStringList names{"Observation", "X", "Label", "Y"};
    // The Null under X prints nothing but has to hold its column, or p2 and -3.00E+00 in the
    // second row would move left.
    const std::vector<std::vector<vb::Variant>> rows{
        {vb::Variant(1.0), vb::Variant(0.5), vb::Variant(QStringLiteral("twelve chars")), vb::Variant(2.0)},
        {vb::Variant(2.0), vb::Variant::null(), vb::Variant(QStringLiteral("p2")), vb::Variant(-3.0)}};
    RecordingPrinter printer;
    const PageGeometry page = begin(printer, 1);
    output::PrintTable(printer, page, "Measurements", LayOutTable(names, rows, 6), 1);
    // The lines are the title, the header and two rows, which fixes the indexes used below.
    ASSERT_EQ(printer.lines.size(), 4u);
    const QString header = printer.lines[1].shown;
    const QString first = printer.lines[2].shown, second = printer.lines[3].shown;
    EXPECT_EQ(first.indexOf(QLatin1String("1.00E+00")), header.indexOf(QLatin1String("Observation")));
    EXPECT_EQ(first.indexOf(QLatin1String("5.00E-01")), header.indexOf(QLatin1String("X")));
    EXPECT_EQ(first.indexOf(QLatin1String("twelve chars")), header.indexOf(QLatin1String("Label")));
    EXPECT_EQ(first.indexOf(QLatin1String("2.00E+00")), header.indexOf(QLatin1String("Y")));
    EXPECT_EQ(second.indexOf(QLatin1String("p2")), header.indexOf(QLatin1String("Label")));
    EXPECT_EQ(second.indexOf(QLatin1String("-3.00E+00")), header.indexOf(QLatin1String("Y")));
    // A text printed after the table keeps the usual tab width.
    printer.printLine(QStringLiteral("a\tb"));
    EXPECT_EQ(printer.lines.back().shown.indexOf(u'b'), print::Printer::DefaultTabColumns);
}

TEST(PrintGraph, AStepThatFailsIsToldOnceAndThePrintGoesOn) {
    testing_support::ScriptedUi ui;
    RecordingPrinter printer;
    print::setProgramPrinter(&printer);
    begin(printer, 1);
    chart::ChartControl graph;
    fillGraph(graph);
    output::GraphPrintOptions options;
    options.PrintStyle = 7; // no style the chart knows
    ui.expectMsgBox("Error 380: Invalid property value (PrintStyle)");
    output::PrintGraph(graph, printer, options, 2);
    print::setProgramPrinter(nullptr);
    ui.verify();
    EXPECT_EQ(ui.lastMsgBoxButtons() & 0x70, ui::vbCritical);
    EXPECT_EQ(printer.graphics, 2); // both copies printed
    printer.endDoc();
}
