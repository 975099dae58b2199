#pragma once

#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace testing_support {

// What a window manager does on a real screen that offscreen Qt leaves undone: no window takes the
// activation from the main window and gives it back, and nothing the user did waits in the queue
// while a handler lets events run. These deliver it through the events Qt itself handles.
//
//   WindowManager wm(main);                // the program's main window (or the MDI area's window)
//   wm.activateMainWindow();               // the user clicks the main window's frame
//   wm.modalDialogClosed();                // a dialog took the activation and gave it back: the MDI
//                                          // area reports its current child active a second time
//   wm.closeWhenEventsRun(sub);            // the title-bar X waits in the queue; the next
//                                          // forms::DoEvents() or modal loop delivers it
//   wm.doubleClickCloseBox(sub);           // press, release, press, release on the X of a child,
//   wm.letEventsRun();                     // 120 ms apart, delivered as the event loop runs
//
// Prompts scripted with ScriptedUi run no event loop of their own; a test that wants something to
// happen while one is up uses ScriptedUi's whileShown(...) with these.
class WindowManager {
public:
    explicit WindowManager(QWidget* mainWindow);

    // The main window gets the activation (and the focus it had), as a click on its frame gives it.
    void activateMainWindow();
    // A modal dialog opens over the main window, takes the activation, closes, and the window manager
    // gives the activation back to the main window. The MDI area reports no active child meanwhile,
    // then the child that was current once more, as it does on a real screen.
    void modalDialogClosed();
    // A close of the window (its title-bar X) waits in the queue for the next event processing.
    void closeWhenEventsRun(QWidget* window);
    // Mouse events on the title-bar X of the sub-window queued as the window system queues them: a
    // move onto it, then two clicks `msBetween` apart. The first press activates an inactive child;
    // nothing is delivered until events run.
    void doubleClickCloseBox(QMdiSubWindow* sub, int msBetween = 120);
    // Runs what is queued, as the event loop does once the running handler returns.
    static void letEventsRun();

private:
    QPointer<QWidget> main_;
};

} // namespace testing_support
