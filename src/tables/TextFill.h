#pragma once

#include "tables/ImportRows.h"

#include <QString>
#include <memory>
#include <vector>

namespace tables {

// The rows of a delimited text file for these columns (Text or Double): every line from line
// `firstRow` on (0 and 1 take every line) is a row, its fields in the columns' order. A Text column
// keeps its value as it stands, blanks included; an empty or missing field is Null. A Double column
// takes numbers written with "." as the decimal point, blanks around them ignored (a value of
// blanks only is Null). A value a column cannot take raises 3421 naming the line and the column.
// The lines are read and made rows by a thread of their own while the rows before them are written;
// how far the reading is goes by the bytes of the file.
std::unique_ptr<RowReader> ReadTextFile(const QString& path, QChar delimiter, long long firstRow,
                                        std::vector<ImportColumn> columns);

} // namespace tables
