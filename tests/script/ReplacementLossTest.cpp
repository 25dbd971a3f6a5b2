// What replacing a file of a pair would lose: the extension block, every level with a
// level file, levels, extension commands or strings.

#include "script/ReplacementLoss.h"

#include "script/LanguageFile.h"
#include "script/PairMessages.h"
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

// A replacement of one file of a pair and what it would lose.
struct Case {
    std::string name;
    PairFile file;
    Bytes old, written;
    std::vector<ReplacementLoss> losses;
};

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

    const std::vector<Case> cases = {
        {"SCRIPT.DAT with a block replaced by one without",
         PairFile::Script,
         extended.script,
         classic.script,
         {{LossKind::ExtensionBlock, scriptBlock, extended.script.size(), classic.script.size(), 0,
           0}}},
        {"language file with a block replaced by one without",
         PairFile::Language,
         extended.language,
         classic.language,
         {{LossKind::ExtensionBlock, languageBlock, extended.language.size(),
           classic.language.size(), 0, 0}}},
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
         {{LossKind::Levels, 2, classic.script.size(), noLevels.script.size(), 0, 0}}},
        {"both lost, in the order of their kinds",
         PairFile::Script,
         extended.script,
         noLevels.script,
         {{LossKind::ExtensionBlock, scriptBlock, extended.script.size(), noLevels.script.size(), 0,
           0},
          {LossKind::Levels, 2, extended.script.size(), noLevels.script.size(), 0, 0}}},
        {"levels without files replaced by the same",
         PairFile::Script,
         noLevelsExtended.script,
         noLevelsExtended.script,
         {}},
        {"fewer levels, but some with a file",
         PairFile::Script,
         classic.script,
         fewerLevels.script,
         {{LossKind::FewerLevels, 1, classic.script.size(), fewerLevels.script.size(), 3, 2}}},
        {"more levels", PairFile::Script, fewerLevels.script, classic.script, {}},
        {"every level but the title lost, with its file",
         PairFile::Script,
         classic.script,
         titleOnly.script,
         {{LossKind::Levels, 2, classic.script.size(), titleOnly.script.size(), 0, 0},
          {LossKind::FewerLevels, 2, classic.script.size(), titleOnly.script.size(), 3, 1}}},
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

// An options or level chunk whose command list is `words` (headers (code << 8) | n and
// their arguments, the closing flags command and the zero word as the test gives them).
ExtensionChunk commandChunk(std::uint16_t tag, std::vector<std::uint16_t> words) {
    ExtensionChunk chunk{tag, false, {}};
    for (const std::uint16_t word : words) {
        chunk.Data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        chunk.Data.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return chunk;
}

// SCRIPT.DAT of the title and one level, ending with the block of `options` (its list),
// the control record and the two level chunks `levels`.
Bytes scriptWithCommands(std::vector<std::uint16_t> options,
                         std::vector<std::vector<std::uint16_t>> levels) {
    ScriptDocument document;
    document.FileNames = {"DATA\\TITLE\0"s, "DATA\\LEVEL\0"s};
    document.LanguageFiles = {"ENGLISH.DAT\0"s};
    document.Levels.resize(2);
    for (LevelRecord& level : document.Levels)
        level.InfoEx = level.LoadCameraEx = true;
    document.Levels[1].Info.FileNameID = 1;
    document.Texts.NumGeneric = 1;
    document.Texts.Strings = {"Lara\0"s};
    std::vector<ExtensionChunk> chunks = {
        commandChunk(ExtensionTag::Options, std::move(options)),
        {ExtensionTag::Control, false, cipherControlRecord(test::plainControlRecord(2, 0, 0))}};
    for (auto& level : levels)
        chunks.push_back(commandChunk(ExtensionTag::Level, std::move(level)));
    document.ExtensionBlock = joinExtensionBlock(chunks);
    return writeScriptPair(document).script;
}

Bytes languageWith(std::vector<std::string> strings) {
    StringTable table;
    table.NumGeneric = static_cast<std::int16_t>(strings.size());
    for (const std::string& text : strings)
        table.Strings.push_back(text + '\0');
    return writeLanguageFile(table);
}

TEST(ReplacementLoss, TellsFewerExtensionCommandsAndStringsWithTheirCounts) {
    // Stored commands: Customize= (code 0x23) with two words, one with a single word
    // (0x25), LensFlare-like (0x10) with three; the options chunk closes with command 200
    // and its flags word, each level chunk with 201. Every set bit of a flags word is one
    // on/off command.
    const std::vector<std::uint16_t> options = {0x2302, 1, 2, 0x2501, 0xFFFF, 0xC801, 0x0009, 0};
    const std::vector<std::uint16_t> plainLevel = {0xC901, 0, 0};
    const std::vector<std::uint16_t> level = {0x1003, 1, 2, 3, 0xC901, 0x0040, 0};
    // 2 + 2 on/off in the options, 1 + 1 in the level: 6.
    const Bytes six = scriptWithCommands(options, {plainLevel, level});
    const Bytes levelCommandGone = scriptWithCommands(options, {plainLevel, {0xC901, 0x0040, 0}});
    const Bytes switchGone =
        scriptWithCommands({0x2302, 1, 2, 0x2501, 0xFFFF, 0xC801, 0x0001, 0}, {plainLevel, level});
    const Bytes moved = scriptWithCommands(options, {level, plainLevel});
    const Bytes more = scriptWithCommands(options, {level, level});
    // The level's list says four words follow its header where three do: it does not
    // walk to its end, and counts nothing (the options' 4 remain).
    const Bytes brokenLevel = scriptWithCommands(options, {plainLevel, {0x1004, 1, 2, 3, 0}});
    const Bytes noBlock = [] {
        ScriptDocument document = readScriptFile(scriptWithCommands({0xC801, 0, 0}, {}));
        document.ExtensionBlock.clear();
        return writeScriptPair(document).script;
    }();
    const Bytes threeStrings = languageWith({"Lara", "Croft", "Tomb"});
    const Bytes twoStrings = languageWith({"Lara", "Croft"});
    const Bytes garbage = {'h', 'e', 'l', 'l', 'o'};

    const auto fewer = [](LossKind kind, const Bytes& old, const Bytes& written,
                          std::size_t oldCount, std::size_t newCount) {
        return ReplacementLoss{kind,    oldCount - newCount, old.size(), written.size(), oldCount,
                               newCount};
    };
    const std::vector<Case> cases = {
        {"a level's stored command gone",
         PairFile::Script,
         six,
         levelCommandGone,
         {fewer(LossKind::FewerExtensionCommands, six, levelCommandGone, 6, 5)}},
        {"an on/off command of the options gone",
         PairFile::Script,
         six,
         switchGone,
         {fewer(LossKind::FewerExtensionCommands, six, switchGone, 6, 5)}},
        {"the same commands in other levels", PairFile::Script, six, moved, {}},
        {"more commands", PairFile::Script, six, more, {}},
        {"a new list that does not walk counts nothing",
         PairFile::Script,
         more,
         brokenLevel,
         {fewer(LossKind::FewerExtensionCommands, more, brokenLevel, 8, 4)}},
        // The block's loss says it all: its commands are not told again.
        {"the whole block gone",
         PairFile::Script,
         six,
         noBlock,
         {{LossKind::ExtensionBlock, extensionBlockSize(six), six.size(), noBlock.size(), 0, 0}}},
        {"a string gone",
         PairFile::Language,
         threeStrings,
         twoStrings,
         {fewer(LossKind::FewerStrings, threeStrings, twoStrings, 3, 2)}},
        {"a string gained", PairFile::Language, twoStrings, threeStrings, {}},
        {"an old file that is no language file", PairFile::Language, garbage, twoStrings, {}},
        // Strings are no question for SCRIPT.DAT, whatever its bytes say.
        {"SCRIPT.DAT replaced by fewer strings", PairFile::Script, threeStrings, twoStrings, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replacementLosses(c.file, c.old, c.written), c.losses);
    }
}

// The window words these in Italian, the command line in English: each with the file
// and both counts.
TEST(ReplacementLoss, MessagesTellTheFileAndBothCounts) {
    struct Wording {
        LossKind kind;
        std::string english;
        std::string italian;
    };
    const std::vector<Wording> cases = {
        {LossKind::FewerLevels,
         "SCRIPT.DAT holds 13 levels (the title included), the SCRIPT.DAT of this build 5: 8 "
         "levels would be lost",
         "SCRIPT.DAT contiene 13 livelli, il file nuovo 5: 8 livelli andrebbero persi."},
        {LossKind::FewerExtensionCommands,
         "SCRIPT.DAT holds 13 commands of the engine extension, the file this build writes 5: "
         "8 commands would be lost",
         "SCRIPT.DAT contiene 13 comandi dell'estensione NG, il file nuovo 5: 8 comandi "
         "andrebbero persi."},
        {LossKind::FewerStrings,
         "SCRIPT.DAT holds 13 strings, the file this build writes 5: 8 strings would be lost",
         "SCRIPT.DAT contiene 13 stringhe, il file nuovo 5: 8 stringhe andrebbero perse."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        const ReplacementLoss loss{c.kind, 8, 100, 50, 13, 5};
        EXPECT_EQ(render(messageOf(loss, "SCRIPT.DAT"), Language::English), c.english);
        EXPECT_EQ(render(messageOf(loss, "SCRIPT.DAT"), Language::Italian), c.italian);
    }
    const ReplacementLoss one{LossKind::FewerStrings, 1, 100, 50, 3, 2};
    EXPECT_EQ(render(messageOf(one, "ENGLISH.DAT"), Language::Italian),
              "ENGLISH.DAT contiene 3 stringhe, il file nuovo 2: 1 stringa andrebbe persa.");
}

} // namespace
} // namespace quillmark
