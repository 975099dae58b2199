#pragma once

namespace chart {
class ChartControl;
}
namespace dao {
class Recordset;
}

namespace graphs {

// Fills a chart bound to a recordset from its rows: one set for each named BoundYField (1, 2, ...),
// one point for each row whose X and Y cells are all filled, in the recordset's order. A numeric X
// field gives the points their X positions; any other X field labels them with its text; without an
// X field the points are numbered. Legends are the YFieldName texts. At most 32,767 points are taken.
// Raises 3265 when a bound field is not in the recordset; the chart is then left as it was.
void BindChartToRecords(chart::ChartControl& graph, dao::Recordset& records);

} // namespace graphs
