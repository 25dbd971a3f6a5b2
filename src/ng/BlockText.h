#pragma once

// The extension blocks of a pair as the text of their sources, for an export: the lines
// of [Options] and of each level's section (SCRIPT.DAT's block), and the [ExtraNG]
// section of the language source (the language file's block), with whatever that text
// cannot say listed, so that the caller can tell it. Data only: the wording is the
// caller's.

#include "ng/CommandText.h"
#include "ng/ExtraStrings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark::ng {

enum class BlockLoss : std::uint8_t {
    // SCRIPT.DAT's block
    BlockDoesNotSplit,   // Count: the block's bytes; nothing of it is written
    RawChunk,            // Level, Tag, Count: an options or level chunk that does not decode
    OtherChunk,          // Tag, Count: a chunk no command writes (an imported file, a tag
                         // this program does not know)
    ControlFiller,       // Count: the control record's bytes, random filler a compile redraws
    FlagsWithoutCommand, // Level, Count: bits of a flags word that no on/off command sets
    OlderLayout,         // the commands are in the older releases' layout; a compile stores
                         // the newer one
    LevelChunkCount,     // Count: level chunks; they do not match the levels one to one
    // The language file's block
    LanguageBlockDoesNotSplit, // Count: the block's bytes; no string of it is written
    ExtraStringPadding,        // Index: zeros after the text other than the compiler's 1 or 2
    ExtraStringFile,           // Index, File: a text no line holds, written to a file of its own
};

struct BlockNote {
    BlockLoss Loss = BlockLoss::BlockDoesNotSplit;
    int Level = -1; // the level of a level chunk (0 for the title); -1 otherwise
    std::uint16_t Tag = 0;
    std::size_t Count = 0;
    std::uint16_t Index = 0;
    std::string File;

    friend bool operator==(const BlockNote&, const BlockNote&) = default;
};

struct ScriptBlockText {
    std::vector<std::string> Options;             // the lines of [Options]
    std::vector<std::vector<std::string>> Levels; // per level, the title first
    std::vector<BlockNote> Notes;
};

// The commands of SCRIPT.DAT's block (from "NG" to the end of the trailer) as lines,
// for a pair of `levelCount` levels. Level chunk k goes with level k; a level without one
// gets no lines, a chunk without a level is lost (LevelChunkCount).
ScriptBlockText scriptBlockText(std::span<const std::uint8_t> block, std::size_t levelCount,
                                const DialectContext& context);

// A text of the [ExtraNG] section written to a file of its own ("N: @file").
struct ExtraFile {
    std::string Name; // e.g. "ExtraNG_3.txt"
    std::string Text; // the string, lines ending CR LF as an editor writes them
};

struct LanguageBlockText {
    std::vector<std::string> Lines; // "N: text" or "N: @file", in stored order
    // Each string as its line writes it ("@ExtraNG_3.txt" for a file): the extension's
    // compiler looks a String argument's text up among these.
    std::vector<ExtraString> AsWritten;
    std::vector<ExtraFile> Files;
    std::vector<BlockNote> Notes;
};

// The extension strings of a language file's block (from "NG" to the end) as the lines
// of its source's [ExtraNG] section. A text that a line cannot hold as it is (line
// ends, control bytes, blanks at either end, a leading '@', a ';') goes to a file.
LanguageBlockText languageBlockText(std::span<const std::uint8_t> block);

// The extension strings of a language file's block: none for an empty block or one
// without a 0x800A chunk; nothing when the block does not split or its strings do not
// decode.
std::optional<std::vector<ExtraString>> extraStringsOfBlock(std::span<const std::uint8_t> block);

} // namespace quillmark::ng
