/*
 * Recognises simple SELECT statements by their text and sorts integer row keys in memory the way
 * SQLite would order them. PlainSelectList and SplitSimpleOrder both scan with forEachTopLevel, so
 * commas and keywords inside quotes, brackets or parentheses never count. The terms that
 * SplitSimpleOrder yields tell ReadSortedKeys the direction of each sort column; the statement it
 * steps must deliver the key first and then one column per term, in the same order. Text outside
 * the narrow accepted grammar, or a column whose collation is not reproduced here, gives false or
 * nullopt instead of a guess.
 */
#include "dao/KeyOrder.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace dao {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The word at i, when it is one (not the middle of a longer word).
bool wordAt(const QString& s, int i, QLatin1String word) {
    // Without this check ORDER would be found inside REORDER, since callers try each position in
    // turn.
    if (i > 0 && isWordChar(s.at(i - 1))) return false;
    const int end = i + int(word.size());
    if (end > s.size() || s.mid(i, int(word.size())).compare(word, Qt::CaseInsensitive) != 0) return false;
    return end == s.size() || !isWordChar(s.at(end));
}

int skipSpace(const QString& s, int i) {
    while (i < s.size() && s.at(i).isSpace()) ++i;
    return i;
}

// The end of the quoted text that opens at i (past its closing quote), or -1.
int skipQuoted(const QString& s, int i) {
    // A doubled closing quote stands for one quote inside the text, so 'it''s' is skipped as a
    // whole. Brackets have no such escape: the first ] ends the name.
    const QChar open = s.at(i);
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    for (int j = i + 1; j < s.size(); ++j) {
        if (s.at(j) != close) continue;
        if (close != QLatin1Char(']') && j + 1 < s.size() && s.at(j + 1) == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`');
}

// Calls visit(i) at each character outside brackets, quotes and parentheses, in order; false when
// the text has a comment or its quotes or parentheses do not match.
template <typename Visit> bool forEachTopLevel(const QString& s, Visit visit) {
    int depth = 0;
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            const int end = skipQuoted(s, i);
            if (end < 0) return false;
            i = end;
            continue;
        }
        // Comments are refused rather than skipped, because a quote or parenthesis inside one
        // would upset the matching.
        if (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) return false;
        if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) return false;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A closing parenthesis before its opening one fails at once; a plain count at the end
            // would accept ")(".
            if (--depth < 0) return false;
        } else if (depth == 0) {
            visit(i);
        }
        ++i;
    }
    return depth == 0;
}

// Where the last ORDER BY outside brackets, quotes and parentheses starts, or -1.
int topLevelOrderBy(const QString& s) {
    int found = -1;
    const bool whole = forEachTopLevel(s, [&](int i) {
        if (!wordAt(s, i, QLatin1String("ORDER"))) return;
        const int by = skipSpace(s, i + 5);
        // At least one space must separate the two words. Later matches overwrite earlier ones, so
        // the last ORDER BY wins.
        if (by > i + 5 && wordAt(s, by, QLatin1String("BY"))) found = i;
    });
    // The scan may have found a position before it met a comment or an unmatched quote, so that
    // position is dropped unless the whole text was sound.
    return whole ? found : -1;
}

// A column name at i, bare or quoted; sets i past it.
std::optional<QString> columnName(const QString& s, int& i) {
    if (i >= s.size()) return std::nullopt;
    const QChar c = s.at(i);
    // The single quote is left out on purpose: it opens a text value, not a name, so a literal in
    // a select list or ORDER BY is rejected.
    if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
        const int end = skipQuoted(s, i);
        if (end < 0) return std::nullopt;
        // Cuts off both quotes: for "ab" at 0 the end is 4, so 2 characters are taken from
        // position 1. Doubled quotes are then reduced to one, except in brackets, which have none.
        QString name = s.mid(i + 1, end - i - 2);
        if (c != QLatin1Char('[')) name.replace(QString(2, c), QString(c));
        i = end;
        return name;
    }
    if (!isWordStart(c)) return std::nullopt;
    const int start = i;
    while (i < s.size() && isWordChar(s.at(i))) ++i;
    return s.mid(start, i - start);
}

// Values of one term, their texts and blobs side by side in one buffer.
struct TermValues {
    enum Collation { Binary, NoCase };
    // Texts and blobs are held as offset and length, not as pointers, because the shared buffer
    // may move whenever it grows.
    struct Value {
        int type;
        sqlite3_int64 i;
        double r;
        size_t offset;
        size_t length;
    };
    Collation collation = Binary;
    bool descending = false;
    std::vector<Value> values;
    std::string bytes;
};

// SQLite's order of storage classes: NULL, then numbers, then text, then blobs. Integers and reals
// share a rank because they compare by value.
int rank(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

// Compares instead of subtracting, as a difference could overflow for 64-bit integers and would
// wrap for unsigned lengths.
int sign(auto a, auto b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// An integer against a real, exactly: a double cannot hold every 64-bit integer.
int compareIntReal(sqlite3_int64 i, double r) {
    // These bounds are -2^63 and 2^63, both exact as doubles. Outside them the cast below would be
    // undefined.
    if (r < -9223372036854775808.0) return 1;
    if (r >= 9223372036854775808.0) return -1;
    const auto whole = static_cast<sqlite3_int64>(r);
    if (i != whole) return sign(i, whole);
    // Here i equals r without its fraction, so only the fraction can decide: 2 against 2.5 gives
    // -1, and -2 against -2.5 gives 1. A real with a fraction is below 2^53 in size, so converting
    // i loses nothing.
    return sign(static_cast<double>(i), r);
}

int compareBytes(const char* a, size_t na, const char* b, size_t nb) {
    const int r = std::memcmp(a, b, std::min(na, nb));
    // When one value is the beginning of the other, the shorter sorts first.
    return r != 0 ? r : sign(na, nb);
}

// Gives the ascending order only; the caller reverses it for a descending term. Both values must
// belong to t, whose buffer their offsets point into.
int compare(const TermValues& t, const TermValues::Value& a, const TermValues::Value& b) {
    const int ra = rank(a.type), rb = rank(b.type);
    if (ra != rb) return ra - rb;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return sign(a.i, b.i);
        if (a.type == SQLITE_FLOAT && b.type == SQLITE_FLOAT) return sign(a.r, b.r);
        if (a.type == SQLITE_INTEGER) return compareIntReal(a.i, b.r);
        return -compareIntReal(b.i, a.r);
    case 2:
        if (t.collation == TermValues::NoCase) {
            // The engine's own case folding (ASCII letters only), so the order is the engine's.
            const size_t n = std::min(a.length, b.length);
            const int r = sqlite3_strnicmp(t.bytes.data() + a.offset, t.bytes.data() + b.offset, int(n));
            return r != 0 ? r : sign(a.length, b.length);
        }
        [[fallthrough]];
    default:
        return compareBytes(t.bytes.data() + a.offset, a.length, t.bytes.data() + b.offset, b.length);
    }
}

std::optional<TermValues::Collation> collationOf(sqlite3_stmt* stmt, int column) {
    const char* table = sqlite3_column_table_name(stmt, column);
    const char* origin = sqlite3_column_origin_name(stmt, column);
    // A result column that is an expression has no origin column, so its collation cannot be
    // looked up this way.
    if (!table || !origin) return std::nullopt;
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(sqlite3_db_handle(stmt), sqlite3_column_database_name(stmt, column),
                                      table, origin, nullptr, &collation, nullptr, nullptr,
                                      nullptr) != SQLITE_OK ||
        !collation)
        return std::nullopt;
    if (sqlite3_stricmp(collation, "BINARY") == 0) return TermValues::Binary;
    if (sqlite3_stricmp(collation, "NOCASE") == 0) return TermValues::NoCase;
    // Any other collation, such as RTRIM, is declined because compare() could not reproduce its
    // order.
    return std::nullopt;
}

} // namespace

bool PlainSelectList(const QString& sql) {
    if (!wordAt(sql, 0, QLatin1String("SELECT"))) return false;
    int from = -1;
    std::vector<int> commas;
    const bool whole = forEachTopLevel(sql, [&](int i) {
        // After the first FROM nothing more is recorded, but the scan runs on so that the rest of
        // the text is still checked for comments and unmatched quotes.
        if (from >= 0) return;
        if (wordAt(sql, i, QLatin1String("FROM")))
            from = i;
        else if (sql.at(i) == QLatin1Char(','))
            commas.push_back(i);
    });
    if (!whole || from < 0) return false;
    // FROM ends the last item as a comma ends the others. In "SELECT a, b FROM t" the ends are 8
    // and 12, and starting at 6, just past SELECT, the items are "a" and "b".
    commas.push_back(from);
    int start = 6;
    for (int end : commas) {
        // [table.]column [AS alias], or [table.]*
        const QString item = sql.mid(start, end - start).trimmed();
        start = end + 1;
        int i = 0;
        if (item == QLatin1String("*")) continue;
        if (!columnName(item, i)) return false;
        if (i < item.size() && item.at(i) == QLatin1Char('.')) {
            ++i;
            if (i < item.size() && item.at(i) == QLatin1Char('*')) {
                if (i + 1 != item.size()) return false;
                continue;
            }
            if (!columnName(item, i)) return false;
        }
        i = skipSpace(item, i);
        if (i == item.size()) continue;
        // Anything but AS after the column rejects the list: Count(*) stops at its parenthesis, a
        // + 1 at the plus, and DISTINCT a at the a.
        if (!wordAt(item, i, QLatin1String("AS"))) return false;
        i = skipSpace(item, i + 2);
        if (!columnName(item, i) || i != item.size()) return false;
    }
    return true;
}

std::optional<SimpleOrder> SplitSimpleOrder(const QString& sql) {
    const int at = topLevelOrderBy(sql);
    if (at < 0) return std::nullopt;
    SimpleOrder out;
    out.head = sql.left(at).trimmed();
    // Steps over ORDER (5 letters), the space, BY (2 letters) and the space after it, to the first
    // term.
    int i = skipSpace(sql, skipSpace(sql, at + 5) + 2);
    for (;;) {
        auto name = columnName(sql, i);
        if (!name || name->isEmpty()) return std::nullopt;
        OrderTerm term{*name, false};
        i = skipSpace(sql, i);
        if (wordAt(sql, i, QLatin1String("DESC"))) {
            term.descending = true;
            i = skipSpace(sql, i + 4);
        } else if (wordAt(sql, i, QLatin1String("ASC"))) {
            i = skipSpace(sql, i + 3);
        }
        out.terms.push_back(std::move(term));
        if (i == sql.size()) break;
        // Only a comma may follow a term, so t.a, a COLLATE NOCASE or a trailing LIMIT makes the
        // whole split fail. For ORDER BY "a" DESC, b the terms are a descending and b ascending.
        if (sql.at(i) != QLatin1Char(',')) return std::nullopt;
        i = skipSpace(sql, i + 1);
    }
    return out;
}

// Steps the statement to its end and returns the keys in sorted order. At least one term is
// needed, since the first one leads the sort.
std::optional<std::vector<sqlite3_int64>> ReadSortedKeys(SqliteStatement& s,
                                                         const std::vector<OrderTerm>& terms) {
    sqlite3_stmt* stmt = s.get();
    if (s.columnCount() != int(terms.size()) + 1) return std::nullopt;
    std::vector<TermValues> values(terms.size());
    for (size_t t = 0; t < terms.size(); ++t) {
        const auto collation = collationOf(stmt, int(t) + 1);
        if (!collation) return std::nullopt;
        values[t].collation = *collation;
        values[t].descending = terms[t].descending;
    }
    std::vector<sqlite3_int64> keys;
    while (s.step()) {
        keys.push_back(sqlite3_column_int64(stmt, 0));
        for (size_t t = 0; t < terms.size(); ++t) {
            const int column = int(t) + 1;
            TermValues& tv = values[t];
            TermValues::Value v{sqlite3_column_type(stmt, column), 0, 0.0, 0, 0};
            if (v.type == SQLITE_INTEGER)
                v.i = sqlite3_column_int64(stmt, column);
            else if (v.type == SQLITE_FLOAT)
                v.r = sqlite3_column_double(stmt, column);
            else if (v.type != SQLITE_NULL) {
                const auto* p = static_cast<const char*>(
                    v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                                          : sqlite3_column_blob(stmt, column));
                // The size is asked after the text or blob itself, so that it counts the bytes of
                // that very form. The bytes are copied because SQLite's pointer does not outlive
                // the next step.
                v.length = size_t(sqlite3_column_bytes(stmt, column));
                v.offset = tv.bytes.size();
                if (p) tv.bytes.append(p, v.length);
            }
            tv.values.push_back(v);
        }
    }
    // Sorted as small records of the first term's class and value as a double, which orders numbers
    // as their exact values do wherever the doubles differ (the conversion keeps order); records that
    // tie there are compared exactly on every term, then by the order they were read in.
    struct Lead {
        double number;
        uint32_t rank;
        uint32_t row;
    };
    // Row numbers are kept in 32 bits to keep the records small, so more rows than that cannot be
    // sorted here.
    if (keys.size() > UINT32_MAX) return std::nullopt;
    const TermValues& first = values.front();
    std::vector<Lead> leads(keys.size());
    for (size_t r = 0; r < keys.size(); ++r) {
        const TermValues::Value& v = first.values[r];
        const double number = v.type == SQLITE_INTEGER ? double(v.i) : (v.type == SQLITE_FLOAT ? v.r : 0.0);
        // A descending first term is mirrored here, so the sort below can always go upwards: the
        // number is negated and the rank becomes 3 minus itself, which puts NULL (0) last at 3.
        leads[r] = {first.descending ? -number : number,
                    uint32_t(first.descending ? 3 - rank(v.type) : rank(v.type)), uint32_t(r)};
    }
    std::sort(leads.begin(), leads.end(), [&values](const Lead& a, const Lead& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.number != b.number) return a.number < b.number;
        // Reached by texts, blobs and NULLs, whose number is always 0.0, and by integers that
        // round to the same double, such as 9007199254740992 and 9007199254740993.
        for (const TermValues& tv : values) {
            const int c = compare(tv, tv.values[a.row], tv.values[b.row]);
            if (c != 0) return tv.descending ? c > 0 : c < 0;
        }
        // std::sort does not keep the order of equal elements, so the row number settles full
        // ties, upwards even when the terms descend.
        return a.row < b.row;
    });
    std::vector<sqlite3_int64> sorted;
    sorted.reserve(keys.size());
    for (const Lead& l : leads) sorted.push_back(keys[l.row]);
    return sorted;
}

} // namespace dao
