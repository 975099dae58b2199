#pragma once

#include "forms/Form.h"

namespace forms {

// Runs a modal form until it hides. The program uses the event loop; tests install a runner that
// plays a script (sets controls, presses buttons) and returns when the form has hidden.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual void run(Form& form) = 0;
};

// Every modal form goes through here. Loads the form first; returns Accepted when a handler of the
// form took its choice (Form::acceptModal), Cancelled when it hid or unloaded any other way.
ModalResult showModal(Form& form);
// nullptr restores the event-loop runner. The caller keeps ownership.
void setModalRunner(ModalRunner* runner);
// The installed runner; nullptr while the event loop runs modal forms.
ModalRunner* modalRunner();

// Lets pending events run, as long loops do now and then.
void DoEvents();

// Events let through by a handler (DoEvents, a message box, a modal form) may close any window, the
// handler's own among them. While any of them runs, a window that unloads is not destroyed: that waits
// until the outermost one has returned, and then until the handler that let the events through has
// returned to the event loop. A handler may so go on with its form after a yield; isUnloading() says
// whether the form was closed meanwhile. Every way of letting events run holds one of these.
class YieldScope {
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope&) = delete;
    YieldScope& operator=(const YieldScope&) = delete;
};
// Destroys the object once no handler is letting events run (at once, as deleteLater does, otherwise).
void destroyWhenHandlersReturn(QObject* object);

} // namespace forms
