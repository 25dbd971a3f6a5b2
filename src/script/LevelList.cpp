#include "script/LevelList.h"

#include "script/ExtensionBlock.h"
#include "script/ScriptError.h"

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

std::vector<std::size_t> levelChunkIndices(const std::vector<ExtensionChunk>& chunks) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].Tag == ExtensionTag::Level)
            indices.push_back(i);
    return indices;
}

// The chunks of the document's extension block, or nothing when it has none. Throws
// when the level chunks cannot follow a level added or removed: a block that does not
// split could hide them anywhere, and with more or fewer chunks than levels there is
// no telling which chunk belongs to which level.
std::optional<std::vector<ExtensionChunk>> chunksInStepWithLevels(const ScriptDocument& document) {
    if (document.ExtensionBlock.empty())
        return std::nullopt;
    auto chunks = splitExtensionBlock(document.ExtensionBlock);
    if (!chunks)
        throw ScriptError(ScriptErrorCode::ExtensionLevelsOutOfStep,
                          {MessageId::ExtensionBlockDoesNotSplit, {}});
    const std::size_t levelChunks = levelChunkIndices(*chunks).size();
    if (levelChunks != document.Levels.size())
        throw ScriptError(
            ScriptErrorCode::ExtensionLevelsOutOfStep,
            {MessageId::ExtensionLevelDataOutOfStep, {levelChunks, document.Levels.size()}});
    return chunks;
}

} // namespace

void addLevel(ScriptDocument& document) {
    assert(document.Levels.size() < kMaxLevels);
    auto chunks = chunksInStepWithLevels(document);
    std::vector<std::uint8_t> block;
    if (chunks) {
        // After the last level chunk; with none, before the imported files, which the
        // compiler always puts last.
        const auto levelChunks = levelChunkIndices(*chunks);
        std::size_t at = chunks->size();
        if (!levelChunks.empty())
            at = levelChunks.back() + 1;
        else
            while (at > 0 && (*chunks)[at - 1].Tag == ExtensionTag::ImportedFile)
                --at;
        chunks->insert(chunks->begin() + static_cast<std::ptrdiff_t>(at), emptyLevelChunk());
        block = joinExtensionBlock(*chunks);
    }
    document.Levels.emplace_back();
    if (chunks)
        document.ExtensionBlock = std::move(block);
}

void removeLevel(ScriptDocument& document, std::size_t level) {
    assert(level >= 1 && level < document.Levels.size());
    auto chunks = chunksInStepWithLevels(document);
    if (chunks) {
        const std::size_t at = levelChunkIndices(*chunks)[level];
        chunks->erase(chunks->begin() + static_cast<std::ptrdiff_t>(at));
        document.ExtensionBlock = joinExtensionBlock(*chunks);
    }
    document.Levels.erase(document.Levels.begin() + static_cast<std::ptrdiff_t>(level));
}

void removeFileName(ScriptDocument& document, std::size_t index) {
    assert(index < document.FileNames.size());
    document.FileNames.erase(document.FileNames.begin() + static_cast<std::ptrdiff_t>(index));
    for (LevelRecord& level : document.Levels) {
        assert(level.Info.FileNameID != index);
        if (level.Info.FileNameID > index)
            --level.Info.FileNameID;
    }
}

} // namespace quillmark
