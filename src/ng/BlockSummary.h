#pragma once

// What an extension block holds, counted for a report: its chunks by tag, those that
// stay raw, the commands of each section by command word, the plugins it declares; and
// the language file's extension strings. Data only: the wording is the caller's.

#include "ng/CommandTable.h"
#include "ng/ExtraStrings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::ng {

struct TagCount {
    std::uint16_t Tag = 0;
    std::size_t Count = 0;

    friend bool operator==(const TagCount&, const TagCount&) = default;
};

// A chunk kept as read without being understood: an options or level chunk that does
// not decode exactly, or a chunk of a tag this program does not know.
struct RawChunk {
    std::size_t Position = 0; // among the block's chunks, from 0
    std::uint16_t Tag = 0;
    std::size_t Bytes = 0; // its data, after the tag

    friend bool operator==(const RawChunk&, const RawChunk&) = default;
};

struct WordCount {
    std::string_view Word; // as the command table spells it ("Customize=")
    std::size_t Count = 0;

    friend bool operator==(const WordCount&, const WordCount&) = default;
};

// The options chunk or one level chunk.
struct SectionSummary {
    bool Raw = false;             // its chunk did not decode: no commands are counted
    std::size_t Commands = 0;     // the decoded commands, on/off commands included
    std::vector<WordCount> Words; // per command word, in the table's spelling, in byte order

    friend bool operator==(const SectionSummary&, const SectionSummary&) = default;
};

// One Plugin= command: its id, and its name, a String argument.
struct DeclaredPlugin {
    std::uint16_t Id = 0;
    std::uint16_t NameString = 0;    // as stored: an index, or 0x8000 + an extension string's
    std::optional<std::string> Name; // the string it addresses, when there is one

    friend bool operator==(const DeclaredPlugin&, const DeclaredPlugin&) = default;
};

struct BlockSummary {
    std::size_t Bytes = 0;
    bool Splits = false; // false: the block does not split into chunks; nothing else is known
    Layout BlockLayout = Layout::Newer;
    std::vector<TagCount> Chunks;           // per tag, in the order the tags first occur
    std::vector<std::size_t> ImportedFiles; // the data size of each imported-file chunk
    std::vector<RawChunk> Raw;
    std::vector<SectionSummary> Options; // one per options chunk (every real block has one)
    std::vector<SectionSummary> Levels;  // level chunk k: level k (0 is the title)
    std::vector<DeclaredPlugin> Plugins; // in stored order

    friend bool operator==(const BlockSummary&, const BlockSummary&) = default;
};

// The summary of SCRIPT.DAT's extension block (from "NG" to the end of its trailer).
// `strings` (the language file's strings, all groups in file order) and `extra` (its
// extension strings) name the plugins; either may be empty.
BlockSummary summarizeBlock(std::span<const std::uint8_t> block,
                            std::span<const std::string> strings,
                            std::span<const ExtraString> extra);

struct LanguageBlockSummary {
    std::size_t Bytes = 0;
    bool Splits = false;
    // True when the block holds an extension-strings chunk and it decodes exactly.
    bool Decoded = false;
    std::vector<ExtraString> Strings; // those of the first such chunk
    std::vector<RawChunk> Raw;        // chunks other than a decoded extension-strings chunk

    friend bool operator==(const LanguageBlockSummary&, const LanguageBlockSummary&) = default;
};

// The summary of a language file's extension block.
LanguageBlockSummary summarizeLanguageBlock(std::span<const std::uint8_t> block);

} // namespace quillmark::ng
