#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Database;
class QueryDef;

// The saved queries of a database in name order, by position and by name (3265 when absent).
class QueryDefCollection {
public:
    using Items = std::vector<std::shared_ptr<QueryDef>>;
    explicit QueryDefCollection(Database* db) : db_(db) {}

    int Count();
    std::shared_ptr<QueryDef> Item(int index);
    std::shared_ptr<QueryDef> Item(const QString& name);
    std::shared_ptr<QueryDef> operator[](int index) { return Item(index); }
    std::shared_ptr<QueryDef> operator[](const QString& name) { return Item(name); }
    bool Contains(const QString& name);
    // Stores a query made by CreateQueryDef without a name, once it has one.
    void Append(const std::shared_ptr<QueryDef>& def);
    void Delete(const QString& name);
    void Refresh();

    Items::const_iterator begin();
    Items::const_iterator end();

private:
    void sync();
    Database* db_;
    Items items_;
};

} // namespace dao
