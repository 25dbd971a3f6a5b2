/*
 * Prints what the extension blocks of a script and of its language file hold, as plain report
 * lines on a stream. Each of the two entry points takes a summary from BlockSummary, stops early
 * when the block is empty or does not split, and otherwise prints the parts of the summary in a
 * fixed order. Both list their raw chunks through the same helper. The script report also needs
 * the language block's strings, since a plugin's name may be stored there. Nothing is kept between
 * calls.
 */
#include "ng/BlockReport.h"

#include "ng/BlockSummary.h"
#include "script/ExtensionBlock.h"

#include <iomanip>
#include <sstream>

namespace quillmark::ng {
namespace {

// Four digits at least, padded with zeros: 0x2 gives "0x0002". The prefix is written as text, so
// std::uppercase changes the digits and leaves the "x" small.
std::string hex(std::uint16_t value) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << value;
    return out.str();
}

struct ChunkKind {
    std::uint16_t Tag;
    const char* Name;
};
// Tags the report can put a name to. Having a name here does not mean the chunk was decoded:
// extension strings found in the script's block are named, yet listed as raw.
constexpr ChunkKind kChunkKinds[] = {
    {ExtensionTag::Options, "options"},      {ExtensionTag::Control, "control record"},
    {ExtensionTag::Level, "level"},          {ExtensionTag::ImportedFile, "imported file"},
    {kExtraStringsTag, "extension strings"},
};

std::string chunkKind(std::uint16_t tag) {
    for (const ChunkKind& kind : kChunkKinds)
        if (kind.Tag == tag)
            return kind.Name;
    // The number goes into the text so that two different unknown tags stay apart in the list of
    // chunks.
    return "unknown tag " + hex(tag);
}

// A chunk kept as read without being understood, so that a builder sees it.
void reportRawChunks(std::ostream& out, const std::vector<RawChunk>& raw, std::size_t chunkCount) {
    // Position counts from 0 and the report from 1: position 1 in a block of 4 chunks prints as
    // "raw chunk 2 of 4".
    for (const auto& chunk : raw)
        out << "raw chunk " << chunk.Position + 1 << " of " << chunkCount << " ("
            << chunkKind(chunk.Tag) << ", tag " << hex(chunk.Tag) << "): " << chunk.Bytes
            << " bytes kept as read, not decoded\n";
}

// "[Options]: 3 commands", then the count of each command word on one line.
void reportSection(std::ostream& out, const std::string& name, const SectionSummary& section) {
    out << name << ": ";
    // Must come before the count: a raw section holds no commands, so it would otherwise read as
    // "0 commands", like a section that is really empty.
    if (section.Raw) {
        out << "not decoded (its chunk is kept as read)\n";
        return;
    }
    out << section.Commands << (section.Commands == 1 ? " command\n" : " commands\n");
    // Without words the indented line would be blank, so a section of 0 commands ends here.
    if (section.Words.empty())
        return;
    out << "    ";
    for (std::size_t i = 0; i < section.Words.size(); ++i)
        out << (i == 0 ? "" : ", ") << section.Words[i].Word << " " << section.Words[i].Count;
    out << "\n";
}

} // namespace

void reportExtensionBlock(std::ostream& out, const ScriptDocument& document,
                          std::span<const std::string> levelNames,
                          std::span<const std::string> shownStrings) {
    out << "extension block: ";
    if (document.ExtensionBlock.empty()) {
        out << "none\n";
        return;
    }
    // Summarized before the script's block because its strings are an input there: a plugin name
    // stored as 0x8000 or more is looked up among them.
    const auto language = summarizeLanguageBlock(document.Texts.ExtensionBlock);
    const auto summary = summarizeBlock(document.ExtensionBlock, shownStrings, language.Strings);
    out << summary.Bytes << " bytes";
    // The size is known even for a block that does not split, but the other fields then still hold
    // their defaults, so nothing after this point may be printed.
    if (!summary.Splits) {
        out << " that do not split into chunks; kept as read, not decoded\n";
        return;
    }
    out << ", "
        << (summary.BlockLayout == Layout::Newer ? "newer layout (extension 1.3 and later)"
                                                 : "older layout (extension before 1.3)")
        << "\n";
    // The sum of the counts per tag, which is the number of chunks in the block. It is complete
    // only after the loop, and reportRawChunks needs it for its "of N".
    std::size_t chunkCount = 0;
    out << "chunks:";
    for (std::size_t i = 0; i < summary.Chunks.size(); ++i) {
        out << (i == 0 ? " " : ", ") << chunkKind(summary.Chunks[i].Tag) << " "
            << summary.Chunks[i].Count;
        chunkCount += summary.Chunks[i].Count;
    }
    out << "\n";
    for (const std::size_t bytes : summary.ImportedFiles)
        out << "imported file: " << bytes << " bytes\n";
    reportRawChunks(out, summary.Raw, chunkCount);

    for (const auto& options : summary.Options)
        reportSection(out, "[Options]", options);
    // The order of these tests matters. The first one keeps k inside document.Levels for the later
    // ones, and the title is named before its level record is looked at. The last branch reads
    // levelNames[k], so the caller must pass a name for each level that has a record, at the same
    // index as in the document.
    for (std::size_t k = 0; k < summary.Levels.size(); ++k) {
        std::string name;
        if (k >= document.Levels.size())
            name = "level chunk " + std::to_string(k) + " (no such level)";
        else if (k == 0)
            name = "[Title]";
        else if (!document.Levels[k].InfoEx)
            name = "level " + std::to_string(k) + " (no level record)";
        else
            name = "level " + std::to_string(k) + " " + levelNames[k];
        reportSection(out, name, summary.Levels[k]);
    }
    // Level chunks follow the levels by position: with a different count, levels run
    // the commands of their neighbours.
    if (summary.Levels.size() != document.Levels.size())
        out << "warning: " << summary.Levels.size() << " level chunks for "
            << document.Levels.size() << " levels (the title included); each level needs its own\n";

    // Name is set when the string was found. Otherwise the stored number tells where it was looked
    // for: 0x8005 prints as extension string 5, and 5 as string 5 of the language file.
    out << "plugins: " << summary.Plugins.size() << "\n";
    for (const auto& plugin : summary.Plugins) {
        out << "    plugin " << plugin.Id << ": ";
        if (plugin.Name)
            out << "\"" << *plugin.Name << "\"\n";
        else if (plugin.NameString >= 0x8000)
            out << "extension string " << plugin.NameString - 0x8000
                << " (the language file has no such string)\n";
        else
            out << "string " << plugin.NameString << " (no such string)\n";
    }
}

void reportLanguageBlock(std::ostream& out, std::span<const std::uint8_t> block,
                         const std::string& fileName) {
    out << fileName << " extension strings: ";
    if (block.empty()) {
        out << "none (no extension block)\n";
        return;
    }
    const auto summary = summarizeLanguageBlock(block);
    // Splitting and decoding fail separately: a block can split into chunks and still have no
    // chunk of strings that decodes, which the last branch below reports.
    if (!summary.Splits) {
        out << "unknown: its extension block of " << summary.Bytes
            << " bytes does not split into chunks; kept as read, not decoded\n";
        return;
    }
    if (summary.Decoded)
        out << summary.Strings.size() << ", block of " << summary.Bytes << " bytes decoded\n";
    else
        out << "unknown: its block of " << summary.Bytes
            << " bytes has no chunk of extension strings that decodes exactly\n";
    // In this summary a chunk is either the one decoded chunk of strings or an entry of Raw, so
    // the total is the raw chunks plus one if Decoded: 2 raw chunks beside decoded strings make 3.
    reportRawChunks(out, summary.Raw, summary.Raw.size() + (summary.Decoded ? 1 : 0));
}

} // namespace quillmark::ng
