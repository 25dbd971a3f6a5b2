#pragma once

// Reading and writing a whole script pair. Works on bytes only: the caller reads
// and writes the files.

#include "script/ScriptDocument.h"
#include "script/ScriptError.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

// Reads SCRIPT.DAT and its language file; throws (a std::exception subclass) on any fault.
// Bytes at the end of either file that are kept without being read are told in the
// document's LoadNotices.
ScriptDocument readScriptPair(std::span<const std::uint8_t> scriptBytes,
                              std::span<const std::uint8_t> languageBytes);

// Reads SCRIPT.DAT alone: everything but the strings, which live in the language file.
// Throws as readScriptPair() does.
ScriptDocument readScriptFile(std::span<const std::uint8_t> scriptBytes);

struct ScriptPairBytes {
    std::vector<std::uint8_t> script, language;
};

// Builds both files of a save (item tables rebuilt from the object lists, offsets and
// lengths recomputed); throws before returning anything if the pair cannot be saved.
ScriptPairBytes writeScriptPair(ScriptDocument& document);

} // namespace quillmark
