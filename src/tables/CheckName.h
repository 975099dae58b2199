#pragma once

#include <QString>
#include <QStringList>

namespace tables {

// The characters no table or field name may hold.
inline constexpr const char* IllegalNameChars = "[].!'";

// Whether a proposed name may become the name of a new table or field. Raises the name check's
// numbers (vb::err::ErrEmptyName ... ErrFieldNamedAsTable) and returns when the name passes; each
// caller words the refusal itself. The name is compared with the forty field-name boxes of the
// new-table dialog (empty when it is not loaded) and, when it is the table being made
// (CurrentSource), with the tables of the open database, which it then leaves open in
// CurrentDatabase when one of them has that name.
void CheckName(const QString& name);

// The tests of one name alone, in this order: empty (32767), a leading blank (32766), one of the
// IllegalNameChars (32765), a control character (32764).
void CheckSingleName(const QString& name);

// The same check against given field names, for callers that have no new-table dialog.
void CheckName(const QString& name, const QStringList& fieldNames);

} // namespace tables
