#pragma once

// One line of the extension's dialect read into the command it stores: the inverse of
// commandText(). This is the reading of a single command; the whole source (#INCLUDE,
// #DEFINE, '>' continuations, sections) is the text compiler's, which reads each
// command's line through here.
//
// "Word= a, b, c": the command word (any case), then the arguments, comma-separated; a
// ';' starts a comment. An argument is
//   - a number (decimal, or hexadecimal after '$' or '#'), a name (the constants, slot
//     and static names, the given plugins' constants; any case), or a sum or difference
//     of them ("BS_TG+10", "0-300"); IGNORE is -1. A name of a plugin in the first
//     argument of Customize=/Parameters= or the second of AssignSlot= also puts the
//     plugin's id in the high word, as the compiler does;
//   - for String arguments: IGNORE or '*' (-1), #N (string N of the language file),
//     !N (its extension string N), or a text, looked up as storedStringOf() says;
//   - for an on/off command: ENABLED or DISABLED.
// An empty argument is 0 and a missing last fixed argument -1 (FFFF), as the
// extension's compiler stores them. TriggerGroup= is code 46 when every value after the
// id fits a word (-32768 to 65535: IGNORE and -1 are the word FFFF), else 21; in the
// older layout always 21 with words.

#include "messages/Message.h"
#include "ng/CommandText.h"

#include <optional>
#include <string_view>

namespace quillmark::ng {

struct ParsedLine {
    std::optional<Command> Parsed; // the command, or nothing and Error says why
    Message Error;                 // only when Parsed is empty
};

ParsedLine parseCommandLine(std::string_view line, const DialectContext& context);

// A number argument's text read as its 32-bit value, as above (a #DEFINE's value is
// read so); nothing when it is no number, name or sum of them, or does not fit 32 bits.
std::optional<std::int32_t> readNumber(std::string_view text, const DialectContext& context);

} // namespace quillmark::ng
