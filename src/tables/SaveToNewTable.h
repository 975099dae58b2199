#pragma once

#include "vb/Variant.h"

#include <QString>
#include <QTime>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace tables {

// Every row of a source held in memory, with its field names (made legal) and DAO types, so that
// the window showing the source may close before the new table is written.
struct SourceData {
    std::vector<QString> names;
    std::vector<int> types;
    std::vector<std::vector<vb::Variant>> rows;
};

// A name with each character of "[].!'" replaced by "_".
QString LegalName(const QString& name);

// "Default" and the whole seconds since midnight: the name of a table the user did not name.
QString DefaultTableName(const QTime& now);

// Reads a recordset whole, from its first record; the count is made complete first.
SourceData ReadSource(dao::Recordset& rs);

// A worksheet's rows as an observation table: "Observation" numbering the rows, then one field per
// column, Text where the column is Text and Double otherwise. A copy of a table or query: one field
// per source field with its type (Text fields allow zero-length values). Either is written whole or
// not at all: on any failure the new table is dropped again and the error goes to the caller.
void WriteSheetTable(dao::Database& db, const QString& name, const SourceData& data);
void WriteCopiedTable(dao::Database& db, const QString& name, const SourceData& data);

} // namespace tables
