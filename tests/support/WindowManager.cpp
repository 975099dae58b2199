#include "WindowManager.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The window system's clock for queued input: later events carry later times, as a user's do.
ulong nextTimestamp(int msLater) {
    static ulong stamp = 1000000;
    stamp += ulong(msLater);
    return stamp;
}

// Where the sub-window draws its close button, as its title bar hit-tests it.
QPoint closeButtonCentre(QMdiSubWindow* sub) {
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState());
    opt.text = sub->windowTitle();
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    const QPoint centre =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
    EXPECT_EQ(sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, centre, sub),
              QStyle::SC_TitleBarCloseButton)
        << "no close button found on the title bar of " << sub->windowTitle().toStdString();
    return centre;
}

// A mouse event as the window system delivers it: waiting in the queue until events run, then
// spontaneous (so a press gives the focus, and with it the activation), stamped with the user's timing.
void queueMouse(QWidget* target, QPoint local, Qt::MouseButtons held, Qt::MouseButton button,
                QEvent::Type type, int msLater) {
    const ulong stamp = nextTimestamp(msLater);
    QMetaObject::invokeMethod(
        target,
        [=] {
            QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held,
                              Qt::NoModifier);
            event.setTimestamp(stamp);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(target, &event);
        },
        Qt::QueuedConnection);
}

// The window system's activation, delivered: the widget is the application's active window.
bool becomeActive(QWidget* top) {
    top->activateWindow();
    return QTest::qWaitFor([top] { return QApplication::activeWindow() == top; });
}

} // namespace

WindowManager::WindowManager(QWidget* mainWindow) : main_(mainWindow) {}

void WindowManager::activateMainWindow() {
    ASSERT_TRUE(main_);
    EXPECT_TRUE(becomeActive(main_->window())) << "the main window did not become active";
}

void WindowManager::modalDialogClosed() {
    ASSERT_TRUE(main_);
    QWidget* top = main_->window();
    const QList<QMdiArea*> areas = top->findChildren<QMdiArea*>() << qobject_cast<QMdiArea*>(top);
    QWidget dialog(top, Qt::Dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_TRUE(becomeActive(&dialog)) << "the stand-in dialog did not take the activation";
    // While a dialog has the activation an MDI area reports no active child ...
    for (QMdiArea* area : areas)
        if (area) Q_EMIT area->subWindowActivated(nullptr);
    dialog.hide();
    EXPECT_TRUE(becomeActive(top)) << "the main window did not get the activation back";
    // ... and when it comes back, the child that was current, once more.
    for (QMdiArea* area : areas)
        if (area && area->activeSubWindow()) Q_EMIT area->subWindowActivated(area->activeSubWindow());
}

void WindowManager::closeWhenEventsRun(QWidget* window) {
    ASSERT_TRUE(window);
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
        if (w) w->close();
    });
}

void WindowManager::doubleClickCloseBox(QMdiSubWindow* sub, int msBetween) {
    ASSERT_TRUE(sub);
    if (QApplication::activeWindow() != sub->window()) activateMainWindow();
    const QPoint x = closeButtonCentre(sub);
    queueMouse(sub, x, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 300);
    queueMouse(sub, x, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 50);
    queueMouse(sub, x, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 40);
    queueMouse(sub, x, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, msBetween - 40);
    queueMouse(sub, x, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonDblClick, 0);
    queueMouse(sub, x, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 40);
}

void WindowManager::letEventsRun() {
    QCoreApplication::processEvents();
}

} // namespace testing_support
