#pragma once

#include <QString>

namespace dao {
class Database;
}

namespace tables {

// Fills the observation table `table` (just made, still empty) from the delimited text file: every
// line from line `firstRow` on (0 and 1 take every line) becomes a record, its fields in the table's
// order after "Observation". A Text field keeps its value as it stands, blanks included; an empty
// or missing field is Null. A Double field takes numbers written with "." as the decimal point,
// blanks around them ignored (a value of blanks only is Null). A value a field cannot take raises 3421 naming
// the line and the column. A cancellable progress dialog ("Import Text File") shows how far the fill
// is; a cancel raises 32755. Either way nothing of the fill stays.
void FillTableFromText(dao::Database& db, const QString& table, const QString& path, QChar delimiter,
                       long long firstRow);

} // namespace tables
