#include "forms/Timer.h"

namespace forms {

Timer::Timer(const QString& controlName, QObject* parent) : QObject(parent) {
    setObjectName(controlName);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setInterval(int ms) {
    timer_.setInterval(ms);
    sync();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    sync();
}

void Timer::sync() {
    // An interval of 0 keeps a timer from firing, as the run time's timers do.
    if (enabled_ && timer_.interval() > 0)
        timer_.start();
    else
        timer_.stop();
}

void Timer::tick() {
    if (onTimer) onTimer();
}

} // namespace forms
