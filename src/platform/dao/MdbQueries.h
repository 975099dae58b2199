#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace dao {

// One row of an Access file's MSysQueries table, which stores each saved query as parts (its kind,
// tables, columns, joins, criteria, grouping, sort order) keyed by the query's object id.
struct MdbQueryRow {
    int attribute = 0;
    int flag = 0;
    QString name1;
    QString name2;
    QString expression;
};

// The Jet SQL of a saved SELECT query rebuilt from its rows; otherwise why it cannot be read.
struct MdbQuerySql {
    std::optional<QString> sql;
    QString problem;
};

MdbQuerySql BuildMdbQuerySql(const std::vector<MdbQueryRow>& rows);

} // namespace dao
