#pragma once

// The lexical pieces both text sources share: lines, blanks, numbers.

#include "text/Diagnostic.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

// The longest texts SCRIPT.EXE was seen to read correctly: one byte more hung it or
// made it look up a corrupted text.
constexpr std::size_t kMaxLineBytes = 511;
constexpr std::size_t kMaxNameBytes = 160;  // of a Name= text
constexpr std::size_t kMaxLegendBytes = 83; // of a Legend= text

struct SourceLine {
    int number = 0;   // 1-based, counted at LF
    std::string text; // as SCRIPT.EXE reads the line: without its end and dropped CRs
    // What SCRIPT.EXE reads otherwise than an editor shows it, for a warning.
    bool crInside = false;       // a CR stood inside the text and was dropped
    bool afterEndOfLine = false; // the line starts after a 0x1A or zero byte of line `number`
};

// Splits the bytes into lines as SCRIPT.EXE reads them: a line ends at LF, at the byte
// 0x1A and at a zero byte (the bytes after either are a line of their own, with the same
// number), and a CR is dropped wherever it stands, so CRLF and LF read alike; but the
// byte right after a dropped CR is taken as it is, so of a run of n CRs n div 2 stay in
// the text (CR CR LF is a CR at the end of the line).
std::vector<SourceLine> splitLines(std::span<const std::uint8_t> bytes);

// A warning where `line` holds a CR inside its text or follows a 0x1A or zero byte.
void warnAboutLineEnds(const SourceLine& line, DiagnosticSink& sink);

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
