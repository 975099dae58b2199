#include "tables/SaveToNewTable.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workspace.h"
#include "tables/CheckName.h"
#include "tables/CreateNewTable.h"

#include <algorithm>

namespace tables {

namespace {

// Creates the table and copies the source's rows into it, in one transaction.
void copyRows(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source, int skip,
              const std::function<void()>& create, const SourceValue& value) {
    ws.BeginTrans();
    try {
        create();
        auto target = db.OpenRecordset(name, dao::dbOpenTable);
        AppendSourceRows(source, *target, skip, value);
        target->Close();
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
}

} // namespace

void AppendSourceRows(dao::Recordset& source, dao::Recordset& target, int skip, const SourceValue& value,
                      bool keepCounters) {
    if (source.RecordCount() == 0 && source.Eof()) return;
    // Batches of about this many values: few enough to hold, however wide the rows, and many enough
    // to be quick.
    constexpr size_t BatchValues = 65536;
    const size_t batchRows = std::max<size_t>(1, BatchValues / size_t(skip + source.Fields().Count()));
    std::vector<std::vector<vb::Variant>> batch;
    auto flush = [&] {
        target.AppendRows(batch, keepCounters);
        batch.clear();
    };
    source.MoveLast();
    const long long n = source.RecordCount();
    for (long long r = 0; r < n; ++r) {
        const std::vector<vb::Variant>& row = source.RowAt(r);
        std::vector<vb::Variant> values(size_t(skip), vb::Variant::null());
        values.reserve(size_t(skip) + row.size());
        for (size_t i = 0; i < row.size(); ++i) values.push_back(value ? value(i, row[i]) : row[i]);
        batch.push_back(std::move(values));
        if (batch.size() == batchRows) flush();
    }
    flush();
    source.MoveFirst();
}

QString LegalName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (QLatin1String(IllegalNameChars).contains(c)) c = QLatin1Char('_');
    return out;
}

QString DefaultTableName(const QTime& now) {
    return QStringLiteral("Default") + QString::number(now.msecsSinceStartOfDay() / 1000);
}

void WriteSheetTable(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source) {
    std::vector<NewField> fields;
    std::vector<bool> text;
    for (int i = 0; i < source.Fields().Count(); ++i) {
        text.push_back(source.Fields(i)->Type() == dao::dbText);
        fields.push_back({LegalName(source.Fields(i)->Name()), text.back()});
    }
    // Dates, numbers and Yes/No values of the sheet go into Double fields as numbers.
    copyRows(
        ws, db, name, source, 1, [&] { CreateObservationTable(db, name, fields); },
        [&](size_t i, const vb::Variant& v) {
            return v.isNull() || text[i] ? v : vb::Variant(v.toDouble());
        });
}

void WriteCopiedTable(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source) {
    auto create = [&] {
        auto td = db.CreateTableDef(name);
        for (int i = 0; i < source.Fields().Count(); ++i) {
            const int type = source.Fields(i)->Type();
            auto f = td->CreateField(LegalName(source.Fields(i)->Name()), type);
            if (type == dao::dbText || type == dao::dbMemo) f->SetAllowZeroLength(true);
            td->Fields().Append(f);
        }
        db.TableDefs().Append(td);
    };
    copyRows(ws, db, name, source, 0, create, nullptr);
}

} // namespace tables
