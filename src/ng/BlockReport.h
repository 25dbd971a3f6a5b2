#pragma once

// The extension blocks of a pair as the command line's check reports them, in English,
// one fact per line: SCRIPT.DAT's block (its layout, chunks, the commands of each section
// by word, the plugins it declares) and the language file's extension strings; chunks
// kept as read without being decoded are named. The counting is BlockSummary's.

#include "script/ScriptDocument.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace quillmark::ng {

// SCRIPT.DAT's block. `levelNames` names each level of `document` as the report names it
// ("\"Cave\""); `shownStrings` are the language file's strings as the report shows them
// (they name the plugins).
void reportExtensionBlock(std::ostream& out, const ScriptDocument& document,
                          std::span<const std::string> levelNames,
                          std::span<const std::string> shownStrings);

// The language file's block, `fileName` its name in the report.
void reportLanguageBlock(std::ostream& out, std::span<const std::uint8_t> block,
                         const std::string& fileName);

} // namespace quillmark::ng
