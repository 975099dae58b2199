#pragma once

#include "tables/ImportRows.h"

#include <QString>
#include <vector>

namespace dao {
class Database;
}

namespace tables {

// One data field of an observation table: Text (zero-length strings allowed) or Double.
struct NewField {
    QString name;
    bool isText = true;
};

// The columns of those fields: Text allowing zero-length values, or Double.
std::vector<ImportColumn> ObservationColumns(const std::vector<NewField>& fields);

// Makes the table `name` in the observation layout: "Observation" (an auto-increment Long that
// numbers the rows as they are added) followed by the given fields in order. Nothing is left
// behind when the engine refuses the table or a field.
void CreateObservationTable(dao::Database& db, const QString& name, const std::vector<NewField>& fields);

// The table or query step that runs before a grid window opens. With IsNewTable -1 it builds the
// table CurrentSource from the new-table dialog (and, during a text import, fills it from the file),
// then refills the main window's tables list; a failure goes to the caller with its number and
// leaves no table behind. With IsNewTable 0 (refresh mode) it creates nothing: it refreshes the
// database's saved queries (or tables) and points GridRecordSource at QuerySql (or CurrentSource);
// a failure there ends it quietly. IsNewTable is 0 when it returns, either way.
void CreateNewTable();

} // namespace tables
