/*
 * Runs modal forms and puts off destroying windows while events are being let through. A modal run
 * and DoEvents each hold a YieldScope, which raises one shared nesting count. Objects handed over
 * while the count is above zero are queued, and the outermost scope posts their deletion as it
 * ends.
 */
#include "forms/Modal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <utility>

namespace forms {

namespace {
ModalRunner*& installed() {
    static ModalRunner* r = nullptr;
    return r;
}

int& yieldDepth() {
    static int depth = 0;
    return depth;
}
QList<QPointer<QObject>>& awaitingDestruction() {
    static QList<QPointer<QObject>> list;
    return list;
}

void runEventLoop(Form& form) {
    QPointer<Form> guard(&form);
    form.setWindowModality(Qt::ApplicationModal);
    // Modality applies to windows only. This comes before show(), because changing the flags hides
    // a widget.
    if (!form.isWindow()) form.setWindowFlag(Qt::Dialog, true);
    form.show();
    form.raise();
    form.activateWindow();
    QEventLoop loop;
    QObject::connect(&form, &Form::hidden, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A form that is already hidden would send no further signal to quit the loop, so the loop is
    // not entered.
    if (guard && form.isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) form.setWindowModality(Qt::NonModal);
}
} // namespace

YieldScope::YieldScope() {
    ++yieldDepth();
}

YieldScope::~YieldScope() {
    // With a modal form opened inside DoEvents the count goes 1, 2, 1, 0, and only the step to 0
    // goes on.
    if (--yieldDepth() > 0) return;
    // Posted from the level of the handler that yielded: Qt delivers the deletion only once that
    // handler has returned, never inside a later DoEvents of the same handler.
    const auto objects = std::exchange(awaitingDestruction(), {});
    for (const auto& o : objects)
        if (o) o->deleteLater();
}

void destroyWhenHandlersReturn(QObject* object) {
    if (yieldDepth() > 0)
        awaitingDestruction().append(QPointer<QObject>(object));
    else
        object->deleteLater();
}

ModalResult showModal(Form& form) {
    form.load();
    // Reset for each run, so that a form shown again does not report its earlier choice.
    form.setModalResult(ModalResult::Cancelled);
    const QPointer<Form> guard(&form);
    const YieldScope yielding;
    if (ModalRunner* r = installed())
        r->run(form);
    else
        runEventLoop(form);
    return guard ? form.modalResult() : ModalResult::Cancelled;
}

void setModalRunner(ModalRunner* runner) {
    installed() = runner;
}

ModalRunner* modalRunner() {
    return installed();
}

void DoEvents() {
    const YieldScope yielding;
    QCoreApplication::processEvents();
}

} // namespace forms
