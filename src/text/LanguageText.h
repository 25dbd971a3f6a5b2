#pragma once

// A language .TXT (ENGLISH.TXT and the like) -> the string table of its .DAT.

#include "script/ScriptDocument.h"
#include "text/Diagnostic.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillmark::text {

// Compiles the three groups ([Strings], [PSXStrings], [PCStrings]) into a table whose
// strings end with their zero, ready for writeLanguageFile. Faults go to `sink`; the
// table is meaningful only when no error was reported.
StringTable compileLanguageText(std::span<const std::uint8_t> source, DiagnosticSink& sink);

// One "N: text" line of the source's [ExtraNG] section (the engine extension's own
// strings, which SCRIPT.DAT addresses as 0x8000 + N), as written: the text after the
// colon without the blanks around it; "@page1.txt" names a file whose text it stands for.
struct ExtraNgLine {
    std::uint16_t Index = 0;
    std::string Text;
    int Line = 0;
};

// The [ExtraNG] lines in source order; a line that is no "N: text" is an error in `sink`.
std::vector<ExtraNgLine> extraNgLines(std::span<const std::uint8_t> source, DiagnosticSink& sink);

} // namespace quillmark::text
