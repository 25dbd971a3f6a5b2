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

// The extension's commands in the command list of an options or level chunk: a header
// word (code << 8) | n and its n argument words per command, then a zero word. The
// list's last command is the flags word (command 200 or 201, one word): the on/off
// commands are its set bits, one bit each, not records of their own, so each set bit
// counts as one command. 0 for a list that does not walk to its zero word and end there.
std::size_t commandsOfList(std::span<const std::uint8_t> data) {
    if (data.size() % 2 != 0)
        return 0;
    const auto word = [&](std::size_t i) {
        return static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    };
    const std::size_t words = data.size() / 2;
    std::size_t commands = 0;
    std::optional<std::uint16_t> lastSingleWord; // the argument of the last command, if one
    std::size_t at = 0;
    while (at < words && word(at) != 0) {
        const std::size_t count = word(at) & 0xFFu;
        if (count == 0 || count > words - at - 1)
            return 0;
        lastSingleWord = count == 1 ? std::optional(word(at + 1)) : std::nullopt;
        ++commands;
        at += 1 + count;
    }
    if (at + 1 != words)
        return 0; // no zero word, or words after it
    if (!lastSingleWord)
        return commands;
    return commands - 1 + static_cast<std::size_t>(std::popcount(*lastSingleWord));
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
            commands += commandsOfList(chunk.Data);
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
