#pragma once

#include "graphs/GraphRequest.h"

#include <QString>
#include <functional>

namespace forms {
class Form;
}

namespace graphs {

// What every step of a graph request shares, from the dispatcher through the row pick to the
// builders: its error handling, and how an overlay finds and gives back its target window.

// Opens the record source and runs the builder on the request, handling an error as the dispatcher
// does; an overlay that fails gives its target back.
void DrawGraph(const std::function<void(const GraphRequest&)>& builder, const GraphRequest& request);

// Runs one step of a graph request with the dispatcher's error handling: a missing table or field
// (3011, 3265) says "Can't Find Table"; any other error ends the request silently (logged). Either
// way the mouse pointer goes back to the default. False when the step failed.
bool RunRequestStep(const char* where, const std::function<void()>& step);

// "Can't Find Table": the table or a field of the graph is not in the open database.
void ReportMissingTable();

// An overlay accepted and then given up or failed before it was drawn: its target window may be
// offered one again, and no later graph inherits its second axis.
void AbandonOverlay(const GraphRequest& request);

// The window an overlay request draws into: its target, or nullptr when that window is gone.
forms::Form* OverlayTargetWindow(const GraphRequest& request);

// The grid window in which rows are picked for a window of this caption: the one of exactly that
// caption, or else the first whose caption contains it; nullptr when none is open.
forms::Form* FindPickingGrid(const QString& caption);

} // namespace graphs
