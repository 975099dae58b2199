/*
 * Keeps the installed provider in a function-local static, built on first use, and asks it for the
 * dialog anew at each Current call.
 */
#include "data/RowRangeDialog.h"

namespace data {

namespace {
RowRangeDialog::Provider& provider() {
    static RowRangeDialog::Provider p;
    return p;
}
} // namespace

void RowRangeDialog::setProvider(Provider p) {
    provider() = std::move(p);
}

RowRangeDialog* RowRangeDialog::Current() {
    return provider() ? provider()() : nullptr;
}

} // namespace data
