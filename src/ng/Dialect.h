#pragma once

// The extension dialect's lexical rules that more than one part of this library uses:
// names are matched without regard to case (ASCII only: the dialect's names are),
// blanks around a text do not count, and numbers are decimal, or hexadecimal after '$' or '#'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::ng {

std::string upperAscii(std::string_view text);

// The text without its leading and trailing blanks (spaces, tabs, CRs and LFs).
std::string_view trimmed(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);

// A whole number as the dialect writes one: decimal with an optional '-', or '$' / '#'
// and up to 8 hexadecimal digits (a 32-bit pattern: "$FFFFFFFF" is -1). Nothing for
// anything else, blanks included, or a value that does not fit 32 bits.
std::optional<std::int32_t> parseNumber(std::string_view text);

// "$" and the value in upper-case hexadecimal digits, without leading zeros ("$2C").
std::string hexText(std::uint32_t value);

} // namespace quillmark::ng
