// What replacing a file of a pair would lose: the extension block, or every level with
// a level file.

#include "script/ReplacementLoss.h"

#include "script/ScriptIo.h"
#include "support/ExtensionFixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// A pair written by the writer: the title and `levels` levels, each with a level file
// when `withFiles` (else each the lone End, as a build whose Level= lines were missing
// writes them); with the extension's block in both files when `withBlock`.
ScriptPairBytes pair(std::size_t levels, bool withFiles, bool withBlock) {
    ScriptDocument document;
    document.FileNames = {"DATA\\TITLE\0"s, "DATA\\LEVEL\0"s};
    document.LanguageFiles = {"ENGLISH.DAT\0"s};
    document.Levels.resize(levels + 1);
    for (std::size_t i = 0; i <= levels; ++i) {
        document.Levels[i].InfoEx = withFiles;
        document.Levels[i].LoadCameraEx = withFiles;
        document.Levels[i].Info.FileNameID = withFiles && i > 0 ? 1 : 0;
    }
    document.Texts.NumGeneric = 1;
    document.Texts.Strings = {"Lara\0"s};
    if (withBlock) {
        document.ExtensionBlock =
            joinExtensionBlock(test::compiledChunks(static_cast<int>(levels) + 1, 0));
        document.Texts.ExtensionBlock = joinExtensionBlock({{0x800A, false, {0, 0}}});
    }
    return writeScriptPair(document);
}

TEST(ReplacementLoss, TellsTheBlockOrTheLevelsTheNewFileLacks) {
    const ScriptPairBytes classic = pair(2, true, false);
    const ScriptPairBytes extended = pair(2, true, true);
    const ScriptPairBytes noLevels = pair(2, false, false);
    const ScriptPairBytes noLevelsExtended = pair(2, false, true);
    const ScriptPairBytes titleOnly = pair(0, true, false);
    const ScriptPairBytes fewerLevels = pair(1, true, false);
    const std::size_t scriptBlock = extensionBlockSize(extended.script);
    const std::size_t languageBlock = extensionBlockSize(extended.language);
    ASSERT_GT(scriptBlock, 0u);
    ASSERT_GT(languageBlock, 0u);
    const Bytes garbage = {'h', 'e', 'l', 'l', 'o'};

    struct Case {
        std::string name;
        PairFile file;
        Bytes old, written;
        std::vector<ReplacementLoss> losses;
    };
    const std::vector<Case> cases = {
        {"SCRIPT.DAT with a block replaced by one without",
         PairFile::Script,
         extended.script,
         classic.script,
         {{LossKind::ExtensionBlock, scriptBlock, extended.script.size(), classic.script.size()}}},
        {"language file with a block replaced by one without",
         PairFile::Language,
         extended.language,
         classic.language,
         {{LossKind::ExtensionBlock, languageBlock, extended.language.size(),
           classic.language.size()}}},
        {"both with a block", PairFile::Script, extended.script, extended.script, {}},
        {"both language files with a block",
         PairFile::Language,
         extended.language,
         extended.language,
         {}},
        {"the old one without a block", PairFile::Script, classic.script, classic.script, {}},
        {"a block gained", PairFile::Script, classic.script, extended.script, {}},
        {"levels with files replaced by levels without",
         PairFile::Script,
         classic.script,
         noLevels.script,
         {{LossKind::Levels, 2, classic.script.size(), noLevels.script.size()}}},
        {"both lost, in the order of their kinds",
         PairFile::Script,
         extended.script,
         noLevels.script,
         {{LossKind::ExtensionBlock, scriptBlock, extended.script.size(), noLevels.script.size()},
          {LossKind::Levels, 2, extended.script.size(), noLevels.script.size()}}},
        {"levels without files replaced by the same",
         PairFile::Script,
         noLevelsExtended.script,
         noLevelsExtended.script,
         {}},
        {"fewer levels, but some with a file",
         PairFile::Script,
         classic.script,
         fewerLevels.script,
         {}},
        // The title alone is not a level to play: nothing to lose there.
        {"a title alone replaced by no levels",
         PairFile::Script,
         titleOnly.script,
         noLevels.script,
         {}},
        {"no old file", PairFile::Script, {}, noLevels.script, {}},
        {"no old language file", PairFile::Language, {}, classic.language, {}},
        {"an old file that is no SCRIPT.DAT", PairFile::Script, garbage, noLevels.script, {}},
        // Levels are no question for a language file, whatever its bytes say.
        {"a language file replaced by one without levels",
         PairFile::Language,
         classic.script,
         noLevels.script,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replacementLosses(c.file, c.old, c.written), c.losses);
    }
}

} // namespace
} // namespace quillmark
