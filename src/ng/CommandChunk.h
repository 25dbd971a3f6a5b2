#pragma once

// The options chunk (0x800B) and the level chunks (0x800C) of SCRIPT.DAT's extension
// block as typed commands, and back to the very same words.
//
// A chunk is a list of commands, each a header word (code << 8 | n) and its n argument
// words, closed by the flags command (200 in the options chunk, 201 in a level chunk:
// one word, the bits of the on/off commands) and a zero word. Decoding types every
// argument by its command's kinds (CommandTable.h) and turns the flags word into the
// on/off commands it holds. Whatever does not decode exactly — an unknown code, words
// that do not fit the kinds, no flags command or terminator where they belong, bytes
// left over — keeps the chunk raw: its bytes as read, untouched. A decode is accepted
// only if encoding it gives back the same bytes, so no byte is ever lost or changed.

#include "ng/CommandTable.h"
#include "script/ExtensionBlock.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillmark::ng {

struct Argument {
    ArgKind Kind = ArgKind::Word;
    // Word, Slot, String: 0 to 0xFFFF (IGNORE, -1, is 0xFFFF); Long: all 32 bits, a
    // plugin's id in the high word included; Bool: 1 ENABLED, 0 DISABLED. 0 for arrays.
    std::uint32_t Value = 0;
    // Array: words; ArrayLong: Longs; ArrayNybble: values 0 to 15. Empty otherwise.
    std::vector<std::uint32_t> Items;

    friend bool operator==(const Argument&, const Argument&) = default;
};

struct Command {
    // Its row of the command table, of the layout of the block it belongs to (the older
    // layout has rows of its own for four commands); never null.
    const CommandRow* Row = nullptr;
    std::vector<Argument> Arguments; // one per kind of the row, in order

    friend bool operator==(const Command&, const Command&) = default;
};

struct CommandChunk {
    std::uint16_t Tag = ExtensionTag::Level; // ExtensionTag::Options or ::Level
    bool LongSize = false;                   // the size form as read
    // In stored order, then the on/off commands of the flags word, in table order. Only
    // the set bits tell: an on/off command whose value sets no bit (CRS= DISABLED) is
    // not seen again.
    std::vector<Command> Commands;
    // Bits of the flags word that no on/off command of this chunk sets, kept as read.
    std::uint16_t OtherFlags = 0;
    // The chunk's data as read when it does not decode exactly; Commands is then empty.
    std::optional<std::vector<std::uint8_t>> RawData;

    bool isRaw() const { return RawData.has_value(); }
    friend bool operator==(const CommandChunk&, const CommandChunk&) = default;
};

// The layout of a block's commands. Codes 43 or 46 anywhere mean the newer layout.
// Without them either could be: the block is in the older layout only when one of its
// AssignSlot=, Customize=, Parameters= or code-21 TriggerGroup= commands cannot be the
// newer form — its word count does not fit, or it would carry a plugin's id in a high
// word although no Plugin= line (43) declares one. Where both fit, the words are the
// same in either reading.
Layout blockLayout(std::span<const ExtensionChunk> chunks);

// The commands of an options or level chunk in the block's layout; raw for any other
// tag and for data that does not decode exactly.
CommandChunk decodeCommandChunk(const ExtensionChunk& chunk, Layout layout);

// The chunk's bytes: the raw data as read, or the commands, the flags command (the
// on/off commands' bits and OtherFlags) and the terminator. Nothing when a command
// cannot be stored: arguments that do not match its row's kinds, a value too large
// for its kind, more than 255 words, an on/off command of the other flags word, a tag
// that is neither options nor level.
std::optional<ExtensionChunk> encodeCommandChunk(const CommandChunk& chunk);

// One stored command's words, header first; nothing as above (and for an on/off
// command, which has no words of its own).
std::optional<std::vector<std::uint16_t>> encodeCommand(const Command& command);

// The command that `words` (the argument words of one stored command) are under
// `row`, or nothing when they do not fit its kinds.
std::optional<Command> decodeArguments(const CommandRow& row, std::span<const std::uint16_t> words);

} // namespace quillmark::ng
