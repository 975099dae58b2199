#pragma once

#include "dao/FieldInfo.h"
#include "vb/Variant.h"

#include <sqlite3.h>

namespace dao {

// How a value becomes a value of a field's type, and how it travels to and from SQLite.
class FieldValue {
public:
    // The value as the field stores it: Empty becomes Null; a value the type cannot take raises 3421,
    // a number outside the type's range 3349.
    static vb::Variant Coerce(const vb::Variant& v, const FieldInfo& field);
    // "" in a Text or Memo field that allows no zero-length value raises 3315 (checked at Update).
    static void CheckZeroLength(const vb::Variant& v, const FieldInfo& field);
    // Binds a value already coerced to its field's type (Booleans as -1/0, dates as serial numbers).
    static void Bind(sqlite3_stmt* stmt, int index, const vb::Variant& v);
    // The same value as the result of an SQL function.
    static void Result(sqlite3_context* ctx, const vb::Variant& v);
    // Reads a column as a value of the field's type. A stored value the type does not describe (text
    // written into a number column by SQL) is returned as it is stored.
    static vb::Variant Read(sqlite3_stmt* stmt, int column, int daoType);
    // The same for an argument of an SQL function.
    static vb::Variant Read(sqlite3_value* value, int daoType);
};

} // namespace dao
