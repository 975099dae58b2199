/*
 * Builds three sunken labels for status text, date and time, and keeps the last two current from a
 * one-second timer. Panel numbers count from 1 outside; Panel turns them into list positions and
 * answers nullptr for a number out of range. An event filter on the labels turns their double
 * clicks and mouse moves into the bar's own signals.
 */
#include "app/StatusBar.h"
#include "ui/Guard.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>

namespace app {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(true);
    setMouseTracking(true);
    const QStringList names = {QStringLiteral("Status"), QStringLiteral("Date"), QStringLiteral("Time")};
    for (int i = 0; i < names.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("sbStatusBarPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        panels_.append(label);
    }
    panels_[0]->setText(QStringLiteral("Status"));
    panels_[0]->setMinimumWidth(160);
    addWidget(panels_[0], 1);
    panels_[1]->setAlignment(Qt::AlignCenter);
    panels_[2]->setAlignment(Qt::AlignCenter);
    addPermanentWidget(panels_[1]);
    addPermanentWidget(panels_[2]);
    // Fills both panels now, as the first tick comes only a second later.
    updateClock();
    // A tick every second keeps the time panel right to the second without drifting.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, ui::Guarded([this] { updateClock(); }));
    clock_.start();
}

QLabel* StatusBar::Panel(int index) const {
    if (index < 1 || index > panels_.size()) return nullptr;
    return panels_[index - 1];
}

QString StatusBar::PanelText(int index) const {
    const QLabel* p = Panel(index);
    return p ? p->text() : QString();
}

void StatusBar::setPanelText(int index, const QString& text) {
    if (QLabel* p = Panel(index)) p->setText(text);
}

void StatusBar::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    panels_[1]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    panels_[2]->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    // An object that is no label casts to nullptr, which the list does not hold, so the index is
    // -1.
    const int index = int(panels_.indexOf(qobject_cast<QLabel*>(watched)));
    if (index >= 0) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Q_EMIT PanelDblClick(index + 1);
            // A double click ends here, while a mouse move is reported and still passed on.
            return true;
        }
        if (event->type() == QEvent::MouseMove) Q_EMIT MouseMove();
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::mouseMoveEvent(QMouseEvent* e) {
    // Covers the parts of the bar outside the labels.
    QStatusBar::mouseMoveEvent(e);
    Q_EMIT MouseMove();
}

} // namespace app
