// The strings SCRIPT.DAT names that its language file lacks: the mark of a language file
// of another project.

#include "script/StringReferences.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(StringReferences, EveryNamedStringPastTheLanguageFileIsListedWithItsLevelAndUse) {
    ScriptDocument document;
    document.Texts.Strings = {Text("Title\0", 6), Text("One\0", 4), Text("Key\0", 4)};
    document.Levels.resize(3);
    document.Levels[0].Info.StringID = 200; // the title's name is never shown
    document.Levels[1].Info.StringID = 2;
    document.Levels[1].LegendEx = true;
    document.Levels[1].Legend = 3;
    document.Levels[1].Objects = {{ObjectKind::Key, 1, 2, 0, {}},
                                  {ObjectKind::Puzzle, 1, 7, 0, {}}};
    document.Levels[2].Info.StringID = 3;
    document.Levels[2].Legend = 9; // no legend opcode: not named
    document.Levels[2].InfoEx = false;

    EXPECT_EQ(missingStrings(document),
              (std::vector<MissingString>{{1, StringUse::Legend, 3}, {1, StringUse::Item, 7}}))
        << "level 2 is the lone End opcode: its name index is not read";
    document.Levels[2].InfoEx = true;
    EXPECT_EQ(missingStrings(document).back(), (MissingString{2, StringUse::Name, 3}));
    document.Texts.Strings.resize(10, Text("x\0", 2));
    EXPECT_TRUE(missingStrings(document).empty());
}

} // namespace
} // namespace quillmark
