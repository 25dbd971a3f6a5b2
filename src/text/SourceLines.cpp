#include "text/SourceLines.h"

#include <algorithm>

namespace quillmark::text {

std::vector<SourceLine> splitLines(std::span<const std::uint8_t> bytes) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view text = all.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        lines.push_back({number++, text});
        start = next;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::string upperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return upper(x) == upper(y); });
}

std::uint32_t hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return 16;
}

ParsedNumber parseNumber(std::string_view token) {
    ParsedNumber number;
    if (!token.empty() && token.front() == '$') {
        token.remove_prefix(1);
        number.clean = !token.empty();
        for (const char c : token) {
            const std::uint32_t digit = hexDigitValue(c);
            number.clean = number.clean && digit < 16;
            number.value = (number.value << 4) | digit;
        }
        return number;
    }
    bool negative = false;
    std::size_t at = 0;
    if (at < token.size() && (token[at] == '-' || token[at] == '+')) {
        negative = token[at] == '-';
        ++at;
    }
    const std::size_t digitsAt = at;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') {
        number.value = number.value * 10u + static_cast<std::uint32_t>(token[at] - '0');
        ++at;
    }
    number.clean = at == token.size() && at > digitsAt;
    if (negative)
        number.value = 0u - number.value;
    return number;
}

} // namespace quillmark::text
