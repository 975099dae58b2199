/*
 * Feeds Jet SQL to JetSqlTranslator::Translate and compares the SQLite SQL or the error that comes
 * out; no database is opened. Plain statements are checked as whole text, while those the layer
 * carries out itself are checked by their parts: kind, target, column, fields and body. A lookup
 * function passed as second argument supplies the text of saved queries, which come back as a WITH
 * clause. Refused statements are told apart by the error number that errorOf returns.
 */
#include "dao/JetSqlTranslator.h"

#include "AppErrorOf.h"
#include "vb/AppError.h"

#include <gtest/gtest.h>

using namespace dao;

namespace {
// The expected text must match to the character, so the spacing and quoting the translator
// produces are part of what is tested.
struct Case {
    const char* jet;
    const char* sqlite;
};
int errorOf(const char* sql) {
    // The translation itself is thrown away; what counts is the number of the error raised, or 0
    // if there was none.
    return ErrorOf([&] { JetSqlTranslator::Translate(QString::fromUtf8(sql)); });
}
} // namespace

// Names in brackets become names in double quotes, with a quote inside a name doubled. TOP moves
// to the end of its own SELECT as LIMIT, inside a subquery too.
TEST(JetSqlTranslator, TranslatesTheStatementsTheProgramBuilds) {
    // Some rewrites keep Jet's results where SQLite would compute otherwise. SQLite divides
    // integers without a remainder, so 1 / 2 would be 0; the factor 1.0 makes it 0.5. True becomes
    // -1, and #1/31/2000# becomes its day serial, 36556. In Like patterns * and ? become % and _,
    // and a % that was plain text gets a backslash and an ESCAPE clause.
    const Case cases[] = {
        {"SELECT *  FROM [T] Order By [Z],[X]", "SELECT * FROM \"T\" ORDER BY \"Z\",\"X\""},
        {"SELECT * From [My Table] WHERE ((([F])>=5.5))",
         "SELECT * FROM \"My Table\" WHERE (((\"F\") >= 5.5))"},
        {"SELECT * From [T] WHERE ((([F])='it''s'))", "SELECT * FROM \"T\" WHERE (((\"F\") = 'it''s'))"},
        {"SELECT * FROM [A] INNER JOIN [B] ON [A].[k] = [B].[k] And [A].[j] = [B].[j]",
         "SELECT * FROM \"A\" INNER JOIN \"B\" ON \"A\".\"k\" = \"B\".\"k\" AND \"A\".\"j\" = \"B\".\"j\""},
        {"UPDATE [T] SET [N] = [F1] / [F2]", "UPDATE \"T\" SET \"N\" = \"F1\" * 1.0 / \"F2\""},
        {"UPDATE [T] SET [N] = [F1] - -3", "UPDATE \"T\" SET \"N\" = \"F1\" - - 3"},
        {"SELECT TOP 5 * FROM [T] ORDER BY [a] DESC;", "SELECT * FROM \"T\" ORDER BY \"a\" DESC LIMIT 5"},
        {"SELECT * FROM [T] WHERE [d] > #1/31/2000#", "SELECT * FROM \"T\" WHERE \"d\" > 36556"},
        {"SELECT * FROM [T] WHERE [s] Like 'a*b?c#' AND [t] Like \"50%\"",
         "SELECT * FROM \"T\" WHERE \"s\" LIKE 'a%b_c_' AND \"t\" LIKE '50\\%' ESCAPE '\\'"},
        {"SELECT IIf([x] Mod 2 = 0, True, False) & Left([s], 2) FROM T",
         "SELECT jet_iif(\"x\" % 2 = 0, -1, 0) || jet_left(\"s\", 2) FROM \"T\""},
        {"SELECT DISTINCTROW [a] FROM [T] LEFT JOIN [U] ON [T].[a] = [U].[a]",
         "SELECT \"a\" FROM \"T\" LEFT JOIN \"U\" ON \"T\".\"a\" = \"U\".\"a\""},
        {"SELECT [a\"b] FROM [T]", "SELECT \"a\"\"b\" FROM \"T\""},
        {"SELECT * FROM (SELECT TOP 2 * FROM [T]) ORDER BY [a]",
         "SELECT * FROM (SELECT * FROM \"T\" LIMIT 2) ORDER BY \"a\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JetSqlTranslator::Translate(QString::fromUtf8(c.jet)).text().toStdString(),
                  std::string(c.sqlite))
            << c.jet;
}

TEST(JetSqlTranslator, TakesApartWhatTheLayerCarriesOut) {
    auto t = JetSqlTranslator::Translate(QStringLiteral("Drop Table [Old One]"));
    EXPECT_EQ(t.kind, TranslatedSql::Kind::DropTable);
    // The target is the bare name without brackets or quotes, unlike the names inside body, which
    // are already quoted for SQLite.
    EXPECT_EQ(t.target, QStringLiteral("Old One"));
    t = JetSqlTranslator::Translate(QStringLiteral("ALTER TABLE [T] DROP COLUMN [c d]"));
    EXPECT_EQ(t.kind, TranslatedSql::Kind::AlterDropColumn);
    EXPECT_EQ(t.column, QStringLiteral("c d"));
    t = JetSqlTranslator::Translate(QStringLiteral("ALTER TABLE [T] ADD COLUMN [c] DOUBLE"));
    ASSERT_EQ(t.fields.size(), 1u);
    EXPECT_EQ(t.fields[0].type, 7);
    t = JetSqlTranslator::Translate(QStringLiteral("SELECT [a] INTO [New] FROM [T]"));
    EXPECT_EQ(t.kind, TranslatedSql::Kind::SelectInto);
    EXPECT_EQ(t.target, QStringLiteral("New"));
    // The INTO part is taken out: its table goes into target, and body is a SELECT that can run by
    // itself.
    EXPECT_EQ(t.body, QStringLiteral("SELECT \"a\" FROM \"T\""));
    t = JetSqlTranslator::Translate(QStringLiteral("DELETE * FROM [T] WHERE [a] = 1"));
    EXPECT_EQ(t.kind, TranslatedSql::Kind::Delete);
    EXPECT_EQ(t.body, QStringLiteral("DELETE FROM \"T\" WHERE \"a\" = 1"));
    t = JetSqlTranslator::Translate(
        QStringLiteral("CREATE TABLE [P] ([Item] COUNTER, [Name] TEXT(50), [Picture] LONGBINARY)"));
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(t.fields.size(), 3u);
    EXPECT_TRUE(t.fields[0].isAutoIncrement());
    EXPECT_EQ(t.fields[1].size, 50);
    EXPECT_EQ(t.fields[2].type, 11);
}

TEST(JetSqlTranslator, ExpandsSavedQueriesAsWithClauses) {
    // An empty optional means that the name is no saved query, as for T, which then stays a plain
    // table name. Q1 is matched without regard to case because Q2 refers to it as q1, and Loop
    // reads from itself.
    auto lookup = [](const QString& name) -> std::optional<QString> {
        if (name.compare(QLatin1String("Q1"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT * FROM [T] WHERE [a] > 1;");
        if (name == QLatin1String("Q2")) return QStringLiteral("SELECT [a] FROM [q1]");
        if (name == QLatin1String("Loop")) return QStringLiteral("SELECT * FROM [Loop]");
        return std::nullopt;
    };
    const auto t = JetSqlTranslator::Translate(QStringLiteral("SELECT * FROM [Q2] ORDER BY [a]"), lookup);
    // Only Q2 is named in the statement; Q1 is found through it and placed first, so each query is
    // defined before it is used. The semicolon at the end of Q1 is gone, and the clause ends in a
    // space so that the statement can follow directly.
    EXPECT_EQ(
        t.with.toStdString(),
        std::string(
            "WITH \"q1\" AS (SELECT * FROM \"T\" WHERE \"a\" > 1), \"Q2\" AS (SELECT \"a\" FROM \"q1\") "));
    EXPECT_EQ(t.savedQueries, (QStringList{QStringLiteral("q1"), QStringLiteral("Q2")}));
    // A query that reads from itself could be expanded without end, so it has to be refused with
    // an error.
    EXPECT_THROW(JetSqlTranslator::Translate(QStringLiteral("SELECT * FROM [Loop]"), lookup), vb::AppError);
}

TEST(JetSqlTranslator, RefusesWhatItCannotReadSafely) {
    // Backquoted names and || are refused although SQLite would understand them, because the input
    // has to be Jet's SQL. Text that breaks off inside a string, a bracket or a parenthesis gives
    // 3075, a second statement after the semicolon 3142, and a ? parameter 3061. The one case with
    // 0 is accepted.
    const std::pair<const char*, int> cases[] = {
        {"", 3129},
        {"SELECT 1; SELECT 2", 3142},
        {"SELECT * FROM [T] WHERE a = ?", 3061},
        {"SELECT * FROM [T] WHERE a = 'open", 3075},
        {"SELECT * FROM [T", 3075},
        {"SELECT * FROM [T] WHERE a = #not a date#", 3075},
        {"SELECT * FROM T WHERE (a = 1", 3075},
        {"SELECT a FROM T -- comment", 0},
        {"SELECT `a` FROM T", 3075},
        {"SELECT a FROM T WHERE b || c", 3075},
        {"VACUUM INTO 'x.db'", 3129},
        {"SELECT TOP 10 PERCENT * FROM T", 3075},
        {"CREATE TABLE [X] ([a] DOUBLE, CONSTRAINT pk PRIMARY KEY ([a]))", 3290},
    };
    for (const auto& [sql, error] : cases) EXPECT_EQ(errorOf(sql), error) << sql;
    // "--" is two minus signs in Jet, never a comment.
    EXPECT_EQ(JetSqlTranslator::Translate(QStringLiteral("SELECT 5--3")).text(),
              QStringLiteral("SELECT 5 - - 3"));
}
