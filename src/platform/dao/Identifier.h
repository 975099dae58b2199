#pragma once

#include <QString>

namespace dao {

// Names of tables, fields and saved queries as the SQLite text sees them. Every name the layer puts
// into a statement goes through Quote, so no name can end the quoting and run as SQL; every name the
// layer creates goes through Check first.
class Identifier {
public:
    // "name" with inner double quotes doubled.
    static QString Quote(const QString& name);
    // Raises 3125 for a name the engine would not take: empty, longer than 64 characters, a leading
    // blank, a control character, one of [ ] . ! ` or the "sqlite_" prefix that SQLite keeps for itself.
    static void Check(const QString& name);
    static bool IsValid(const QString& name);
    // Case-blind comparison of names, as the engine compares them.
    static bool Same(const QString& a, const QString& b);
    static QString Key(const QString& name) { return name.toLower(); }
};

} // namespace dao
