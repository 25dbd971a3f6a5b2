// Every real extension block beside the repository (the real pairs, the committed
// DATs of the real text sources and of the extension's corpus): every options and level
// chunk decodes — none stays raw — and encodes to the same bytes, every language
// file's extension strings likewise, and every command's line reads back as the same
// command, with and without the pair's strings and plugins.

#include "ng/CommandChunk.h"
#include "ng/CommandLine.h"
#include "ng/CommandText.h"
#include "ng/Dialect.h"
#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace quillmark::ng {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty result, not
// an error.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The length is compared first because the subtraction is unsigned: a text shorter than `end`
// would wrap to a huge offset and make `substr` throw.
bool endsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           equalIgnoringCase(std::string_view(text).substr(text.size() - end.size()), end);
}

// Every .dat file under the folders (any depth) that ends with an extension block.
std::vector<fs::path> realDatFiles() {
    // This root is added unchecked; the loop over the roots below skips it when the folder is
    // missing.
    std::vector<fs::path> roots = {QUILLMARK_REALSCRIPTS_DIR};
    for (const fs::path& parent :
         {fs::path(QUILLMARK_TEXTSOURCES_DIR) / "real", fs::path(QUILLMARK_NGSOURCES_DIR)}) {
        // A missing corpus is no failure: the tests use what is there and skip themselves when no
        // file is found at all.
        if (!fs::is_directory(parent))
            continue;
        for (const auto& entry : fs::directory_iterator(parent))
            for (const char* sub : {"committed", "dat"})
                if (fs::is_directory(entry.path() / sub))
                    roots.push_back(entry.path() / sub);
    }
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root))
            continue;
        // The name is tested before the content, so only .dat files are read. A block size of 0
        // means that the file has no extension block.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && endsWithIgnoringCase(entry.path().string(), ".dat") &&
                extensionBlockSize(readFile(entry.path())) != 0)
                files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the runs and their messages
    // repeatable.
    std::ranges::sort(files);
    return files;
}

// The block is the tail of the file: with 1000 bytes and a block of 200, this copies bytes 800 to
// 999. A block size of 0 gives an empty result.
Bytes blockOf(const Bytes& file) {
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(extensionBlockSize(file)), file.end());
}

bool isCommandChunk(const ExtensionChunk& chunk) {
    return chunk.Tag == ExtensionTag::Options || chunk.Tag == ExtensionTag::Level;
}

// The language file that goes with a SCRIPT.DAT: a sibling .dat of the same prefix
// ("Engine_", "Script_", none), English when there is one.
std::optional<fs::path> languageBeside(const fs::path& script) {
    const std::string name = script.filename().string();
    // Cuts the ten characters of "script.dat" from the end, so "Engine_script.dat" leaves
    // "Engine_" and plain "SCRIPT.DAT" leaves an empty prefix, which matches any name. It relies
    // on the caller passing a file named that way.
    const std::string prefix = name.substr(0, name.size() - std::string("script.dat").size());
    std::vector<fs::path> candidates;
    for (const auto& entry : fs::directory_iterator(script.parent_path())) {
        const std::string other = entry.path().filename().string();
        // Names ending in "script.dat" are left out, or the script would be a candidate for its
        // own language file. A name shorter than the prefix gives a shorter `substr` and just
        // doesn't match.
        if (endsWithIgnoringCase(other, ".dat") && !endsWithIgnoringCase(other, "script.dat") &&
            equalIgnoringCase(other.substr(0, prefix.size()), prefix))
            candidates.push_back(entry.path());
    }
    // Sorted so that the fallback, the first candidate, doesn't depend on the directory's order.
    std::ranges::sort(candidates);
    for (const fs::path& candidate : candidates)
        if (upperAscii(candidate.filename().string()).find("ENGLISH") != std::string::npos)
            return candidate;
    if (candidates.empty())
        return std::nullopt;
    return candidates.front();
}

// What the text of a script's commands may use: its language file's strings and
// extension strings, and (for the extension's corpus) the constants of the plugins its
// Plugin= lines declare, from the pair's plugins/ folder.
struct PairNames {
    // Empty when the script has no language file beside it.
    std::vector<std::string> Strings;
    // Also what the plugins' file names are looked up in, so without these strings no plugin is
    // found.
    std::vector<ExtraString> Extra;
    // One entry for each Plugin= command whose script file was found: the plugin's id with its
    // constants.
    std::vector<PluginNames> Plugins;
};

// Works in two stages, and the order matters: the language file's strings are read first, because
// a Plugin= command holds only the index of the extension string that names the plugin's file.
// Whatever can't be found is left empty, and the caller still tests with the rest.
PairNames pairNamesOf(const fs::path& script, const std::vector<CommandChunk>& decoded) {
    PairNames names;
    if (const auto language = languageBeside(script)) {
        const Bytes bytes = readFile(*language);
        names.Strings = readLanguageFile(bytes).Strings;
        // A block that doesn't split counts as having no chunks, and chunks that aren't extension
        // strings are passed over because they don't decode.
        const auto chunks = splitExtensionBlock(blockOf(bytes));
        for (const ExtensionChunk& chunk : chunks.value_or(std::vector<ExtensionChunk>{}))
            if (auto extra = decodeExtraStrings(chunk))
                names.Extra = *extra;
    }
    // ngsources/<pair>/dat/.../SCRIPT.DAT and ngsources/<pair>/plugins/
    fs::path plugins;
    // Climbs from the script's folder to the nearest one named "dat". For
    // ngsources/A/dat/sub/SCRIPT.DAT it passes "sub", stops at "dat" and takes
    // ngsources/A/plugins. The loop ends at the root, which has no relative path, and `plugins`
    // then stays empty.
    for (fs::path at = script.parent_path(); at.has_relative_path(); at = at.parent_path())
        if (at.filename() == "dat") {
            plugins = at.parent_path() / "plugins";
            break;
        }
    if (plugins.empty() || !fs::is_directory(plugins))
        return names;
    for (const CommandChunk& chunk : decoded)
        for (const Command& command : chunk.Commands) {
            // Checked before the arguments are indexed, since other commands need not have two.
            if (command.Row->Code != kPluginCode)
                continue;
            const auto id = static_cast<std::uint16_t>(command.Arguments[0].Value);
            // The second argument is the string's index plus 0x8000: 0x8007 looks for index 7. The
            // projection widens the index to 32 bits so that both sides compare as the same
            // unsigned type.
            const auto extra =
                std::ranges::find(names.Extra, command.Arguments[1].Value - 0x8000,
                                  [](const ExtraString& s) { return std::uint32_t{s.Index}; });
            if (extra == names.Extra.end())
                continue;
            // The folder is searched, not opened by path, so that a file whose name differs in
            // case is found on a case-sensitive file system too.
            for (const auto& entry : fs::directory_iterator(plugins))
                if (equalIgnoringCase(entry.path().filename().string(), extra->Text + ".script")) {
                    const Bytes text = readFile(entry.path());
                    names.Plugins.push_back(
                        {id, pluginScriptConstants(std::string(text.begin(), text.end()))});
                }
        }
    return names;
}

TEST(RealBlocks, EveryChunkDecodesWithoutRawAndEncodesToTheSameBytes) {
    const auto files = realDatFiles();
    if (files.empty())
        GTEST_SKIP() << "no real DAT files beside the repository";
    // Collected over all files and checked after the loop, so that a failure lists every path and
    // not just the first.
    std::vector<std::string> raw, older;
    std::size_t scripts = 0, languages = 0, commands = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const Bytes block = blockOf(readFile(path));
        const auto chunks = splitExtensionBlock(block);
        ASSERT_TRUE(chunks);
        // The layout is worked out from the whole block before any chunk is decoded, because the
        // decoder needs it to know the arguments' sizes.
        const Layout layout = blockLayout(*chunks);
        if (layout == Layout::Older)
            older.push_back(path.string());
        std::vector<ExtensionChunk> encoded;
        // Each chunk adds exactly one entry to `encoded`, in the same order; otherwise the joined
        // block could not equal the original.
        for (std::size_t i = 0; i < chunks->size(); ++i) {
            const ExtensionChunk& chunk = (*chunks)[i];
            if (isCommandChunk(chunk)) {
                const CommandChunk decoded = decodeCommandChunk(chunk, layout);
                if (decoded.isRaw())
                    raw.push_back(path.string() + " chunk " + std::to_string(i));
                commands += decoded.Commands.size();
                // A refused encoding has no value, so `value()` throws and the test fails here.
                encoded.push_back(encodeCommandChunk(decoded).value());
                scripts += chunk.Tag == ExtensionTag::Options;
            } else if (chunk.Tag == kExtraStringsTag) {
                const auto strings = decodeExtraStrings(chunk);
                ASSERT_TRUE(strings);
                encoded.push_back(encodeExtraStrings(*strings).value());
                ++languages;
            } else {
                // Chunks of other kinds are carried over untouched, so the comparison can cover
                // the complete block.
                encoded.push_back(chunk);
            }
        }
        EXPECT_EQ(joinExtensionBlock(encoded), block);
    }
    EXPECT_TRUE(raw.empty()) << "raw chunks:\n" << testing::PrintToString(raw);
    // The one older-layout pair of the corpus, in each place it is kept (four files).
    for (const std::string& path : older)
        EXPECT_NE(path.find("TRFR"), std::string::npos) << path;
    EXPECT_EQ(older.size(), 4u) << testing::PrintToString(older);
    std::cout << files.size() << " blocks: " << scripts << " SCRIPT.DAT, " << languages
              << " language files, " << commands << " commands, " << older.size()
              << " in the older layout\n";
}

TEST(RealBlocks, EveryCommandReadsBackFromItsLine) {
    const auto files = realDatFiles();
    if (files.empty())
        GTEST_SKIP() << "no real DAT files beside the repository";
    std::size_t lines = 0, withPlugins = 0, named = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const auto chunks = splitExtensionBlock(blockOf(readFile(path)));
        ASSERT_TRUE(chunks);
        const Layout layout = blockLayout(*chunks);
        std::vector<CommandChunk> decoded;
        for (const ExtensionChunk& chunk : *chunks)
            if (isCommandChunk(chunk))
                decoded.push_back(decodeCommandChunk(chunk, layout));
        if (decoded.empty())
            continue; // a language file
        const PairNames names = pairNamesOf(path, decoded);
        withPlugins += !names.Plugins.empty();

        // Three contexts, each a copy of the one before with more names. The layout is set before
        // the first copy so that all three share it; without it, older blocks would be written and
        // read with the wrong rows.
        DialectContext bare;
        bare.BlockLayout = layout;
        DialectContext strings = bare;
        strings.Strings = names.Strings;
        strings.ExtraStrings = names.Extra;
        DialectContext everything = strings;
        everything.Plugins = names.Plugins;
        // Each command goes through all three contexts, so `lines` grows by three for each
        // command.
        for (const CommandChunk& chunk : decoded)
            for (const Command& command : chunk.Commands)
                for (const DialectContext* context : {&bare, &strings, &everything}) {
                    const std::string line = commandText(command, *context);
                    SCOPED_TRACE(line);
                    // The line is read with the context that wrote it: a name taken from the
                    // strings or plugins means nothing to a context that lacks them.
                    const ParsedLine parsed = parseCommandLine(line, *context);
                    ASSERT_TRUE(parsed.Parsed) << render(parsed.Error, Language::English);
                    EXPECT_EQ(*parsed.Parsed, command);
                    ++lines;
                    // Counts the lines that prove a plugin's constant was written by name: the
                    // fullest context, no '$' number in the line, and a Customize= whose first
                    // argument has a nonzero upper half. For example, 0x00030001 >> 16 is 3 and
                    // counts, while 0x00000019 gives 0 and doesn't.
                    named += context == &everything && line.find('$') == std::string::npos &&
                             command.Row->Code == kCustomizeCode &&
                             (command.Arguments[0].Value >> 16) != 0;
                }
    }
    // The plugins' names stand for their constants where a pair gives them.
    EXPECT_GT(withPlugins, 0u);
    // With a count of zero the third context would have shown nothing that the second doesn't, so
    // the test demands at least one.
    EXPECT_GT(named, 0u);
    std::cout << lines << " lines read back; " << withPlugins << " scripts with plugins, " << named
              << " plugin constants written by name\n";
}

} // namespace
} // namespace quillmark::ng
