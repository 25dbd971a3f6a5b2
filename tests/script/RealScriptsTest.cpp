// Every real script pair from public projects must load, and a save of it must give
// back the same files: the language file byte for byte, SCRIPT.DAT byte for byte but
// for the order of the item opcodes inside each level block (the game's compiler
// writes combos before pickups and examines; the editor has one fixed order).

#include "script/LanguageFile.h"
#include "script/Opcodes.h"
#include "script/ScriptIo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kRealScripts = QUILLMARK_REALSCRIPTS_DIR;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool iequals(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

struct RealPair {
    fs::path script;
    std::vector<fs::path> languages;
};

// Each folder holds one or two SCRIPT.DAT files (named *script.dat) and language
// files (*.dat otherwise); a language file goes with the script of the same prefix
// ("Engine_", "Script_") when there is one.
std::vector<RealPair> realPairs() {
    std::vector<RealPair> pairs;
    if (!fs::is_directory(kRealScripts))
        return pairs;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(kRealScripts))
        if (entry.is_directory())
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        std::vector<fs::path> scripts, languages;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() < 4 || !iequals(name.substr(name.size() - 4), ".dat"))
                continue;
            const bool isScript =
                name.size() >= 10 && iequals(name.substr(name.size() - 10), "script.dat");
            (isScript ? scripts : languages).push_back(entry.path());
        }
        std::sort(scripts.begin(), scripts.end());
        std::sort(languages.begin(), languages.end());
        for (const auto& script : scripts) {
            const std::string name = script.filename().string();
            const std::string prefix = name.substr(0, name.size() - 10);
            RealPair pair{script, {}};
            for (const auto& language : languages)
                if (scripts.size() == 1 || language.filename().string().rfind(prefix, 0) == 0)
                    pair.languages.push_back(language);
            pairs.push_back(pair);
        }
    }
    return pairs;
}

// A level block cut into its opcodes, each with its operands.
using Records = std::vector<Bytes>;

Records cutIntoOpcodes(std::span<const std::uint8_t> block) {
    Records records;
    for (std::size_t at = 0; at < block.size();) {
        const int operands = opcode::operandBytes(block[at]).value_or(0);
        const std::size_t size =
            std::min<std::size_t>(1 + static_cast<std::size_t>(operands), block.size() - at);
        records.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(at),
                             block.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    return records;
}

// The item opcodes of a block, sorted, and everything else in file order.
std::pair<Records, Records> splitItems(std::span<const std::uint8_t> block) {
    Records items, rest;
    for (auto& record : cutIntoOpcodes(block))
        (opcode::isItem(record[0]) ? items : rest).push_back(record);
    // A comparison of our own: GCC 12 at -O3 warns wrongly about the memcmp that the
    // default one becomes.
    std::sort(items.begin(), items.end(), [](const Bytes& a, const Bytes& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](std::uint8_t x, std::uint8_t y) { return x < y; });
    });
    return {items, rest};
}

TEST(RealScripts, EveryPairReadsAndSavesBackAsItWas) {
    const auto pairs = realPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts at " << kRealScripts;

    for (const auto& pair : pairs) {
        ASSERT_FALSE(pair.languages.empty()) << pair.script;
        for (const auto& languagePath : pair.languages) {
            SCOPED_TRACE(pair.script.string() + " + " + languagePath.filename().string());
            const Bytes script = readFile(pair.script);
            const Bytes language = readFile(languagePath);

            ScriptDocument document = readScriptPair(script, language);
            const auto originalLevelOffsets = document.LevelOffsets;
            const auto originalHeader = document.Header;
            ASSERT_FALSE(document.Levels.empty());

            const ScriptPairBytes saved = writeScriptPair(document);
            EXPECT_EQ(saved.language, language);
            ASSERT_EQ(saved.script.size(), script.size());

            // Header, extensions, file names and everything after the level area match
            // exactly; the spare extension fields and the filler are zero in every file.
            const std::size_t levelArea = 56 + 2 * document.FileNames.size() +
                                          static_cast<std::size_t>(originalHeader.FileNamesLength) +
                                          2 * document.Levels.size();
            const std::size_t levelAreaEnd =
                levelArea + static_cast<std::size_t>(originalHeader.LevelsLength);
            EXPECT_TRUE(std::equal(script.begin(),
                                   script.begin() + static_cast<std::ptrdiff_t>(levelArea),
                                   saved.script.begin()));
            EXPECT_TRUE(
                std::equal(script.begin() + static_cast<std::ptrdiff_t>(levelAreaEnd), script.end(),
                           saved.script.begin() + static_cast<std::ptrdiff_t>(levelAreaEnd)));
            EXPECT_EQ(document.LevelOffsets, originalLevelOffsets);

            for (std::size_t i = 0; i < document.Levels.size(); ++i) {
                SCOPED_TRACE("level " + std::to_string(i));
                const auto begin = levelArea + static_cast<std::size_t>(originalLevelOffsets[i]);
                const auto& block = document.LevelBlocks[i];
                const auto original = std::span(script).subspan(begin, block.size());
                const auto [originalItems, originalRest] = splitItems(original);
                const auto [savedItems, savedRest] = splitItems(block);
                EXPECT_EQ(savedItems, originalItems);
                EXPECT_EQ(savedRest, originalRest);
            }

            // What was saved reads back as the same document and saves to the same bytes.
            ScriptDocument reread = readScriptPair(saved.script, saved.language);
            EXPECT_EQ(reread.Levels, document.Levels);
            EXPECT_EQ(reread.FileNames, document.FileNames);
            EXPECT_EQ(reread.LanguageFiles, document.LanguageFiles);
            EXPECT_EQ(reread.Texts, document.Texts);
            EXPECT_EQ(reread.ExtensionBlock, document.ExtensionBlock);
            const ScriptPairBytes savedAgain = writeScriptPair(reread);
            EXPECT_EQ(savedAgain.script, saved.script);
            EXPECT_EQ(savedAgain.language, saved.language);
        }
    }
}

} // namespace
} // namespace quillmark
