#pragma once

#include "forms/Form.h"

#include <QList>
#include <QPointer>
#include <memory>

namespace forms {

// The collection of loaded forms in load order (hidden dialogs included), walked by index with each
// form's name and caption. Top-level forms created through create() are owned here until unloaded.
class Forms {
public:
    static int count();
    static Form* at(int index); // raises 9 outside 0..count-1
    static QList<Form*> all();
    static Form* findByName(const QString& formName);   // first loaded form of that name
    static Form* findByCaption(const QString& caption); // first loaded form with that caption

    // Creates a form (unloaded); the collection owns it until it unloads.
    template <typename T, typename... Args> static T* create(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = form.get();
        adopt(std::move(form));
        return raw;
    }

    // The form's default instance, as the run time keeps one per form class: the loaded one, or a
    // new one (not loaded yet) when none is.
    template <typename T> static T* instance() {
        for (Form* f : allCreated())
            if (auto* t = qobject_cast<T*>(f); t && !t->isUnloading()) return t;
        return create<T>();
    }

    // Unloads and destroys every form at once (end of the program, end of a test).
    static void destroyAll();

private:
    friend class Form;
    static void adopt(std::unique_ptr<Form> form);
    static QList<Form*> allCreated();
    static void registerLoaded(Form* f);
    static void forget(Form* f);
};

} // namespace forms
