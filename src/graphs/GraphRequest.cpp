/*
 * Copies a request's fields into the program and row-range state, for code that reads those
 * instead of the request.
 */
#include "graphs/GraphRequest.h"

#include "data/ProgramState.h"
#include "data/RowRangeState.h"

namespace graphs {

void GraphRequest::Publish() const {
    data::ProgramState& s = data::State();
    // A request without a kind leaves the word published before it in place.
    if (kind != GraphKind::None) s.GraphKind = GraphKindWord(kind);
    s.XVar = x;
    s.ZVar = z;
    data::RowRangeState& r = data::RowRangeState::Current();
    r.OverlayMode = overlay ? -1 : 0;
    r.OverlayTarget = overlayTarget;
    r.SecondYAxis = secondAxis ? -1 : 0;
    r.LimitRows = limitRows ? -1 : 0;
    r.SeparateYRows = separateYRows ? -1 : 0;
    r.LimitCount = limitCount;
    r.FirstXRow = firstXRow;
    r.EndXRow = endXRow;
    r.FirstYRow = firstYRow;
}

} // namespace graphs
