/*
 * Loads a chart with the rows of a recordset in two passes. The first resolves the field names and
 * collects the usable rows in vectors, the second writes sets, points and legends to the chart.
 * The number of points is known only after the rows have been filtered, so the chart is not sized
 * until then.
 */
#include "graphs/RecordBinding.h"

#include "chart/model/ChartModel.h"
#include "chart/widget/ChartControl.h"
#include "dao/DaoConstants.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "vb/Numbers.h"

#include <vector>

namespace graphs {

namespace {

constexpr int MaxBoundFields = 255;

int fieldIndex(dao::Recordset& records, const QString& name) {
    return records.Fields(name)->OrdinalPosition();
}

bool numericType(int type) {
    // The DAO codes from dbByte to dbDouble are all numbers. Dates lie outside that range, so a
    // date field on X gives labels, not positions.
    return (type >= dao::dbByte && type <= dao::dbDouble) || type == dao::dbDecimal;
}

double number(const vb::Variant& v) {
    if (v.isNumeric()) return v.toDouble();
    if (v.isDate()) return v.toDateSerial();
    return vb::LeadingNumber(v.displayText());
}

} // namespace

void BindChartToRecords(chart::ChartControl& graph, dao::Recordset& records) {
    // Every name is looked up before the chart changes, so that a missing field leaves it alone.
    const QString xName = graph.BoundXField();
    const int x = xName.isEmpty() ? -1 : fieldIndex(records, xName);
    std::vector<int> ys;
    // The first empty name ends the list: with fields 1, 2 and 4 named, two sets are made.
    for (int n = 1; n <= MaxBoundFields; ++n) {
        const QString name = graph.BoundYField(n);
        if (name.isEmpty()) break;
        ys.push_back(fieldIndex(records, name));
    }
    if (ys.empty()) return;

    const bool numericX = x >= 0 && numericType(records.Fields(x)->Type());
    std::vector<std::vector<double>> values(ys.size());
    std::vector<double> xs;
    std::vector<QString> labels;
    const long long rows = records.RecordCount();
    // Each kept row adds to just one of xs and labels, so their sum is the number of points so
    // far.
    for (long long r = 0; r < rows && xs.size() + labels.size() < size_t(chart::ChartModel::MaxCount); ++r) {
        const std::vector<vb::Variant>& row = records.RowAt(r);
        if (x >= 0 && row[size_t(x)].isEmptyCell()) continue;
        bool filled = true;
        for (int y : ys) filled = filled && !row[size_t(y)].isEmptyCell();
        // A row lacking any Y is dropped from every set, which keeps index p on the same row in
        // values, xs and labels.
        if (!filled) continue;
        for (size_t s = 0; s < ys.size(); ++s) values[s].push_back(number(row[size_t(ys[s])]));
        // Without an X field the label is the row's place in the recordset: if row 2 is skipped,
        // the labels run 1, 3.
        if (numericX)
            xs.push_back(number(row[size_t(x)]));
        else
            labels.push_back(x >= 0 ? row[size_t(x)].displayText() : QString::number(r + 1));
    }

    const int points = int(values[0].size());
    graph.setNumSets(int(ys.size()));
    // With no usable rows the chart still gets one point per set, filled with 0 below.
    graph.setNumPoints(points > 0 ? points : 1);
    for (size_t s = 0; s < ys.size(); ++s) {
        graph.setThisSet(int(s + 1));
        for (int p = 0; p < points; ++p) {
            graph.setData(p + 1, values[s][size_t(p)]);
            if (numericX) graph.setXPos(p + 1, xs[size_t(p)]);
        }
        if (points == 0) graph.setData(1, 0.0);
        graph.setLegend(int(s + 1), graph.YFieldName(int(s + 1)));
    }
    if (!numericX)
        for (int p = 0; p < points; ++p) graph.setLabel(p + 1, labels[size_t(p)]);
    graph.setThisSet(1);
}

} // namespace graphs
