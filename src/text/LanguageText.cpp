#include "text/LanguageText.h"

#include "script/LanguageFile.h"
#include "text/SourceLines.h"

#include <array>
#include <charconv>
#include <optional>

namespace quillmark::text {
namespace {

// [ExtraNG] holds the engine extension's own strings, which the classic pair has no
// place for.
enum class Group { Generic, PSX, PC, ExtraNG };

// Only these spellings open a group: "[PSX Strings]" with a blank is a string.
std::optional<Group> groupHeader(std::string_view line) {
    const std::string_view header = trimBlanks(line);
    if (equalsIgnoringCase(header, "[ExtraNG]"))
        return Group::ExtraNG;
    if (equalsIgnoringCase(header, "[Strings]"))
        return Group::Generic;
    if (equalsIgnoringCase(header, "[PSXStrings]"))
        return Group::PSX;
    if (equalsIgnoringCase(header, "[PCStrings]"))
        return Group::PC;
    return std::nullopt;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// SCRIPT.EXE never finishes a file with an untagged string whose first word, without
// its apostrophes, has 26 letters or more.
bool firstWordHangsTheReference(std::string_view body) {
    int letters = 0;
    for (const char c : body) {
        if (c == '\'')
            continue;
        if (!isLetter(c))
            break;
        ++letters;
    }
    return letters >= 26;
}

// The value of a \x escape: every character up to the next blank, backslash or line
// end is a digit, any non-hex one counting as 16; the low byte is kept.
std::uint8_t hexRun(std::string_view body, std::size_t& at, bool& clean) {
    std::uint32_t value = 0;
    const std::size_t start = at;
    clean = true;
    while (at < body.size() && body[at] != ' ' && body[at] != '\\') {
        const std::uint32_t digit = hexDigitValue(body[at++]);
        clean = clean && digit < 16;
        value = (value << 4) | digit;
    }
    const std::size_t length = at - start;
    clean = clean && length >= 1 && length <= 2;
    return static_cast<std::uint8_t>(value & 0xFF);
}

// One string line -> its bytes (without the terminating zero), or nothing on error.
std::optional<Text> decodeString(std::string_view raw, int line, DiagnosticSink& sink,
                                 Engine engine) {
    const bool extension = engine == Engine::Extension;
    // SCRIPT.EXE: the tag runs to the first colon of the raw line, before comments and
    // TABs count. The extension's compiler: only when no blank comes before the colon,
    // and it trims what follows.
    std::string_view body = raw;
    const std::size_t colon = raw.find(':');
    const bool tagged =
        colon != std::string_view::npos &&
        (!extension || raw.substr(0, colon).find_first_of(" \t") == std::string_view::npos);
    if (tagged) {
        body = raw.substr(colon + 1);
        if (extension) {
            body = trimBlanks(body);
        } else if (colon == 0 || body.empty()) {
            // What SCRIPT.EXE writes for an empty tag or a tag with nothing after it.
            sink.warning(line, Message{MessageId::EmptyTag, {}});
            return Text("\x60\x10");
        }
    }
    if (!extension)
        while (!body.empty() && body.front() == '\t')
            body.remove_prefix(1);
    if (!extension && !tagged && firstWordHangsTheReference(body))
        sink.warning(line, Message{MessageId::LongFirstWord, {}});

    Text bytes;
    for (std::size_t at = 0; at < body.size();) {
        const char c = body[at];
        if (c == ';' || (c == '\t' && !extension))
            break;
        if (c != '\\') {
            bytes.push_back(c);
            ++at;
            continue;
        }
        const char code = at + 1 < body.size() ? body[at + 1] : '\0';
        at += 2;
        if (code == 'n') {
            bytes.push_back('\n');
        } else if (code == 't') {
            bytes.push_back('\t');
        } else if (code == 'x') {
            bool clean = true;
            const std::uint8_t value = hexRun(body, at, clean);
            if (!clean)
                sink.warning(line, Message{MessageId::IrregularHexEscape, {value}});
            if (value == 0)
                break; // a zero ends the string
            bytes.push_back(static_cast<char>(value));
        } else {
            sink.error(line, code == '\0'
                                 ? Message{MessageId::BackslashAtLineEnd, {}}
                                 : Message{MessageId::UnknownEscape, {std::string(1, code)}});
            return std::nullopt;
        }
    }
    if (bytes.find(kUnstorableStringByte) != Text::npos)
        sink.warning(line, Message{MessageId::UnstorableByteInString, {}});
    return bytes;
}

} // namespace

StringTable compileLanguageText(std::span<const std::uint8_t> source, DiagnosticSink& sink,
                                Engine engine, std::vector<int>* stringLines) {
    std::array<std::vector<Text>, 3> groups;
    std::array<std::vector<int>, 3> lines;
    std::optional<Group> group;
    bool extraNGTold = false;
    for (const SourceLine& line : splitLines(source)) {
        warnAboutLineEnds(line, sink);
        if (const auto header = groupHeader(line.text)) {
            group = header;
            // The extension's compile reads [ExtraNG] into the language file's block.
            if (*header == Group::ExtraNG && !extraNGTold && engine == Engine::Classic) {
                sink.warning(line.number, Message{MessageId::ExtraNGLeftOut, {}});
                extraNGTold = true;
            }
            continue;
        }
        if (group == Group::ExtraNG)
            continue;
        const std::string_view trimmed = trimBlanks(line.text);
        if (trimmed.empty() ||
            (trimmed.front() == ';' && line.text.find(':') == std::string_view::npos))
            continue;
        if (!group) {
            sink.warning(line.number, Message{MessageId::TextBeforeStrings, {}});
            continue;
        }
        auto bytes = decodeString(line.text, line.number, sink, engine);
        if (!bytes)
            continue;
        bytes->push_back('\0');
        groups[static_cast<std::size_t>(*group)].push_back(std::move(*bytes));
        lines[static_cast<std::size_t>(*group)].push_back(line.number);
    }

    StringTable table;
    const std::size_t total = groups[0].size() + groups[1].size() + groups[2].size();
    if (total > kMaxStrings) {
        sink.error(0, Message{MessageId::LanguageSourceTooManyStrings, {total, kMaxStrings}});
        return table;
    }
    table.NumGeneric = static_cast<std::int16_t>(groups[0].size());
    table.NumPSX = static_cast<std::int16_t>(groups[1].size());
    table.NumPC = static_cast<std::int16_t>(groups[2].size());
    for (auto& strings : groups)
        for (auto& text : strings)
            table.Strings.push_back(std::move(text));
    if (stringLines != nullptr)
        for (const auto& numbers : lines)
            stringLines->insert(stringLines->end(), numbers.begin(), numbers.end());
    return table;
}

std::vector<ExtraNgLine> extraNgLines(std::span<const std::uint8_t> source, DiagnosticSink& sink) {
    // The highest index whose stored value, 0x8000 + N, is not IGNORE's 0xFFFF.
    constexpr std::uint32_t kMaxExtraIndex = 0x7FFE;
    std::vector<ExtraNgLine> lines;
    bool inside = false;
    for (const SourceLine& line : splitLines(source)) {
        if (const auto header = groupHeader(line.text)) {
            inside = *header == Group::ExtraNG;
            continue;
        }
        const std::string_view text = trimBlanks(line.text);
        if (!inside || text.empty() || text.front() == ';')
            continue;
        const std::size_t colon = text.find(':');
        const std::string_view digits = trimBlanks(text.substr(0, colon));
        std::uint32_t index = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (colon == std::string_view::npos || digits.empty() || error != std::errc{} ||
            end != digits.data() + digits.size() || index > kMaxExtraIndex) {
            sink.error(line.number, Message{MessageId::NgExtraLineSyntax, {std::string(text)}});
            continue;
        }
        // The number is the string's tag: the rest reads as a string of the extension's
        // (escapes, a ';' comment, the blanks around it trimmed).
        auto decoded = decodeString(line.text, line.number, sink, Engine::Extension);
        if (!decoded)
            continue;
        lines.push_back({static_cast<std::uint16_t>(index), std::move(*decoded), line.number});
    }
    return lines;
}

} // namespace quillmark::text
