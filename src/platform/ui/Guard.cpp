#include "ui/Guard.h"

#include "forms/Timer.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Log.h"
#include "vb/ScopeExit.h"

#include <QByteArray>
#include <QPointer>

namespace ui {

void ShowCurrentError(const QLoggingCategory& category, const char* where) {
    try {
        throw;
    } catch (const vb::AppError& e) {
        if (e.number() == vb::err::DialogCancelled) return;
        ShowError(category, where, e);
    } catch (const std::exception& e) {
        ShowError(category, where, vb::AppError(0, QString::fromUtf8(e.what())));
    } catch (...) {
        ShowError(category, where, vb::AppError(0, QStringLiteral("An unexpected error occurred.")));
    }
}

void RunGuarded(const QLoggingCategory& category, const char* where, const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentError(category, where);
    }
}

void RunGuarded(const std::source_location& where, const std::function<void()>& handler) {
    // The place in the source from the program's folders down: "queries/frmSort.cpp:43".
    QByteArray file(where.file_name());
    const qsizetype src = file.lastIndexOf("/src/");
    if (src >= 0) file = file.mid(src + 5);
    const QByteArray place = file + ':' + QByteArray::number(where.line());
    RunGuarded(lcForms(), place.constData(), handler);
}

void GuardTimer(forms::Timer& timer, std::function<void()> tick, std::source_location where) {
    timer.onTimer = [owner = QPointer<forms::Timer>(&timer), tick = std::move(tick), where] {
        // Copies: the tick may close the window, and the timer with this very function.
        const QPointer<forms::Timer> timer = owner;
        const std::function<void()> run = tick;
        RunGuarded(std::source_location(where), [&] {
            // A tick that fails stops its timer, so that the failure is not met again and again.
            vb::ScopeExit stop([&timer] {
                if (timer) timer->setEnabled(false);
            });
            run();
            stop.dismiss();
        });
    };
}

} // namespace ui
