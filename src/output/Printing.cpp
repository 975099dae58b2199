#include "output/Printing.h"

#include "chart/io/ChartPrint.h"
#include "chart/widget/ChartControl.h"
#include "print/Printer.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/Numbers.h"

#include <cmath>

namespace output {

namespace {

// One step of the Print command: an error abandons the step, the command goes on. The first failure
// is told; a step failing again for the next copy only goes to the log.
template <typename F> void step(const char* what, bool& told, F&& f) {
    try {
        f();
    } catch (const vb::AppError& e) {
        if (told) return vb::logSilentError(lcOutput(), what, e);
        told = true;
        ui::ShowError(lcOutput(), what, e);
    }
}

// The chart prints on the program's printer (the one a test installed, or the Qt printer).
class ProgramChartPrinter final : public chart::IChartPrinter {
public:
    QPainter& painter() override { return print::ProgramPrinter().painter(); }
    double dotsPerInch() const override { return print::ProgramPrinter().dotsPerInch(); }
};

} // namespace

PageGeometry BeginPrint(print::Printer& printer, int dialogOrientation) {
    PageGeometry g;
    g.paperWidth = printer.pageWidthTwips() / 1440;
    g.paperHeight = printer.pageHeightTwips() / 1440;
    g.printableWidth = printer.scaleWidth();
    g.printableHeight = printer.scaleHeight();
    g.LeftMargin = (g.paperWidth - g.printableWidth) / 2;
    g.TopMargin = (g.paperHeight - g.printableHeight) / 2;
    if (dialogOrientation == 2) {
        printer.setOrientation(2);
        g.FieldsPerGroup = 8;
    } else {
        printer.setOrientation(1);
        g.FieldsPerGroup = 6;
    }
    return g;
}

void PrintText(print::Printer& printer, const PageGeometry& page, const QString& text) {
    printer.setFontName(QStringLiteral("Courier"));
    printer.setCurrentX(0.5 - page.LeftMargin);
    printer.setCurrentY(1 - page.TopMargin);
    printer.printLine(text);
    printer.endDoc();
}

QString TableValueText(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    if (value.isNumeric()) return vb::FormatNumber(value.toDouble(), QStringLiteral("Scientific"));
    const QString text = value.toString();
    bool ok = false;
    const double number = vb::ParseNumber(text, &ok);
    return ok ? vb::FormatNumber(number, QStringLiteral("Scientific")) : text;
}

TableLayout LayOutTable(const QStringList& fieldNames, const std::vector<std::vector<vb::Variant>>& records,
                        int fieldsPerGroup) {
    TableLayout t;
    const int c = int(fieldNames.size()), n = std::max(fieldsPerGroup, 1);
    t.GroupCount = c <= n ? 1 : (c + n - 1) / n;
    const bool oneGroup = t.GroupCount == 1;
    for (int g = 0; g < t.GroupCount; ++g) {
        // One Tab after "Obs.", after each name and value, and for a Null: each value stands under
        // its name.
        QString header = QStringLiteral("Obs.\t");
        for (int k = 0; k < n; ++k) {
            const int f = g * n + k;
            if (f >= c) break;
            const bool last = (oneGroup && f == c - 1) || k == n - 1;
            header += fieldNames[f] + (last ? QStringLiteral("\r\n") : QStringLiteral("\t"));
        }
        t.GroupHeader.append(header);
        QStringList rows;
        for (size_t r = 0; r < records.size(); ++r) {
            QString row = QString::number(r + 1) + u'\t';
            for (int k = 0; k < n; ++k) {
                const int f = g * n + k;
                if (f >= c) break;
                const vb::Variant v =
                    f < int(records[r].size()) ? records[r][size_t(f)] : vb::Variant::null();
                const bool last = oneGroup && f == c - 1;
                row += TableValueText(v);
                if (!last) row += u'\t';
            }
            rows.append(row);
        }
        t.RowText.push_back(rows);
    }
    return t;
}

namespace {

// The tab width that gives every cell of a group (its names and values) at least one blank before
// the next column, and never less than the printer's usual width: a name or value that fills a
// column would otherwise push the rest of its line one column to the right of the values below.
int groupTabColumns(const TableLayout& table, int g) {
    int widest = 0;
    auto measure = [&](QString line) {
        line.remove(u'\r');
        line.remove(u'\n');
        for (const QString& cell : line.split(u'\t')) widest = std::max(widest, int(cell.size()));
    };
    measure(table.GroupHeader[g]);
    for (const QString& row : table.RowText[size_t(g)]) measure(row);
    return std::max(print::Printer::DefaultTabColumns, widest + 1);
}

} // namespace

void PrintTable(print::Printer& printer, const PageGeometry& page, const QString& title,
                const TableLayout& table, int copies) {
    const double left = 0.5 - page.LeftMargin;
    printer.setFontName(QStringLiteral("Courier"));
    const double h = printer.textHeight(QStringLiteral("I"));
    auto lineY = [&](int n) { return 1 + n * h - page.TopMargin; };
    printer.setCurrentX(left);
    printer.setCurrentY(lineY(0));
    printer.printLine(title);
    for (int copy = 1; copy <= copies; ++copy) {
        for (int g = 0; g < table.GroupCount; ++g) {
            int lineNumber = 1;
            printer.setTabColumns(groupTabColumns(table, g));
            printer.setCurrentX(left);
            printer.setCurrentY(lineY(1));
            printer.printLine(table.GroupHeader[g]);
            for (const QString& row : table.RowText[size_t(g)]) {
                if (h + printer.currentY() >= page.printableHeight - 2 * page.TopMargin) {
                    printer.newPage();
                    lineNumber = 1;
                }
                ++lineNumber;
                printer.setCurrentX(left);
                printer.setCurrentY(lineY(lineNumber));
                printer.printLine(row);
            }
            // Each group begins on a page of its own; the page after the last group stays empty.
            if (g + 1 < table.GroupCount) printer.newPage();
        }
        printer.endDoc();
    }
    printer.setTabColumns(print::Printer::DefaultTabColumns);
}

void PrintGraph(chart::ChartControl& graph, print::Printer& printer, const GraphPrintOptions& options,
                int copies) {
    static ProgramChartPrinter chartPrinter;
    chart::ChartControl::setPrinter(&chartPrinter);
    bool told = false;
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1) printer.newPage(); // each copy on a page of its own
        step("Print: orientation", told, [&] { graph.setPrintInfo(11, printer.orientation() == 2 ? 1 : 0); });
        step("Print: style", told, [&] { graph.setPrintStyle(options.PrintStyle); });
        step("Print: printer scale", told, [&] {
            graph.setPrintInfo(6, 0);
            graph.setPrintInfo(7, 0);
            graph.setPrintInfo(8, float(printer.scaleWidth()));
            graph.setPrintInfo(9, float(printer.scaleHeight()));
        });
        step("Print: size", told, [&] {
            if (options.FullPage) {
                graph.setPrintInfo(12, 1);
            } else {
                graph.setPrintInfo(2, options.LeftInches);
                graph.setPrintInfo(3, options.TopInches);
                graph.setPrintInfo(12, 0);
            }
        });
        graph.setDrawMode(5); // a print that cannot begin goes to the caller
    }
}

} // namespace output
