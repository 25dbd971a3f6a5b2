#pragma once

// Loading and saving a script pair on disk, over the byte readers and writers of the
// script core. Both commands are all-or-nothing: a load that fails returns only the
// reason, and a save that fails leaves both files on disk as they were.

#include "script/ScriptDocument.h"
#include "ui/Failure.h"

#include <QString>
#include <optional>
#include <variant>

namespace quillmark::app {

std::variant<ScriptDocument, ui::Failure> loadPair(const QString& scriptPath,
                                                   const QString& languagePath);

// Builds both files in memory first, so every check of the format runs before the
// disk is touched, and writes them to temporary files beside their targets. Only when
// both are complete are the existing targets copied to "<path>.bak" (with `backup`)
// and the temporary files renamed over the targets, one right after the other.
std::optional<ui::Failure> savePair(ScriptDocument& document, const QString& scriptPath,
                                    const QString& languagePath, bool backup);

// Leaves the last level's encoded block in "scriptdata.tmp" in `folder`, as the
// program always has after a save. A folder that cannot take it is no failure.
void leaveScratchFile(const ScriptDocument& document, const QString& folder);

} // namespace quillmark::app
