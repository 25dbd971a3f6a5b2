// quillmark-script check: what a binary pair holds, its extension block included.

#include "cli/Common.h"
#include "ng/BlockReport.h"

#include <iostream>

namespace quillmark::cli {
namespace {

// A level's name for check's lines: its string, quoted, or why there is none.
std::string levelName(const ScriptDocument& document, std::size_t level) {
    // `level` must be below Levels.size(); both loops in check keep within that.
    const auto id = document.Levels[level].Info.StringID;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"x" + std::string&&` in
    // optimised builds.
    std::string name;
    // The id is checked before it indexes the strings: with 5 strings, id 4 gives that string in
    // quotes and id 5 gives `name 5 (no such string)`.
    if (id < document.Texts.Strings.size()) {
        name = '"';
        name += shown(document.Texts.Strings[id]);
        name += '"';
    } else {
        name = "name ";
        name += std::to_string(int{id});
        name += " (no such string)";
    }
    return name;
}

} // namespace

int check(const fs::path& scriptPath, const fs::path& languagePath) {
    // readPair has already put the reason on standard error, so a failed read adds no message
    // here.
    const auto read = readPair(scriptPath, languagePath);
    if (!read)
        return kFailure;
    const ScriptDocument& document = *read;
    const auto& texts = document.Texts;
    std::cout << shownPath(scriptPath.filename()) << ": " << document.Levels.size()
              << " levels (the title included), " << document.FileNames.size()
              << " level file names\n";
    std::cout << "language files:";
    for (const auto& name : document.LanguageFiles)
        std::cout << " " << shown(name);
    std::cout << "\n";
    std::cout << shownPath(languagePath.filename()) << ": " << texts.NumGeneric << " strings, "
              << texts.NumPSX << " PlayStation strings, " << texts.NumPC << " PC strings\n";
    for (std::size_t i = 0; i < document.Levels.size(); ++i) {
        const auto& level = document.Levels[i];
        std::cout << "level " << i << ": ";
        // A level without a record still uses up its number, so the numbers printed match the
        // positions in Levels.
        if (!level.InfoEx) {
            std::cout << "(no level record)\n";
            continue;
        }
        std::cout << (i == 0 ? std::string("title") : levelName(document, i));
        // A FileNameID past the list just leaves the file name out; the rest of the line still
        // prints.
        if (level.Info.FileNameID < document.FileNames.size())
            std::cout << ", " << shown(document.FileNames[level.Info.FileNameID]);
        // The conversion prints the track as a number even if the field is a byte type, which a
        // stream would show as a character.
        std::cout << ", audio " << int{level.Info.AudioTrack} << "\n";
    }
    // Entry i belongs to level i or string i, so the title and levels without a record are kept
    // too; skipping one would shift every later name in the reports.
    std::vector<std::string> levelNames, strings;
    for (std::size_t i = 0; i < document.Levels.size(); ++i)
        levelNames.push_back(levelName(document, i));
    for (const auto& text : texts.Strings)
        strings.push_back(shown(text));
    ng::reportExtensionBlock(std::cout, document, levelNames, strings);
    ng::reportLanguageBlock(std::cout, texts.ExtensionBlock, shownPath(languagePath.filename()));
    return kSuccess;
}

} // namespace quillmark::cli
