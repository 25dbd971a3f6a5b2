#pragma once

// Adding and removing levels. A level is more than its record when SCRIPT.DAT ends
// with an engine-extension block: the block holds one level chunk per level, in level
// order, and the extended engine finds a level's chunk by its position. So a level
// added or removed adds or removes its chunk at the same place; otherwise every later
// level would run the extension commands of its neighbour. (The control record's
// level count is derived data: the writer brings it up to date at every save.)

#include "script/ScriptDocument.h"

#include <cstddef>

namespace quillmark {

// Appends an empty level and, when there is an extension block, an empty level chunk
// right after the last level chunk. The caller keeps the level count within
// kMaxLevels. Throws ScriptError (ExtensionLevelsOutOfStep), changing nothing, when
// the block's level chunks cannot follow the levels.
void addLevel(ScriptDocument& document);

// Removes level `level` (1 or more: the title stays) and its level chunk. Throws
// like addLevel(), changing nothing.
void removeLevel(ScriptDocument& document, std::size_t level);

// Removes file name `index`, which no level may use, from the file-name table. The
// levels that use a later name follow it down one place, so that every level keeps
// the file it had.
void removeFileName(ScriptDocument& document, std::size_t index);

} // namespace quillmark
