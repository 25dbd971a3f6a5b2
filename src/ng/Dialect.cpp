/*
 * Text helpers shared by code that reads and writes the dialect: trimming, ASCII case folding and
 * number conversion, with no state and no use of the locale. parseNumber() refuses blanks, so
 * callers trim first; what hexText() writes, parseNumber() reads back to the same 32 bits.
 */
#include "ng/Dialect.h"

#include <algorithm>
#include <charconv>

namespace quillmark::ng {
namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// The result is a view into the caller's text and must not outlive it; a text of blanks alone
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), upper);
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, upper, upper);
}

std::optional<std::int32_t> parseNumber(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('#')) {
        const std::string_view digits = text.substr(1);
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Eight digits always fit 32 bits, so the length test also refuses nine digits with
        // leading zeros; the end test refuses leftovers such as the G of "$1G".
        if (digits.empty() || digits.size() > 8 || error != std::errc{} ||
            end != digits.data() + digits.size())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    // from_chars takes a '-' but no '+', and nothing else: exactly the dialect's form.
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string hexText(std::uint32_t value) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    std::string text = "$";
    text.append(digits, result.ptr);
    return upperAscii(text);
}

} // namespace quillmark::ng
