#pragma once

#include "dao/Identifier.h"
#include "dao/JetError.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

// What the engine's collections (fields, table definitions, saved queries) have in common: items by
// position and by name, letter case ignored, 3265 for a position outside or an absent name. Each
// collection brings its items up to date in prepare(), which runs before every look-up.
template <typename T> class NamedCollection {
public:
    using Items = std::vector<std::shared_ptr<T>>;

    int Count() const {
        prepare();
        return int(items_.size());
    }
    std::shared_ptr<T> Item(int index) const {
        prepare();
        if (index < 0 || index >= int(items_.size())) Raise(jet::ItemNotFound);
        return items_[size_t(index)];
    }
    std::shared_ptr<T> Item(const QString& name) const {
        prepare();
        const int i = find(name);
        if (i < 0)
            Raise(jet::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
        return items_[size_t(i)];
    }
    std::shared_ptr<T> operator[](int index) const { return Item(index); }
    std::shared_ptr<T> operator[](const QString& name) const { return Item(name); }
    // Position of a name, or -1.
    int IndexOf(const QString& name) const {
        prepare();
        return find(name);
    }
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }

    typename Items::const_iterator begin() const {
        prepare();
        return items_.begin();
    }
    typename Items::const_iterator end() const { return items_.end(); }

protected:
    NamedCollection() = default;
    ~NamedCollection() = default;
    NamedCollection(const NamedCollection&) = default;
    NamedCollection& operator=(const NamedCollection&) = default;

    virtual void prepare() const {}
    int find(const QString& name) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (Identifier::Same(items_[i]->Name(), name)) return int(i);
        return -1;
    }

    mutable Items items_;
};

} // namespace dao
