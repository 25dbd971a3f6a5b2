/*
 * Cuts a source's bytes into numbered lines and supplies text helpers for trimming, ASCII case and
 * numbers. splitLines reports nothing itself: it marks odd line ends on the lines, and
 * warnAboutLineEnds turns the marks into warnings. The helpers keep no state, and trimBlanks
 * returns a view into its caller's text, which must outlive it.
 */
#include "text/SourceLines.h"

#include <algorithm>

namespace quillmark::text {

std::vector<SourceLine> splitLines(std::span<const std::uint8_t> bytes) {
    std::vector<SourceLine> lines;
    SourceLine current;
    current.number = 1;
    bool crPending = false; // a CR was dropped; it stood inside the text if more follows
    bool open = false;      // bytes of `current` have been read since its last end
    for (const std::uint8_t byte : bytes) {
        open = true;
        // SCRIPT.EXE takes the byte after a dropped CR as it is: a second CR stays.
        if (byte == '\r' && !crPending) {
            crPending = true;
            continue;
        }
        if (byte == '\n' || byte == 0x1A || byte == 0) {
            const int number = current.number;
            lines.push_back(std::move(current));
            current = SourceLine{};
            current.number = byte == '\n' ? number + 1 : number;
            current.afterEndOfLine = byte != '\n';
            crPending = false;
            open = false;
            continue;
        }
        // crPending is still set here when something other than a line end followed the CR: "A",
        // CR, CR, LF gives the text A plus one CR, marked crInside.
        current.crInside = current.crInside || crPending;
        crPending = false;
        current.text.push_back(static_cast<char>(byte));
    }
    // Keeps a last line that has no end of its own; a source ending in LF gets no extra empty
    // line.
    if (open)
        lines.push_back(std::move(current));
    return lines;
}

void warnAboutLineEnds(const SourceLine& line, DiagnosticSink& sink) {
    if (line.crInside)
        sink.warning(line.number, Message{MessageId::CrInsideLine, {}});
    if (line.afterEndOfLine && !trimBlanks(line.text).empty())
        sink.warning(line.number, Message{MessageId::TextAfterLineEnd, {}});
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
            // A character that is no hex digit clears clean but does not stop the loop, and its 16
            // spills into the digit before it: $2G gives 0x20 | 0x10 = 0x30.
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
    // There must be at least one digit and nothing after the digits: "12x" gives 12 but is not
    // clean, nor are "-" and an empty token.
    number.clean = at == token.size() && at > digitsAt;
    // Negation wraps around in unsigned arithmetic, so that a cast to signed reads -5 back as -5.
    if (negative)
        number.value = 0u - number.value;
    return number;
}

} // namespace quillmark::text
