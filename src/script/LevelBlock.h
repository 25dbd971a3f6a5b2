#pragma once

// One level's opcode block <-> its LevelRecord.

#include "script/ScriptDocument.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

// Decodes the bytes of one level block (exactly the block, nothing after it).
// levelIndex and fileOffset (the block's position in SCRIPT.DAT) only serve the
// error messages. The item tables are filled; Objects is left empty.
LevelRecord decodeLevelBlock(std::span<const std::uint8_t> block, std::size_t levelIndex,
                             std::size_t fileOffset);

// The same into `level`, a LevelRecord as default-constructed: the reader of the
// whole file decodes each level in its place in the document, not into a copy.
void decodeLevelBlock(std::span<const std::uint8_t> block, std::size_t levelIndex,
                      std::size_t fileOffset, LevelRecord& level);

// Encodes a level with the given item tables, in the editor's fixed emit order.
// Level 0 is written with the Title opcode, every other level with Level.
// Throws when an item or resident cutscene has no opcode, or the block would not
// fit the game's 1025-byte level buffer.
std::vector<std::uint8_t> encodeLevelBlock(const LevelRecord& level, const ItemTables& items,
                                           std::size_t levelIndex);

namespace detail {
class ByteWriter;
}

// Encodes a level as encodeLevelBlock() does, onto the end of `out`, and returns the
// size of its block: for the writer of the whole file, which needs no block of its own.
std::size_t appendLevelBlock(detail::ByteWriter& out, const LevelRecord& level,
                             const ItemTables& items, std::size_t levelIndex);

// Encodes a level with its own item tables.
inline std::vector<std::uint8_t> encodeLevelBlock(const LevelRecord& level,
                                                  std::size_t levelIndex) {
    return encodeLevelBlock(level, level, levelIndex);
}

} // namespace quillmark
