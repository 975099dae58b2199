#pragma once

#include <cstdint>

namespace data {

// How a command learns that its modal dialog was left with Exit or Cancel: the dialog's button raises
// the count once; after the modal show returns the caller sets DialogClosed and raises it again. Two
// raises in one request mean cancelled. Every request completes it, so the count is 0 between
// requests. The PowerPoint options of Paste Special still learn this way; the other modal dialogs
// say it through the modal result of forms::showModal.
struct CancelHandshake {
    int16_t DialogClosed = 0; // set by the caller right after its modal dialog returned
    uint8_t ExitCount = 0;    // 0 or 1 between requests

    static CancelHandshake& Current();
};

// Raises the count; -1 when this completes a cancelled request, else 0.
int16_t ExitSub();

} // namespace data
