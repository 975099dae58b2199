#pragma once

#include <QString>

namespace data {

// The main window's caption while nothing is open, and its form while an Access database is open.
inline constexpr const char* ProgramTitle = "Tessary Graph";
QString AccessCaption(const QString& databasePath);

// Excel mode: the text (the main window's caption, or a database path) is the bare path of a
// workbook, a file named *.xls.
bool IsExcelMode(const QString& text);
// An Access database is open: the caption holds "Current Open Database", letter case as written.
bool IsAccessCaption(const QString& caption);

// The SQL of a sorted request: the current source's rows ordered by the Z then the X variable.
// A table reads "SELECT *  FROM [source] Order By [Z],[X]"; a query is sorted as it stands,
// "SELECT *  FROM (query) Order By [Z],[X]". A name holding a bracket is refused (3125).
QString SortedSourceSql(const QString& source, bool isQuery, const QString& querySql, const QString& z,
                        const QString& x);

// Opens CurrentDatabase on DatabasePath and CurrentRecordset on the current source: the worksheet in
// Excel mode (through ExcelConnect, table-type), else the source sorted by Z then X when SortByZX is
// -1 (SortByZX is cleared before the open is tried), else QuerySql when IsQuery is set (a dynaset
// with its count complete), else the table (table-type). Errors of the engine go to the caller.
// The sort takes the names selected in the variables dialog's Z and X lists, or those given.
void OpenRecordSource();
void OpenRecordSource(const QString& sortZ, const QString& sortX);

// Closes CurrentDatabase and its recordsets; the variable keeps the closed object. With nothing ever
// opened it raises 91; a second close raises 3420.
void CloseDatabase();

} // namespace data
