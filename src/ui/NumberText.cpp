#include "ui/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace quillmark::ui {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexDigit(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The text without blanks, as ASCII where it matters: other characters end a number anyway.
std::string withoutBlanks(QStringView text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        if (!isBlank(c))
            out.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7F');
    return out;
}

// The longest prefix of `s` of the form [sign] digits [. digits] [e [sign] digits],
// with at least one digit in the mantissa; 0 when there is none.
std::size_t numberPrefixLength(const std::string& s) {
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9')
            ++end;
        return end;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t end = digitsFrom(i);
    std::size_t mantissaDigits = end - i;
    if (end < s.size() && s[end] == '.') {
        const std::size_t fractionEnd = digitsFrom(end + 1);
        mantissaDigits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (mantissaDigits == 0)
        return 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = digitsFrom(exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

// For a number that a double cannot hold: whether it is too large (rather than too
// close to 0). Its decimal magnitude is the exponent plus the position of the first
// significant digit relative to the point; only the sign of that sum matters, so an
// exponent too long to read counts as its sign's extreme.
bool tooLargeForDouble(std::string_view number) {
    if (!number.empty() && number[0] == '-')
        number.remove_prefix(1);
    const std::size_t exponentAt = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = number.substr(exponentAt + 1);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (read.ec == std::errc::result_out_of_range)
            exponent = std::numeric_limits<long long>::max() / 2;
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
        return false; // all zeros: never out of range, but read as small to be safe
    const long long position = firstSignificant < point
                                   ? static_cast<long long>(point - firstSignificant)
                                   : -static_cast<long long>(firstSignificant - point - 1);
    return exponent + position > 0;
}

QString upperHex(std::uint32_t bits) {
    return QString::number(bits, 16).toUpper();
}

bool isHexPrefix(const std::string& s) {
    return s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h');
}

} // namespace

bool isLeadingNumberText(QStringView text) {
    const std::string s = withoutBlanks(text);
    if (isHexPrefix(s))
        return s.size() > 2 && std::all_of(s.begin() + 2, s.end(), [](char c) {
                   return hexDigit(QChar(static_cast<char16_t>(c))) >= 0;
               });
    return !s.empty() && numberPrefixLength(s) == s.size();
}

double leadingNumber(QStringView text) {
    const std::string s = withoutBlanks(text);
    if (isHexPrefix(s)) {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int digit = hexDigit(QChar(static_cast<char16_t>(s[i])));
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        return value;
    }
    const std::size_t length = numberPrefixLength(s);
    if (length == 0)
        return 0;
    // from_chars does not take a leading '+'.
    const std::size_t from = s[0] == '+' ? 1 : 0;
    double value = 0;
    const auto result = std::from_chars(s.data() + from, s.data() + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as 0; too large as the infinity of its sign,
        // which every width then clamps.
        if (!tooLargeForDouble(s.substr(from, length - from)))
            return 0;
        return s[from] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::int64_t wholeNumber(double value, std::int64_t min, std::int64_t max) {
    if (std::isnan(value))
        value = 0;
    // Clamp before converting: a double beyond the integer range has no conversion.
    const double clamped =
        std::clamp(std::nearbyint(value), static_cast<double>(min), static_cast<double>(max));
    return std::clamp(static_cast<std::int64_t>(clamped), min, max);
}

std::optional<double> numericValue(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    // The locale also reads "nan", "inf" and "infinity": words, not numbers.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int32_t leadingHex32(QStringView text, bool* clamped) {
    constexpr std::uint64_t kMax = 0xFFFFFFFFu;
    std::uint64_t value = 0;
    bool overflow = false;
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > kMax) {
            overflow = true;
            value = kMax;
        }
    }
    if (clamped != nullptr)
        *clamped = overflow;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

QString formatHex32(std::int32_t value) {
    return upperHex(static_cast<std::uint32_t>(value));
}

std::int16_t ParseHexWord(QStringView text) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), 4); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

QString FormatHexWord(std::int16_t value) {
    return upperHex(static_cast<std::uint16_t>(value));
}

} // namespace quillmark::ui
