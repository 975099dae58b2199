#pragma once

#include <QString>
#include <memory>

namespace dao {

class SqliteBackend;

// Reads a genuine Access file (Jet 3, Jet 4, ACE) through libmdb into a read-only in-memory database:
// its local user tables with their fields and DAO types at once, each table's rows when first opened.
class MdbLoader {
public:
    static std::shared_ptr<SqliteBackend> Open(const QString& path);
};

} // namespace dao
