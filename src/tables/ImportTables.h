#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dao {
class Database;
class Workspace;
} // namespace dao

namespace tables {

// One table of the Access import: the source table, the name it takes in the open database, and
// whether a table of that name there gives way to it.
struct TableImport {
    QString source;
    QString target;
    bool replace = false;
};

// The user tables of a database ("MSys" in the name left out), in the engine's order.
QStringList ImportableTables(dao::Database& db);

// Copies the tables: each target gets one field per source field with its name, type, Text size,
// zero-length rule (Text and Memo) and auto-increment (a counter keeps its values and goes on above
// them), and every record with its values, Null included. The whole import runs in one transaction
// of the workspace: a replaced table gives way only within it, and a failure anywhere leaves the
// open database as it was before the import; the error goes to the caller.
void ImportTables(dao::Workspace& ws, dao::Database& from, dao::Database& to,
                  const std::vector<TableImport>& tables);

} // namespace tables
