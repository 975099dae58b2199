/*
 * Each answer first records a non-fatal GoogleTest failure, then returns, so the code that asked
 * runs on and its return value still matters. No event loop is started, so nothing waits.
 */
#include "StrictUi.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
// The low three bits select the button set and the mask drops other flags: 36 & 7 gives 4. Sets
// without a Cancel button get their nearest refusal, and OK-only its single answer.
int cancelOf(int buttons) {
    switch (buttons & 7) {
    case ui::vbOKOnly:
        return ui::vbOK;
    case ui::vbAbortRetryIgnore:
        return ui::vbAbort;
    case ui::vbYesNo:
        return ui::vbNo;
    default:
        return ui::vbCancel;
    }
}
} // namespace

int StrictUi::messageBox(const QString& prompt, int buttons, const QString& title) {
    ADD_FAILURE() << "unscripted message box \"" << prompt.toStdString() << "\" (title \""
                  << title.toStdString() << "\")";
    return cancelOf(buttons);
}

QString StrictUi::inputBox(const QString& prompt, const QString& title, const QString&) {
    ADD_FAILURE() << "unscripted input box \"" << prompt.toStdString() << "\" (title \""
                  << title.toStdString() << "\")";
    // The default text is ignored, so even a prompt that offers one gets a null string.
    return QString();
}

bool StrictUi::showOpen(ui::CommonDialog& dialog) {
    ADD_FAILURE() << "unscripted open dialog \"" << dialog.DialogTitle.toStdString() << "\"";
    return false;
}

bool StrictUi::showSave(ui::CommonDialog& dialog) {
    ADD_FAILURE() << "unscripted save dialog \"" << dialog.DialogTitle.toStdString() << "\"";
    return false;
}

bool StrictUi::showPrinter(ui::CommonDialog&) {
    ADD_FAILURE() << "unscripted printer dialog";
    return false;
}

void StrictUi::run(forms::Form& form) {
    ADD_FAILURE() << "unscripted modal form " << form.name().toStdString();
    form.hide();
}

// Hands out this object's address, so it must outlive the prompts; main keeps it until
// RUN_ALL_TESTS returns.
void StrictUi::install() {
    ui::setPrompterBackend(this);
    ui::CommonDialog::setBackend(this);
    forms::setModalRunner(this);
    ui::setProgressBackend(this);
}

} // namespace testing_support
