#include "vb/Variant.h"

#include "vb/AppError.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

#include <cmath>

namespace vb {

Variant Variant::currency(double value) {
    // Kept as a count of ten-thousandths, with halves rounded away from zero: 1.23456 is stored as
    // 12346.
    return Variant(CurrencyValue{int64_t(std::llround(value * 10000.0))});
}

Variant Variant::decimal(const QString& text) {
    bool overflow = false;
    std::optional<QString> exact = DecimalText(text, &overflow);
    // DecimalText returns nothing for both kinds of failure; only the flag tells a number out of
    // range from a text that is no number.
    if (!exact) throw AppError(overflow ? err::Overflow : err::TypeMismatch);
    return Variant(DecimalValue{*exact});
}

VarType Variant::type() const {
    // Indexed by the position of the held alternative in Storage, so both lists must keep the same
    // order. A type inserted in one only would make later values report a wrong type.
    static constexpr VarType kinds[] = {VarType::Empty,    VarType::Null, VarType::Boolean, VarType::Integer,
                                        VarType::Long,     VarType::Byte, VarType::Single,  VarType::Double,
                                        VarType::Currency, VarType::Date, VarType::String,  VarType::Bytes,
                                        VarType::Decimal};
    return kinds[v_.index()];
}

bool Variant::isNumeric() const {
    switch (type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Decimal:
        return true;
    default:
        return false;
    }
}

bool Variant::looksNumeric() const {
    if (isNumeric() || isEmpty()) return true;
    if (isString()) {
        bool ok = false;
        ParseNumber(std::get<QString>(v_), &ok);
        return ok;
    }
    return false;
}

double Variant::toDouble() const {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            // True converts to -1, not 1, so code that compares or adds truth values must expect
            // the minus sign. The text of a DecimalValue is read without a check because it can
            // only come from DecimalText, which makes it canonical.
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0.0;
            else if constexpr (std::is_same_v<T, NullTag>)
                throw AppError(err::InvalidUseOfNull);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, CurrencyValue>)
                return double(x.scaled) / 10000.0;
            else if constexpr (std::is_same_v<T, DateValue>)
                return x.serial;
            else if constexpr (std::is_same_v<T, QString>) {
                bool ok = false;
                const double v = ParseNumber(x, &ok);
                if (!ok) throw AppError(err::TypeMismatch);
                return v;
            } else if constexpr (std::is_same_v<T, QByteArray>)
                throw AppError(err::TypeMismatch);
            else if constexpr (std::is_same_v<T, DecimalValue>)
                return ParseNumber(x.text, nullptr);
            else
                return double(x);
        },
        v_);
}

int16_t Variant::toInt16() const {
    return ToInt16(toDouble());
}
int32_t Variant::toInt32() const {
    return ToInt32(toDouble());
}

bool Variant::toBool() const {
    if (isString()) {
        const QString s = std::get<QString>(v_).trimmed();
        if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    }
    // Text other than the two words must read as a number: "2" is true, "0" is false and "yes"
    // raises 13.
    return toDouble() != 0.0;
}

double Variant::toDateSerial() const {
    if (isDate()) return std::get<DateValue>(v_).serial;
    if (isString()) {
        const QString s = std::get<QString>(v_).trimmed();
        // The first pattern that fits the whole text wins, and one without a time gives midnight.
        // Slashed dates with the year last are read month first, so "3/4/2024" is 4 March.
        for (const auto* fmt :
             {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd", "M/d/yyyy", "M/d/yyyy h:mm:ss"}) {
            const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
            if (dt.isValid()) return SerialFromDateTime(dt);
        }
        throw AppError(err::TypeMismatch);
    }
    // A number is taken as a serial as it stands, and Null raises 94 here. Numeric text such as
    // "45000" does not get this far; it has raised 13 above.
    return toDouble();
}

QString Variant::toString() const {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // A float goes through 7 digits before it is widened, as the 15 digits of NumberToText
            // would show its binary remainder: 0.1 would come out as 0.100000001490116.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, NullTag>)
                throw AppError(err::InvalidUseOfNull);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, CurrencyValue>)
                return NumberToText(double(x.scaled) / 10000.0);
            else if constexpr (std::is_same_v<T, DateValue>)
                return DateText(x.serial);
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(x);
            else if constexpr (std::is_same_v<T, DecimalValue>)
                return x.text;
            else if constexpr (std::is_same_v<T, float>)
                return NumberToText(double(QString::number(x, 'g', 7).toDouble()));
            else
                return NumberToText(double(x));
        },
        v_);
}

QByteArray Variant::toBytes() const {
    // Returned before toString is reached, since decoding as UTF-8 and encoding again would change
    // bytes that are not valid UTF-8.
    if (auto* b = std::get_if<QByteArray>(&v_)) return *b;
    if (isNull()) throw AppError(err::InvalidUseOfNull);
    return toString().toUtf8();
}

QString Variant::displayText() const {
    // Null has to be caught here because toString raises 94 for it.
    return isNull() || isEmpty() ? QString() : toString();
}

} // namespace vb
