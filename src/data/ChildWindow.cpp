/*
 * Places a form in the main window's MDI area at its design size, which is kept in twips and
 * converted with the window's own horizontal DPI.
 */
#include "data/ChildWindow.h"

#include "data/MainWindow.h"
#include "vb/Numbers.h"

#include <QMdiSubWindow>

namespace data {

ChildWindow::ChildWindow(const QString& formName, const QString& designCaption, int widthTwips,
                         int heightTwips)
    : Form(formName), designWidth_(widthTwips), designHeight_(heightTwips) {
    setWindowTitle(designCaption);
    resize(toPixels(widthTwips), toPixels(heightTwips));
}

void ChildWindow::Show() {
    load();
    // Loading can itself end in unloading, and such a window must not be shown or added.
    if (isUnloading()) return;
    MainWindow* main = MainWindow::Current();
    if (!main || isMdiChild()) {
        showForm();
        return;
    }
    const QSize design(toPixels(designWidth_), toPixels(designHeight_));
    main->addChild(this);
    if (QMdiSubWindow* sub = subWindow()) sub->resize(design);
}

void ChildWindow::switchMenus(std::initializer_list<Command> commands, bool on) {
    MainWindow* main = MainWindow::Current();
    if (!main) return;
    for (Command command : commands) main->enableCommand(command, on);
}

int ChildWindow::toPixels(double twips) const {
    // Adding 0.5 before the cut to int rounds a positive size to the nearest pixel: 100.4 gives
    // 100, 100.5 gives 101.
    return int(vb::TwipsToPixels(twips, logicalDpiX()) + 0.5);
}

double ChildWindow::toTwips(int pixels) const {
    return vb::PixelsToTwips(pixels, logicalDpiX());
}

} // namespace data
