#pragma once

// A pair's edits written back into the text sources it was compiled from: the smallest
// change of the author's own lines that compiles to the edited pair.
//
// The sources are compared, not rewritten: the document before and after the edits are
// both exported (the exporter words every value one way), their sections set side by
// side, and only where the two exports differ is a line of the author's touched — in that
// line only the values that changed (a number in the style the line wrote it, '$' hex
// where it was hex), a string's text on its own line of the language source, a command
// added after the last of its kind in the section (or after the section's last line), a
// command removed. Comments, blank lines, alignment, the case of words, line ends and
// every other byte stay as they are. Last, the changed sources are compiled: unless they
// give the edited pair (the control record's filler aside), nothing is written and the
// write-back is refused, never approximated.

#include "script/ScriptDocument.h"
#include "text/TextCompiler.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quillmark::project {

// The sources of a project as read: each file under the name SCRIPT.TXT (or its language
// section) gives it, upper-cased as the key ("LEVELS\\CAVE.TXT"), with its bytes.
struct Sources {
    std::string ScriptName; // SCRIPT.TXT as the caller names it
    std::map<std::string, std::vector<std::uint8_t>> Files;
    text::Engine Engine = text::Engine::Extension;
    // Plugin .script files by plugin name (as text::SourceFiles::findPluginScript).
    text::PluginScriptLookup FindPluginScript;

    // The bytes of a file the sources name (any case); nothing when it is not there.
    const std::vector<std::uint8_t>* file(std::string_view name) const;
};

// The key of a file's name in Sources::Files.
std::string fileKey(std::string_view name);

// Compiles the sources as they stand.
text::CompileResult compile(const Sources& sources);

// One line the write-back changes, for the user to read: "Levels.txt:12: old -> new".
// A line added has no old text (and the line it will have); a line removed no new text.
struct LineChange {
    std::string File;
    int Line = 0;
    std::optional<std::string> Old;
    std::optional<std::string> New;
};

// A line written into a level's own section in place of a changed line of a file other
// levels include too (SharedLines::IntoOwnSection): `Text` after line `AfterLine` of
// `File` (the #INCLUDE that reads the shared file), for line `SharedLine` of `Shared`.
struct OwnSectionLine {
    std::string File;
    int AfterLine = 0;
    std::string Shared;
    int SharedLine = 0;
    std::string Text;
};

struct WrittenBack {
    std::vector<LineChange> Changes;
    // With SharedLines::ChangeForAll, the levels that read a changed line of a file other
    // levels include too (their index): their commands now say what the line says, and
    // Compiled shows them so.
    std::vector<std::size_t> LevelsChangedWithThem;
    // With SharedLines::IntoOwnSection, the lines written in place of shared ones.
    std::vector<OwnSectionLine> IntoOwnSections;
    Sources Edited;                        // the sources with the changes made
    text::CompileResult Compiled;          // their compile: the pair to write beside them
    std::vector<std::string> ChangedFiles; // the keys of the files changed, in order
};

// Why the edits cannot be written back: each reason at the file and line at fault (no
// line: the pair as a whole), worded as a compiler's message.
struct Refusal {
    std::vector<text::Diagnostic> Reasons;
};

// A line to change in a file that several levels include: refused (it would change the
// others too), changed for all of them, or left as it is and the changed line written
// into the level's own section after the #INCLUDE that reads the file (where the dialect
// lets a later line replace the shared one; where it does not, the compile says so and
// the write-back is refused).
enum class SharedLines { Refuse, ChangeForAll, IntoOwnSection };

// The changes that make `sources` (which compile to `before`) compile to `after` (and,
// with shared lines changed for all, the other levels that read them as the lines say).
std::variant<WrittenBack, Refusal> writeBack(const Sources& sources, const ScriptDocument& before,
                                             const ScriptDocument& after,
                                             SharedLines shared = SharedLines::Refuse);

// The lines that differ between two versions of the same sources, file by file, as a line
// diff finds them (a line changed, added or removed), at the lines they have in `to`
// (those removed: where they stood in `from`).
std::vector<LineChange> linesChanged(const Sources& from, const Sources& to);

// Whether two SCRIPT.DATs hold the same but for their control records' filler (which a
// compile draws from the sources' bytes): the classic parts equal, the same chunks, and in
// the control record the level count, the options and the Settings byte.
bool sameButFiller(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

} // namespace quillmark::project
