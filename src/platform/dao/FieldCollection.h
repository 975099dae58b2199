#pragma once

#include "dao/Field.h"

#include <functional>
#include <memory>
#include <vector>

namespace dao {

// The Fields of a table definition or a recordset. Names are found letter case ignored; an absent
// name or a position outside raises 3265.
class FieldCollection {
public:
    using Items = std::vector<std::shared_ptr<Field>>;

    int Count() const;
    std::shared_ptr<Field> Item(int index) const;
    std::shared_ptr<Field> Item(const QString& name) const;
    std::shared_ptr<Field> operator[](int index) const { return Item(index); }
    std::shared_ptr<Field> operator[](const QString& name) const { return Item(name); }
    // Position of a name, or -1.
    int IndexOf(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }
    // Table definitions only: adds a field (to the table itself once the table exists), or drops one.
    void Append(const std::shared_ptr<Field>& field);
    void Delete(const QString& name);
    void Refresh();

    Items::const_iterator begin() const;
    Items::const_iterator end() const;

private:
    friend class TableDef;
    friend class Recordset;
    friend class TableDefCollection;
    void check() const;
    Items items_;
    std::function<void()> check_;
    std::function<void(const std::shared_ptr<Field>&)> append_;
    std::function<void(const QString&)> delete_;
    std::function<void()> refresh_;
};

} // namespace dao
