#pragma once

#include <QString>
#include <sqlite3.h>

namespace dao {

// The engine's expression functions that SQLite lacks or names otherwise, registered on a connection
// under the names the translator writes ("jet_iif", "jet_left", ...).
void RegisterJetFunctions(sqlite3* db);

// The collation "DECIMAL" of exact decimal columns (stored as text): numbers compare by value; a text
// that is no number sorts after every number, by its bytes.
void RegisterDecimalCollation(sqlite3* db);

// The SQLite name for a function of a Jet expression; the name unchanged when SQLite has it.
QString JetFunctionName(const QString& jetName);

} // namespace dao
