/*
 * Counts what an extension block holds, without wording any of it. A script block is split into
 * chunks, its layout is found from all of them together, and then each chunk is counted by tag;
 * options and level chunks are also decoded into commands, from which the word counts and the
 * declared plugins are taken. A language block goes through the same split, but there the first
 * chunk that decodes as extension strings is kept and the others are listed as raw. When the split
 * fails, the summary carries the size alone.
 */
#include "ng/BlockSummary.h"

#include "ng/CommandChunk.h"
#include "script/ExtensionBlock.h"

#include <algorithm>
#include <map>

namespace quillmark::ng {

namespace {

// The tags that do not make a chunk of the script's block raw by themselves. The extension
// strings' tag is left out, so such a chunk in this block is listed as raw.
bool knownTag(std::uint16_t tag) {
    return tag == ExtensionTag::Options || tag == ExtensionTag::Level ||
           tag == ExtensionTag::Control || tag == ExtensionTag::ImportedFile;
}

// A linear search over a vector, not a map, keeps the tags in the order they first occur: tags A,
// B, A give A 2, B 1.
void countTag(std::vector<TagCount>& counts, std::uint16_t tag) {
    const auto found = std::ranges::find(counts, tag, &TagCount::Tag);
    if (found == counts.end())
        counts.push_back({tag, 1});
    else
        ++found->Count;
}

// A raw chunk has no commands, so it yields Raw set, a count of 0 and no words. Row is read
// without a test: decoded commands have one.
SectionSummary sectionOf(const CommandChunk& chunk) {
    SectionSummary section;
    section.Raw = chunk.isRaw();
    section.Commands = chunk.Commands.size();
    // TriggerGroup= has two codes and one word: counted by word, as a builder writes it.
    std::map<std::string_view, std::size_t> words;
    for (const Command& command : chunk.Commands)
        ++words[command.Row->Word];
    // The map iterates in key order, which gives the byte order that Words promises.
    for (const auto& [word, count] : words)
        section.Words.push_back({word, count});
    return section;
}

// Resolves a stored string number. Below 0x8000 it is a position in `strings`; from 0x8000 up, the
// rest is matched against the Index each extension string carries, not its place in the list, so
// 0x8003 finds the string with Index 3 wherever it stands. Gives nothing when there is no such
// string.
std::optional<std::string> stringOf(std::uint32_t stored, std::span<const std::string> strings,
                                    std::span<const ExtraString> extra) {
    if (stored < 0x8000)
        return stored < strings.size() ? std::optional(strings[stored]) : std::nullopt;
    const auto found = std::ranges::find(
        extra, stored - 0x8000, [](const ExtraString& s) { return std::uint32_t{s.Index}; });
    return found != extra.end() ? std::optional(found->Text) : std::nullopt;
}

} // namespace

BlockSummary summarizeBlock(std::span<const std::uint8_t> block,
                            std::span<const std::string> strings,
                            std::span<const ExtraString> extra) {
    BlockSummary summary;
    summary.Bytes = block.size();
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return summary;
    summary.Splits = true;
    // Taken from the whole block before any chunk is decoded, since one chunk alone may not show
    // which layout the block uses.
    summary.BlockLayout = blockLayout(*chunks);
    for (std::size_t i = 0; i < chunks->size(); ++i) {
        const ExtensionChunk& chunk = (*chunks)[i];
        countTag(summary.Chunks, chunk.Tag);
        if (chunk.Tag == ExtensionTag::ImportedFile)
            summary.ImportedFiles.push_back(chunk.Data.size());
        if (!knownTag(chunk.Tag))
            summary.Raw.push_back({i, chunk.Tag, chunk.Data.size()});
        if (chunk.Tag != ExtensionTag::Options && chunk.Tag != ExtensionTag::Level)
            continue;
        const CommandChunk decoded = decodeCommandChunk(chunk, summary.BlockLayout);
        // Cannot list a chunk twice: the tags that reach this point are known ones, which the test
        // above leaves out.
        if (decoded.isRaw())
            summary.Raw.push_back({i, chunk.Tag, chunk.Data.size()});
        (chunk.Tag == ExtensionTag::Options ? summary.Options : summary.Levels)
            .push_back(sectionOf(decoded));
        // A raw chunk has no commands, so plugins in it are not listed. Arguments 0 and 1 exist
        // because decoding makes one argument per kind of the table row, and both kinds hold a
        // single word, so the casts to 16 bits lose nothing.
        for (const Command& command : decoded.Commands)
            if (command.Row->Code == kPluginCode) {
                // Plugin= id, name, ...: a Word and a String (a stored word each).
                const std::uint32_t name = command.Arguments[1].Value;
                summary.Plugins.push_back({static_cast<std::uint16_t>(command.Arguments[0].Value),
                                           static_cast<std::uint16_t>(name),
                                           stringOf(name, strings, extra)});
            }
    }
    return summary;
}

LanguageBlockSummary summarizeLanguageBlock(std::span<const std::uint8_t> block) {
    LanguageBlockSummary summary;
    summary.Bytes = block.size();
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return summary;
    summary.Splits = true;
    for (std::size_t i = 0; i < chunks->size(); ++i) {
        const ExtensionChunk& chunk = (*chunks)[i];
        // Only until one chunk has decoded: a later one is listed as raw even if it holds strings
        // too, so Strings never mixes two chunks.
        if (!summary.Decoded) {
            if (auto strings = decodeExtraStrings(chunk)) {
                summary.Decoded = true;
                summary.Strings = std::move(*strings);
                continue;
            }
        }
        summary.Raw.push_back({i, chunk.Tag, chunk.Data.size()});
    }
    return summary;
}

} // namespace quillmark::ng
