#pragma once

// The engine extension's commands as data: one row per command of data/ng/commands.tsv
// (generated from it at build time), with the argument kinds that say how each
// argument is stored in a chunk's words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillmark::ng {

// How an argument is stored (16-bit little-endian words):
//   Word, Slot, String  one word (String: a language-file string index, or 0x8000 + the
//                       index of one of the language file's own extension strings)
//   Long                two words, low word first
//   Array               every remaining word
//   ArrayLong           every remaining pair of words, each a Long
//   ArrayNybble         a count byte, then two 4-bit values per byte (low half first),
//                       padded with zero to a whole word
//   Bool                ENABLED/DISABLED of an on/off command: no words of its own, bits
//                       of the flags word that closes the chunk
enum class ArgKind : std::uint8_t { Word, Slot, Long, String, Array, ArrayLong, ArrayNybble, Bool };

inline constexpr std::size_t kMaxArguments = 15; // TestPosition=

// The releases of the extension before 1.3 stored four commands differently, and had
// no codes 43 (Plugin=) and 46 (word TriggerGroup=). A file has no version stamp: see
// blockLayout() in CommandChunk.h.
enum class Layout : std::uint8_t { Newer, Older };

struct CommandRow {
    std::uint8_t Code = 0; // 0: an on/off command, which has no record of its own
    std::string_view Word; // "Customize=", as the dialect spells it
    int MaxPerSection = 0; // how many one section may hold; -1: no limit
    bool OptionsOnly = false;
    std::uint8_t ArgumentCount = 0;
    std::array<ArgKind, kMaxArguments> Kinds{}; // the first ArgumentCount are the arguments
    // On/off commands: the flags-word bit that ENABLED sets and the one that DISABLED
    // sets (0: none). The options chunk's flags word (command 200) holds those of the
    // options-only ones, each level chunk's (command 201) those of the others.
    std::uint16_t EnabledBit = 0;
    std::uint16_t DisabledBit = 0;

    std::span<const ArgKind> arguments() const { return {Kinds.data(), ArgumentCount}; }
    bool isSwitch() const { return Code == 0; }
};

// The closing command of the options chunk and of each level chunk: one word, the
// flags of the on/off commands.
inline constexpr std::uint8_t kOptionsFlagsCode = 200;
inline constexpr std::uint8_t kLevelFlagsCode = 201;

// The TriggerGroup= codes: 46 when every value fits a word, else 21 (a Word id, then
// Long triples); in the older layout only 21, with word triples.
inline constexpr std::uint8_t kTriggerGroupLongCode = 21;
inline constexpr std::uint8_t kTriggerGroupWordCode = 46;
inline constexpr std::uint8_t kPluginCode = 43;
// ImportFile=: a chunk of its own (0x801F), not a command of the options chunk.
inline constexpr std::uint8_t kImportFileCode = 202;
inline constexpr std::uint8_t kAssignSlotCode = 1;
inline constexpr std::uint8_t kCustomizeCode = 20;
inline constexpr std::uint8_t kParametersCode = 27;

// Every row of commands.tsv, in its order (the newer layout).
std::span<const CommandRow> commandTable();

// The row of a stored command code in the given layout; nullptr for a code no command
// of that layout has (and for 0, 200 and 201, which are no stored commands of their own).
const CommandRow* rowForCode(std::uint8_t code, Layout layout);

// The row a command word names, matched without regard to case; nullptr when the word
// is no command of the extension (or, in the older layout, Plugin=). TriggerGroup=
// gives code 46 in the newer layout: a compiler takes 21 when a value does not fit a
// word.
const CommandRow* rowForWord(std::string_view word, Layout layout);

// The on/off commands whose bits the flags word of command `flagsCode` (200 or 201)
// holds, in table order.
std::span<const CommandRow* const> switchesOf(std::uint8_t flagsCode);

} // namespace quillmark::ng
