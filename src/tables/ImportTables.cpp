#include "tables/ImportTables.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "tables/SaveToNewTable.h"
#include "vb/AppError.h"

namespace tables {

namespace {

struct Column {
    QString name;
    int type = 0;
    int size = 0;
    bool allowZeroLength = false;
    bool counter = false;
};

void copyTable(dao::Database& from, dao::Database& to, const TableImport& t) {
    std::vector<Column> columns;
    for (const auto& f : from.TableDefs()[t.source]->Fields())
        columns.push_back({f->Name(), f->Type(), f->Size(), f->AllowZeroLength(),
                           (f->Attributes() & dao::dbAutoIncrField) != 0});
    auto source = from.OpenRecordset(t.source);
    if (t.replace) to.TableDefs().Delete(t.target);
    auto td = to.CreateTableDef(t.target);
    for (const Column& c : columns) {
        auto f = td->CreateField(c.name, c.type);
        if (c.type == dao::dbText) f->SetSize(c.size);
        if (c.type == dao::dbText || c.type == dao::dbMemo) f->SetAllowZeroLength(c.allowZeroLength);
        if (c.counter) f->SetAttributes(dao::dbAutoIncrField);
        td->Fields().Append(f);
    }
    to.TableDefs().Append(td);
    auto target = to.OpenRecordset(t.target, dao::dbOpenTable);
    AppendSourceRows(*source, *target, 0, nullptr, true);
    target->Close();
    source->Close();
}

} // namespace

QStringList ImportableTables(dao::Database& db) {
    QStringList names;
    for (const auto& td : db.TableDefs())
        if (!td->Name().contains(QLatin1String("MSys"))) names << td->Name();
    return names;
}

void ImportTables(dao::Workspace& ws, dao::Database& from, dao::Database& to,
                  const std::vector<TableImport>& tables) {
    ws.BeginTrans();
    try {
        for (const TableImport& t : tables) copyTable(from, to, t);
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
}

} // namespace tables
