#pragma once

#include "forms/Form.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace forms {

// The MDI parent's child windows, with its own notion of the active child. Qt reports no active
// sub-window while a message box or dialog is up; the program must not see that. Activate and
// Deactivate run only when the current child really changes, old Deactivate first, synchronously,
// also when a window is made current from code or created while a modal dialog is open.
class MdiHost : public QObject {
    Q_OBJECT
public:
    explicit MdiHost(QMdiArea* area, QObject* parent = nullptr);

    QMdiArea* area() const { return area_; }

    // Loads the form, wraps it in a sub-window, shows it and makes it the active child.
    void addChild(Form* form);
    // The active child; raises 91 when there is none.
    Form* ActiveForm() const;
    Form* activeChild() const { return active_.data(); }
    // Makes a child current from code (runs Deactivate/Activate when it changes).
    void setActive(Form* form);
    QList<Form*> children() const;

    void cascade();
    void tileHorizontally(); // windows stacked one above the other, full width
    void tileVertically();   // windows side by side, full height
    void arrangeIcons();

Q_SIGNALS:
    void activeChildChanged(forms::Form* form);

private:
    friend class Form;
    void removeChild(Form* form); // the form is unloading
    void forgetChild(Form* form); // the form is being destroyed
    void onSubWindowActivated(QMdiSubWindow* w);
    void switchTo(Form* form);
    QList<Form*> visibleChildren() const;
    void tile(bool stacked);

    QMdiArea* area_;
    QPointer<Form> active_;
    QList<QPointer<Form>> order_; // most recently activated last
};

} // namespace forms
