/*
 * Copies chosen tables from one database to another in a single transaction, so a failure in the
 * third table also undoes the first two. Each copy reads through ReadRecordset and writes through
 * WriteTable.
 */
#include "tables/ImportTables.h"

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "tables/ImportRows.h"

namespace tables {

namespace {

void copyTable(dao::Database& from, dao::Database& to, const TableImport& t) {
    std::vector<ImportColumn> columns = ColumnsOf(from.TableDefs()[t.source]->Fields());
    auto source = from.OpenRecordset(t.source);
    const auto rows = ReadRecordset(*source, std::move(columns));
    // Counter values stay as read, so numbers that other tables refer to still match.
    WriteTable(to, {.name = t.target, .replace = t.replace, .keepCounters = true}, *rows);
    source->Close();
}

} // namespace

QStringList ImportableTables(dao::Database& db) {
    QStringList names;
    // Matches MSys anywhere in the name, in this letter case only.
    for (const auto& td : db.TableDefs())
        if (!td->Name().contains(QLatin1String("MSys"))) names << td->Name();
    return names;
}

void ImportTables(dao::Workspace& ws, dao::Database& from, dao::Database& to,
                  const std::vector<TableImport>& tables) {
    InOneTransaction(ws, [&] {
        for (const TableImport& t : tables) copyTable(from, to, t);
    });
}

} // namespace tables
