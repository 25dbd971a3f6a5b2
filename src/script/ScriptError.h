#pragma once

#include "messages/Message.h"

#include <stdexcept>
#include <string>

namespace quillmark {

// Why a pair could not be read or saved. The numbers are stable: the user sees them
// in "Errore <number>" messages and may quote them in a bug report.
enum class ScriptErrorCode : int {
    Truncated = 101,     // the file ends before the data it announces
    BadHeader = 102,     // a header field holds a value the format does not allow
    BadOffsets = 103,    // an offset table that is not in ascending order, or a length past the end
    TableFull = 104,     // more entries than a table of the format can hold
    MissingEnd = 105,    // a Level or Title opcode not followed by End
    TrailingBytes = 106, // bytes the format has no place for
    ValueOutOfRange = 107, // a value too large for its field when saving
    NoOpcode = 108,        // an item or cutscene the level-block format cannot express
    BlockTooLong = 109,    // an encoded level block over 1025 bytes
    // A level added or removed while the extension block's level chunks cannot follow
    // (the block does not split, or it has not one level chunk per level).
    ExtensionLevelsOutOfStep = 110,
};

// The one error type of the script core. Its message says what is wrong and where
// (file, offset, level, table), as data each interface words in its own language;
// what() holds it in English, for whoever catches it as a std::exception.
class ScriptError : public std::runtime_error {
public:
    ScriptError(ScriptErrorCode code, Message message)
        : std::runtime_error(render(message, Language::English)), code_(code),
          message_(std::move(message)) {}

    ScriptErrorCode code() const noexcept { return code_; }
    int number() const noexcept { return static_cast<int>(code_); }
    const Message& message() const noexcept { return message_; }
    std::string description(Language language) const { return render(message_, language); }

private:
    ScriptErrorCode code_;
    Message message_;
};

// The game's own wording for a level block whose Level or Title opcode is not
// followed by End; shown to the user as it stands.
inline constexpr const char* kMissingEndMessage = "Error: 0x83 opcode (End-of-data) not found!";

} // namespace quillmark
