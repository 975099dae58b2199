#include "tables/SaveToNewTable.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "tables/CheckName.h"
#include "tables/CreateNewTable.h"
#include "vb/AppError.h"
#include "vb/ScopeExit.h"

namespace tables {

namespace {

// Adds the rows; the first `skip` fields of the new table are the engine's own (Observation).
void fill(dao::Database& db, const QString& name, const SourceData& data, int skip) {
    auto rs = db.OpenRecordset(name, dao::dbOpenTable);
    for (const auto& row : data.rows) {
        rs->AddNew();
        for (size_t i = 0; i < row.size(); ++i)
            if (!row[i].isNull()) rs->SetValue(int(i) + skip, row[i]);
        rs->Update();
    }
    rs->Close();
}

// On any failure the half-made table is dropped again before the error goes on.
template <typename Fill> void orDrop(dao::Database& db, const QString& name, Fill fillRows) {
    vb::ScopeExit drop([&db, &name] {
        try {
            db.TableDefs().Delete(name);
        } catch (const vb::AppError& e) {
            vb::logSilentError("dropping a half-written table", e);
        }
    });
    fillRows();
    drop.dismiss();
}

} // namespace

QString LegalName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (QLatin1String(IllegalNameChars).contains(c)) c = QLatin1Char('_');
    return out;
}

QString DefaultTableName(const QTime& now) {
    return QStringLiteral("Default") + QString::number(now.msecsSinceStartOfDay() / 1000);
}

SourceData ReadSource(dao::Recordset& rs) {
    SourceData data;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
        data.names.push_back(LegalName(rs.Fields(i)->Name()));
        data.types.push_back(rs.Fields(i)->Type());
    }
    if (rs.RecordCount() > 0 || !rs.Eof()) {
        rs.MoveLast();
        const long long n = rs.RecordCount();
        for (long long r = 0; r < n; ++r) data.rows.push_back(rs.RowAt(r));
        rs.MoveFirst();
    }
    return data;
}

void WriteSheetTable(dao::Database& db, const QString& name, const SourceData& data) {
    std::vector<NewField> fields;
    for (size_t i = 0; i < data.names.size(); ++i)
        fields.push_back({data.names[i], data.types[i] == dao::dbText});
    CreateObservationTable(db, name, fields);
    orDrop(db, name, [&] {
        // Dates, numbers and Yes/No values of the sheet go into Double fields as numbers.
        SourceData values = data;
        for (auto& row : values.rows)
            for (size_t i = 0; i < row.size(); ++i)
                if (!row[i].isNull() && data.types[i] != dao::dbText) row[i] = vb::Variant(row[i].toDouble());
        fill(db, name, values, 1);
    });
}

void WriteCopiedTable(dao::Database& db, const QString& name, const SourceData& data) {
    auto td = db.CreateTableDef(name);
    for (size_t i = 0; i < data.names.size(); ++i) {
        auto f = td->CreateField(data.names[i], data.types[i]);
        if (data.types[i] == dao::dbText || data.types[i] == dao::dbMemo) f->SetAllowZeroLength(true);
        td->Fields().Append(f);
    }
    db.TableDefs().Append(td);
    orDrop(db, name, [&] { fill(db, name, data, 0); });
}

} // namespace tables
