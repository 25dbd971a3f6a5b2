#pragma once

// A language .TXT (ENGLISH.TXT and the like) -> the string table of its .DAT.

#include "script/ScriptDocument.h"
#include "text/Diagnostic.h"

#include <cstdint>
#include <span>

namespace quillmark::text {

// Compiles the three groups ([Strings], [PSXStrings], [PCStrings]) into a table whose
// strings end with their zero, ready for writeLanguageFile. Faults go to `sink`; the
// table is meaningful only when no error was reported.
StringTable compileLanguageText(std::span<const std::uint8_t> source, DiagnosticSink& sink);

} // namespace quillmark::text
