/*
 * Counts the holders of each table for the whole process: Acquire adds one, Release takes one off,
 * and CheckFree turns a count above zero into an error. The counts live in one map, which is
 * touched only under the mutex.
 */
#include "dao/TableUseRegistry.h"

#include "dao/JetError.h"
#include "vb/NeverDestroyed.h"

#include <QHash>
#include <QMutex>

namespace dao {

namespace {
// Never destroyed: a recordset that a static holds gives its tables back at exit.
QMutex& mutex() {
    static vb::NeverDestroyed<QMutex> m;
    return m.get();
}
QHash<QString, int>& uses() {
    static vb::NeverDestroyed<QHash<QString, int>> h;
    return h.get();
}
// The table name is folded to lower case but the database text is not, so callers must spell the
// database alike each time.
QString key(const QString& database, const QString& table) {
    return database + QLatin1Char('\n') + table.toLower();
}
} // namespace

void TableUseRegistry::Acquire(const QString& database, const QString& table) {
    QMutexLocker lock(&mutex());
    ++uses()[key(database, table)];
}

void TableUseRegistry::Release(const QString& database, const QString& table) {
    QMutexLocker lock(&mutex());
    auto it = uses().find(key(database, table));
    // Erasing at zero keeps the map small; an unknown key is ignored.
    if (it != uses().end() && --it.value() <= 0) uses().erase(it);
}

bool TableUseRegistry::InUse(const QString& database, const QString& table) {
    QMutexLocker lock(&mutex());
    return uses().value(key(database, table)) > 0;
}

void TableUseRegistry::CheckFree(const QString& database, const QString& table) {
    if (InUse(database, table))
        Raise(jet::TableInUse, QStringLiteral("The database engine could not lock table '%1' because it is "
                                              "already in use by another person or process.")
                                   .arg(table));
}

} // namespace dao
