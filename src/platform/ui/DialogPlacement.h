#pragma once

class QWidget;

namespace ui {

// A dialog of the platform layer has no parent: the window that was active when it opened may close
// while it is up (the splash at start-up does), and a parent would take the dialog with it. It is
// made modal to the whole program and placed over that window instead.
void placeOverActiveWindow(QWidget& dialog);

} // namespace ui
