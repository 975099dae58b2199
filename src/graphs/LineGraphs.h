#pragma once

#include <QString>
#include <functional>

namespace forms {
class Form;
}

namespace graphs {

// The graph dispatcher of the Graph commands, after the variables dialog: offers an overlay into the
// active graph window (Scatter and Line requests), asks whether the graph is limited to a range of
// rows picked in the grid window, and draws through the option dialog or builder of GraphKind. With a
// row range it returns as soon as the pick has started; the row-range dialog draws later.
void LineGraphs();

// The graph-type dispatch on GraphKind: an option dialog, or the source opened and a builder run.
void DispatchGraphType();

// Opens the record source and runs the builder, as the option dialogs' Next buttons do, handling an
// error as the dispatcher does.
void DrawGraph(const std::function<void()>& builder);

// Runs one step of a graph request with the dispatcher's error handling: a missing table or field
// (3011, 3265) says "Can't Find Table"; any other error ends the request silently (logged). Either
// way the mouse pointer goes back to the default.
void RunRequestStep(const char* where, const std::function<void()>& step);

// "Can't Find Table": the table or a field of the graph is not in the open database.
void ReportMissingTable();

// An overlay accepted and then given up before it was drawn: the target window may be offered one
// again, and no later graph inherits its second axis.
void AbandonOverlay();

// The grid window in which rows are picked for a window of this caption: the one of exactly that
// caption, or else the first whose caption contains it; nullptr when none is open.
forms::Form* FindPickingGrid(const QString& caption);

} // namespace graphs
