/*
 * Keeps a non-owning pointer to the main window in a function-local static; Main() raises an error
 * when it is unset, while Current() returns nullptr.
 */
#include "data/MainWindow.h"

#include "vb/AppError.h"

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

MainWindow& Main() {
    MainWindow* m = MainWindow::Current();
    if (!m) throw vb::AppError(vb::err::ObjectNotSet);
    return *m;
}

} // namespace data
