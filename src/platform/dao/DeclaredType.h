#pragma once

#include <QString>

namespace dao {

// The declared column types by which a SQLite table keeps its DAO field types.
class DeclaredType {
public:
    // The column definition after the name: "DOUBLE", "TEXT COLLATE NOCASE", ...
    static QString ColumnDefinition(int daoType, bool required);
    // The DAO type of a declared type, also of the names other SQLite programs write.
    static int FromDeclared(const QString& declared);
    // The DAO type named in Jet's data definition language (TEXT, LONG, COUNTER, ...); 0 when unknown.
    // autoIncrement is set for COUNTER and AUTOINCREMENT.
    static int FromJetName(const QString& name, bool* autoIncrement);
    static bool IsTextType(int daoType) { return daoType == 10 || daoType == 12; }
};

} // namespace dao
