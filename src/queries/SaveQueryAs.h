#pragma once

#include <QString>

namespace queries {

// Stores QuerySql in the database at DatabasePath as a saved query under a name the user gives
// (the characters "[].!'" become "_"); a name in use by a saved query or a table, or one the engine
// refuses, is said and asked again, and no name (or Cancel) stores nothing. The queries list then
// holds the new name. Returns in every case and closes no window: it runs inside the closing of the
// grid window that asked, which goes on closing.
void SaveQueryAs();

// The name a typed answer is stored under.
QString QueryNameFrom(const QString& typed);

} // namespace queries
