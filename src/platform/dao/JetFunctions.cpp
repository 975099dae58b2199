/*
 * Gives SQLite the Jet expression functions and the collation for decimal text, and tells the
 * translator which names to write. The table kFns drives both the registration and the name
 * lookup, so an entry added there is known to both. SQLite enters through call for each of them,
 * and the function's id, carried as the user-data pointer, selects the branch in callUnchecked.
 * Both Register functions have to run on a connection before a statement that uses their names is
 * prepared on it.
 */
#include "dao/JetFunctions.h"

#include "vb/AppError.h"
#include "vb/Numbers.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace dao {

namespace {

enum Fn {
    FIIf,
    FNz,
    FLen,
    FUCase,
    FLCase,
    FMid,
    FLeft,
    FRight,
    FVal,
    FSqr,
    FInt,
    FFix,
    FLog,
    FExp,
    FSgn,
    FSin,
    FCos,
    FTan,
    FAtn,
    FInStr,
    FCStr,
    FCDbl,
    FLTrim,
    FRTrim,
    FTrim
};

// With a fixed count SQLite itself refuses a wrong number of arguments when the statement is
// prepared; with -1 the branch has to look at argc.
struct FnDef {
    const char* jet;
    Fn id;
    int args; // -1: variable
};

// The names must be in lower case, because JetFunctionName looks them up by a lower-cased key.
constexpr FnDef kFns[] = {
    {"iif", FIIf, 3},   {"nz", FNz, -1},    {"len", FLen, 1},     {"ucase", FUCase, 1}, {"lcase", FLCase, 1},
    {"mid", FMid, -1},  {"left", FLeft, 2}, {"right", FRight, 2}, {"val", FVal, 1},     {"sqr", FSqr, 1},
    {"int", FInt, 1},   {"fix", FFix, 1},   {"log", FLog, 1},     {"exp", FExp, 1},     {"sgn", FSgn, 1},
    {"sin", FSin, 1},   {"cos", FCos, 1},   {"tan", FTan, 1},     {"atn", FAtn, 1},     {"instr", FInStr, -1},
    {"cstr", FCStr, 1}, {"cdbl", FCDbl, 1}, {"ltrim", FLTrim, 1}, {"rtrim", FRTrim, 1}, {"trim", FTrim, 1},
};

QString textOf(sqlite3_value* v) {
    // Without this a whole real such as 2 would take SQLite's own form, "2.0". FieldValue::Read
    // writes reals in text columns with the same helper.
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return vb::NumberToText(sqlite3_value_double(v));
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void callUnchecked(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const Fn id = Fn(reinterpret_cast<intptr_t>(sqlite3_user_data(ctx)));
    auto isNull = [&](int i) { return sqlite3_value_type(argv[i]) == SQLITE_NULL; };
    auto num = [&](int i) { return sqlite3_value_double(argv[i]); };
    // A whole-number argument as Jet takes one (nearest, ties to even); beyond a Long raises 6.
    auto whole = [&](int i) { return vb::ToInt32(num(i)); };
    // Handled ahead of the general Null rule below: a Null condition counts as false and selects
    // the third argument. SQLite has evaluated both branches before the call, so an error in the
    // one not chosen still fails the statement.
    if (id == FIIf) {
        const bool cond = !isNull(0) && sqlite3_value_double(argv[0]) != 0.0;
        sqlite3_result_value(ctx, argv[cond ? 1 : 2]);
        return;
    }
    if (id == FNz) {
        if (!isNull(0))
            sqlite3_result_value(ctx, argv[0]);
        else if (argc > 1)
            sqlite3_result_value(ctx, argv[1]);
        else
            sqlite3_result_int(ctx, 0);
        return;
    }
    // A Null first argument makes the result Null. InStr is exempt because its first argument may
    // be the start position; it tests its two texts itself.
    if (argc > 0 && isNull(0) && id != FInStr) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (id) {
    case FLen:
        // The length is that of the text form, so Len(12) is 2. It counts UTF-16 units, and a
        // character outside the basic plane counts as two.
        sqlite3_result_int(ctx, int(textOf(argv[0]).size()));
        return;
    case FUCase:
        resultText(ctx, textOf(argv[0]).toUpper());
        return;
    case FLCase:
        resultText(ctx, textOf(argv[0]).toLower());
        return;
    case FLTrim: {
        // The trims take off the plain blank and leave tabs and line ends, which QString::trimmed
        // would remove too.
        QString s = textOf(argv[0]);
        while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
        resultText(ctx, s);
        return;
    }
    case FRTrim: {
        QString s = textOf(argv[0]);
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        resultText(ctx, s);
        return;
    }
    case FTrim: {
        QString s = textOf(argv[0]);
        while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        resultText(ctx, s);
        return;
    }
    case FMid: {
        const QString s = textOf(argv[0]);
        const int start = argc > 1 ? whole(1) : 1;
        const int len = argc > 2 ? whole(2) : int(s.size());
        // Mid('abcdef', 3, 2) reads two characters from index 2 and gives 'cd'. A negative length
        // is raised to 0, since QString::mid would take it as "up to the end".
        resultText(ctx, s.mid(std::max(start, 1) - 1, std::max(len, 0)));
        return;
    }
    case FLeft:
        // QString::left returns the whole text for a negative count, hence the lower bound of 0.
        resultText(ctx, textOf(argv[0]).left(std::max(whole(1), 0)));
        return;
    case FRight:
        resultText(ctx, textOf(argv[0]).right(std::max(whole(1), 0)));
        return;
    case FVal:
        sqlite3_result_double(ctx, vb::LeadingNumberIgnoringBlanks(textOf(argv[0])));
        return;
    case FSqr:
        if (num(0) < 0) {
            sqlite3_result_error(ctx, "Invalid procedure call", -1);
            return;
        }
        sqlite3_result_double(ctx, std::sqrt(num(0)));
        return;
    case FInt:
        // Int goes down and Fix goes towards zero: -2.5 gives -3 here and -2 there.
        sqlite3_result_double(ctx, std::floor(num(0)));
        return;
    case FFix:
        sqlite3_result_double(ctx, std::trunc(num(0)));
        return;
    case FLog:
        if (num(0) <= 0) {
            sqlite3_result_error(ctx, "Invalid procedure call", -1);
            return;
        }
        sqlite3_result_double(ctx, std::log(num(0)));
        return;
    case FExp:
        sqlite3_result_double(ctx, std::exp(num(0)));
        return;
    case FSgn:
        sqlite3_result_int(ctx, num(0) > 0 ? 1 : (num(0) < 0 ? -1 : 0));
        return;
    case FSin:
        sqlite3_result_double(ctx, std::sin(num(0)));
        return;
    case FCos:
        sqlite3_result_double(ctx, std::cos(num(0)));
        return;
    case FTan:
        sqlite3_result_double(ctx, std::tan(num(0)));
        return;
    case FAtn:
        sqlite3_result_double(ctx, std::atan(num(0)));
        return;
    case FCStr:
        resultText(ctx, textOf(argv[0]));
        return;
    case FCDbl:
        sqlite3_result_double(ctx, num(0));
        return;
    case FInStr: {
        // InStr([start,] text, part): 1-based position, 0 when absent.
        const int off = argc == 3 ? 1 : 0;
        // In the form with three arguments off is 1, which skips the start position.
        if (isNull(off) || isNull(off + 1)) {
            sqlite3_result_null(ctx);
            return;
        }
        const int start = argc == 3 ? whole(0) : 1;
        const int at =
            textOf(argv[off]).indexOf(textOf(argv[off + 1]), std::max(start, 1) - 1, Qt::CaseInsensitive);
        // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields both the
        // position and the 0. InStr(3, 'Banana', 'an') searches from index 2, finds index 3 and
        // gives 4.
        sqlite3_result_int(ctx, at + 1);
        return;
    }
    default:
        sqlite3_result_null(ctx);
        return;
    }
}

// Nothing may be thrown through the engine's C code: an error becomes the statement's error.
void call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The helper whole is one source of such an error, when an argument such as the length given
    // to Left exceeds a Long.
    try {
        callUnchecked(ctx, argc, argv);
    } catch (const vb::AppError& e) {
        const QByteArray text = e.description().toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
    }
}

} // namespace

void RegisterJetFunctions(sqlite3* db) {
    for (const FnDef& f : kFns) {
        const QByteArray name = QByteArray("jet_") + f.jet;
        // SQLITE_DETERMINISTIC promises equal results for equal arguments and lets SQLite reuse a
        // result. A function that reads the clock or other changing state must not be registered
        // with it.
        sqlite3_create_function_v2(db, name.constData(), f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void*>(intptr_t(f.id)), &call, nullptr, nullptr, nullptr);
    }
}

void RegisterDecimalCollation(sqlite3* db) {
    auto compare = [](void*, int la, const void* a, int lb, const void* b) -> int {
        const QString x = QString::fromUtf8(static_cast<const char*>(a), la);
        const QString y = QString::fromUtf8(static_cast<const char*>(b), lb);
        const auto dx = vb::DecimalText(x), dy = vb::DecimalText(y);
        // By value "1.50" and "1.5" are equal, although their bytes differ.
        if (dx && dy) return vb::CompareDecimalText(*dx, *dy);
        // Placing each number before each other text keeps the order consistent, which SQLite
        // requires of a collation for its sorts and indexes.
        if (dx || dy) return dx ? -1 : 1;
        const int c = std::memcmp(a, b, size_t(std::min(la, lb)));
        // When the common part is equal the shorter text comes first, so "ab" precedes "abc".
        return c != 0 ? c : la - lb;
    };
    sqlite3_create_collation_v2(db, "DECIMAL", SQLITE_UTF8, nullptr, compare, nullptr);
}

QString JetFunctionName(const QString& jetName) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const FnDef& f : kFns)
            h.insert(QString::fromLatin1(f.jet), QStringLiteral("jet_") + QString::fromLatin1(f.jet));
        return h;
    }();
    QString key = jetName.toLower();
    // Left$ and Left are the same function here.
    if (key.endsWith(QLatin1Char('$'))) key.chop(1);
    // An unchanged name tells the translator that the table has no such function, as the names it
    // does give start with jet_.
    return names.value(key, jetName);
}

} // namespace dao
