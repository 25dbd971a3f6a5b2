#pragma once

// The one place where text typed into a box becomes a number, and a number becomes
// the text a box shows. Three rules read numbers:
//   leadingNumber  - the longest leading part that reads as a number ("12abc" is 12);
//   wholeNumber    - that value rounded to nearest, halves to even, clamped to a width;
//   numericValue   - the whole text as a number in the user's locale, or nothing.
// Values outside a field's width are clamped, never wrapped.

#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <limits>
#include <optional>

namespace quillmark::ui {

// Blanks anywhere are ignored; a sign, a decimal point (always '.') and an exponent
// are allowed; a text that begins with "&H" is read as hexadecimal digits. A text
// that does not begin with a number reads as 0.
double leadingNumber(QStringView text);

// Whether the whole text, blanks aside, is one number by the leading-number rule:
// "12", "-3.5", "1e2", "&H1F" are; "", "12abc", "1e", "&H" are not.
bool isLeadingNumberText(QStringView text);

// `value` rounded to the nearest whole number (halves to the even neighbour) and
// clamped to [min, max]; NaN gives 0 clamped. The bounds are those of a field of at
// most 32 bits, which a double holds exactly.
std::int64_t wholeNumber(double value, std::int64_t min, std::int64_t max);

template <class T> T wholeNumberOf(double value) {
    return static_cast<T>(
        wholeNumber(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The whole text, blanks at either end aside, as a number written the locale's way;
// nothing for an empty or non-numeric text.
std::optional<double> numericValue(const QString& text, const QLocale& locale = QLocale());

// The leading hexadecimal digits of `text` (blanks ignored) as a 32-bit pattern; more
// digits than 32 bits hold give FFFFFFFF and set `clamped`. No leading digit gives 0.
std::int32_t leadingHex32(QStringView text, bool* clamped = nullptr);

// A 32-bit pattern in upper-case hexadecimal, no prefix, no leading zeros.
QString formatHex32(std::int32_t value);

// At most four leading hexadecimal digits as a 16-bit pattern ("FFFF" is -1); reading
// stops at the first other character; no leading digit gives 0.
std::int16_t ParseHexWord(QStringView text);

// The 16-bit pattern in upper-case hexadecimal without leading zeros (-1 is "FFFF").
QString FormatHexWord(std::int16_t value);

} // namespace quillmark::ui
