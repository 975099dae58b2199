/*
 * Turns an open recordset into a new table. The field list is built from the source's fields,
 * ReadRecordset offers the records as rows, and WriteImport makes the table and takes the rows.
 * The two writers differ in their field types: a sheet is reduced to Text and Double, a copy keeps
 * each source type.
 */
#include "tables/SaveToNewTable.h"

#include "dao/DaoConstants.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "tables/CheckName.h"
#include "tables/CreateNewTable.h"
#include "tables/ImportRows.h"

namespace tables {

QString LegalName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (QLatin1String(IllegalNameChars).contains(c)) c = QLatin1Char('_');
    return out;
}

QString DefaultTableName(const QTime& now) {
    // The integer division drops the milliseconds: 01:00:00.900 is 3600900 ms and gives
    // "Default3600".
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
    const auto rows = ReadRecordset(source, ObservationColumns(fields), [&](size_t i, const vb::Variant& v) {
        // Null stays Null instead of becoming a number. The lambda holds `text` by reference and
        // runs while WriteImport reads the rows, so `text` has to outlive that call.
        return v.isNull() || text[i] ? v : vb::Variant(v.toDouble());
    });
    WriteImport(ws, db, {.name = name, .observation = true}, *rows);
}

void WriteCopiedTable(dao::Workspace& ws, dao::Database& db, const QString& name, dao::Recordset& source) {
    std::vector<ImportColumn> columns;
    for (int i = 0; i < source.Fields().Count(); ++i) {
        const int type = source.Fields(i)->Type();
        columns.push_back({.name = LegalName(source.Fields(i)->Name()),
                           .type = type,
                           .allowZeroLength = type == dao::dbText || type == dao::dbMemo});
    }
    const auto rows = ReadRecordset(source, std::move(columns));
    WriteImport(ws, db, {.name = name}, *rows);
}

} // namespace tables
