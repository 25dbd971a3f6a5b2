#pragma once

// A language .TXT (ENGLISH.TXT and the like) -> the string table of its .DAT.

#include "script/ScriptDocument.h"
#include "text/Diagnostic.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillmark::text {

// Which compiler's reading a source gets: SCRIPT.EXE's, or the engine extension's
// compiler's (see README.md).
enum class Engine { Classic, Extension };

// Compiles the three groups ([Strings], [PSXStrings], [PCStrings]) into a table whose
// strings end with their zero, ready for writeLanguageFile. Faults go to `sink`; the
// table is meaningful only when no error was reported. The extension's compiler reads a
// string otherwise: a tag is dropped only when no blank stands before its colon, and
// what follows it is trimmed; a TAB is part of the string.
// With `stringLines`, the line each string of the table stands on, in table order.
StringTable compileLanguageText(std::span<const std::uint8_t> source, DiagnosticSink& sink,
                                Engine engine = Engine::Classic,
                                std::vector<int>* stringLines = nullptr);

// One "N: text" line of the source's [ExtraNG] section (the engine extension's own
// strings, which SCRIPT.DAT addresses as 0x8000 + N): the text after the colon read as
// the extension reads a string (escapes such as \n, a ';' comment, the blanks around it
// trimmed); "@page1.txt" names a file whose text it stands for.
struct ExtraNgLine {
    std::uint16_t Index = 0;
    std::string Text;
    int Line = 0;
};

// The [ExtraNG] lines in source order; a line that is no "N: text" is an error in `sink`.
std::vector<ExtraNgLine> extraNgLines(std::span<const std::uint8_t> source, DiagnosticSink& sink);

} // namespace quillmark::text
