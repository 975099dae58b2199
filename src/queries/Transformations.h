#pragma once

#include "vb/Variant.h"

#include <QString>
#include <optional>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace queries {

// The thirteen actions of the Transformations dialog, by their index there.
enum TransformAction : int {
    ActMinus = 0,
    ActPlus,
    ActTimes,
    ActDivide,
    ActNLog,
    ActLog10,
    ActRunningSum,
    ActSin,
    ActCos,
    ActExp,
    ActFirstDerivative,
    ActSecondDerivative,
    ActPower,
    ActionCount
};

// What the dialog hands to a run: the action, by a second field or by the constant (actions 0-3),
// the new field's name, the operand fields and the texts of the constant and power boxes.
struct TransformRequest {
    int action = ActPlus;
    bool byField = true;
    QString newField;
    QString field1;
    QString field2;
    QString constantText;
    QString powerText;
};

// The new field's value for each row in stored order (nullopt: left empty), and whether the numeric
// guard stopped the run at a row whose value of the first field is no number.
struct TransformResult {
    std::vector<std::optional<double>> values;
    bool stopped = false;
};

// Whether a value of the first field passes the numeric guard: a number (or Yes/No), or a text that
// reads wholly as a number, blanks around it and a sign allowed.
bool CheckNumericValue(const vb::Variant& v);

// Computes an action over the rows' values of the first field (x) and, for actions 0-3 by field,
// the second (y). Errors of the computation (94 for a Null read as text, 5 for the logarithm of a
// negative value or a fractional power of a negative base, 6 for an overflow, 3021 for a table
// without the rows the action needs) are raised as AppError.
TransformResult ComputeTransformation(const std::vector<vb::Variant>& x, const std::vector<vb::Variant>& y,
                                      const TransformRequest& request);

// Runs an action on the open table-type recordset of the table: reads the operand fields, computes,
// and writes the results into the new field (already appended). False when the guard stopped it
// (after its message; the rows before keep their results).
bool RunTransformation(dao::Recordset& rs, const TransformRequest& request);

} // namespace queries
