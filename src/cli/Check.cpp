// quillmark-script check: what a binary pair holds, its extension block included.

#include "cli/Common.h"
#include "ng/BlockSummary.h"
#include "script/ExtensionBlock.h"

#include <iomanip>
#include <iostream>
#include <sstream>

namespace quillmark::cli {
namespace {

// A level's name for check's lines: its string, quoted, or why there is none.
std::string levelName(const ScriptDocument& document, std::size_t level) {
    const auto id = document.Levels[level].Info.StringID;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"x" + std::string&&` in
    // optimised builds.
    std::string name;
    if (id < document.Texts.Strings.size()) {
        name = '"';
        name += shown(document.Texts.Strings[id]);
        name += '"';
    } else {
        name = "name ";
        name += std::to_string(int{id});
        name += " (no such string)";
    }
    return name;
}

std::string hex(std::uint16_t value) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << value;
    return out.str();
}

std::string chunkKind(std::uint16_t tag) {
    switch (tag) {
    case ExtensionTag::Options:
        return "options";
    case ExtensionTag::Control:
        return "control record";
    case ExtensionTag::Level:
        return "level";
    case ExtensionTag::ImportedFile:
        return "imported file";
    case ng::kExtraStringsTag:
        return "extension strings";
    default:
        return "unknown tag " + hex(tag);
    }
}

// A chunk kept as read without being understood, so that a builder sees it.
void reportRawChunks(const std::vector<ng::RawChunk>& raw, std::size_t chunkCount) {
    for (const auto& chunk : raw)
        std::cout << "raw chunk " << chunk.Position + 1 << " of " << chunkCount << " ("
                  << chunkKind(chunk.Tag) << ", tag " << hex(chunk.Tag) << "): " << chunk.Bytes
                  << " bytes kept as read, not decoded\n";
}

// "[Options]: 3 commands", then the count of each command word on one line.
void reportSection(const std::string& name, const ng::SectionSummary& section) {
    std::cout << name << ": ";
    if (section.Raw) {
        std::cout << "not decoded (its chunk is kept as read)\n";
        return;
    }
    std::cout << section.Commands << (section.Commands == 1 ? " command\n" : " commands\n");
    if (section.Words.empty())
        return;
    std::cout << "    ";
    for (std::size_t i = 0; i < section.Words.size(); ++i)
        std::cout << (i == 0 ? "" : ", ") << section.Words[i].Word << " " << section.Words[i].Count;
    std::cout << "\n";
}

// SCRIPT.DAT's extension block: its chunks, the commands of each section, the plugins.
void reportExtensionBlock(const ScriptDocument& document) {
    std::cout << "extension block: ";
    if (document.ExtensionBlock.empty()) {
        std::cout << "none\n";
        return;
    }
    std::vector<std::string> strings;
    for (const auto& text : document.Texts.Strings)
        strings.push_back(shown(text));
    const auto language = ng::summarizeLanguageBlock(document.Texts.ExtensionBlock);
    const auto summary = ng::summarizeBlock(document.ExtensionBlock, strings, language.Strings);
    std::cout << summary.Bytes << " bytes";
    if (!summary.Splits) {
        std::cout << " that do not split into chunks; kept as read, not decoded\n";
        return;
    }
    std::cout << ", "
              << (summary.BlockLayout == ng::Layout::Newer
                      ? "newer layout (extension 1.3 and later)"
                      : "older layout (extension before 1.3)")
              << "\n";
    std::size_t chunkCount = 0;
    std::cout << "chunks:";
    for (std::size_t i = 0; i < summary.Chunks.size(); ++i) {
        std::cout << (i == 0 ? " " : ", ") << chunkKind(summary.Chunks[i].Tag) << " "
                  << summary.Chunks[i].Count;
        chunkCount += summary.Chunks[i].Count;
    }
    std::cout << "\n";
    for (const std::size_t bytes : summary.ImportedFiles)
        std::cout << "imported file: " << bytes << " bytes\n";
    reportRawChunks(summary.Raw, chunkCount);

    for (const auto& options : summary.Options)
        reportSection("[Options]", options);
    for (std::size_t k = 0; k < summary.Levels.size(); ++k) {
        std::string name;
        if (k >= document.Levels.size())
            name = "level chunk " + std::to_string(k) + " (no such level)";
        else if (k == 0)
            name = "[Title]";
        else if (!document.Levels[k].InfoEx)
            name = "level " + std::to_string(k) + " (no level record)";
        else
            name = "level " + std::to_string(k) + " " + levelName(document, k);
        reportSection(name, summary.Levels[k]);
    }
    // Level chunks follow the levels by position: with a different count, levels run
    // the commands of their neighbours.
    if (summary.Levels.size() != document.Levels.size())
        std::cout << "warning: " << summary.Levels.size() << " level chunks for "
                  << document.Levels.size()
                  << " levels (the title included); each level needs its own\n";

    std::cout << "plugins: " << summary.Plugins.size() << "\n";
    for (const auto& plugin : summary.Plugins) {
        std::cout << "    plugin " << plugin.Id << ": ";
        if (plugin.Name)
            std::cout << "\"" << *plugin.Name << "\"\n";
        else if (plugin.NameString >= 0x8000)
            std::cout << "extension string " << plugin.NameString - 0x8000
                      << " (the language file has no such string)\n";
        else
            std::cout << "string " << plugin.NameString << " (no such string)\n";
    }
}

// The language file's extension block: its extension strings.
void reportLanguageBlock(const std::vector<std::uint8_t>& block, const std::string& fileName) {
    std::cout << fileName << " extension strings: ";
    if (block.empty()) {
        std::cout << "none (no extension block)\n";
        return;
    }
    const auto summary = ng::summarizeLanguageBlock(block);
    if (!summary.Splits) {
        std::cout << "unknown: its extension block of " << summary.Bytes
                  << " bytes does not split into chunks; kept as read, not decoded\n";
        return;
    }
    if (summary.Decoded)
        std::cout << summary.Strings.size() << ", block of " << summary.Bytes << " bytes decoded\n";
    else
        std::cout << "unknown: its block of " << summary.Bytes
                  << " bytes has no chunk of extension strings that decodes exactly\n";
    reportRawChunks(summary.Raw, summary.Raw.size() + (summary.Decoded ? 1 : 0));
}

} // namespace

int check(const fs::path& scriptPath, const fs::path& languagePath) {
    const auto read = readPair(scriptPath, languagePath);
    if (!read)
        return kFailure;
    const ScriptDocument& document = *read;
    const auto& texts = document.Texts;
    std::cout << scriptPath.filename().string() << ": " << document.Levels.size()
              << " levels (the title included), " << document.FileNames.size()
              << " level file names\n";
    std::cout << "language files:";
    for (const auto& name : document.LanguageFiles)
        std::cout << " " << shown(name);
    std::cout << "\n";
    std::cout << languagePath.filename().string() << ": " << texts.NumGeneric << " strings, "
              << texts.NumPSX << " PlayStation strings, " << texts.NumPC << " PC strings\n";
    for (std::size_t i = 0; i < document.Levels.size(); ++i) {
        const auto& level = document.Levels[i];
        std::cout << "level " << i << ": ";
        if (!level.InfoEx) {
            std::cout << "(no level record)\n";
            continue;
        }
        std::cout << (i == 0 ? std::string("title") : levelName(document, i));
        if (level.Info.FileNameID < document.FileNames.size())
            std::cout << ", " << shown(document.FileNames[level.Info.FileNameID]);
        std::cout << ", audio " << int{level.Info.AudioTrack} << "\n";
    }
    reportExtensionBlock(document);
    reportLanguageBlock(document.Texts.ExtensionBlock, languagePath.filename().string());
    return kSuccess;
}

} // namespace quillmark::cli
