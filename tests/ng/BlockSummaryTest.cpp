// The counts that check reports of an extension block: chunks by tag, raw chunks,
// commands per section and per command word, declared plugins and their names, the
// language file's extension strings; on hand-built blocks and on the real pairs.

#include "ng/BlockSummary.h"

#include "ng/CommandChunk.h"
#include "ng/Dialect.h"
#include "ng/NgFixtures.h"
#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace quillmark::ng {

// Readable failures: each part of a summary as the numbers it holds.
void PrintTo(const TagCount& c, std::ostream* out) {
    *out << std::hex << c.Tag << std::dec << " x" << c.Count;
}
// std::hex stays set on the stream, so std::dec has to follow the tag; otherwise the count, and
// numbers printed later in the same message, would come out in hexadecimal.
void PrintTo(const RawChunk& c, std::ostream* out) {
    *out << "chunk " << c.Position << " tag " << std::hex << c.Tag << std::dec << " " << c.Bytes;
}
void PrintTo(const WordCount& c, std::ostream* out) {
    *out << c.Word << " " << c.Count;
}
// PrintToString on the words calls the WordCount overload above for each element. GoogleTest finds
// these overloads by the namespace of the argument's type, so they must stay outside the unnamed
// namespace below.
void PrintTo(const SectionSummary& s, std::ostream* out) {
    *out << (s.Raw ? "raw " : "") << s.Commands << " " << testing::PrintToString(s.Words);
}
void PrintTo(const DeclaredPlugin& p, std::ostream* out) {
    *out << p.Id << " " << std::hex << p.NameString << std::dec << " "
         << testing::PrintToString(p.Name);
}
void PrintTo(const BlockSummary& s, std::ostream* out) {
    *out << s.Bytes << (s.Splits ? " splits" : " does not split")
         << (s.BlockLayout == Layout::Newer ? " newer" : " older") << "\n chunks "
         << testing::PrintToString(s.Chunks) << "\n imported "
         << testing::PrintToString(s.ImportedFiles) << "\n raw " << testing::PrintToString(s.Raw)
         << "\n options " << testing::PrintToString(s.Options) << "\n levels "
         << testing::PrintToString(s.Levels) << "\n plugins " << testing::PrintToString(s.Plugins);
}

namespace {

using namespace test;
using Bytes = std::vector<std::uint8_t>;
constexpr std::uint16_t kOptions = ExtensionTag::Options;
constexpr std::uint16_t kLevel = ExtensionTag::Level;
constexpr std::uint16_t kControl = ExtensionTag::Control;

// Ten words that the first test puts second in its blocks. The summary is expected to count the
// chunk by its tag, but it adds no section and is not listed as raw.
const ExtensionChunk kControlChunk = chunkOf(kControl, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

// One block, given as its chunks in file order, and the summary it should give. Positions of raw
// chunks count from 0 over all chunks of the block, whatever their tags.
struct Case {
    const char* name;
    std::vector<ExtensionChunk> chunks;
    BlockSummary expected; // Bytes and Splits are filled in by the test
};

TEST(BlockSummary, CountsChunksCommandsWordsAndPlugins) {
    // A plugin's name number picks a string from one of two lists. Plugin 2 has 3, so it is
    // strings[3], "Plugin_Classic".
    const std::vector<std::string> strings = {"Title", "Streets", "Harbour", "Plugin_Classic"};
    // Numbers with the high bit set look here by the string's own number: 0x8000 is number 0,
    // "Plugin_Flares", while 0x8009 asks for number 9 and finds no name. "Plugin_Doors" is
    // declared by no plugin and must not show up.
    const std::vector<ExtraString> extra = {{0, "Plugin_Flares", 1}, {2, "Plugin_Doors", 2}};
    // The words {0xC901, 0, 0} make a level without commands, which still gets its entry in
    // Levels. Commands are counted by word and not by code, so TriggerGroup= written under two
    // codes counts as 2. A level chunk that does not decode appears three times: in Chunks, in Raw
    // with its size (five words are 10 bytes), and in Levels, marked raw with no commands. An
    // imported file gives only its size, 6 bytes for three words.
    const std::vector<Case> cases = {
        {"options, the title and two levels",
         {chunkOf(kOptions,
                  {// Plugin= 1, !0 / 2, #3 / 3, !9 (no such string): id, name, Long, no array
                   0x2B04, 1, 0x8000, 0, 0, 0x2B04, 2, 3, 0, 0, 0x2B04, 3, 0x8009, 0, 0,
                   // Customize= with plugin 1's id in its high word
                   0x1403, 5, 1, 10, 0xC801, 0x0001, 0}),
          kControlChunk, chunkOf(kLevel, {0xC901, 0, 0}),
          chunkOf(kLevel,
                  {// Customize= twice, TriggerGroup= as 46 and as 21, CutScene= ENABLED
                   0x1402, 0x26, 0,      0x1402, 0x27, 0, 0x2E04, 4, 1,      2,      3,
                   0x1507, 5,    0x2000, 3,      271,  0, 0x52,   0, 0xC901, 0x0040, 0}),
          chunkOf(kLevel, {0x0103, 427, 51, 0, 0xC901, 0, 0})},
         {.BlockLayout = Layout::Newer,
          .Chunks = {{kOptions, 1}, {kControl, 1}, {kLevel, 3}},
          .ImportedFiles = {},
          .Raw = {},
          .Options = {{false, 5, {{"Customize=", 1}, {"Diagnostic=", 1}, {"Plugin=", 3}}}},
          .Levels = {{false, 0, {}},
                     {false, 5, {{"Customize=", 2}, {"CutScene=", 1}, {"TriggerGroup=", 2}}},
                     {false, 1, {{"AssignSlot=", 1}}}},
          .Plugins = {{1, 0x8000, "Plugin_Flares"},
                      {2, 3, "Plugin_Classic"},
                      {3, 0x8009, std::nullopt}}}},
        {"a level chunk that does not decode, a chunk of an unknown tag, an imported file",
         {chunkOf(kOptions, {0xC801, 0, 0}),
          kControlChunk,
          chunkOf(kLevel, {0xC901, 0, 0}),
          chunkOf(kLevel, {0xFE01, 5, 0xC901, 0, 0}),
          chunkOf(0x8042, {7, 7}),
          {ExtensionTag::ImportedFile, true, bytesOfWords({1, 2, 3})}},
         {.BlockLayout = Layout::Newer,
          .Chunks = {{kOptions, 1},
                     {kControl, 1},
                     {kLevel, 2},
                     {0x8042, 1},
                     {ExtensionTag::ImportedFile, 1}},
          .ImportedFiles = {6},
          .Raw = {{3, kLevel, 10}, {4, 0x8042, 4}},
          .Options = {{false, 0, {}}},
          .Levels = {{false, 0, {}}, {true, 0, {}}},
          .Plugins = {}}},
        {"the older layout: AssignSlot= with two words",
         {chunkOf(kOptions, {0xC801, 0, 0}), kControlChunk, chunkOf(kLevel, {0xC901, 0, 0}),
          chunkOf(kLevel, {0x0102, 427, 51, 0x1401, 0x26, 0xC901, 0, 0})},
         {.BlockLayout = Layout::Older,
          .Chunks = {{kOptions, 1}, {kControl, 1}, {kLevel, 2}},
          .ImportedFiles = {},
          .Raw = {},
          .Options = {{false, 0, {}}},
          .Levels = {{false, 0, {}}, {false, 2, {{"AssignSlot=", 1}, {"Customize=", 1}}}},
          .Plugins = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = joinExtensionBlock(c.chunks);
        BlockSummary expected = c.expected;
        // Bytes is the size of the joined block, which includes what joining adds around the
        // chunks' data, so it is taken from the block and not written by hand in the cases.
        expected.Bytes = block.size();
        expected.Splits = true;
        EXPECT_EQ(summarizeBlock(block, strings, extra), expected);
    }
}

// The block holds one valid level chunk before it is damaged, so an empty Levels shows that
// nothing is reported from a block whose chunks cannot be told apart.
TEST(BlockSummary, ABlockThatDoesNotSplitIsOnlyMeasured) {
    Bytes block = joinExtensionBlock({chunkOf(kLevel, {0xC901, 0, 0})});
    block[2] = 0x40; // the chunk's size now runs past the end
    const BlockSummary summary = summarizeBlock(block, {}, {});
    EXPECT_FALSE(summary.Splits);
    EXPECT_EQ(summary.Bytes, block.size());
    EXPECT_TRUE(summary.Chunks.empty());
    EXPECT_TRUE(summary.Levels.empty());
}

TEST(BlockSummary, LanguageBlockTellsItsExtensionStringsAndWhetherTheyDecoded) {
    const std::vector<ExtraString> strings = {{0, "Plugin_Flares", 1}, {3, "A note", 2}};
    const ExtensionChunk stringsChunk = encodeExtraStrings(strings).value();
    // A copy, because the first two cases still need the intact chunk.
    ExtensionChunk broken = stringsChunk;
    broken.Data[0] = 9; // a count beyond the strings it holds
    // Decoded speaks of the strings chunk alone: an unknown chunk beside it goes to Raw and leaves
    // Decoded true. When the strings chunk itself fails, it goes to Raw, and no strings are given.
    struct LanguageCase {
        const char* name;
        std::vector<ExtensionChunk> chunks;
        bool decoded;
        std::vector<ExtraString> strings;
        std::vector<RawChunk> raw;
    };
    const std::vector<LanguageCase> cases = {
        {"the strings chunk", {stringsChunk}, true, strings, {}},
        {"the strings and a chunk of an unknown tag",
         {stringsChunk, chunkOf(0x8042, {1})},
         true,
         strings,
         {{1, 0x8042, 2}}},
        {"a strings chunk that does not decode",
         {broken},
         false,
         {},
         {{0, kExtraStringsTag, broken.Data.size()}}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = joinExtensionBlock(c.chunks);
        const LanguageBlockSummary summary = summarizeLanguageBlock(block);
        // True for the broken strings chunk as well: the damage is inside its data, so the block
        // still splits into chunks.
        EXPECT_TRUE(summary.Splits);
        EXPECT_EQ(summary.Bytes, block.size());
        EXPECT_EQ(summary.Decoded, c.decoded);
        EXPECT_EQ(summary.Strings, c.strings);
        EXPECT_EQ(summary.Raw, c.raw);
    }
    EXPECT_FALSE(summarizeLanguageBlock(Bytes{'N', 'G', 1, 2}).Splits);
}

namespace fs = std::filesystem;

// A file that cannot be opened gives empty bytes and no error. Binary mode keeps the bytes as they
// are on Windows, where text mode would change line ends.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The extension block is the tail of the file. A size of 0 gives an empty block, which the
// language files below rely on; the size must not exceed the file's, or the start would lie before
// its first byte.
Bytes blockOf(const Bytes& file) {
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(extensionBlockSize(file)), file.end());
}

// Every pair of the extension's corpus: the summary counts what decoding the chunks
// one by one gives, and names every plugin through the pair's language file.
TEST(BlockSummary, RealPairsCountWhatDecodingGives) {
    const fs::path corpus = QUILLMARK_NGSOURCES_DIR;
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no extension corpus at " << corpus;
    // Totals over the whole corpus, checked after the loop so that a folder without pairs cannot
    // pass unnoticed.
    std::size_t pairs = 0, plugins = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() ||
            !equalIgnoringCase(entry.path().filename().string(), "script.dat"))
            continue;
        // The language file is looked for in the script's own folder, whatever the case of its
        // name. A script without one is passed over, since its plugins could not be named.
        fs::path languagePath;
        for (const auto& sibling : fs::directory_iterator(entry.path().parent_path()))
            if (equalIgnoringCase(sibling.path().filename().string(), "english.dat"))
                languagePath = sibling.path();
        if (languagePath.empty())
            continue;
        SCOPED_TRACE(entry.path().string());
        const Bytes block = blockOf(readFile(entry.path()));
        const Bytes language = readFile(languagePath);
        const LanguageBlockSummary languageSummary = summarizeLanguageBlock(blockOf(language));
        // Some language files have no block: a script without extension strings.
        EXPECT_EQ(languageSummary.Decoded, extensionBlockSize(language) != 0);
        EXPECT_TRUE(languageSummary.Raw.empty());
        // Both sources of plugin names are needed: the language file's ordinary strings and the
        // strings of its extension block.
        const BlockSummary summary =
            summarizeBlock(block, readLanguageFile(language).Strings, languageSummary.Strings);

        const auto chunks = splitExtensionBlock(block);
        // These stop the whole test, not just this pair, because the code below reads through
        // chunks and expects sections to compare.
        ASSERT_TRUE(chunks);
        ASSERT_TRUE(summary.Splits);
        EXPECT_EQ(summary.BlockLayout, blockLayout(*chunks));
        // Options first, then levels, to be matched with the chunks in file order below. This
        // pairing holds only while a block's options chunks come before its level chunks. The
        // pointers refer to elements of summary, which must outlive them unchanged.
        std::vector<const SectionSummary*> sections;
        for (const SectionSummary& options : summary.Options)
            sections.push_back(&options);
        for (const SectionSummary& level : summary.Levels)
            sections.push_back(&level);
        std::size_t at = 0, declared = 0, levels = 0;
        for (const ExtensionChunk& chunk : *chunks) {
            // Other tags have no section, so they must not move the index on.
            if (chunk.Tag != kOptions && chunk.Tag != kLevel)
                continue;
            levels += chunk.Tag == kLevel;
            // The layout is found from the whole block and decides how a chunk is read:
            // AssignSlot= has two words in the older one and three in the newer.
            const CommandChunk decoded = decodeCommandChunk(chunk, blockLayout(*chunks));
            // Checked before the index is used, since a summary with too few sections would
            // otherwise be read past its end.
            ASSERT_LT(at, sections.size());
            const SectionSummary& section = *sections[at++];
            EXPECT_FALSE(section.Raw);
            EXPECT_EQ(section.Commands, decoded.Commands.size());
            std::size_t counted = 0;
            for (const WordCount& word : section.Words) {
                const auto same = std::ranges::count_if(
                    decoded.Commands, [&](const Command& c) { return c.Row->Word == word.Word; });
                EXPECT_EQ(word.Count, static_cast<std::size_t>(same)) << word.Word;
                counted += word.Count;
            }
            // The loop checks only words the summary lists. The sum catches the rest: a missing
            // word makes it too small, a word listed twice too large. With Customize= twice and
            // CutScene= once, leaving out CutScene= gives 2 against 3.
            EXPECT_EQ(counted, decoded.Commands.size());
            declared += static_cast<std::size_t>(std::ranges::count_if(
                decoded.Commands, [](const Command& c) { return c.Row->Code == kPluginCode; }));
        }
        // Together with the check inside the loop this makes the sections and the decoded chunks
        // equal in number; a surplus section would show here.
        EXPECT_EQ(at, sections.size());
        EXPECT_EQ(summary.Levels.size(), levels);
        EXPECT_TRUE(summary.Raw.empty());
        EXPECT_EQ(summary.Plugins.size(), declared);
        // Tests that a name was found, not what it says; an empty name would pass too.
        for (const DeclaredPlugin& plugin : summary.Plugins)
            EXPECT_TRUE(plugin.Name) << "plugin " << plugin.Id;
        plugins += summary.Plugins.size();
        ++pairs;
    }
    EXPECT_GT(pairs, 0u);
    EXPECT_GT(plugins, 0u);
    std::cout << pairs << " pairs summarised, " << plugins << " plugins named\n";
}

} // namespace
} // namespace quillmark::ng
