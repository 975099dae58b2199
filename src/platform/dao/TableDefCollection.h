#pragma once

#include "dao/NamedCollection.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Database;
class TableDef;

// The TableDefs of a database, in name order; always in step with the database (Refresh is kept for
// the callers that ask for it).
class TableDefCollection : public NamedCollection<TableDef> {
public:
    explicit TableDefCollection(Database* db) : db_(db) {}

    // Creates the table of a new definition (3010 when the name is taken, 3125 for a bad name).
    void Append(const std::shared_ptr<TableDef>& def);
    void Delete(const QString& name);
    void Refresh();

private:
    void prepare() const override;
    Database* db_;
    mutable int schemaVersion_ = -1;
};

} // namespace dao
