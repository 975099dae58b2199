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

// Every modal form goes through here. Loads the form first.
void showModal(Form& form);
// nullptr restores the event-loop runner. The caller keeps ownership.
void setModalRunner(ModalRunner* runner);
// The installed runner; nullptr while the event loop runs modal forms.
ModalRunner* modalRunner();

// Lets pending events run, as long loops do now and then.
void DoEvents();

} // namespace forms
