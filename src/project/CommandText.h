#pragma once

// The command lines of a source as the write-back reads and rewrites them: a line's word
// and arguments, its values and where each stands, a command continued with '>' over
// several lines, a language source's string line. Inside src/project only.

#include "text/DialectSource.h"
#include "text/LanguageText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::project::detail {

// A command line cut as the write-back reads it: its word (upper case) and arguments.
struct Command {
    std::string Word;
    std::string Args; // after the '=', trimmed
};

Command commandOf(std::string_view text);

// A value of an argument list and where it stands in it.
struct Token {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// Values are separated by commas and blanks, as the compilers read them.
std::vector<Token> tokensOf(std::string_view args);
std::string_view tokenText(std::string_view args, const Token& token);

// The first value of a command line (a TriggerGroup's number, an Animation's).
std::string firstValue(const text::DialectLine& line);

// A line without its comment.
std::string_view codeOf(std::string_view line);

// Whether the line goes on in the next one: its text (without its comment) ends in '>'.
bool continues(std::string_view line);

// The author's command (`lines`: its physical lines, one unless continued) with its
// arguments changed as the export's changed from `before` to `after`: only the values
// that differ, in place, when the author's lines and both exports hold as many values;
// for a command over several lines whose values change in number, also those past the
// new count removed and those past the old one added after the last (a line left
// without values: blank); else, for a command on one line, the whole argument list after
// the author's blanks. Comments, blanks and the word stay, and the '>' where values stay
// after it. Nothing when it cannot be done in place.
std::optional<std::vector<std::string>> rewritten(std::vector<std::string> lines,
                                                  const Command& before, const Command& after);

// The language source's line `line` (a string) with the text `body` in place of its own:
// the author's tag kept, and a comment after the string.
std::string stringRewritten(std::string_view line, std::size_t index, std::string_view body,
                            text::Engine engine);

} // namespace quillmark::project::detail
