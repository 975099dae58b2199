#pragma once

#include <QString>
#include <QStringList>

namespace dao {

// Which tables open recordsets read, for the whole process: a table in use cannot be dropped or
// altered (3211), whichever database object asks.
class TableUseRegistry {
public:
    static void Acquire(const QString& database, const QString& table);
    static void Release(const QString& database, const QString& table);
    static bool InUse(const QString& database, const QString& table);
    // Raises 3211 when the table is in use.
    static void CheckFree(const QString& database, const QString& table);
};

} // namespace dao
