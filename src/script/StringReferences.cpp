/*
 * Compares the string indexes held by the level records with the number of strings in the document
 * and lists those out of range. The document is left unchanged.
 */
#include "script/StringReferences.h"

namespace quillmark {

std::vector<MissingString> missingStrings(const ScriptDocument& document) {
    const auto count = static_cast<int>(document.Texts.Strings.size());
    std::vector<MissingString> missing;
    for (std::size_t i = 0; i < document.Levels.size(); ++i) {
        const LevelRecord& level = document.Levels[i];
        // Indexes start at 0: with 10 strings, 9 is present and 10 is missing. A name or legend is
        // looked at only when its Ex member is set.
        if (i > 0 && level.InfoEx && level.Info.StringID >= count)
            missing.push_back({i, StringUse::Name, level.Info.StringID});
        if (level.LegendEx && level.Legend >= count)
            missing.push_back({i, StringUse::Legend, level.Legend});
        for (const ObjectEntry& object : level.Objects)
            if (object.StringIndex < 0 || object.StringIndex >= count)
                missing.push_back({i, StringUse::Item, object.StringIndex});
    }
    return missing;
}

} // namespace quillmark
