#pragma once

// What the program has to tell (a fault of a file, a compiler's warning, what an export
// cannot say), as data: a code and its arguments. Each interface words it in its own
// language: the window in Italian, the command line in English. The words live in one
// catalogue per language (English.cpp, Italian.cpp), each message written once.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmark {

// Every message the libraries can give. The catalogues list them in this order.
enum class MessageId : std::uint16_t {
    // ---------------------------------------------------------------- shared words
    // A text given as it stands (a fault of the system, already in words).
    Verbatim,
    // A compiler's line: {1} is "FILE:LINE" (or "FILE"), {2} the message.
    ErrorAt,
    WarningAt,
    // What a load kept without reading it: {1} the file, {2} how many bytes, {3} from where.
    NoticeCutExtensionBlock,
    NoticeUnknownTrailingBytes,
    NoticeCutLanguageFileName,
    // What replacing file {1} would lose: the extension block's {2} bytes; {2} levels.
    LossExtensionBlock,
    LossLevels,

    // ---------------------------------------------------------------- script core
    // Faults of the binary pair: every ScriptError of src/script, and the pieces
    // that say where in a file they are.

    // (end of the script core's messages)

    // ---------------------------------------------------------------- text compiler
    // The compiler of SCRIPT.TXT and the language sources: every Diagnostic of
    // src/text but the exporter's.

    // (end of the text compiler's messages)

    // ---------------------------------------------------------------- text exporter
    // What an export to text cannot say: every ExportWarning of src/text.

    // (end of the text exporter's messages)

    // ---------------------------------------------------------------- extension commands
    // Reading one line of the engine extension's dialect: every error of src/ng's
    // CommandLine. {1} is the command word, {2} the argument's position where there is one.
    NgLineNoCommand,
    NgUnknownCommand,
    NgNotInOlderLayout,
    NgTooFewArguments,
    NgTooManyArguments,
    NgBadNumber,
    NgValueOutOfRange,
    NgBadSwitch,
    NgUnknownString,
    NgTooManyWords,

    // (end of the extension commands' messages)

    Count // not a message: how many there are
};

inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count);

enum class Language { English, Italian };

struct MessageArg;

// Message{MessageId::LevelTooLong, {level, size}}: the arguments in catalogue order.
struct Message {
    MessageId id = MessageId::Verbatim;
    // {1}, {2}, ... of the catalogues' texts, in order.
    std::vector<MessageArg> args;

    friend bool operator==(const Message&, const Message&);
};

// An argument: a text of its own (a number, a name, a file) or a message that is worded
// in the same language as the one that holds it (a table's name, where a fault is).
struct MessageArg {
    std::variant<std::string, Message> value;

    MessageArg(std::string text) : value(std::move(text)) {}
    MessageArg(std::string_view text) : value(std::string(text)) {}
    MessageArg(const char* text) : value(std::string(text)) {}
    MessageArg(Message inner) : value(std::move(inner)) {}
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) MessageArg(T number)
        : value(std::to_string(number)) {}

    friend bool operator==(const MessageArg&, const MessageArg&) = default;
};

inline bool operator==(const Message& a, const Message& b) {
    return a.id == b.id && a.args == b.args;
}

// The message in words. A {N|one|many} of the catalogue takes "one" when argument N
// is "1", else "many".
std::string render(const Message& message, Language language);

// What a list of `count` messages of this kind is called when the window groups them
// ("37 comandi dell'estensione ignorati"); "" for kinds that are never grouped.
std::string groupCaption(MessageId id, std::size_t count, Language language);

// The catalogues themselves, for the tests that hold them against each other.
struct CatalogueEntry {
    MessageId id;
    std::string_view text;
    std::string_view group; // {1} is the count; "" when never grouped
};
const CatalogueEntry& catalogueEntry(MessageId id, Language language);

} // namespace quillmark
