#pragma once

// The strings SCRIPT.DAT names (level names, legends, item names) that its language file
// does not have. A pair whose SCRIPT.DAT names strings past the end of its language file
// was most likely put together from two projects: the game would show other texts, or
// none, in those places.

#include "script/ScriptDocument.h"

#include <cstddef>
#include <vector>

namespace quillmark {

enum class StringUse { Name, Legend, Item };

struct MissingString {
    std::size_t Level = 0; // 0 is the title
    StringUse Use = StringUse::Name;
    int Index = 0; // the string index SCRIPT.DAT holds

    friend bool operator==(const MissingString&, const MissingString&) = default;
};

// In level order, and in each level name, legend, then items in list order. The title's
// name index is not counted: the game shows no name for it.
std::vector<MissingString> missingStrings(const ScriptDocument& document);

} // namespace quillmark
