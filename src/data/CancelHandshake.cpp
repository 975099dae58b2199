/*
 * Counts the raises of one modal request in a single shared record and clears both fields when the
 * request completes.
 */
#include "data/CancelHandshake.h"

namespace data {

CancelHandshake& CancelHandshake::Current() {
    static CancelHandshake h;
    return h;
}

int16_t ExitSub() {
    CancelHandshake& h = CancelHandshake::Current();
    h.ExitCount = uint8_t(h.ExitCount + 1);
    // DialogClosed is already -1 at the first raise, so no button raised before the caller did.
    if (h.ExitCount == 1 && h.DialogClosed == -1) {
        h.ExitCount = 0;
        h.DialogClosed = 0;
        return 0;
    }
    if (h.ExitCount == 2) {
        h.ExitCount = 0;
        h.DialogClosed = 0;
        return -1;
    }
    return 0;
}

} // namespace data
