#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace queries {

// The statements of the sort, limit and merge dialogs. Names reach the SQL only between brackets
// and only when they hold no bracket (IsPlainName); a limit value only as a checked number or as a
// quoted text with its quotes doubled.

// "SELECT *  FROM [T] Order By [A],[B]..." (two blanks before FROM), every key ascending.
QString SortQuery(const QString& table, const QStringList& keys);

// One condition of a limit: a field, an operator ("=", "<", ">", "<=", ">=") and a value, quoted when
// the field is Text.
struct LimitCondition {
    QString field;
    QString op;
    QString value;
    bool text = false;
};
// "SELECT * From [T] WHERE ((([F1])op1V1) AND (([F2])op2V2))" for one or two conditions.
QString LimitQuery(const QString& table, const std::vector<LimitCondition>& conditions);
// Whether a typed value may stand as a number: an optional sign, digits with at most one decimal
// point (at least one digit), an optional exponent.
bool IsLimitNumber(const QString& value);

// "SELECT * FROM [T1] INNER JOIN [T2] ON [T1].[a1] = [T2].[b1] And ..." for one to five pairs.
QString MergeQuery(const QString& table1, const QString& table2,
                   const std::vector<std::pair<QString, QString>>& pairs);

// A name that can stand between brackets: not empty and without "[" or "]".
bool IsPlainName(const QString& name);

// The shared end of the three dialogs: the statement becomes the current query and opens in a new
// grid window, which is then captioned with the suffix (" - Sort Query", ...); the variable lists
// show its fields. The calling dialog has hidden or unloaded itself.
void OpenQueryGrid(const QString& sql, const QString& suffix);

// The fields of a table of the open database in field order (name and DAO type), opened through
// OpenRecordSource as the dialogs do: CurrentSource becomes the table (IsQuery 0), CurrentRecordset
// is closed again.
struct TableField {
    QString name;
    int type = 0;
};
std::vector<TableField> TableFields(const QString& table);

} // namespace queries
