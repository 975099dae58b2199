#include "ui/Application.h"

#include "ui/Guard.h"
#include "vb/Log.h"

#include <QEvent>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The receiver may be gone by now; the event is the caller's and still lives.
        const QByteArray where = "event " + QByteArray::number(int(event->type()));
        ShowCurrentError(lcUi(), where.constData());
        return false;
    }
}

} // namespace ui
