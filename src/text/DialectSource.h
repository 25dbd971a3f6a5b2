#pragma once

// SCRIPT.TXT as the engine extension's compiler reads it, before any command is
// understood: the files that #INCLUDE lines name put in their place, '>' continuations
// joined, comments and blank lines gone, #DEFINE lines gathered, and what is left cut
// into sections. Each line keeps the file and line it came from, so that every message
// about it can say where it is ("Levels.txt:12: error: ...").
//
// The rules, as the extension's compiler applies them:
//   - ';' starts a comment, to the end of the line;
//   - a line whose text (without its comment) ends in '>' goes on with the next line,
//     the '>' dropped; the joined line is placed at its first line;
//   - "#INCLUDE "file"" reads the file in place (its name relative to SCRIPT.TXT's
//     folder, matched without regard to case by the caller's lookup); only SCRIPT.TXT
//     itself includes files, as in the extension's compiler;
//   - "#DEFINE NAME value" names a value (a number, a name or a sum of them) for the
//     lines after it; a name defined again has its new value in the lines after that;
//   - "#FIRST_ID ..." guides only the extension's own editor and is skipped;
//   - "[Name]" starts a section; lines before the first one belong to a section with an
//     empty name.
// Lines are split as the classic compiler splits them (splitLines()): CRs dropped, and
// 0x1A or a zero byte end a line; a UTF-8 byte-order mark that starts a file is skipped.

#include "ng/Names.h"
#include "text/Diagnostic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

// The bytes of the file an #INCLUDE line names (as written, e.g. "Levels\\Cave.txt"),
// or nothing when there is no such file.
using IncludeLookup =
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view name)>;

struct DialectLine {
    std::string File; // the name the line's file was given or included as
    int Line = 0;     // 1-based, the first line of a continued one
    std::string Text; // without comment, continuations joined, blanks trimmed; never empty
    // How many of DialectSource::Defines the line sees: those of the lines before it.
    std::size_t VisibleDefines = 0;
};

struct DialectSection {
    std::string Name; // as written between the brackets ("Level"); empty before the first
    std::string File;
    int Line = 0;
    std::vector<DialectLine> Lines;
};

struct DialectSource {
    std::vector<DialectSection> Sections;
    // In source order; a name defined again is here again, the later entry the one
    // that counts for the lines after it.
    std::vector<ng::DefinedName> Defines;
    // Every file read, SCRIPT.TXT first, each as its lines name it.
    std::vector<std::string> Files;

    // The names line `line` may use.
    std::span<const ng::DefinedName> definesFor(const DialectLine& line) const {
        return std::span(Defines).first(line.VisibleDefines);
    }
};

// Errors (a file not found, an #INCLUDE in an included file, a #DEFINE that cannot be read, an
// unknown directive) and warnings go to `diagnostics`; the source is read as far as it can be.
// `context` gives the names a #DEFINE's value may use (the plugins' constants).
DialectSource readDialectSource(std::span<const std::uint8_t> script, std::string_view fileName,
                                const IncludeLookup& findInclude,
                                std::span<const ng::PluginNames> plugins,
                                std::vector<Diagnostic>& diagnostics);

} // namespace quillmark::text
