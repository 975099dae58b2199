#pragma once

#include <QString>
#include <QTime>

namespace dao {
class Database;
class Recordset;
class Workspace;
} // namespace dao

namespace tables {

// A name with each character of "[].!'" replaced by "_".
QString LegalName(const QString& name);

// "Default" and the whole seconds since midnight: the name of a table the user did not name.
QString DefaultTableName(const QTime& now);

// A worksheet's rows as an observation table: "Observation" numbering the rows, then one field per
// column (its name made legal), Text where the column is Text and Double otherwise. A copy of a
// table or query: one field per source field with its legal name and type (Text fields allow
// zero-length values). The rows are written while the source is read (WriteImport). Table and
// rows are one transaction of the workspace: a failure, a full disk or the program's end
// halfway leaves no table, and the error goes to the caller.
void WriteSheetTable(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source);
void WriteCopiedTable(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source);

} // namespace tables
