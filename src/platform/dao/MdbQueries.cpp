/*
 * Rebuilds the Jet SQL text of a saved SELECT query from its MSysQueries rows, or gives the reason
 * it cannot. BuildMdbQuerySql first sorts the rows by attribute into lists of clause pieces, then
 * refuses what it cannot express, merges the joined tables into Source objects and finally writes
 * the clauses in SQL order. Expressions are copied as stored; table names and aliases are
 * bracketed.
 */
#include "dao/MdbQueries.h"

#include <QSet>
#include <QStringList>

namespace dao {

namespace {

// The attribute tells which clause a row belongs to, and so what its flag, names and expression
// mean. Numbers not listed here are passed over by the switch below.
enum Attribute {
    Kind = 1,
    Parameter = 2,
    Options = 3,
    InputTable = 5,
    Column = 6,
    Join = 7,
    Where = 8,
    GroupBy = 9,
    Having = 10,
    OrderBy = 11,
};

// Bits of the Options row's flag, which combine: 0x12 is DISTINCT with TOP, and 0x30 is TOP with
// PERCENT.
enum Option { AllColumns = 0x01, Distinct = 0x02, DistinctRow = 0x08, Top = 0x10, Percent = 0x20 };

// Completes the sentence "it is ..." in the refusal. Kind 1, the plain SELECT, never gets here, as
// the caller accepts it.
QString kindName(int kind) {
    switch (kind) {
    case 2:
        return QStringLiteral("a make-table query");
    case 3:
        return QStringLiteral("an append query");
    case 4:
        return QStringLiteral("an update query");
    case 5:
        return QStringLiteral("a delete query");
    case 6:
        return QStringLiteral("a crosstab query");
    case 7:
        return QStringLiteral("a data-definition query");
    case 8:
        return QStringLiteral("a pass-through query");
    case 9:
        return QStringLiteral("a union query");
    default:
        return QStringLiteral("a query of a kind the engine does not know");
    }
}

// One piece of the FROM clause: a table, or tables joined so far.
struct Source {
    // The joined text without its last ON, which is kept apart in the list below so that later
    // conditions can still be added.
    QString body;
    QStringList on;
    // Lower-case names by which join rows can refer to the tables inside this piece.
    QSet<QString> members;
    // Nested joins need parentheses and the outermost does not: joining C to A and B gives "([A]
    // INNER JOIN [B] ON (x)) LEFT JOIN [C] ON (y)".
    QString text(bool outer) const {
        if (on.isEmpty()) return body;
        const QString joined = body + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
        return outer ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
    }
};

} // namespace

MdbQuerySql BuildMdbQuerySql(const std::vector<MdbQueryRow>& rows) {
    // Jet's own quoting: a name never holds a closing bracket, so one that does is refused.
    bool badName = false;
    // Also refuses an empty name. The flag stays set once raised and is tested after all rows are
    // read, so the lambda can be used in mid-expression.
    auto bracketed = [&](const QString& name) {
        badName = badName || name.contains(QLatin1Char(']')) || name.isEmpty();
        return QLatin1Char('[') + name + QLatin1Char(']');
    };
    int kind = 0, options = 0;
    QString top;
    std::vector<Source> sources;
    QStringList columns, where, groupBy, having, orderBy;
    bool parameters = false, external = false;
    std::vector<const MdbQueryRow*> joins;
    for (const MdbQueryRow& r : rows) {
        switch (r.attribute) {
        case Kind:
            kind = r.flag;
            break;
        case Parameter:
            parameters = true;
            break;
        case Options:
            options = r.flag;
            top = r.name1;
            break;
        case InputTable: {
            external = external || !r.expression.isEmpty();
            Source s;
            s.body = bracketed(r.name1);
            if (!r.name2.isEmpty()) s.body += QStringLiteral(" AS ") + bracketed(r.name2);
            // A table with an alias is known by the alias alone, which keeps two uses of one table
            // apart in the joins.
            s.members.insert((r.name2.isEmpty() ? r.name1 : r.name2).toLower());
            sources.push_back(std::move(s));
            break;
        }
        case Column:
            columns << (r.name1.isEmpty() ? r.expression
                                          : r.expression + QStringLiteral(" AS ") + bracketed(r.name1));
            break;
        case Join:
            // Joins wait until all rows are read, since a join row may come before the tables it
            // names.
            joins.push_back(&r);
            break;
        case Where:
            where << r.expression;
            break;
        case GroupBy:
            groupBy << r.expression;
            break;
        case Having:
            having << r.expression;
            break;
        case OrderBy:
            orderBy << r.expression + (r.name1.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0
                                           ? QStringLiteral(" DESC")
                                           : QString());
            break;
        default:
            break;
        }
    }
    // The kind is tested first, so an update query with parameters is reported as an update query.
    // Without a Kind row it is still 0 and is refused as unknown.
    if (kind != 1) return {std::nullopt, QStringLiteral("it is %1").arg(kindName(kind))};
    if (parameters) return {std::nullopt, QStringLiteral("it asks for parameters")};
    if (external) return {std::nullopt, QStringLiteral("it reads a table of another database")};
    if (badName) return {std::nullopt, QStringLiteral("a name in it cannot be written in SQL")};
    // Gives the index of the piece now holding the table, or -1. Indexes shift as pieces merge, so
    // each join looks its tables up afresh.
    auto find = [&](const QString& table) -> int {
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i].members.contains(table.toLower())) return int(i);
        return -1;
    };
    for (const MdbQueryRow* j : joins) {
        const int left = find(j->name1), right = find(j->name2);
        if (left < 0 || right < 0) return {std::nullopt, QStringLiteral("it joins a table it does not read")};
        const QString on = QLatin1Char('(') + j->expression + QLatin1Char(')');
        // Both tables are already in one piece, so the row only adds a condition: two rows for A
        // and B give "ON (x) AND (y)".
        if (left == right) {
            sources[size_t(left)].on << on;
            continue;
        }
        const char* type = j->flag == 2 ? " LEFT JOIN " : j->flag == 3 ? " RIGHT JOIN " : " INNER JOIN ";
        Source joined;
        joined.body =
            sources[size_t(left)].text(false) + QLatin1String(type) + sources[size_t(right)].text(false);
        joined.on << on;
        joined.members = sources[size_t(left)].members + sources[size_t(right)].members;
        // The merged piece is stored before the right one is erased. With left 1 and right 0,
        // erasing first would move the left piece to index 0 and make the stored index wrong.
        sources[size_t(left)] = std::move(joined);
        sources.erase(sources.begin() + right);
    }
    if (sources.empty()) return {std::nullopt, QStringLiteral("it reads no table")};
    QString sql = QStringLiteral("SELECT ");
    if (options & Distinct) sql += QStringLiteral("DISTINCT ");
    if (options & DistinctRow) sql += QStringLiteral("DISTINCTROW ");
    if (options & Top) {
        bool ok = false;
        // The number itself is not used, only whether the text is an unsigned whole number: "10"
        // passes, while "-1" or empty text is refused.
        top.toUInt(&ok);
        if (!ok) return {std::nullopt, QStringLiteral("its TOP value cannot be read")};
        sql += QStringLiteral("TOP ") + top +
               ((options & Percent) ? QStringLiteral(" PERCENT ") : QStringLiteral(" "));
    }
    // The star goes in front of any listed columns, as in "SELECT *, [Price] * 2", and also stands
    // in when no column is listed.
    if (columns.isEmpty() || (options & AllColumns)) columns.prepend(QStringLiteral("*"));
    sql += columns.join(QStringLiteral(", "));
    QStringList from;
    // A single piece is written bare. With several, joined pieces are put in parentheses and
    // separated by commas, so no ON runs into the next table.
    for (const Source& s : sources) from << s.text(sources.size() == 1);
    sql += QStringLiteral(" FROM ") + from.join(QStringLiteral(", "));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!groupBy.isEmpty()) sql += QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", "));
    if (!having.isEmpty()) sql += QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    return {sql, QString()};
}

} // namespace dao
