#pragma once

// The strings of a write-back: the language source's strings and the extension's
// [ExtraNG] strings whose texts the edits changed, written into their own lines (or
// files). Inside src/project only.

#include "project/SourceEdits.h"

namespace quillmark::project::detail {

// The language file's strings whose text changed, each on its own line of the language
// source (its tag and comment kept); strings added or removed are refused.
void writeStrings(Editor& editor, const Sources& sources, const ScriptDocument& before,
                  const ScriptDocument& after);

// The extension's strings ([ExtraNG] of the language source), set side by side by their
// tags: a changed text on its own line ("12: text", the tag and a comment kept), or,
// where the line reads it from a file ("12: @Diary.txt") no other line reads, as that
// whole file (its line ends kept); a string removed loses its line (its file stays); a
// string added gets a line after the one of the string before it (or the header).
void writeExtraStrings(Editor& editor, const Sources& sources, const ScriptDocument& before,
                       const ScriptDocument& after);

} // namespace quillmark::project::detail
