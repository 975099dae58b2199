#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Database;
class TableDef;

// The TableDefs of a database, in name order; always in step with the database (Refresh is kept for
// the callers that ask for it). Names are found letter case ignored; 3265 when absent.
class TableDefCollection {
public:
    using Items = std::vector<std::shared_ptr<TableDef>>;
    explicit TableDefCollection(Database* db) : db_(db) {}

    int Count();
    std::shared_ptr<TableDef> Item(int index);
    std::shared_ptr<TableDef> Item(const QString& name);
    std::shared_ptr<TableDef> operator[](int index) { return Item(index); }
    std::shared_ptr<TableDef> operator[](const QString& name) { return Item(name); }
    bool Contains(const QString& name);
    // Creates the table of a new definition (3010 when the name is taken, 3125 for a bad name).
    void Append(const std::shared_ptr<TableDef>& def);
    void Delete(const QString& name);
    void Refresh();

    Items::const_iterator begin();
    Items::const_iterator end();

private:
    void sync();
    Database* db_;
    Items items_;
    int schemaVersion_ = -1;
};

} // namespace dao
