#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vb {

// How a field value or a typed text becomes a number: leading blanks, tabs and line feeds are passed
// over, then an optional sign, digits with at most one "." and an optional exponent; "&H" and "&O"
// introduce hexadecimal and octal numbers. Reading stops at the first character that cannot continue
// the number; no leading number gives 0. The decimal point is "." whatever the locale.
double LeadingNumber(const QString& text);

// The rule for numbers typed into boxes: blanks, tabs and line feeds are ignored wherever they stand
// ("1 2.5" reads 12.5); no hexadecimal or octal prefixes.
double LeadingNumberIgnoringBlanks(const QString& text);

// A real stored into a 16-bit (32-bit) whole number: nearest, an exact half to the even neighbour;
// outside the range raises error 6.
int16_t ToInt16(double value);
int32_t ToInt32(double value);

// Strict C-locale parse of a whole numeric text (surrounding blanks allowed). ok is false when the
// text is not a number.
double ParseNumber(const QString& text, bool* ok);

// An exact decimal number (the run time's Decimal: up to 29 digits, at most 28 after the point) as
// canonical text: optional "-", the whole part without leading zeros, and "." with the fraction only
// where it is not zero ("-0012.500" gives "-12.5"; "1.5E3" gives "1500"). Digits past the 28th
// decimal place are dropped. nullopt when the text is not a number; *overflow is set (and nullopt
// returned) when it is beyond the range.
std::optional<QString> DecimalText(const QString& text, bool* overflow = nullptr);

// Orders two canonical decimal texts by value: negative, zero or positive.
int CompareDecimalText(const QString& a, const QString& b);

// The standard conversion of a double to text: up to 15 significant digits, no leading blank,
// scientific form ("1.5E+20", "1E-05") for very large or small magnitudes.
QString NumberToText(double value);

// A format pattern: a digit pattern such as "0.00", "000.00", "00.00", "0.000", or "Scientific"
// (two decimals, as 1.23E+02). Rounds the 15-digit decimal text half away from zero, so 12.345
// gives "12.35" although its binary value lies just below.
QString FormatNumber(double value, const QString& pattern);

// Window geometry: 1440 twips per inch at the screen's logical DPI.
constexpr double TwipsPerInch = 1440.0;
inline double TwipsToPixels(double twips, double dpi) {
    return twips * dpi / TwipsPerInch;
}
inline double PixelsToTwips(double pixels, double dpi) {
    return pixels * TwipsPerInch / dpi;
}

} // namespace vb
