#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace chart {
class ChartControl;
}
namespace forms {
class Form;
}
namespace vb {
class AppError;
}

namespace graphs {

// "The values for either the X or Y axis ..." titled "Check X and Y values!".
void ShowUnsuitableValues();
// "Please select X,Y and Z variables ..." titled "Select Variables!".
void ShowSelectVariables();
// "Please select the database table ..." titled "Select Data Table".
void ShowSelectDataTable();

// The number of records a graph is drawn from, as the builders hold it (16 bits). A larger count
// tells the user why no graph comes, then ends the build as an overflow (6).
int16_t GraphRecordCount(long long count);
// True, after telling the user why no graph comes ("Too Many Rows"), when the count does not fit.
bool RefuseTooManyRows(long long count);
// True, after telling the user why no graph comes ("No Rows"), when there are no rows at all.
bool RefuseNoRows(long long count);

// An overlay drawn against a second Y axis on the right, titled with its variable.
void UseSecondYAxis(chart::ChartControl& chart, const QString& rightTitle);

// The window a builder has just made, taken once as the main window's active child, with its chart.
struct NewGraphWindow {
    QPointer<forms::Form> window;
    chart::ChartControl* graph = nullptr;

    // The active child window and its chart (438 when it has none).
    static NewGraphWindow Active();
    // Closes the window if it is still open. A graph that failed has nothing to save: the window
    // is marked saved first, so that closing it asks nothing.
    void Close() const;
};

// How the surface, Z-cluster and pie builders end on an error: 380 and 3265 say why and close the
// new window, 3011 asks for the table and leaves it; any other error ends the build silently.
void ReportGridOrPieError(const vb::AppError& e, const NewGraphWindow& made, const char* where);

// Closes CurrentDatabase, passing over a database that is already closed.
void CloseDatabaseQuietly();

} // namespace graphs
