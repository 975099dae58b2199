#include "data/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace data {

namespace {
void setPointer(Qt::CursorShape shape) {
    // One pointer for the screen: a new setting replaces the last one instead of stacking on it.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}
} // namespace

void ArrowMousePointer() {
    setPointer(Qt::ArrowCursor);
}

void BusyMousePointer() {
    setPointer(Qt::WaitCursor);
}

void DefaultMousePointer() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

} // namespace data
