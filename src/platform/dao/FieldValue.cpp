/*
 * Converts values between Variant and SQLite. A value bound for a field first passes through
 * Coerce, which gives it the field's type or raises, and then through Bind or, inside an SQL
 * function, Result; these two choose the SQLite form from the Variant's own type and know nothing
 * of the field. Read goes the other way and weighs the storage class SQLite reports against the
 * DAO type asked for. Decimals travel as text in both directions, so that no digit is lost in a
 * double.
 */
#include "dao/FieldValue.h"

#include "dao/DaoConstants.h"
#include "dao/JetError.h"
#include "vb/Numbers.h"

#include <cmath>
#include <limits>

namespace dao {

using vb::Variant;

namespace {

// Being noreturn, it can end a catch block or a branch of a function that must return a value.
[[noreturn]] void conversionError(const FieldInfo& f) {
    Raise(jet::DataTypeConversion, QStringLiteral("Data type conversion error (field '%1').").arg(f.name));
}

double numberOf(const Variant& v, const FieldInfo& f) {
    if (v.isDate()) return v.toDateSerial();
    if (v.type() == vb::VarType::Bytes) conversionError(f);
    try {
        return v.toDouble();
    } catch (const vb::AppError&) {
        conversionError(f);
    }
}

double wholeNumber(double d, double lo, double hi, const FieldInfo& f) {
    // This test has to come first: NaN compares false with both bounds below and would reach the
    // callers' integer casts, which are undefined for it.
    if (!std::isfinite(d))
        Raise(jet::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name));
    // Halves go to the even neighbour, as the engine rounds.
    const double r = std::nearbyint(d);
    // The range is checked after rounding. For a Byte 255.4 becomes 255 and passes, while 255.5
    // becomes 256 and raises.
    if (r < lo || r > hi)
        Raise(jet::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name));
    return r;
}

// A decimal keeps every digit it is given: a decimal or a text as it stands, a whole number exactly,
// a real by its text (the digits it shows).
Variant decimalOf(const Variant& v, const FieldInfo& f) {
    if (v.type() == vb::VarType::Decimal) return v;
    // A text does not go through numberOf, because a double holds only about 17 significant
    // digits.
    const QString text = v.isString() ? v.toString() : vb::NumberToText(numberOf(v, f));
    bool overflow = false;
    const std::optional<QString> exact = vb::DecimalText(text, &overflow);
    // Tested before the missing result, so that a number out of range is reported as 3349 and not
    // as the 3421 of a text that is no number.
    if (overflow)
        Raise(jet::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name));
    if (!exact) conversionError(f);
    return Variant::decimal(*exact);
}

} // namespace

// Null is returned whatever the field says: required is not looked at here. A type without a case
// of its own leaves the value as it is.
Variant FieldValue::Coerce(const Variant& v, const FieldInfo& f) {
    if (v.isNull() || v.isEmpty()) return Variant::null();
    switch (f.type) {
    case dbText:
    case dbMemo:
    case dbGUID: {
        return Variant(v.type() == vb::VarType::Bytes ? QString::fromUtf8(v.toBytes()) : v.toString());
    }
    case dbBoolean: {
        // The four words are compared trimmed and without regard to case; another text is left to
        // toBool.
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
                s.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0)
                return Variant(true);
            if (s.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ||
                s.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0)
                return Variant(false);
            try {
                return Variant(v.toBool());
            } catch (const vb::AppError&) {
                conversionError(f);
            }
        }
        // There is no rounding before the test, so 0.5 is True.
        return Variant(numberOf(v, f) != 0.0);
    }
    case dbByte:
        return Variant(uint8_t(wholeNumber(numberOf(v, f), 0, 255, f)));
    case dbInteger:
        return Variant(int16_t(wholeNumber(numberOf(v, f), -32768, 32767, f)));
    case dbLong:
        return Variant(int32_t(wholeNumber(numberOf(v, f), -2147483648.0, 2147483647.0, f)));
    case dbCurrency: {
        const double d = numberOf(v, f);
        // NaN must be caught by isfinite, as the comparison with the bound would be false for it.
        if (!std::isfinite(d) || std::fabs(d) > 922337203685477.0)
            Raise(jet::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name));
        return Variant::currency(d);
    }
    case dbSingle: {
        const double d = numberOf(v, f);
        // A finite number such as 1e39 raises instead of turning into an infinity in the cast. An
        // infinity or NaN that is already there passes unchanged, unlike in the whole-number and
        // Currency cases.
        if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
            Raise(jet::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name));
        return Variant(float(d));
    }
    case dbDouble:
        return Variant(numberOf(v, f));
    case dbDecimal:
        return decimalOf(v, f);
    case dbDate: {
        try {
            return Variant::date(v.toDateSerial());
        } catch (const vb::AppError&) {
            conversionError(f);
        }
    }
    case dbBinary:
    case dbLongBinary:
        return Variant(v.toBytes());
    default:
        return v;
    }
}

void FieldValue::CheckZeroLength(const Variant& v, const FieldInfo& f) {
    // Only a String is tested, so a Null passes, and so does a text made of blanks.
    if ((f.type == dbText || f.type == dbMemo) && !f.allowZeroLength && v.isString() &&
        v.toString().isEmpty())
        Raise(jet::ZeroLengthString,
              QStringLiteral("Field '%1' cannot be a zero-length string.").arg(f.name));
}

void FieldValue::Bind(sqlite3_stmt* stmt, int index, const Variant& v) {
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case vb::VarType::Boolean:
        // -1 is also what the translator writes for the word TRUE, so a comparison of a stored
        // Boolean with TRUE in SQL holds.
        sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
        break;
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Byte:
        sqlite3_bind_int(stmt, index, v.toInt32());
        break;
    case vb::VarType::Single:
    case vb::VarType::Double:
    case vb::VarType::Currency:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case vb::VarType::Date:
        sqlite3_bind_double(stmt, index, v.toDateSerial());
        break;
    case vb::VarType::String:
    case vb::VarType::Decimal: {
        const QByteArray u = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because u is destroyed
        // at the end of this case.
        sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case vb::VarType::Bytes: {
        const QByteArray b = v.toBytes();
        // constData of an empty QByteArray is not a null pointer, so an empty value is bound as an
        // empty blob and not as NULL.
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Keep the cases in step with Bind: a value computed by a function has to take the same form as
// the same value stored in a column, or the two would not compare equal.
void FieldValue::Result(sqlite3_context* ctx, const Variant& v) {
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        sqlite3_result_null(ctx);
        break;
    case vb::VarType::Boolean:
        sqlite3_result_int(ctx, v.toBool() ? -1 : 0);
        break;
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Byte:
        sqlite3_result_int(ctx, v.toInt32());
        break;
    case vb::VarType::Single:
    case vb::VarType::Double:
    case vb::VarType::Currency:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    case vb::VarType::Date:
        sqlite3_result_double(ctx, v.toDateSerial());
        break;
    case vb::VarType::String:
    case vb::VarType::Decimal: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case vb::VarType::Bytes: {
        const QByteArray b = v.toBytes();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

Variant FieldValue::Read(sqlite3_value* value, int daoType) {
    // The storage class is asked for first because SQLite lets a cell hold a class other than its
    // column's declared type.
    const int st = sqlite3_value_type(value);
    if (st == SQLITE_NULL) return Variant::null();
    if (st == SQLITE_TEXT && daoType != dbBinary && daoType != dbLongBinary) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // The text is fetched before its length: sqlite3_value_text may convert the value, and
        // sqlite3_value_bytes then counts the converted UTF-8 bytes.
        const QString s = QString::fromUtf8(p, sqlite3_value_bytes(value));
        if (daoType == dbText || daoType == dbMemo || daoType == dbGUID) return Variant(s);
        if (daoType == dbDecimal) {
            if (const std::optional<QString> exact = vb::DecimalText(s)) return Variant::decimal(*exact);
        }
        return Variant(s); // text stored into a number column by SQL: kept as it is
    }
    if (st == SQLITE_BLOB) {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
        return Variant(QByteArray(p, sqlite3_value_bytes(value)));
    }
    switch (daoType) {
    case dbBoolean:
        return Variant(sqlite3_value_int64(value) != 0);
    case dbByte:
        return Variant(uint8_t(sqlite3_value_int(value)));
    case dbInteger:
        return Variant(int16_t(sqlite3_value_int(value)));
    case dbLong: {
        // A real in a Long column stays a Double, so 2.5 is not cut to 2.
        if (st == SQLITE_FLOAT) return Variant(sqlite3_value_double(value));
        const sqlite3_int64 i = sqlite3_value_int64(value);
        // An integer beyond 32 bits becomes a Double instead of wrapping round.
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return Variant(double(i));
        return Variant(int32_t(i));
    }
    case dbCurrency:
        return Variant::currency(sqlite3_value_double(value));
    case dbSingle:
        return Variant(float(sqlite3_value_double(value)));
    case dbDate:
        return Variant::date(sqlite3_value_double(value));
    case dbDecimal: {
        // A number written into the column by SQL: its own digits (a real beyond the range stays one).
        const std::optional<QString> exact =
            vb::DecimalText(st == SQLITE_INTEGER ? QString::number(sqlite3_value_int64(value))
                                                 : vb::NumberToText(sqlite3_value_double(value)));
        return exact ? Variant::decimal(*exact) : Variant(sqlite3_value_double(value));
    }
    case dbText:
    case dbMemo:
    case dbGUID:
        // A number in a text column (written by SQL): its text, as the engine would show it.
        if (st == SQLITE_INTEGER) return Variant(QString::number(sqlite3_value_int64(value)));
        return Variant(vb::NumberToText(sqlite3_value_double(value)));
    default:
        // With no known type the value decides: 5 becomes a Long, 3000000000 a Double.
        if (st == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_value_int64(value);
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return Variant(int32_t(i));
            return Variant(double(i));
        }
        return Variant(sqlite3_value_double(value));
    }
}

Variant FieldValue::Read(sqlite3_stmt* stmt, int column, int daoType) {
    // Columns count from 0 here, while the index given to Bind counts from 1.
    return Read(sqlite3_column_value(stmt, column), daoType);
}

} // namespace dao
