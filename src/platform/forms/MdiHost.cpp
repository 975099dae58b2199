#include "forms/MdiHost.h"

#include "vb/AppError.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <cmath>

namespace forms {

MdiHost::MdiHost(QMdiArea* area, QObject* parent) : QObject(parent), area_(area) {
    connect(area_, &QMdiArea::subWindowActivated, this, &MdiHost::onSubWindowActivated);
}

void MdiHost::addChild(Form* form) {
    form->load();
    if (form->host() == this) {
        setActive(form);
        return;
    }
    form->host_ = this;
    auto* sub = new QMdiSubWindow; // owned by the area once added
    sub->setWidget(form);          // and the sub-window owns the form
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(form->windowTitle());
    // The main window's menu items own the keys: the sub-window's own system-menu shortcuts (its
    // close is Ctrl+W as well) would make them ambiguous whenever the focus is inside the child.
    if (QMenu* system = sub->systemMenu())
        for (QAction* a : system->actions()) a->setShortcut(QKeySequence());
    form->subWindow_ = sub;
    area_->addSubWindow(sub);
    order_.append(QPointer<Form>(form));
    {
        // The host, not the area, runs the activation, once the new window is the area's current one.
        const QSignalBlocker blockArea(area_);
        sub->show();
        form->QWidget::show();
        area_->setActiveSubWindow(sub);
    }
    // While a dialog still has the activation the area leaves the main window's focus where it was;
    // the window system's giving the activation back (which an Activate handler may let through) would
    // then hand the focus, and with it the activation, back to the window that had it.
    if (!sub->isAncestorOf(area_->window()->focusWidget())) form->setFocus();
    switchTo(form);
    // An Activate handler may have handed the focus on to another window; that one stays current.
    if (active_ == form && area_->activeSubWindow() != sub) area_->setActiveSubWindow(sub);
}

Form* MdiHost::ActiveForm() const {
    if (!active_) throw vb::AppError(vb::err::ObjectNotSet);
    return active_.data();
}

void MdiHost::setActive(Form* form) {
    // A window being closed (or closed already) is never made current again.
    if (!form || form->host() != this || form->isUnloading()) return;
    switchTo(form);
    // An Activate handler may have handed the focus on to another window; that one stays current.
    if (active_ != form) return;
    if (form->subWindow_ && area_->activeSubWindow() != form->subWindow_)
        area_->setActiveSubWindow(form->subWindow_);
}

QList<Form*> MdiHost::children() const {
    QList<Form*> out;
    for (const auto& f : order_)
        if (f) out.append(f.data());
    return out;
}

void MdiHost::onSubWindowActivated(QMdiSubWindow* w) {
    if (!w) return; // a message box or dialog took the focus: the active child stays what it was
    auto* form = qobject_cast<Form*>(w->widget());
    if (!form || form->isUnloading()) return;
    switchTo(form);
}

void MdiHost::switchTo(Form* form) {
    if (form == active_ || (form && form->isUnloading())) return;
    QPointer<Form> old = active_;
    active_ = form;
    order_.removeAll(QPointer<Form>(form));
    order_.append(QPointer<Form>(form));
    if (old && !old->isUnloading()) old->Form_Deactivate();
    // A Deactivate handler may itself have made another window current.
    if (active_ == form && form && !form->isUnloading()) form->Form_Activate();
    Q_EMIT activeChildChanged(active_.data());
}

void MdiHost::removeChild(Form* form) {
    order_.removeAll(QPointer<Form>(form));
    order_.removeIf([](const QPointer<Form>& f) { return f.isNull(); });
    const bool wasActive = active_ == form;
    if (QMdiSubWindow* sub = form->subWindow_) {
        // The area would activate a window of its own choosing; the host chooses instead.
        const QSignalBlocker blockArea(area_);
        sub->blockSignals(true);
        area_->removeSubWindow(sub);
    }
    if (!wasActive) return;
    active_ = nullptr;
    // The window activated most recently before it takes over, as the MDI parent does.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (*it && !(*it)->isUnloading()) {
            setActive(it->data());
            return;
        }
    }
    Q_EMIT activeChildChanged(nullptr);
}

void MdiHost::forgetChild(Form* form) {
    order_.removeAll(QPointer<Form>(form));
    if (active_ == form) active_ = nullptr;
}

QList<Form*> MdiHost::visibleChildren() const {
    QList<Form*> out;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        auto* f = qobject_cast<Form*>(sub->widget());
        if (f && sub->isVisible() && !sub->isMinimized() && !f->isUnloading()) out.append(f);
    }
    return out;
}

void MdiHost::cascade() {
    area_->cascadeSubWindows();
}

void MdiHost::tile(bool stacked) {
    const auto list = visibleChildren();
    if (list.isEmpty()) return;
    const QRect r = area_->viewport()->rect();
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = list[i]->subWindow();
        if (sub->isMaximized()) sub->showNormal();
        // Equal shares of the area, the rounding spread over the windows so that no gap is left.
        if (stacked) {
            const int top = r.top() + r.height() * i / n, bottom = r.top() + r.height() * (i + 1) / n;
            sub->setGeometry(r.left(), top, r.width(), bottom - top);
        } else {
            const int left = r.left() + r.width() * i / n, right = r.left() + r.width() * (i + 1) / n;
            sub->setGeometry(left, r.top(), right - left, r.height());
        }
    }
}

void MdiHost::tileHorizontally() {
    tile(true);
}
void MdiHost::tileVertically() {
    tile(false);
}

void MdiHost::arrangeIcons() {
    // Minimized windows lined up along the bottom edge.
    int x = 0;
    const int h = area_->viewport()->height();
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        const QSize s = sub->size();
        sub->move(x, h - s.height());
        x += s.width();
    }
}

} // namespace forms
