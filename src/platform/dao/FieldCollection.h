#pragma once

#include "dao/Field.h"
#include "dao/NamedCollection.h"

#include <functional>
#include <memory>
#include <vector>

namespace dao {

// The Fields of a table definition or a recordset.
class FieldCollection : public NamedCollection<Field> {
public:
    // Table definitions only: adds a field (to the table itself once the table exists), or drops one.
    void Append(const std::shared_ptr<Field>& field);
    void Delete(const QString& name);
    void Refresh();

private:
    friend class TableDef;
    friend class Recordset;
    friend class TableDefCollection;
    void prepare() const override;
    std::function<void()> check_;
    std::function<void(const std::shared_ptr<Field>&)> append_;
    std::function<void(const QString&)> delete_;
    std::function<void()> refresh_;
};

} // namespace dao
