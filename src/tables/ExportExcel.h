#pragma once

#include <QString>

namespace dao {
class Recordset;
}

namespace tables {

// Where exported workbooks go: the user's documents folder (a test may name another; empty gives
// the documents folder again).
QString ExportFolder();
void SetExportFolder(const QString& folder);

// Writes the recordset from its current record to the end into a new .xlsx workbook in `folder`:
// row 1 the field names, each following row one record; numbers as numbers, dates as dates, Yes/No
// as booleans, texts as texts, Null as an empty cell. The file is named after `source`, with " (2)",
// " (3)" ... added so that no existing file is ever replaced. Returns the path; a failure raises
// 3043 with the reason and leaves no file behind.
QString ExportToWorkbook(dao::Recordset& rs, const QString& folder, const QString& source);

} // namespace tables
