#pragma once

#include <QPointer>
#include <QString>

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

// Closes CurrentDatabase, passing over a database that is already closed.
void CloseDatabaseQuietly();

} // namespace graphs
