/*
 * Holds the one main window pointer in a function-local static, null until SetCurrent stores one.
 */
#include "data/MainWindow.h"

namespace data {

namespace {
MainWindow*& current() {
    static MainWindow* w = nullptr;
    return w;
}
} // namespace

MainWindow* MainWindow::Current() {
    return current();
}

void MainWindow::SetCurrent(MainWindow* window) {
    current() = window;
}

} // namespace data
