/*
 * Hands every caller the same state, created on first use.
 */
#include "graphs/SeriesState.h"

namespace graphs {

SeriesState& SeriesState::Current() {
    static SeriesState state;
    return state;
}

} // namespace graphs
