#pragma once

#include "graphs/GraphRequest.h"
#include "graphs/SeriesState.h"

#include <QString>
#include <QStringList>

namespace chart {
class ChartControl;
}
namespace forms {
class Form;
}
namespace vb {
class Variant;
}

namespace graphs {

// How the X values of a load are placed: as numbers (XPos), as labels (Label) or as dates (the
// chart labels the axis from a start date and a step).
enum class XTreatment { Number, Label, Date };

// A value is date-like when it is a date whose text holds no ".", or a text holding "#" that is not
// a number.
bool IsDateLike(const vb::Variant& x);
// A date value as a serial: the value itself, or a "#"-wrapped text without its "#"s; 13 when the
// text reads as no date.
double DateValueOf(const vb::Variant& x);
// The treatment a load takes from its first X value, before the date question.
XTreatment TreatmentOf(const vb::Variant& x);

// Turns the request's Y variables into YVars and NumYSets and, outside an overlay, the chart's sets
// and legends.
void SetYSets(const GraphRequest& request, chart::ChartControl& chart);
// Loads every Y set of the request into the graph window's chart from CurrentRecordset, offers
// statistical lines, sets the axis styles and the second Y axis, and closes the database. Errors end
// the load quietly; the overlay axis and the row range are cleared however it ends.
void PlotDataSets(const GraphRequest& request, forms::Form& window);

} // namespace graphs
