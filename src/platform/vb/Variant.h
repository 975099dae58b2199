#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace vb {

// The run time's variant type numbers.
enum class VarType {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Decimal = 14,
    Boolean = 11,
    Byte = 17,
    Bytes = 8209, // array of bytes
};

// A field value or property value as the run time holds it. Null and the empty string stay distinct;
// conversions follow the run time's rules (Null to a number or a text raises 94, non-numeric text to
// a number raises 13).
class Variant {
public:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct DateValue {
        double serial;
        bool operator==(const DateValue&) const = default;
    };
    struct CurrencyValue {
        int64_t scaled; // value x 10000
        bool operator==(const CurrencyValue&) const = default;
    };

    // An exact decimal, kept as its canonical text (see DecimalText): no digit is lost on the way
    // from a file to a table and back.
    struct DecimalValue {
        QString text;
        bool operator==(const DecimalValue&) const = default;
    };

    Variant() = default; // Empty
    Variant(bool v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(uint8_t v) : v_(v) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(const char* v) : v_(QString::fromUtf8(v)) {}
    Variant(const QByteArray& v) : v_(v) {}

    static Variant null() { return Variant(NullTag{}); }
    static Variant date(double serial) { return Variant(DateValue{serial}); }
    static Variant currency(double value);
    static Variant currencyScaled(int64_t scaled) { return Variant(CurrencyValue{scaled}); }
    // CDec of a text: raises 13 for a text that is no number, 6 for one beyond the range.
    static Variant decimal(const QString& text);

    VarType type() const;
    bool isNull() const { return std::holds_alternative<NullTag>(v_); }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumeric() const; // a number type (not Date, not text)
    bool isString() const { return std::holds_alternative<QString>(v_); }
    bool isDate() const { return std::holds_alternative<DateValue>(v_); }
    // Null or a zero-length text: an empty cell.
    bool isEmptyCell() const { return isNull() || (isString() && std::get<QString>(v_).isEmpty()); }

    // IsNumeric of the run time: numbers, and text that reads entirely as a number.
    bool looksNumeric() const;

    double toDouble() const;     // CDbl
    int16_t toInt16() const;     // CInt (half to even, 6 on overflow)
    int32_t toInt32() const;     // CLng
    bool toBool() const;         // CBool
    double toDateSerial() const; // CDate as a serial number
    QString toString() const;    // CStr (Null raises 94; Empty gives "")
    QByteArray toBytes() const;
    // Text for display: Null and Empty give "".
    QString displayText() const;

    bool operator==(const Variant& o) const { return v_ == o.v_; }

private:
    using Storage = std::variant<std::monostate, NullTag, bool, int16_t, int32_t, uint8_t, float, double,
                                 CurrencyValue, DateValue, QString, QByteArray, DecimalValue>;
    explicit Variant(NullTag t) : v_(t) {}
    explicit Variant(DateValue d) : v_(d) {}
    explicit Variant(CurrencyValue c) : v_(c) {}
    explicit Variant(DecimalValue d) : v_(std::move(d)) {}
    Storage v_;
};

} // namespace vb
