#pragma once

#include "dao/SqliteStatement.h"

#include <QString>
#include <optional>
#include <vector>

namespace dao {

// A query's rows in their order, held as the rowids of its one table: sorting pairs of a key and a
// rowid in memory is several times quicker than the engine's sorter moving whole rows.
struct OrderTerm {
    QString column;
    bool descending = false;
};

struct SimpleOrder {
    QString head; // the statement before its ORDER BY
    std::vector<OrderTerm> terms;
};

// Splits a SELECT before the ORDER BY that ends it, when every term of that ORDER BY is a bare or
// quoted column name with an optional ASC or DESC; nullopt for any other statement (expressions,
// COLLATE, NULLS FIRST, LIMIT after it, no ORDER BY at the top level).
std::optional<SimpleOrder> SplitSimpleOrder(const QString& sql);

// Whether every field a SELECT lists is a column, named bare or after its table, with or without a
// new name, or a table's "*": no expression, call or subquery, whose value a row of the table read
// again would not give.
bool PlainSelectList(const QString& sql);

// Reads every row of a statement whose column 0 is a rowid and whose columns 1..n are the values of
// the terms, and gives the rowids in the order SQLite's ORDER BY puts the rows: Nulls first, numbers
// by value (integers against reals exactly), texts by their collation, blobs last; rows that tie keep
// the order they were read in. nullopt when a column's collation is not BINARY or NOCASE (the
// engine must sort those itself).
std::optional<std::vector<sqlite3_int64>> ReadSortedKeys(SqliteStatement& s,
                                                         const std::vector<OrderTerm>& terms);

} // namespace dao
