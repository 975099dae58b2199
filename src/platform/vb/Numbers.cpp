/*
 * Turns text into numbers and numbers into text. The two lenient readers share readDecimal and
 * stop at the first character that does not fit, while ParseNumber and DecimalText refuse a text
 * with anything left over. Doubles are written through Decimal15: the value is first printed as 15
 * significant digits, and rounding and placing the point then work on those characters instead of
 * the binary value. DecimalText keeps to characters throughout, and CompareDecimalText relies on
 * the canonical form it produces.
 */
#include "vb/Numbers.h"

#include "vb/AppError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vb {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads sign, digits, one ".", exponent from text starting at i; the common core of both rules.
double readDecimal(const QString& s, qsizetype i) {
    // Only accepted characters are copied, so strtod sees a plain number. A D exponent is
    // rewritten as e: "1.2D3xy" gives 1200.
    std::string buf;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) buf += char(s[i++].unicode());
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            buf += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            buf += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == u'+' || s[j] == u'-')) exp += char(s[j++].unicode());
        bool expDigits = false;
        while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
            exp += char(s[j++].unicode());
            expDigits = true;
        }
        // An exponent letter without digits is dropped together with its sign, so "5E+" reads as
        // 5.
        if (expDigits) buf += exp;
    }
    return std::strtod(buf.c_str(), nullptr);
}

double readRadix(const QString& s, qsizetype i, int radix) {
    uint64_t v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        // toInt also returns 0 when it fails, so isDigit has to tell a real zero from a character
        // that ends the number.
        const int d = QString(s[i]).toInt(nullptr, 16);
        const bool isDigit = s[i].isDigit() || (radix == 16 && QStringLiteral("abcdefABCDEF").contains(s[i]));
        if (!isDigit || d >= radix) break;
        v = v * radix + uint64_t(d);
        any = true;
        if (v > 0xFFFFFFFFull) break;
    }
    if (!any) return 0.0;
    // As the run time does: a value that fits 16 (32) bits is read as a signed 16 (32) bit number.
    if (v <= 0xFFFF) return double(int16_t(uint16_t(v)));
    // FFFF hexadecimal has already given -1 above; 10000 gives 65536 here, and FFFFFFFF gives -1
    // again.
    if (v <= 0xFFFFFFFFull) return double(int32_t(uint32_t(v)));
    return double(v);
}

// The value as 15 significant decimal digits: value = 0.d1d2...d15 x 10^exp.
struct Decimal15 {
    bool negative = false;
    std::string digits; // exactly 15 digits, or empty for zero
    int exp = 0;
};

// 12.345 prints as 1.23450000000000e+01, which gives the digits 123450000000000 and exp 2, as the
// value is 0.12345 x 10^2. Zero and non-finite values leave digits empty, which the formatting
// code takes as zero.
Decimal15 toDecimal15(double v) {
    Decimal15 d;
    if (v == 0.0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: D.DDDDDDDDDDDDDDe[+-]XX
    std::string s(buf);
    const auto e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exp = std::atoi(s.c_str() + e + 1) + 1;
    return d;
}

// Rounds digits half away from zero so that `keep` digits remain; may carry into a new leading digit.
void roundDigits(Decimal15& d, int keep) {
    if (d.digits.empty()) return;
    // A negative keep means that even the first digit lies below the rounding place: 0.0009 at two
    // decimals has exp -3, so keep is -1 and the result is zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (keep < int(d.digits.size())) {
        const bool up = d.digits[size_t(keep)] >= '5';
        d.digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
            // Either every kept digit was 9 or none was kept, so a new 1 goes in front. 9.996 at
            // two decimals turns 999 into 1000 with exp 2, which is 10; 0.006 keeps no digit and
            // becomes 1 with exp -1, which is 0.01.
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                d.exp += 1;
            } else {
                d.digits[size_t(i)] += 1;
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exp = 0;
}

QString exponentText(int e) {
    return (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
           QStringLiteral("%1").arg(std::abs(e), 2, 10, QChar(u'0'));
}

// The limits are tested after rounding: for 16 bits 32767.4 is stored as 32767, while 32767.5 goes
// to the even 32768 and overflows. The finite test comes first because a NaN would pass both
// comparisons.
template <typename T> T roundChecked(double value, double lo, double hi) {
    if (!std::isfinite(value)) throw AppError(err::Overflow);
    const double r = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    if (r < lo || r > hi) throw AppError(err::Overflow);
    return T(r);
}

} // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // An "&" followed by neither H nor O falls through to readDecimal, which finds no digit and
    // gives 0.
    if (i + 1 < text.size() && text[i] == u'&') {
        const QChar k = text[i + 1].toUpper();
        if (k == u'H') return readRadix(text, i + 2, 16);
        if (k == u'O') return readRadix(text, i + 2, 8);
    }
    return readDecimal(text, i);
}

double LeadingNumberIgnoringBlanks(const QString& text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) compact += c;
    return readDecimal(compact, 0);
}

int16_t ToInt16(double value) {
    return roundChecked<int16_t>(value, -32768.0, 32767.0);
}
int32_t ToInt32(double value) {
    return roundChecked<int32_t>(value, -2147483648.0, 2147483647.0);
}

double ParseNumber(const QString& text, bool* ok) {
    const QByteArray s = text.trimmed().toLatin1();
    bool good = !s.isEmpty();
    double v = 0.0;
    if (good) {
        char* end = nullptr;
        v = std::strtod(s.constData(), &end);
        // The whole text must be used up, so "12abc" fails. strtod also accepts hexadecimal such
        // as 0x1F, hence the refusal of any x.
        good = end && *end == '\0' && s.indexOf('x') < 0 && s.indexOf('X') < 0;
        // strtod also reads "inf" and "nan"; those are not numbers a user typed.
        if (good && !std::isfinite(v)) good = false;
    }
    if (ok) *ok = good;
    return good ? v : 0.0;
}

std::optional<QString> DecimalText(const QString& text, bool* overflow) {
    if (overflow) *overflow = false;
    const QString s = text.trimmed();
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto digit = [&](qsizetype at) {
        return at < n && s[at] >= QLatin1Char('0') && s[at] <= QLatin1Char('9');
    };
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    // The digits are collected without their point, and point holds how many stand before it; an
    // exponent only moves point. "1.5E3" collects 15 with point 1, the exponent makes it 4, and
    // two zeros are added to give 1500.
    QString digits;
    qsizetype point = 0;
    for (; digit(i); ++i) digits += s[i];
    point = digits.size();
    if (i < n && s[i] == QLatin1Char('.'))
        for (++i; digit(i); ++i) digits += s[i];
    if (digits.isEmpty()) return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool below = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            below = s[i++] == QLatin1Char('-');
        if (!digit(i)) return std::nullopt;
        int exponent = 0;
        // Past 100 places any digit is out of range or gone; the cap keeps the text small.
        for (; digit(i); ++i) exponent = std::min(100, exponent * 10 + (s[i].unicode() - '0'));
        point += below ? -exponent : exponent;
    }
    if (i != n) return std::nullopt;
    // A point left of the first digit needs zeros in front: "1.5E-3" has 15 with point -2, which
    // becomes 0015 with point 0 and in the end 0.0015.
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (point > digits.size()) digits += QString(point - digits.size(), QLatin1Char('0'));
    QString whole = digits.left(point);
    QString fraction = digits.mid(point).left(28);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // The range applies to the number with its point taken out, so the decimals count towards its
    // size too. Leading zeros must go first: only then do the length and, at equal length, the
    // text comparison order by value.
    QString mantissa = whole + fraction;
    while (mantissa.startsWith(QLatin1Char('0'))) mantissa.remove(0, 1);
    static const QString largest = QStringLiteral("79228162514264337593543950335"); // 2^96 - 1
    if (mantissa.size() > largest.size() || (mantissa.size() == largest.size() && mantissa > largest)) {
        if (overflow) *overflow = true;
        return std::nullopt;
    }
    // An empty mantissa is zero, which takes no sign, so "-0.00" gives "0". CompareDecimalText
    // needs this, because it takes any "-" to mean less than a text without one.
    QString out = negative && !mantissa.isEmpty() ? QStringLiteral("-") : QString();
    out += whole;
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    return out;
}

int CompareDecimalText(const QString& a, const QString& b) {
    const bool negA = a.startsWith(QLatin1Char('-')), negB = b.startsWith(QLatin1Char('-'));
    if (negA != negB) return negA ? -1 : 1;
    const QString x = negA ? a.mid(1) : a, y = negB ? b.mid(1) : b;
    const qsizetype wx = x.indexOf(QLatin1Char('.')) < 0 ? x.size() : x.indexOf(QLatin1Char('.'));
    const qsizetype wy = y.indexOf(QLatin1Char('.')) < 0 ? y.size() : y.indexOf(QLatin1Char('.'));
    // Canonical texts have no leading zeros, so the longer whole part is the larger magnitude; with
    // equal whole parts the texts compare digit by digit.
    int magnitude = wx != wy ? (wx < wy ? -1 : 1) : x.compare(y);
    magnitude = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
    // Of two negative numbers the one with the larger magnitude is the smaller: -12 against -3 has
    // magnitude 1 and returns -1.
    return negA ? -magnitude : magnitude;
}

QString NumberToText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    Decimal15 d = toDecimal15(value);
    roundDigits(d, 15); // trims trailing zeros
    if (d.digits.empty()) return QStringLiteral("0");
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const int sciExp = d.exp - 1;
    const QString digits = QString::fromStdString(d.digits);
    // Plain form covers exponents from -4 to 14: 0.0001 stays as it is, while 0.00001 becomes
    // 1E-05 and 10^15 becomes 1E+15.
    if (sciExp >= 15 || sciExp < -4) {
        QString m = digits.left(1);
        if (digits.size() > 1) m += u'.' + digits.mid(1);
        return sign + m + exponentText(sciExp);
    }
    // The point can fall before, after or within the digits. With the digits 12, exp -1 gives
    // 0.012, exp 4 gives 1200 and exp 1 gives 1.2.
    if (d.exp <= 0) return sign + QStringLiteral("0.") + QString(-d.exp, u'0') + digits;
    if (d.exp >= digits.size()) return sign + digits + QString(d.exp - digits.size(), u'0');
    return sign + digits.left(d.exp) + u'.' + digits.mid(d.exp);
}

QString FormatNumber(double value, const QString& pattern) {
    Decimal15 d = toDecimal15(value);
    if (pattern.compare(QStringLiteral("Scientific"), Qt::CaseInsensitive) == 0) {
        roundDigits(d, 3);
        QString digits = QString::fromStdString(d.digits);
        if (digits.isEmpty()) return QStringLiteral("0.00E+00");
        // Rounding trimmed the trailing zeros, so 100 arrives as the single digit 1 and is filled
        // up again for 1.00E+02.
        digits = digits.leftJustified(3, u'0');
        return (d.negative ? QStringLiteral("-") : QString()) + digits.left(1) + u'.' + digits.mid(1, 2) +
               exponentText(d.exp - 1);
    }
    // Only the zeros of the pattern are counted, on either side of its first point; its other
    // characters have no effect on the result.
    const qsizetype point = pattern.indexOf(u'.');
    const int intDigits = int(point < 0 ? pattern.count(u'0') : pattern.left(point).count(u'0'));
    const int decDigits = int(point < 0 ? 0 : pattern.mid(point + 1).count(u'0'));
    // exp digits stand before the point, so exp plus the decimals is the number to keep. 12.345
    // with "0.00" keeps 4: 1234 followed by 5 goes up to 1235, shown as 12.35.
    roundDigits(d, d.exp + decDigits);
    const QString digits = QString::fromStdString(d.digits);
    // Whole part and fraction from the rounded digits.
    QString whole, frac;
    if (digits.isEmpty()) {
        whole = QStringLiteral("0");
    } else if (d.exp <= 0) {
        whole = QStringLiteral("0");
        frac = QString(-d.exp, u'0') + digits;
    } else {
        // The zeros trimmed by the rounding are put back: 1200 arrives as 12 with exp 4.
        whole = digits.left(d.exp).leftJustified(d.exp, u'0');
        frac = digits.mid(d.exp);
    }
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    // A pattern with no zero before its point drops the lone zero: 0.5 with ".00" gives ".50".
    if (whole == QStringLiteral("0") && intDigits == 0) whole.clear();
    whole = whole.rightJustified(intDigits, u'0');
    frac = frac.leftJustified(decDigits, u'0').left(decDigits);
    QString out = whole;
    if (decDigits > 0) out += u'.' + frac;
    // A negative value that rounds away to nothing shows no sign: -0.001 with "0.00" gives "0.00".
    if (d.negative && !digits.isEmpty()) out.prepend(u'-');
    return out;
}

} // namespace vb
