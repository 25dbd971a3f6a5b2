#pragma once

// The arguments of a classic command line as SCRIPT.EXE reads them, and the cut of a
// number to its field: what every command of the compiler reads its values with.

#include "text/Diagnostic.h"
#include "text/SourceLines.h"

#include <cstdint>
#include <string_view>

namespace quillmark::text {

// The arguments of one command line, read left to right. Numbers are separated by
// commas or blanks; an empty one between two commas is an error, as in SCRIPT.EXE.
class Arguments {
public:
    Arguments(std::string_view text, int line, DiagnosticSink& sink)
        : text_(text), line_(line), sink_(sink) {}

    // False (and an error) when no number is left.
    bool number(std::uint32_t& value) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] == ',') {
            sink_.error(line_, Message{MessageId::NumberExpected, {}});
            return false;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_]) && text_[at_] != ',')
            ++at_;
        const std::string_view token = text_.substr(start, at_ - start);
        const ParsedNumber parsed = parseNumber(token);
        if (!parsed.clean)
            sink_.warning(line_, Message{MessageId::NotAPlainNumber,
                                         {token, static_cast<std::int32_t>(parsed.value)}});
        value = parsed.value;
        skipSeparator();
        return true;
    }

    // The raw text up to the first of `stops` (or the end); a '.' stop skips on to the
    // next comma, as an item's name ends at either.
    std::string_view textUntil(std::string_view stops) {
        const std::size_t start = at_;
        while (at_ < text_.size() && stops.find(text_[at_]) == std::string_view::npos)
            ++at_;
        const std::string_view text = text_.substr(start, at_ - start);
        while (at_ < text_.size() && text_[at_] != ',')
            ++at_;
        if (at_ < text_.size())
            ++at_;
        return text;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }
    void skipSeparator() {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == ',')
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_;
    DiagnosticSink& sink_;
};

// A name as SCRIPT.EXE splits it off its field: leading TABs skipped, ended by the next
// TAB (a ';' has ended the line already); blanks belong to the name.
std::string_view splitName(std::string_view field);

// A number cut to its field, with a warning when it does not fit.
std::uint8_t toByte(std::uint32_t value, int line, DiagnosticSink& sink);
std::int16_t toWord(std::uint32_t value, int line, DiagnosticSink& sink);

} // namespace quillmark::text
