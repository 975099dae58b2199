/*
 * Rewrites one Jet SQL statement as text for SQLite. The text is cut into tokens, Statement picks
 * a step by the leading words, and that step fills a TranslatedSql with the kind, the target and
 * either a body or field definitions. Statements that read or change rows end in finish, where
 * emit rewrites the tokens one by one and turns the saved queries they name into a WITH clause. A
 * step that removes tokens must do so before finish, because emit reads the whole list; the
 * Cursor's positions no longer fit after that.
 */
#include "dao/JetSqlTranslator.h"

#include "dao/DeclaredType.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/JetFunctions.h"
#include "vb/DateSerial.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <map>

namespace dao {

namespace {

// A Word is bare text and may turn out to be a keyword, a function or a name. A Name stood in
// brackets and is never read as a keyword, so [Order] can be a column.
enum class T { Space, Word, Name, String, Number, Date, Op, LParen, RParen, Comma, Semi, Dot };

// The text is held without its delimiters: no brackets, quotes or # signs, and doubled quotes
// already reduced to one. Whoever writes it out has to quote it again.
struct Token {
    T type;
    QString text;
};

[[noreturn]] void syntax(const QString& what) {
    Raise(jet::SyntaxError, QStringLiteral("Syntax error in query expression: %1.").arg(what));
}

// Letters are those of Unicode, so a name with accented letters needs no brackets.
bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Each pass of the loop must move i forward or raise; a new branch that does neither would never
// end. Comments are not known here: two minus signs simply become two operators.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace()) ++i;
            out.push_back({T::Space, QStringLiteral(" ")});
        } else if (c == QLatin1Char('[')) {
            // A name ends at the first closing bracket, as there is no way to escape one inside.
            const int end = int(s.indexOf(QLatin1Char(']'), i + 1));
            if (end < 0) syntax(QStringLiteral("a name is missing its closing bracket"));
            const QString name = s.mid(i + 1, end - i - 1);
            if (name.contains(QLatin1Char('['))) syntax(QStringLiteral("a bracket inside a name"));
            out.push_back({T::Name, name});
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Both quote characters delimit a text, so "abc" is a value here and not a column name
            // as it would be in SQLite.
            QString text;
            int j = i + 1;
            for (;;) {
                if (j >= n) syntax(QStringLiteral("a text is missing its closing quote"));
                if (s.at(j) == c) {
                    // A doubled delimiter stands for one character of the text: 'it''s' yields
                    // it's. The other kind of quote needs no doubling.
                    if (j + 1 < n && s.at(j + 1) == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s.at(j++);
            }
            out.push_back({T::String, text});
            i = j + 1;
        } else if (c == QLatin1Char('#')) {
            // The content is taken unread; emit raises later if DateLiteral cannot make sense of
            // it.
            const int end = int(s.indexOf(QLatin1Char('#'), i + 1));
            if (end < 0) syntax(QStringLiteral("a date is missing its closing #"));
            out.push_back({T::Date, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            // A dot starts a number only when a digit follows, so .5 is a number while the dot in
            // t.Name stays a separator.
            int j = i;
            while (j < n && s.at(j).isDigit()) ++j;
            if (j < n && s.at(j) == QLatin1Char('.')) {
                ++j;
                while (j < n && s.at(j).isDigit()) ++j;
            }
            // The exponent is taken only when a digit follows it. In 1e+ the e is left standing,
            // and the check below then refuses it.
            if (j < n && (s.at(j) == QLatin1Char('e') || s.at(j) == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-'))) ++k;
                if (k < n && s.at(k).isDigit()) {
                    j = k;
                    while (j < n && s.at(j).isDigit()) ++j;
                }
            }
            // Without this check 12abc would pass as a number followed by a name, which SQL can
            // read as a value with an alias.
            if (j < n && isWordStart(s.at(j))) syntax(QStringLiteral("a number runs into a name"));
            out.push_back({T::Number, s.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s.at(j))) ++j;
            // The $ of calls like Left$(...) stays in the word, so JetFunctionName receives it as
            // well.
            if (j < n && s.at(j) == QLatin1Char('$')) ++j;
            out.push_back({T::Word, s.mid(i, j - i)});
            i = j;
        } else {
            // Two-character operators are tried first. Split into < and > they would be written
            // with a blank between them, which SQLite does not accept as one operator.
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
                out.push_back({T::Op, two});
                i += 2;
                continue;
            }
            switch (c.unicode()) {
            case '(':
                out.push_back({T::LParen, QStringLiteral("(")});
                break;
            case ')':
                out.push_back({T::RParen, QStringLiteral(")")});
                break;
            case ',':
                out.push_back({T::Comma, QStringLiteral(",")});
                break;
            case ';':
                out.push_back({T::Semi, QStringLiteral(";")});
                break;
            case '.':
            // The exclamation mark becomes a plain dot, so t!Name and t.Name translate alike.
            case '!':
                out.push_back({T::Dot, QStringLiteral(".")});
                break;
            case '=':
            case '<':
            case '>':
            case '+':
            case '-':
            case '*':
            case '/':
            case '&':
            case '\\':
            case '^':
                out.push_back({T::Op, QString(c)});
                break;
            // No values for parameters are taken here, so a placeholder is refused at once.
            case '?':
                Raise(jet::TooFewParameters);
            default:
                syntax(QStringLiteral("the character '%1'").arg(c));
            }
            // Moves past the single character handled by the switch; the other branches have
            // advanced i themselves.
            ++i;
        }
    }
    return out;
}

// A bare word in this set is written unquoted; other bare words become quoted names or checked
// functions. A column that bears one of these words therefore needs brackets in the Jet text.
// Entries must be in capitals, because emit looks them up that way.
const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"),
        QStringLiteral("TOP"),    QStringLiteral("PERCENT"),  QStringLiteral("FROM"),
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),    QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("ORDER"),    QStringLiteral("ASC"),
        QStringLiteral("DESC"),   QStringLiteral("AS"),       QStringLiteral("AND"),
        QStringLiteral("OR"),     QStringLiteral("NOT"),      QStringLiteral("IS"),
        QStringLiteral("NULL"),   QStringLiteral("LIKE"),     QStringLiteral("BETWEEN"),
        QStringLiteral("IN"),     QStringLiteral("EXISTS"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),    QStringLiteral("OUTER"),
        QStringLiteral("JOIN"),   QStringLiteral("ON"),       QStringLiteral("UNION"),
        QStringLiteral("ALL"),    QStringLiteral("INSERT"),   QStringLiteral("INTO"),
        QStringLiteral("VALUES"), QStringLiteral("UPDATE"),   QStringLiteral("SET"),
        QStringLiteral("DELETE"), QStringLiteral("CREATE"),   QStringLiteral("TABLE"),
        QStringLiteral("INDEX"),  QStringLiteral("UNIQUE"),   QStringLiteral("DROP"),
        QStringLiteral("ALTER"),  QStringLiteral("ADD"),      QStringLiteral("COLUMN"),
        QStringLiteral("TRUE"),   QStringLiteral("FALSE"),    QStringLiteral("MOD"),
        QStringLiteral("ANY"),    QStringLiteral("SOME"),     QStringLiteral("CASE"),
        QStringLiteral("WHEN"),   QStringLiteral("THEN"),     QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("XOR"),      QStringLiteral("WITH"),
    };
    return k;
}

// Jet's wildcards in SQLite's: * ? # and the bracketed literals [*] [?] [#]; % and _ of the pattern are
// escaped, since Jet reads them as themselves.
QString likePattern(const QString& p, bool* needsEscape) {
    // For example, A?[*] becomes A_*, with no escape needed, and 50%* becomes 50\%% with
    // needsEscape set, where the first % is a literal and the last one the wildcard.
    QString out;
    *needsEscape = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        // Only a bracket around exactly one character counts as a literal. The size test comes
        // first so that the look-ahead stays inside the pattern.
        if (c == QLatin1Char('[') && i + 2 < p.size() && p.at(i + 2) == QLatin1Char(']')) {
            const QChar lit = p.at(i + 1);
            if (lit == QLatin1Char('%') || lit == QLatin1Char('_') || lit == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                *needsEscape = true;
            }
            out += lit;
            i += 2;
        } else if (c == QLatin1Char('*')) {
            out += QLatin1Char('%');
        } else if (c == QLatin1Char('?') || c == QLatin1Char('#')) {
            out += QLatin1Char('_');
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
            *needsEscape = true;
        } else {
            out += c;
        }
    }
    return out;
}

// Doubling the single quotes keeps a text from ending its own literal: it's is written as 'it''s'.
QString sqlString(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The functions a statement may call besides Jet's own (which map to the layer's): the aggregates
// and the few scalar functions the program writes. Anything else is refused as Jet refuses a
// function it does not know.
const QSet<QString>& engineFunctions() {
    // The names are in lower case, so a lookup must lower its word first.
    static const QSet<QString> f = {
        QStringLiteral("count"),  QStringLiteral("sum"),      QStringLiteral("avg"),
        QStringLiteral("min"),    QStringLiteral("max"),      QStringLiteral("abs"),
        QStringLiteral("round"),  QStringLiteral("coalesce"), QStringLiteral("ifnull"),
        QStringLiteral("nullif"), QStringLiteral("length"),   QStringLiteral("lower"),
        QStringLiteral("upper"),  QStringLiteral("substr"),   QStringLiteral("replace"),
    };
    return f;
}
// Expects lower case. min and max count with any number of arguments, although SQLite treats them
// as scalar functions when given several.
bool isAggregate(const QString& lowerName) {
    return lowerName == QLatin1String("count") || lowerName == QLatin1String("sum") ||
           lowerName == QLatin1String("avg") || lowerName == QLatin1String("min") ||
           lowerName == QLatin1String("max");
}
// Words after which a name followed by "(" is a table's with its column list, not a function.
bool namesATable(const QString& upperWord) {
    // In INSERT INTO t (a, b) the word t stands before a parenthesis but follows INTO, so it is
    // quoted instead of being looked up as a function. The word must come in capitals.
    return upperWord == QLatin1String("INTO") || upperWord == QLatin1String("TABLE") ||
           upperWord == QLatin1String("ON") || upperWord == QLatin1String("INDEX") ||
           upperWord == QLatin1String("UPDATE") || upperWord == QLatin1String("FROM") ||
           upperWord == QLatin1String("JOIN");
}

// One context serves a statement and all the saved queries expanded for it. What a saved query
// does to plainRows thus also counts for the statement that reads it.
struct Context {
    JetSqlTranslator::QueryLookup lookup;
    // Starts true and is only ever cleared, by grouping, DISTINCT, UNION, TOP, an aggregate or a
    // second source.
    bool plainRows = true;
    // Kept in order of completion, so a query stands after the queries it reads.
    std::vector<std::pair<QString, QString>> ctes; // name, body
    // Both sets hold lower-case names: this one the queries being expanded right now, the next one
    // those already dealt with.
    QSet<QString> visiting;
    QSet<QString> done;
};

// Declared ahead because emit and expandQuery call each other.
QString emit(const std::vector<Token>& toks, size_t from, size_t to, Context& ctx);

// Called for any name that does not follow a dot, columns included, so most calls may simply find
// no saved query and return. A query named twice is expanded once.
void expandQuery(const QString& name, Context& ctx) {
    if (!ctx.lookup) return;
    const QString key = name.toLower();
    if (ctx.done.contains(key)) return;
    // If A reads B and B reads A, A is still in visiting when B's text names it. Without this test
    // the two functions would call each other until the stack ran out.
    if (ctx.visiting.contains(key))
        Raise(3000, QStringLiteral("Circular reference caused by query '%1'.").arg(name));
    const std::optional<QString> sql = ctx.lookup(name);
    if (!sql) return;
    ctx.visiting.insert(key);
    // Closing semicolons and blanks are dropped here because emit raises on any semicolon it
    // meets.
    std::vector<Token> toks = tokenize(*sql);
    while (!toks.empty() && (toks.back().type == T::Semi || toks.back().type == T::Space)) toks.pop_back();
    size_t first = 0;
    while (first < toks.size() && toks[first].type == T::Space) ++first;
    // Only a query that starts with SELECT or a parenthesis can stand in a WITH clause. Others are
    // just marked as done.
    const bool isSelect =
        first < toks.size() &&
        ((toks[first].type == T::Word && toks[first].text.toUpper() == QLatin1String("SELECT")) ||
         toks[first].type == T::LParen);
    if (isSelect) {
        // The nested emit adds the queries that this one reads to ctes first; adding this body
        // afterwards keeps sources ahead of their readers.
        const QString body = emit(toks, first, toks.size(), ctx);
        ctx.ctes.emplace_back(name, body);
    }
    ctx.visiting.remove(key);
    ctx.done.insert(key);
}

// Returns an index into toks, or -1 when only blanks are left before to.
int nextSignificant(const std::vector<Token>& toks, size_t i, size_t to) {
    for (size_t j = i + 1; j < to; ++j)
        if (toks[j].type != T::Space) return int(j);
    return -1;
}

// Goes once through the tokens from from up to, but not including, to, and appends the SQLite form
// of each. The state below follows the nesting depth, because a subquery has its own TOP and FROM.
QString emit(const std::vector<Token>& toks, size_t from, size_t to, Context& ctx) {
    QString out;
    // A blank is only remembered and written by the next put, which can still leave it out.
    bool space = false;
    // One blank where the text had blanks or an operator stands, none after "(" or before ")" and ",".
    auto put = [&](const QString& piece) {
        const QChar first = piece.isEmpty() ? QChar() : piece.at(0);
        if (space && !out.isEmpty() && !out.endsWith(QLatin1Char('(')) && first != QLatin1Char(')') &&
            first != QLatin1Char(','))
            out += QLatin1Char(' ');
        out += piece;
        space = false;
    };
    int depth = 0;
    // Jet puts the row count first and SQLite puts it last, so each TOP number waits under its
    // depth until that level ends. SELECT TOP 5 a FROM t becomes SELECT "a" FROM "t" LIMIT 5.
    std::map<int, QString> limits;
    // The depths at which a FROM clause is open: a comma there joins a second source.
    QSet<int> inFrom;
    // Set by LIKE and cleared by the next text literal, which is then translated as a pattern.
    bool likePending = false;
    // Blanks leave prev and prevWord untouched, so the tests on them see through any spacing.
    T prev = T::Space;
    QString prevWord; // the previous significant token in capitals when it was a word
    for (size_t i = from; i < to; ++i) {
        const Token& t = toks[i];
        const int next = nextSignificant(toks, i, to);
        const bool nextIsParen = next >= 0 && toks[size_t(next)].type == T::LParen;
        switch (t.type) {
        case T::Space:
            space = true;
            continue;
        case T::Word: {
            const QString up = t.text.toUpper();
            // LEFT and RIGHT before a parenthesis are the string functions; elsewhere they belong
            // to a join.
            if (keywords().contains(up) &&
                !((up == QLatin1String("LEFT") || up == QLatin1String("RIGHT")) && nextIsParen)) {
                if (up == QLatin1String("DISTINCT") || up == QLatin1String("GROUP") ||
                    up == QLatin1String("HAVING") || up == QLatin1String("UNION") ||
                    up == QLatin1String("JOIN") || up == QLatin1String("TOP"))
                    ctx.plainRows = false;
                // In SELECT a, b FROM t, u the first comma comes before FROM opens and means
                // nothing, while the second one clears plainRows. The words in the next test close
                // the clause again.
                if (up == QLatin1String("FROM"))
                    inFrom.insert(depth);
                else if (up == QLatin1String("WHERE") || up == QLatin1String("GROUP") ||
                         up == QLatin1String("ORDER") || up == QLatin1String("HAVING") ||
                         up == QLatin1String("UNION") || up == QLatin1String("SELECT"))
                    inFrom.remove(depth);
                // True is written as -1 because Booleans are bound as -1 and 0; a comparison with
                // 1 would miss the stored values.
                if (up == QLatin1String("TRUE"))
                    put(QStringLiteral("-1"));
                else if (up == QLatin1String("FALSE"))
                    put(QStringLiteral("0"));
                else if (up == QLatin1String("MOD"))
                    put(QStringLiteral("%"));
                else if (up == QLatin1String("DISTINCTROW"))
                    ;
                else if (up == QLatin1String("TOP")) {
                    // Only a literal number is taken, since it is copied as it stands into the
                    // LIMIT.
                    if (next < 0 || toks[size_t(next)].type != T::Number)
                        syntax(QStringLiteral("TOP without a number"));
                    const int after = nextSignificant(toks, size_t(next), to);
                    if (after >= 0 && toks[size_t(after)].type == T::Word &&
                        toks[size_t(after)].text.toUpper() == QLatin1String("PERCENT"))
                        syntax(QStringLiteral("TOP ... PERCENT is not supported"));
                    limits[depth] = toks[size_t(next)].text;
                    // Skips the number, which would otherwise also be written into the select
                    // list.
                    i = size_t(next);
                } else {
                    if (up == QLatin1String("LIKE")) likePending = true;
                    put(up);
                }
            } else if (nextIsParen && prev != T::Dot && !namesATable(prevWord)) {
                const QString lower = t.text.toLower();
                // An unchanged result means the layer has no function of its own for the word. It
                // must then be in engineFunctions, or the statement ends with error 3085.
                const QString mapped = JetFunctionName(t.text);
                if (mapped == t.text && !engineFunctions().contains(lower))
                    Raise(3085, QStringLiteral("Undefined function '%1' in expression.").arg(t.text));
                if (isAggregate(lower)) ctx.plainRows = false;
                put(mapped);
            } else {
                put(Identifier::Quote(t.text));
                // A name after a dot is a member of what stands before it, so only the leading
                // name can be a saved query.
                if (prev != T::Dot) expandQuery(t.text, ctx);
            }
            break;
        }
        case T::Name:
            put(Identifier::Quote(t.text));
            if (prev != T::Dot) expandQuery(t.text, ctx);
            break;
        case T::String:
            if (likePending) {
                bool esc = false;
                put(sqlString(likePattern(t.text, &esc)));
                // SQLite's LIKE has no escape character until this clause names one. Left out, the
                // backslashes would be matched as text.
                if (esc) out += QStringLiteral(" ESCAPE '\\'");
                likePending = false;
            } else {
                put(sqlString(t.text));
            }
            break;
        case T::Date: {
            double serial = 0;
            if (!JetSqlTranslator::DateLiteral(t.text, &serial))
                syntax(QStringLiteral("the date #%1#").arg(t.text));
            // Seventeen significant digits carry a double through text unchanged, so the time of
            // day keeps its exact value.
            put(QString::number(serial, 'g', 17));
            break;
        }
        case T::Number:
            put(t.text);
            break;
        case T::Op:
            // The blanks on both sides also keep two minus signs apart; written together they
            // would start a comment in SQLite and swallow the rest of the line.
            space = true;
            // SQLite divides two integers as integers, so a slash brings a factor of 1.0 with it:
            // 1 / 2 becomes 1 * 1.0 / 2, which gives 0.5 and not 0.
            if (t.text == QLatin1String("&"))
                put(QStringLiteral("||"));
            else if (t.text == QLatin1String("/"))
                put(QStringLiteral("* 1.0 /"));
            else if (t.text == QLatin1String("\\") || t.text == QLatin1String("^"))
                syntax(QStringLiteral("the operator %1 is not supported").arg(t.text));
            else
                put(t.text);
            space = true;
            break;
        case T::LParen:
            ++depth;
            put(QStringLiteral("("));
            break;
        case T::RParen:
            inFrom.remove(depth);
            // The LIMIT has to go in before the parenthesis is written and before depth falls. The
            // entry is erased so that a later parenthesis at the same depth does not inherit it.
            if (auto it = limits.find(depth); it != limits.end()) {
                out += QStringLiteral(" LIMIT ") + it->second;
                limits.erase(it);
            }
            // A saved query's body is later wrapped in parentheses. Refusing a surplus closing one
            // keeps the body from ending that wrapper early.
            if (--depth < 0) syntax(QStringLiteral("a closing parenthesis without its opening one"));
            put(QStringLiteral(")"));
            break;
        case T::Comma:
            if (inFrom.contains(depth)) ctx.plainRows = false;
            put(QStringLiteral(","));
            break;
        case T::Dot:
            put(QStringLiteral("."));
            break;
        case T::Semi:
            // Closing semicolons were stripped before emit, so one found here stands between two
            // statements.
            Raise(jet::CharactersAfterEnd);
        }
        prev = t.type;
        prevWord = t.type == T::Word ? t.text.toUpper() : QString();
    }
    if (depth != 0) syntax(QStringLiteral("a parenthesis is not closed"));
    // The outermost TOP has no closing parenthesis to wait for and goes to the very end, after any
    // ORDER BY.
    if (auto it = limits.find(0); it != limits.end()) out += QStringLiteral(" LIMIT ") + it->second;
    return out.trimmed();
}

// A walk over the significant tokens of a statement, for the statements the layer takes apart.
struct Cursor {
    // Refers to the caller's tokens without copying them, so they must outlive the cursor.
    const std::vector<Token>& toks;
    // Positions in toks of the tokens that are not blanks; at counts in this list, not in toks.
    std::vector<size_t> sig;
    size_t at = 0;

    explicit Cursor(const std::vector<Token>& t) : toks(t) {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].type != T::Space) sig.push_back(i);
    }
    bool done() const { return at >= sig.size(); }
    // Gives null past the end, which makes isWord and isType false there, so callers may look
    // ahead without testing the length.
    const Token* peek(size_t ahead = 0) const {
        return at + ahead < sig.size() ? &toks[sig[at + ahead]] : nullptr;
    }
    // Matches bare words only: a bracketed [INTO] is a name and never satisfies the test.
    bool isWord(const char* w, size_t ahead = 0) const {
        const Token* t = peek(ahead);
        return t && t->type == T::Word && t->text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isType(T type, size_t ahead = 0) const {
        const Token* t = peek(ahead);
        return t && t->type == type;
    }
    size_t tokenIndex() const { return at < sig.size() ? sig[at] : toks.size(); }
    // Takes a bracketed name or any bare word, even a keyword, and steps past it. The caller's
    // error number says which statement was malformed.
    QString name(int error) {
        const Token* t = peek();
        if (!t || (t->type != T::Name && t->type != T::Word)) Raise(error);
        ++at;
        return t->text;
    }
    void expectWord(const char* w, int error) {
        if (!isWord(w)) Raise(error);
        ++at;
    }
};

// Reads a name, a type, an optional size and an optional NULL or NOT NULL, and leaves the cursor
// on whatever follows. Code TEXT(20) NOT NULL gives size 20 and required set.
FieldInfo fieldDefinition(Cursor& c, int error) {
    FieldInfo f;
    f.name = c.name(error);
    const Token* typeTok = c.peek();
    if (!typeTok || typeTok->type != T::Word) Raise(error);
    bool autoInc = false;
    f.type = DeclaredType::FromJetName(typeTok->text, &autoInc);
    if (f.type == 0)
        Raise(error,
              QStringLiteral("Syntax error in field definition: unknown type '%1'.").arg(typeTok->text));
    ++c.at;
    // 16 is the bit that FieldInfo::isAutoIncrement tests.
    if (autoInc) f.attributes |= 16;
    // Differs from the default of FieldInfo: columns defined through SQL accept a zero-length
    // text.
    f.allowZeroLength = true;
    if (c.isType(T::LParen)) {
        ++c.at;
        if (!c.isType(T::Number)) Raise(error);
        // Only the first number is kept as the size; the loop below passes over a second one, as
        // in (10, 2).
        f.size = c.peek()->text.toInt();
        ++c.at;
        while (c.isType(T::Comma) || c.isType(T::Number)) ++c.at;
        if (!c.isType(T::RParen)) Raise(error);
        ++c.at;
    }
    // Both words are needed. A lone NOT stays unread, and the caller raises because it expects the
    // definition to have ended.
    if (c.isWord("NOT") && c.isWord("NULL", 1)) {
        f.required = true;
        c.at += 2;
    } else if (c.isWord("NULL")) {
        ++c.at;
    }
    return f;
}

// One statement on its way from Jet's SQL to SQLite's: its tokens, the saved queries it reads, and
// the translation, made by the step of its kind.
class Statement {
public:
    Statement(const QString& jetSql, const JetSqlTranslator::QueryLookup& lookup);
    TranslatedSql translate();

private:
    void finish();
    void select();
    void insert();
    void update();
    void deleteRows();
    void createTable();
    void createIndex();
    void alterTable();
    void dropTable();
    void dropIndex();

    std::vector<Token> toks;
    Context ctx;
    TranslatedSql out;
    // Must stay declared after toks: members are built in order of declaration, and the cursor's
    // constructor reads the tokens.
    Cursor c;
};

// Any semicolon left after trimming raises, so a text holds one statement only. The steps that
// never call emit rely on this check.
std::vector<Token> statementTokens(const QString& jetSql) {
    std::vector<Token> toks = tokenize(jetSql);
    while (!toks.empty() && (toks.back().type == T::Semi || toks.back().type == T::Space)) toks.pop_back();
    for (const Token& t : toks)
        if (t.type == T::Semi) Raise(jet::CharactersAfterEnd);
    return toks;
}

// The lookup may be empty; expandQuery then returns at once and every name is taken as it stands.
Statement::Statement(const QString& jetSql, const JetSqlTranslator::QueryLookup& lookup)
    : toks(statementTokens(jetSql)), c(toks) {
    ctx.lookup = lookup;
}

TranslatedSql Statement::translate() {
    if (c.done()) Raise(jet::InvalidSqlStatement);
    if (c.isWord("SELECT") || c.isType(T::LParen))
        select();
    else if (c.isWord("INSERT"))
        insert();
    else if (c.isWord("UPDATE"))
        update();
    else if (c.isWord("DELETE"))
        deleteRows();
    else if (c.isWord("CREATE") && c.isWord("TABLE", 1))
        createTable();
    else if (c.isWord("CREATE") && (c.isWord("INDEX", 1) || (c.isWord("UNIQUE", 1) && c.isWord("INDEX", 2))))
        createIndex();
    else if (c.isWord("ALTER") && c.isWord("TABLE", 1))
        alterTable();
    else if (c.isWord("DROP") && c.isWord("TABLE", 1))
        dropTable();
    else if (c.isWord("DROP") && c.isWord("INDEX", 1))
        dropIndex();
    else
        Raise(jet::InvalidSqlStatement);
    // The result is moved out, so a Statement can be translated once only.
    return std::move(out);
}

// The body of a statement that reads rows, with the saved queries it reads as a WITH clause.
void Statement::finish() {
    // Has to run first, since it is emit that fills ctes and settles plainRows.
    out.body = emit(toks, 0, toks.size(), ctx);
    out.plainRows = ctx.plainRows;
    // A query q reading t gives WITH "q" AS (SELECT ... FROM "t"). The clause is kept apart from
    // the body, and the names are listed in savedQueries.
    if (!ctx.ctes.empty()) {
        QStringList parts;
        for (const auto& [name, body] : ctx.ctes) {
            parts << Identifier::Quote(name) + QStringLiteral(" AS (") + body + QLatin1Char(')');
            out.savedQueries << name;
        }
        out.with = QStringLiteral("WITH ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ');
    }
}

void Statement::select() {
    // SELECT ... INTO [t] FROM ...: the INTO at the outer level names the new table.
    int depth = 0;
    for (size_t k = 0; k < c.sig.size(); ++k) {
        const Token& t = toks[c.sig[k]];
        if (t.type == T::LParen)
            ++depth;
        else if (t.type == T::RParen)
            --depth;
        else if (depth == 0 && t.type == T::Word && t.text.toUpper() == QLatin1String("INTO")) {
            // INTO as the last word names no table.
            if (k + 1 >= c.sig.size()) Raise(jet::SyntaxError);
            const Token& target = toks[c.sig[k + 1]];
            if (target.type != T::Name && target.type != T::Word) Raise(jet::SyntaxError);
            out.kind = TranslatedSql::Kind::SelectInto;
            out.target = target.text;
            if (k + 2 < c.sig.size() && toks[c.sig[k + 2]].type == T::Word &&
                toks[c.sig[k + 2]].text.toUpper() == QLatin1String("IN"))
                Raise(jet::InvalidOperation,
                      QStringLiteral("SELECT ... INTO another database is not supported."));
            // Joins what precedes INTO to what follows the table name: SELECT a INTO n FROM t is
            // left as SELECT a FROM t. The name was copied to out beforehand, because t and target
            // refer to tokens that the assignment replaces.
            std::vector<Token> rest(toks.begin(), toks.begin() + long(c.sig[k]));
            rest.insert(rest.end(), toks.begin() + long(c.sig[k + 1]) + 1, toks.end());
            toks = std::move(rest);
            break;
        }
    }
    finish();
}

// The cursor only fetches the table name; column list, VALUES or SELECT are all rewritten by
// finish from the full token list.
void Statement::insert() {
    ++c.at;
    c.expectWord("INTO", 3134);
    out.kind = TranslatedSql::Kind::Insert;
    out.target = c.name(3134);
    finish();
}

// The target is the first name after UPDATE; the rest is left to emit.
void Statement::update() {
    ++c.at;
    out.kind = TranslatedSql::Kind::Update;
    out.target = c.name(3144);
    finish();
}

void Statement::deleteRows() {
    // DELETE * FROM t and DELETE t.* FROM t are Jet's; SQLite wants DELETE FROM t.
    const size_t deleteAt = c.tokenIndex();
    ++c.at;
    size_t fromPos = c.at;
    while (fromPos < c.sig.size() && !(toks[c.sig[fromPos]].type == T::Word &&
                                       toks[c.sig[fromPos]].text.toUpper() == QLatin1String("FROM")))
        ++fromPos;
    // Catches both a missing FROM and a FROM with nothing after it.
    if (fromPos + 1 >= c.sig.size())
        Raise(3128, QStringLiteral("Specify the table containing the records you want to delete."));
    const Token& target = toks[c.sig[fromPos + 1]];
    if (target.type != T::Name && target.type != T::Word) Raise(3128);
    out.kind = TranslatedSql::Kind::Delete;
    out.target = target.text;
    // Keeps everything up to DELETE and from FROM onwards, so DELETE t.* FROM t WHERE x = 1 loses
    // only the t.* part. The added blank keeps the two words apart.
    std::vector<Token> rest(toks.begin(), toks.begin() + long(deleteAt) + 1);
    rest.push_back({T::Space, QStringLiteral(" ")});
    rest.insert(rest.end(), toks.begin() + long(c.sig[fromPos]), toks.end());
    toks = std::move(rest);
    finish();
}

// Leaves no body: the result is the table name and the list of fields.
void Statement::createTable() {
    c.at += 2;
    out.kind = TranslatedSql::Kind::CreateTable;
    out.target = c.name(jet::SyntaxErrorInCreateTable);
    if (!c.isType(T::LParen)) Raise(jet::SyntaxErrorInCreateTable);
    ++c.at;
    // Wants at least one definition, and another one after each comma, so a trailing comma raises.
    // So does anything extra behind a definition, such as PRIMARY KEY.
    for (;;) {
        out.fields.push_back(fieldDefinition(c, jet::SyntaxErrorInCreateTable));
        if (c.isType(T::Comma)) {
            ++c.at;
            continue;
        }
        if (c.isType(T::RParen)) {
            ++c.at;
            break;
        }
        Raise(jet::SyntaxErrorInCreateTable);
    }
    if (!c.done()) Raise(jet::SyntaxErrorInCreateTable);
}

void Statement::createIndex() {
    out.kind = TranslatedSql::Kind::CreateIndex;
    // Steps over CREATE UNIQUE INDEX or CREATE INDEX, three words or two.
    c.at += c.isWord("UNIQUE", 1) ? 3 : 2;
    const QString indexName = c.name(3289);
    Identifier::Check(indexName);
    c.expectWord("ON", 3289);
    out.target = c.name(3289);
    // Jet's WITH PRIMARY / DISALLOW NULL / IGNORE NULL options have no SQLite form.
    size_t end = toks.size();
    for (size_t k = c.at; k < c.sig.size(); ++k)
        if (toks[c.sig[k]].type == T::Word && toks[c.sig[k]].text.toUpper() == QLatin1String("WITH"))
            end = c.sig[k];
    // Starts at the first token, so CREATE and UNIQUE are written by emit as well. The table name
    // before the column list is recognised by the ON in front of it.
    out.body = emit(toks, 0, end, ctx);
}

void Statement::alterTable() {
    c.at += 2;
    out.target = c.name(jet::SyntaxErrorInAlterTable);
    if (c.isWord("ADD")) {
        ++c.at;
        // COLUMN is optional here and in DROP, so a column that is itself called Column has to be
        // in brackets.
        if (c.isWord("COLUMN")) ++c.at;
        out.kind = TranslatedSql::Kind::AlterAddColumn;
        out.fields.push_back(fieldDefinition(c, jet::SyntaxErrorInAlterTable));
    } else if (c.isWord("DROP")) {
        ++c.at;
        if (c.isWord("COLUMN")) ++c.at;
        out.kind = TranslatedSql::Kind::AlterDropColumn;
        out.column = c.name(jet::SyntaxErrorInAlterTable);
    } else {
        Raise(jet::SyntaxErrorInAlterTable);
    }
    // One statement changes one column; a comma and a second definition raise here.
    if (!c.done()) Raise(jet::SyntaxErrorInAlterTable);
}

void Statement::dropTable() {
    c.at += 2;
    out.kind = TranslatedSql::Kind::DropTable;
    out.target = c.name(3295);
    if (!c.done()) Raise(3295, QStringLiteral("Syntax error in DROP TABLE or DROP INDEX."));
}

void Statement::dropIndex() {
    c.at += 2;
    out.kind = TranslatedSql::Kind::DropIndex;
    const QString index = c.name(3295);
    // The table is optional. Without ON the target stays empty.
    if (c.isWord("ON")) {
        ++c.at;
        out.target = c.name(3295);
    }
    if (!c.done()) Raise(3295, QStringLiteral("Syntax error in DROP TABLE or DROP INDEX."));
    // Written by hand because SQLite's DROP INDEX takes the index name alone, without Jet's ON and
    // table.
    out.body = QStringLiteral("DROP INDEX ") + Identifier::Quote(index);
}

} // namespace

// The first format that fits the whole text wins, so 3/4/2024 is the fourth of March. When none
// fits, the result is false and serial is left as it was.
bool JetSqlTranslator::DateLiteral(const QString& text, double* serial) {
    const QString s = text.trimmed();
    static const char* formats[] = {
        "M/d/yyyy",   "M/d/yyyy h:mm:ss", "M/d/yyyy h:mm",       "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP",
        "yyyy-MM-dd", "yyyy-M-d",         "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd h:mm:ss",  "yyyy-MM-dd h:mm",
        "M/d/yy",     "d-MMM-yyyy",       "MMMM d, yyyy"};
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) {
            // Qt reads a two-digit year as 19yy. Years before 1930 move up a century: 29 becomes
            // 2029, while 30 stays 1930.
            if (QString::fromLatin1(f) == QLatin1String("M/d/yy") && dt.date().year() < 1930)
                dt = dt.addYears(100);
            *serial = vb::SerialFromDateTime(dt);
            return true;
        }
    }
    // A time without a date becomes a fraction of a day: 6:00 is 21600000 / 86400000, or 0.25.
    for (const char* f : {"h:mm:ss", "h:mm", "h:mm:ss AP", "h:mm AP"}) {
        const QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid()) {
            *serial = t.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}

// Each call builds its own Statement, so nothing carries over from one translation to the next.
TranslatedSql JetSqlTranslator::Translate(const QString& jetSql, const QueryLookup& lookup) {
    return Statement(jetSql, lookup).translate();
}

} // namespace dao
