/*
 * Builds the SQL of the sort, limit and merge statements and opens them through the shared
 * ProgramState. The builders only join strings and check nothing, so a caller tests names with
 * IsPlainName and unquoted values with IsLimitNumber beforehand. TableFields and OpenQueryGrid
 * both overwrite the program state, IsQuery included, so their order matters to whoever calls
 * both.
 */
#include "queries/QueryRoad.h"

#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/Recordset.h"
#include "data/LoadNewDoc.h"
#include "data/MainWindow.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/VariableLists.h"
#include "tables/CreateNewTable.h"
#include "vb/AppError.h"

#include <QRegularExpression>

namespace queries {

namespace {
QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}
} // namespace

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']'));
}

QString SortQuery(const QString& table, const QStringList& keys) {
    // At least one key is needed: an empty list would leave the statement ending in "Order By ".
    QString sql = QStringLiteral("SELECT *  FROM ") + bracketed(table) + QStringLiteral(" Order By ");
    QStringList parts;
    for (const QString& k : keys) parts << bracketed(k);
    return sql + parts.join(QLatin1Char(','));
}

bool IsLimitNumber(const QString& value) {
    // The anchors make the text count as a whole: "-1.5e3", "5." and ".5" match, while "1,5", " 5"
    // and "." do not.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[Ee][+-]?[0-9]+)?$"));
    return number.match(value).hasMatch();
}

QString LimitQuery(const QString& table, const std::vector<LimitCondition>& conditions) {
    QStringList parts;
    for (const LimitCondition& c : conditions) {
        QString value = c.value;
        // O'Neil becomes 'O''Neil', so a quote inside the value does not end the literal. The
        // replacement works on the local copy and leaves the condition as it was.
        if (c.text)
            value = QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) +
                    QLatin1Char('\'');
        // The operator goes in as given, so it must come from a fixed list and not from typed
        // text.
        parts << QStringLiteral("((") + bracketed(c.field) + QLatin1Char(')') + c.op + value +
                     QLatin1Char(')');
    }
    return QStringLiteral("SELECT * From ") + bracketed(table) + QStringLiteral(" WHERE (") +
           parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QString MergeQuery(const QString& table1, const QString& table2,
                   const std::vector<std::pair<QString, QString>>& pairs) {
    QStringList joins;
    for (const auto& [a, b] : pairs)
        joins << bracketed(table1) + QLatin1Char('.') + bracketed(a) + QStringLiteral(" = ") +
                     bracketed(table2) + QLatin1Char('.') + bracketed(b);
    return QStringLiteral("SELECT * FROM ") + bracketed(table1) + QStringLiteral(" INNER JOIN ") +
           bracketed(table2) + QStringLiteral(" ON ") + joins.join(QStringLiteral(" And "));
}

void OpenQueryGrid(const QString& sql, const QString& suffix) {
    data::ProgramState& s = data::State();
    s.QuerySql = sql;
    s.IsQuery = -1;
    s.IsNewTable = 0;
    data::ClearVariableLists();
    tables::CreateNewTable();
    data::LoadNewDoc();
    // IsNewTable is 0 while the grid is created and loaded, and -1 again before the variable lists
    // are filled.
    s.IsNewTable = -1;
    data::FillVariableLists();
    // Without a main window or an active child the suffix is dropped.
    if (data::MainWindow* main = data::MainWindow::Current())
        if (forms::Form* child = main->activeChild()) child->setCaption(child->caption() + suffix);
}

std::vector<TableField> TableFields(const QString& table) {
    data::ProgramState& s = data::State();
    s.CurrentSource = table;
    // Opened as the table itself, also when a query window was active last and left IsQuery set.
    s.IsQuery = 0;
    data::OpenRecordSource();
    std::vector<TableField> out;
    // Names and types are copied out before the recordset is closed, so the result does not depend
    // on it.
    for (const auto& f : s.CurrentRecordset->Fields()) out.push_back({f->Name(), f->Type()});
    s.CurrentRecordset->Close();
    return out;
}

} // namespace queries
