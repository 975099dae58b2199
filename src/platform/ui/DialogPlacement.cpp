/*
 * Makes a dialog modal to the application and centres it over the active window, if there is
 * another one.
 */
#include "ui/DialogPlacement.h"

#include <QApplication>
#include <QWidget>

namespace ui {

void placeOverActiveWindow(QWidget& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    QWidget* over = QApplication::activeWindow();
    if (!over || over == &dialog) return;
    // The size must be settled first, because centring uses it.
    dialog.adjustSize();
    dialog.move(over->frameGeometry().center() - dialog.rect().center());
}

} // namespace ui
