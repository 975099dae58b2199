#pragma once

#include <utility>

namespace vb {

// Runs a function when the scope is left, whichever way: a state set for the length of a procedure
// is put back on every way out, errors included. A guard that undoes work only when the work fails
// is dismissed once the work has succeeded.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() {
        if (armed_) f_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() noexcept { armed_ = false; }

private:
    F f_;
    bool armed_ = true;
};

} // namespace vb
