/*
 * Shows a form modally and gives control back to the caller when it has finished. showModal loads
 * the form, then passes it to the installed runner or, without one, to a nested event loop.
 */
#include "forms/Modal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace forms {

namespace {
ModalRunner*& installed() {
    static ModalRunner* r = nullptr;
    return r;
}

void runEventLoop(Form& form) {
    QPointer<Form> guard(&form);
    form.setWindowModality(Qt::ApplicationModal);
    if (!form.isWindow()) form.setWindowFlag(Qt::Dialog, true);
    form.show();
    form.raise();
    form.activateWindow();
    QEventLoop loop;
    QObject::connect(&form, &Form::hidden, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the form was hidden again while being shown, its signal is already past and nothing would
    // end the loop.
    if (guard && form.isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) form.setWindowModality(Qt::NonModal);
}
} // namespace

void showModal(Form& form) {
    form.load();
    if (ModalRunner* r = installed())
        r->run(form);
    else
        runEventLoop(form);
}

void setModalRunner(ModalRunner* runner) {
    installed() = runner;
}

ModalRunner* modalRunner() {
    return installed();
}

void DoEvents() {
    QCoreApplication::processEvents();
}

} // namespace forms
