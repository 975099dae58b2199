#pragma once

#include <QLoggingCategory>
#include <concepts>
#include <functional>
#include <source_location>
#include <utility>

namespace forms {
class Timer;
}

namespace ui {

// Where the event loop meets the program's handlers. A handler that fails with an error nobody
// expected shows it ("Error 3021: No current record.", critical icon) and logs it under the given
// category, and the program goes on; a dialog's cancel, which ends a handler by design, stays quiet.
void RunGuarded(const QLoggingCategory& category, const char* where, const std::function<void()>& handler);
// The same, logged as the handler connected at `where`.
void RunGuarded(const std::source_location& where, const std::function<void()>& handler);
// The guard's answer to the exception being handled; called only inside a catch block.
void ShowCurrentError(const QLoggingCategory& category, const char* where);

// A handler connected to a signal, run through the guard:
//     connect(cmdNext_, &QPushButton::clicked, this, ui::Guarded([this] { cmdNext_Click(); }));
template <typename Handler> class GuardedHandler {
public:
    GuardedHandler(Handler handler, std::source_location where)
        : handler_(std::move(handler)), where_(where) {}

    // Takes as many of the signal's arguments as the handler does, as a connection passes them.
    template <typename... Args>
    requires std::invocable<Handler&, Args...>
    void operator()(Args&&... args) {
        RunGuarded(where_, [&] { std::invoke(handler_, std::forward<Args>(args)...); });
    }

private:
    Handler handler_;
    std::source_location where_;
};

template <typename Handler>
GuardedHandler<Handler> Guarded(Handler handler,
                                std::source_location where = std::source_location::current()) {
    return GuardedHandler<Handler>(std::move(handler), where);
}

// A timer's tick run through the guard. A tick that fails stops its timer, so that the failure is
// told once and not again at every interval.
void GuardTimer(forms::Timer& timer, std::function<void()> tick,
                std::source_location where = std::source_location::current());

} // namespace ui
