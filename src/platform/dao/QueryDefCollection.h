#pragma once

#include "dao/NamedCollection.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Database;
class QueryDef;

// The saved queries of a database in name order.
class QueryDefCollection : public NamedCollection<QueryDef> {
public:
    explicit QueryDefCollection(Database* db) : db_(db) {}

    // Stores a query made by CreateQueryDef without a name, once it has one.
    void Append(const std::shared_ptr<QueryDef>& def);
    void Delete(const QString& name);
    void Refresh();

private:
    void prepare() const override;
    Database* db_;
};

} // namespace dao
