#include "script/ReplacementLoss.h"

#include "script/ExtensionBlock.h"
#include "script/ScriptIo.h"

#include <algorithm>
#include <exception>

namespace quillmark {
namespace {

// The levels after the title that have a level record (and so a level file to load),
// or 0 for bytes that are no readable SCRIPT.DAT.
std::size_t levelsWithAFile(std::span<const std::uint8_t> script) {
    try {
        const ScriptDocument document = readScriptFile(script);
        return static_cast<std::size_t>(
            std::count_if(document.Levels.begin() + 1, document.Levels.end(),
                          [](const LevelRecord& level) { return level.InfoEx; }));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::vector<ReplacementLoss> replacementLosses(PairFile file,
                                               std::span<const std::uint8_t> oldBytes,
                                               std::span<const std::uint8_t> newBytes) {
    std::vector<ReplacementLoss> losses;
    const ReplacementLoss sizes{LossKind::ExtensionBlock, 0, oldBytes.size(), newBytes.size()};
    if (const std::size_t block = extensionBlockSize(oldBytes);
        block != 0 && extensionBlockSize(newBytes) == 0) {
        ReplacementLoss& loss = losses.emplace_back(sizes);
        loss.Lost = block;
    }
    if (file == PairFile::Script && !oldBytes.empty()) {
        if (const std::size_t levels = levelsWithAFile(oldBytes);
            levels != 0 && levelsWithAFile(newBytes) == 0) {
            ReplacementLoss& loss = losses.emplace_back(sizes);
            loss.Kind = LossKind::Levels;
            loss.Lost = levels;
        }
    }
    return losses;
}

} // namespace quillmark
