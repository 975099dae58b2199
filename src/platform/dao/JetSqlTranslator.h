#pragma once

#include "dao/FieldInfo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace dao {

// A Jet SQL statement turned into SQLite's dialect.
struct TranslatedSql {
    enum class Kind {
        Select,
        SelectInto,
        Insert,
        Update,
        Delete,
        CreateTable,
        AlterAddColumn,
        AlterDropColumn,
        DropTable,
        CreateIndex,
        DropIndex,
    };
    Kind kind = Kind::Select;
    QString with;                  // "WITH "Q" AS (...) " for the saved queries the statement reads, or empty
    QString body;                  // the statement itself (for SELECT ... INTO: the SELECT without INTO)
    QString target;                // the table of INTO, INSERT, UPDATE, DELETE and of the DDL statements
    QString column;                // ALTER TABLE ... DROP COLUMN
    std::vector<FieldInfo> fields; // CREATE TABLE, ALTER TABLE ... ADD COLUMN
    QStringList savedQueries;      // saved queries read, in the order of the WITH clause
    // The statement reads rows of its tables as they are: no DISTINCT, grouping, aggregate, union,
    // join or row limit anywhere in it. Decided on the statement's words, so that a name in brackets
    // or a text that merely looks like one of them counts for nothing.
    bool plainRows = true;

    QString text() const { return with + body; }
    bool isSelect() const { return kind == Kind::Select; }
};

// Translates the Jet SQL the program writes into SQLite's:
// - [names] become "names" (any inner double quote doubled); bare names are quoted too, keywords kept;
// - 'text' and "text" become 'text'; #date# literals become serial numbers;
// - TOP n becomes LIMIT n; DISTINCTROW is dropped; DELETE * FROM becomes DELETE FROM;
// - True/False become -1/0, Mod becomes %, & becomes ||, "/" divides in real arithmetic;
// - Like patterns: * and ? become % and _, # one character; [*] [?] [#] stand for themselves;
// - Jet functions (IIf, Nz, Len, Mid, Left, Right, UCase, LCase, Val, Sqr, Int, Fix, Log, ...) map to the
//   layer's own SQLite functions;
// - a saved query named where a table may stand is put in front as a WITH clause, so it reads like a
//   table and never needs a view that would tie the tables it reads;
// - SELECT ... INTO, CREATE TABLE, ALTER TABLE ADD/DROP COLUMN and DROP TABLE are taken apart for the
//   layer to carry out itself.
// Exactly one statement; characters the engine does not know, parameters and a second statement raise
// the engine's errors (3075, 3061, 3142, 3129). A function the program's SQL does not use raises
// 3085, so that no other function of the engine behind can be reached.
class JetSqlTranslator {
public:
    // SQL of a saved query of that name, when there is one and no table bears the name.
    using QueryLookup = std::function<std::optional<QString>(const QString& name)>;
    static TranslatedSql Translate(const QString& jetSql, const QueryLookup& lookup = {});

    // The text of a date literal (#1/31/2000#, #2000-01-31 12:00:00#) as a serial number; false when it
    // is no date.
    static bool DateLiteral(const QString& text, double* serial);
};

} // namespace dao
