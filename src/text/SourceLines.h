#pragma once

// The lexical pieces both text sources share: lines, blanks, numbers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

struct SourceLine {
    int number = 0;        // 1-based
    std::string_view text; // without its CR LF or LF
};

// Splits the bytes at LF; a CR before the LF is dropped, so CRLF and LF read alike.
std::vector<SourceLine> splitLines(std::span<const std::uint8_t> bytes);

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text);
std::string upperCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The value of a hex digit as SCRIPT.EXE takes it: any other character counts as 16.
std::uint32_t hexDigitValue(char c);

// A number as SCRIPT.EXE reads one: decimal with an optional sign and the digits up to
// the first other character ("12abc" is 12, "0x10" is 0, "-" is 0), or '$' and hex
// digits where any other character counts as 16 ("$1G" is 0x10). Every value wraps at
// 32 bits. `clean` tells whether the token was a well-formed number throughout.
struct ParsedNumber {
    std::uint32_t value = 0;
    bool clean = true;
};
ParsedNumber parseNumber(std::string_view token);

} // namespace quillmark::text
