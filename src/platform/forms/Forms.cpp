/*
 * Keeps two process-wide lists of weak pointers, one of created forms and one of loaded forms in
 * load order. A form enters the first through adopt and the second through registerLoaded, and
 * forget takes it out of both. Lookups drop dead pointers first, so an index counts only living
 * forms.
 */
#include "forms/Forms.h"

#include "vb/AppError.h"

#include <QMdiSubWindow>

namespace forms {

namespace {
// Every created form; the collection owns a form until it unloads, except while an MDI sub-window
// holds it (then Qt's parent owns the widget and the entry only keeps the order).
struct Entry {
    QPointer<Form> form;
};
QList<Entry>& created() {
    static QList<Entry> list;
    return list;
}
QList<QPointer<Form>>& loaded() {
    static QList<QPointer<Form>> list;
    return list;
}
void prune() {
    created().removeIf([](const Entry& e) { return e.form.isNull(); });
    loaded().removeIf([](const QPointer<Form>& f) { return f.isNull(); });
}
} // namespace

void Forms::adopt(std::unique_ptr<Form> form) {
    // The entry holds only a weak pointer, so after release() nothing deletes the form by itself;
    // an explicit delete has to.
    created().append(Entry{QPointer<Form>(form.release())});
}

QList<Form*> Forms::allCreated() {
    prune();
    QList<Form*> out;
    for (const auto& e : created()) out.append(e.form.data());
    return out;
}

void Forms::registerLoaded(Form* f) {
    prune();
    // A form registered twice keeps its first place in the load order.
    if (!loaded().contains(f)) loaded().append(QPointer<Form>(f));
}

void Forms::forget(Form* f) {
    loaded().removeAll(QPointer<Form>(f));
    created().removeIf([f](const Entry& e) { return e.form == f; });
}

int Forms::count() {
    prune();
    return int(loaded().size());
}

Form* Forms::at(int index) {
    prune();
    if (index < 0 || index >= loaded().size()) throw vb::AppError(vb::err::SubscriptOutOfRange);
    return loaded().at(index).data();
}

QList<Form*> Forms::all() {
    prune();
    QList<Form*> out;
    for (const auto& f : loaded()) out.append(f.data());
    return out;
}

Form* Forms::findByName(const QString& formName) {
    for (Form* f : all())
        if (f->name() == formName) return f;
    return nullptr;
}

Form* Forms::findByCaption(const QString& caption) {
    for (Form* f : all())
        if (f->caption() == caption) return f;
    return nullptr;
}

void Forms::destroyAll() {
    prune();
    // The loop works on a copy with both lists already empty, so code run by a destructor finds no
    // half-deleted forms here. Deleting one form may take another with it; its pointer in the copy
    // then turns null and is skipped.
    const auto entries = created();
    created().clear();
    loaded().clear();
    for (const auto& e : entries) {
        if (!e.form) continue;
        if (QMdiSubWindow* sub = e.form->subWindow())
            delete sub; // the sub-window owns its form
        else
            delete e.form.data();
    }
}

} // namespace forms
