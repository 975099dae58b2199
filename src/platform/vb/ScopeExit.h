#pragma once

#include <utility>

namespace vb {

// Runs a function when the scope is left, whichever way: a state set for the length of a procedure
// is put back on every way out, errors included.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

} // namespace vb
