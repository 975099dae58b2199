#include "forms/Form.h"

#include "vb/ScopeExit.h"

#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "forms/Modal.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

namespace forms {

Form::Form(const QString& formName, QWidget* parent) : QWidget(parent), name_(formName) {
    setObjectName(formName);
}

Form::~Form() {
    // This also covers a form destroyed without unload, for example by its parent, so neither list
    // keeps a dangling pointer.
    if (MdiHost* h = host()) h->forgetChild(this);
    Forms::forget(this);
}

bool Form::isMdiChild() const {
    return !host_.isNull();
}
MdiHost* Form::host() const {
    return static_cast<MdiHost*>(host_.data());
}

void Form::load() {
    if (loaded_) return;
    // Set before Form_Load runs, because a handler that calls setCaption or showForm comes back
    // into load.
    loaded_ = true;
    Forms::registerLoaded(this);
    Form_Load();
}

bool Form::unload(int mode) {
    if (unloading_ || unloaded_) return true;
    if (!loaded_) {
        // Never loaded: nothing to ask; just let it go.
        unloaded_ = true;
        Forms::forget(this);
        destroyWhenHandlersReturn(this);
        return true;
    }
    unloading_ = true;
    // A handler that refuses or raises leaves the form loaded and able to unload later: the state is
    // put back on every way out but a completed unload.
    bool done = false;
    const vb::ScopeExit restore([&] {
        if (done) return;
        unloading_ = false;
        asked_ = false;
    });
    int cancel = 0;
    if (!asked_) Form_QueryUnload(cancel, mode);
    asked_ = false;
    if (cancel == 0) Form_Unload(cancel);
    if (cancel != 0) return false;
    done = true;
    unloaded_ = true;
    Forms::forget(this);
    if (MdiHost* h = host()) h->removeChild(this);
    QWidget::hide();
    Q_EMIT unloaded();
    // A handler that let events run (its own form's, or another's) may still be on the stack.
    if (subWindow_)
        destroyWhenHandlersReturn(subWindow_);
    else
        destroyWhenHandlersReturn(this);
    return true;
}

bool Form::queryUnload(int mode) {
    if (!loaded_ || unloading_ || unloaded_) return true;
    if (asked_) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    // Only a yes is remembered; after a refusal the next call asks again.
    asked_ = cancel == 0;
    return asked_;
}

void Form::setCaption(const QString& text) {
    // Loading first lets this text win over a caption set in Form_Load.
    load();
    setWindowTitle(text);
    if (subWindow_) subWindow_->setWindowTitle(text);
}

void Form::showForm() {
    load();
    // Form_Load may itself have unloaded the form.
    if (unloaded_) return;
    if (subWindow_) {
        subWindow_->show();
        QWidget::show();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::hideForm() {
    if (subWindow_)
        subWindow_->hide();
    else
        hide();
}

void Form::acceptModal() {
    modalResult_ = ModalResult::Accepted;
    hideForm();
}

void Form::closeEvent(QCloseEvent* e) {
    // The close box asks the form's handlers; the widget goes away through unload, never directly.
    if (unloaded_) {
        e->accept();
        return;
    }
    e->ignore();
    unload(vbFormControlMenu);
}

void Form::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    Q_EMIT hidden();
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (loaded_ && !unloading_) Form_Resize();
}

void Form::setFixedDialogBorder() {
    // Qt hides a visible window when its flags change, so this belongs before showing.
    // CustomizeWindowHint drops the default title bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

QPushButton* Form::commandButton(const QString& controlName, const QString& caption, bool isDefault) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(controlName);
    if (isDefault)
        b->setDefault(true);
    else
        b->setAutoDefault(false);
    return b;
}

void Form::centreOnScreen() {
    // The size must be settled before centring: 400 wide on a 1920 wide screen starts 760 from the
    // left.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (escapeButton_ && escapeButton_->isEnabled()) escapeButton_->click();
        e->accept(); // Escape never closes a form behind its Exit logic
        return;
    }
    // Enter that no control took presses the form's default button, as in a dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (b->isDefault() && b->isEnabled() && b->isVisible()) {
                b->click();
                e->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

} // namespace forms
