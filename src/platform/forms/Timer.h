#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace forms {

// A form's timer. Its tick is a plain method so that tests drive it without waiting.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(const QString& controlName, QObject* parent);

    std::function<void()> onTimer;

    int Interval() const { return timer_.interval(); }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    // One tick, as the running timer gives it.
    void tick();

private:
    void sync();
    QTimer timer_;
    bool enabled_ = false;
};

} // namespace forms
