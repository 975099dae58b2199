#pragma once

#include "vb/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace print {
class Printer;
}
namespace chart {
class ChartControl;
}

namespace output {

// The page geometry the Print command works out once, in inches, after the job has begun and the
// printer works in inches, and before the orientation is set.
struct PageGeometry {
    double paperWidth = 0, paperHeight = 0;
    double printableWidth = 0, printableHeight = 0;
    double LeftMargin = 0, TopMargin = 0; // half the unprintable width and height
    int FieldsPerGroup = 6;               // 8 in landscape
};

// The common front of the Print command after the printer dialog: the geometry of the page as it
// is, then the orientation chosen in the dialog (2 landscape).
PageGeometry BeginPrint(print::Printer& printer, int dialogOrientation);

// A text window's text in Courier, from 0.5 in from the paper's left edge and 1 in from its top;
// once, whatever the copies; the document is ended.
void PrintText(print::Printer& printer, const PageGeometry& page, const QString& text);

// A table laid out for printing: its fields in groups of FieldsPerGroup, a header per group and a
// row text per group and record, all made before the first line is printed.
struct TableLayout {
    int GroupCount = 1;
    QStringList GroupHeader;          // per group
    std::vector<QStringList> RowText; // [group][record]
};
// A value as the table shows it: numbers (and numeric texts) in the "Scientific" format, other
// texts as they are, Null as nothing.
QString TableValueText(const vb::Variant& value);
TableLayout LayOutTable(const QStringList& fieldNames, const std::vector<std::vector<vb::Variant>>& records,
                        int fieldsPerGroup);
// Prints the laid-out table: the title once on the first page, then for each copy every group from
// a page of its own (header on line 1, rows from line 2, continuation pages without a header),
// each copy a document of its own.
void PrintTable(print::Printer& printer, const PageGeometry& page, const QString& title,
                const TableLayout& table, int copies);

// The choices of "Graphics Print Options".
struct GraphPrintOptions {
    int PrintStyle = 0;   // 0 monochrome, 1 colour, 2 monochrome with border, 3 colour with border
    bool FullPage = true; // else screen size at the offsets
    double LeftInches = 1, TopInches = 1;
};
// Prints the graph once per copy: the chart print settings, then DrawMode 5. A setting the chart
// refuses leaves the others and the print in place.
void PrintGraph(chart::ChartControl& graph, print::Printer& printer, const GraphPrintOptions& options,
                int copies);

} // namespace output
