/*
 * Registers makers for three graph window kinds, each pairing a function that creates the window
 * with an optional one that sets its scale.
 */
#include "graphs/GraphWindows.h"

#include "data/GraphWindowMakers.h"
#include "forms/Forms.h"
#include "graphs/frmGraph.h"
#include "graphs/frmGraph2.h"
#include "graphs/frmgraph3d.h"

namespace graphs {

namespace {
using Kind = data::GraphWindowMakers::Kind;

// The second function casts to GraphForm unchecked, so Window must derive from it.
template <typename Window> void registerOnce(Kind kind) {
    if (data::GraphWindowMakers::Find(kind)) return;
    data::GraphWindowMakers::Register(
        kind, {[] { return forms::Forms::create<Window>(); },
               [](forms::Form& window) { static_cast<GraphForm&>(window).setScaleMode(7); }});
}
} // namespace

// Calling this again changes nothing, since each kind is looked up first.
void RegisterGraphWindows() {
    registerOnce<frmGraph>(Kind::Graph2D);
    registerOnce<frmgraph3d>(Kind::Graph3D);
    // The time-series window keeps its own scale whatever the sizes are shown in.
    if (!data::GraphWindowMakers::Find(Kind::TimeSeries))
        data::GraphWindowMakers::Register(Kind::TimeSeries,
                                          {[] { return forms::Forms::create<frmGraph2>(); }, {}});
}

} // namespace graphs
