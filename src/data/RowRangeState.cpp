/*
 * Holds the single state object; Reset assigns over it, so references stay valid.
 */
#include "data/RowRangeState.h"

namespace data {

RowRangeState& RowRangeState::Current() {
    static RowRangeState state;
    return state;
}

void RowRangeState::Reset() {
    Current() = RowRangeState{};
}

} // namespace data
