#include "script/ReplacementLoss.h"

#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"
#include "script/ScriptIo.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <optional>

namespace quillmark {
namespace {

// What a SCRIPT.DAT holds that a replacement may lose; all 0 for bytes that are no
// readable SCRIPT.DAT.
struct ScriptCounts {
    std::size_t Levels = 0; // the title included
    // The levels after the title that have a level record (and so a level file to load).
    std::size_t LevelsWithAFile = 0;
};

ScriptCounts scriptCounts(std::span<const std::uint8_t> script) {
    try {
        const ScriptDocument document = readScriptFile(script);
        return {document.Levels.size(),
                static_cast<std::size_t>(
                    std::count_if(document.Levels.begin() + 1, document.Levels.end(),
                                  [](const LevelRecord& level) { return level.InfoEx; }))};
    } catch (const std::exception&) {
        return {};
    }
}

// The extension's commands of an options or level chunk. The list's last command is the
// flags word (command 200 or 201, one word): the on/off commands are its set bits, one
// bit each, not records of their own, so each set bit counts as one command. 0 for a
// chunk whose list does not walk.
std::size_t commandsOf(const ExtensionChunk& chunk) {
    const auto commands = storedCommands(chunk);
    if (!commands || commands->empty())
        return 0;
    const StoredCommand& last = commands->back();
    if (last.Arguments.size() != 1)
        return commands->size();
    return commands->size() - 1 + static_cast<std::size_t>(std::popcount(last.Arguments.front()));
}

// The extension's commands of every options and level chunk of the block that ends
// `script`; 0 without a block, or with one that does not split into chunks.
std::size_t extensionCommands(std::span<const std::uint8_t> script) {
    const std::size_t size = extensionBlockSize(script);
    if (size == 0)
        return 0;
    const auto chunks = splitExtensionBlock(script.last(size));
    if (!chunks)
        return 0;
    std::size_t commands = 0;
    for (const ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Options || chunk.Tag == ExtensionTag::Level)
            commands += commandsOf(chunk);
    return commands;
}

// The strings of a language file, all groups; 0 for bytes that are no language file.
std::size_t stringCount(std::span<const std::uint8_t> language) {
    try {
        return readLanguageFile(language).Strings.size();
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::vector<ReplacementLoss> replacementLosses(PairFile file,
                                               std::span<const std::uint8_t> oldBytes,
                                               std::span<const std::uint8_t> newBytes) {
    std::vector<ReplacementLoss> losses;
    const auto lose = [&](LossKind kind, std::size_t lost) {
        losses.push_back({kind, lost, oldBytes.size(), newBytes.size(), 0, 0});
    };
    const auto loseCount = [&](LossKind kind, std::size_t oldCount, std::size_t newCount) {
        if (newCount < oldCount)
            losses.push_back(
                {kind, oldCount - newCount, oldBytes.size(), newBytes.size(), oldCount, newCount});
    };
    const std::size_t newBlock = extensionBlockSize(newBytes);
    if (const std::size_t block = extensionBlockSize(oldBytes); block != 0 && newBlock == 0)
        lose(LossKind::ExtensionBlock, block);
    if (oldBytes.empty())
        return losses;
    if (file == PairFile::Script) {
        const ScriptCounts old = scriptCounts(oldBytes);
        const ScriptCounts written = scriptCounts(newBytes);
        if (old.LevelsWithAFile != 0 && written.LevelsWithAFile == 0)
            lose(LossKind::Levels, old.LevelsWithAFile);
        loseCount(LossKind::FewerLevels, old.Levels, written.Levels);
        if (newBlock != 0)
            loseCount(LossKind::FewerExtensionCommands, extensionCommands(oldBytes),
                      extensionCommands(newBytes));
    } else {
        loseCount(LossKind::FewerStrings, stringCount(oldBytes), stringCount(newBytes));
    }
    return losses;
}

} // namespace quillmark
