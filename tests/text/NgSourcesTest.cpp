// The extension's corpus (ngsources/): real projects whose text and DATs were committed
// together. Each project's text, read as the extension's compiler reads it (#INCLUDE,
// #DEFINE, continuations, names, its own plugins' constants), holds in every section
// exactly the commands that the committed SCRIPT.DAT's chunk for that section decodes
// into, in order and number for number, and they encode to the chunk's very bytes: the
// proof that the decoder reads what the authors wrote.

#include "files/PluginFiles.h"
#include "files/Sources.h"
#include "ng/BlockText.h"
#include "ng/CommandChunk.h"
#include "ng/CommandText.h"
#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"
#include "script/ScriptIo.h"
#include "support/NgSourcePairs.h"
#include "text/DialectCommands.h"
#include "text/DialectSource.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextCompiler.h"
#include "text/TextExporter.h"

#include <gtest/gtest.h>

namespace quillmark::text {
namespace {

using test::NgSourcePair;
namespace fs = std::filesystem;

struct Committed {
    std::vector<ExtensionChunk> Chunks;
    ng::Layout BlockLayout = ng::Layout::Newer;
    std::vector<std::string> Strings;
    std::vector<ng::ExtraString> Extra;
};

std::vector<std::uint8_t> blockOf(const std::vector<std::uint8_t>& file) {
    return {file.end() - static_cast<std::ptrdiff_t>(extensionBlockSize(file)), file.end()};
}

Committed committedOf(const NgSourcePair& pair) {
    Committed out;
    out.Chunks = splitExtensionBlock(blockOf(test::readFileBytes(pair.ScriptDat))).value();
    out.BlockLayout = ng::blockLayout(out.Chunks);
    const auto language = test::readFileBytes(pair.LanguageDats.at(0));
    out.Strings = readLanguageFile(language).Strings;
    for (const ExtensionChunk& chunk :
         splitExtensionBlock(blockOf(language)).value_or(std::vector<ExtensionChunk>{}))
        if (auto extra = ng::decodeExtraStrings(chunk))
            out.Extra = *extra;
    return out;
}

struct ReadSource {
    DialectSource Source;
    std::vector<ng::PluginNames> Plugins;
    // The language source's [ExtraNG] strings as written: a String argument names one
    // by its text there ("@page1.txt"), not by the file's text the DAT stores.
    std::vector<ng::ExtraString> Extra;
    std::vector<Diagnostic> Diagnostics;
};

ReadSource readSourceOf(const NgSourcePair& pair) {
    ReadSource out;
    const fs::path folder = pair.ScriptText.parent_path();
    const IncludeLookup include =
        [&](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
        const auto found = test::findIgnoringCase(folder, name);
        return found ? std::optional(test::readFileBytes(*found)) : std::nullopt;
    };
    out.Source =
        readDialectSource(test::readFileBytes(pair.ScriptText), pair.ScriptText.filename().string(),
                          include, {}, out.Diagnostics);
    DiagnosticSink sink(out.Diagnostics, pair.LanguageText.filename().string());
    for (ExtraNgLine& line : extraNgLines(test::readFileBytes(pair.LanguageText), sink))
        out.Extra.push_back({line.Index, std::move(line.Text), 0});
    const auto declared = declaredPlugins(out.Source);
    out.Plugins = pluginNamesOf(declared, [&](std::string_view name) -> std::optional<std::string> {
        const auto found = test::findIgnoringCase(pair.Plugins, std::string(name) + ".script");
        if (!found)
            return std::nullopt;
        const auto bytes = test::readFileBytes(*found);
        return std::string(bytes.begin(), bytes.end());
    });
    return out;
}

bool holdsCommands(const DialectSection& section) {
    return equalsIgnoringCase(section.Name, "Options") ||
           equalsIgnoringCase(section.Name, "Title") || equalsIgnoringCase(section.Name, "Level");
}

// The first command where the two lists part, in words a reader can check in the text.
std::string firstDifference(const ng::CommandChunk& fromText, const ng::CommandChunk& fromDat,
                            const ng::DialectContext& context) {
    const auto& a = fromText.Commands;
    const auto& b = fromDat.Commands;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || !(a[i] == b[i]))
            return "command " + std::to_string(i + 1) + ": text has \"" +
                   (i < a.size() ? ng::commandText(a[i], context) : "(none)") +
                   "\", SCRIPT.DAT has \"" +
                   (i < b.size() ? ng::commandText(b[i], context) : "(none)") + "\"";
    return "other flags $" + std::to_string(fromDat.OtherFlags);
}

// Every section of `source` that holds commands against the chunk it goes with: the
// options chunk for [Options], level chunk k for the k-th [Title] or [Level]. The
// commands must be the decoded ones, in order, and encode to the chunk's very bytes.
void expectSectionsMatchChunks(const DialectSource& source,
                               const std::vector<ExtensionChunk>& chunks,
                               const ng::DialectContext& context) {
    std::vector<const ExtensionChunk*> levelChunks;
    const ExtensionChunk* optionsChunk = nullptr;
    for (const ExtensionChunk& chunk : chunks) {
        if (chunk.Tag == ExtensionTag::Level)
            levelChunks.push_back(&chunk);
        else if (chunk.Tag == ExtensionTag::Options)
            optionsChunk = &chunk;
    }
    ASSERT_NE(optionsChunk, nullptr);

    std::size_t level = 0;
    for (const DialectSection& section : source.Sections) {
        if (!holdsCommands(section))
            continue;
        const bool options = equalsIgnoringCase(section.Name, "Options");
        if (!options && level == levelChunks.size()) {
            ADD_FAILURE() << section.File << ":" << section.Line << ": more sections than chunks";
            break;
        }
        const ExtensionChunk& chunk = options ? *optionsChunk : *levelChunks[level++];
        std::vector<Diagnostic> diagnostics;
        const ng::CommandChunk fromText = sectionChunk(source, section, context, diagnostics);
        for (const Diagnostic& d : diagnostics)
            ADD_FAILURE() << formatDiagnostic(d, Language::English);
        const ng::CommandChunk fromDat = ng::decodeCommandChunk(chunk, context.BlockLayout);
        ASSERT_FALSE(fromDat.isRaw());
        EXPECT_TRUE(fromText.Commands == fromDat.Commands)
            << section.File << ":" << section.Line << " [" << section.Name
            << "]: " << firstDifference(fromText, fromDat, context);
        const auto encoded = ng::encodeCommandChunk(fromText);
        ASSERT_TRUE(encoded.has_value()) << section.File << ":" << section.Line;
        EXPECT_TRUE(encoded->Data == chunk.Data) << section.File << ":" << section.Line;
    }
    EXPECT_EQ(level, levelChunks.size()) << "level chunks without a section";
}

class NgSources : public testing::TestWithParam<NgSourcePair> {};

TEST_P(NgSources, EverySectionHoldsTheCommandsOfItsChunk) {
    const NgSourcePair& pair = GetParam();
    const Committed committed = committedOf(pair);
    const ReadSource read = readSourceOf(pair);
    for (const Diagnostic& d : read.Diagnostics)
        if (d.severity == Severity::Error)
            ADD_FAILURE() << formatDiagnostic(d, Language::English);

    ng::DialectContext context;
    context.BlockLayout = committed.BlockLayout;
    context.Strings = committed.Strings;
    context.ExtraStrings = read.Extra;
    context.Plugins = read.Plugins;
    expectSectionsMatchChunks(read.Source, committed.Chunks, context);
}

// The export of the committed pair, read back as the extension's compiler reads a
// source, holds the very commands of the committed block: every section, number for
// number, the same bytes; String arguments written as text find their strings in the
// exported language source, and [ExtraNG] holds every extension string.
TEST_P(NgSources, TheExportedTextHoldsTheCommandsOfTheBlock) {
    const NgSourcePair& pair = GetParam();
    const ScriptDocument document = readScriptPair(test::readFileBytes(pair.ScriptDat),
                                                   test::readFileBytes(pair.LanguageDats.at(0)));
    const ExportedText exported = exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT");

    std::vector<Diagnostic> diagnostics;
    const DialectSource source =
        readDialectSource(exported.script, "SCRIPT.TXT", {}, {}, diagnostics);
    DiagnosticSink sink(diagnostics, exported.languageFileName);
    const StringTable strings = compileLanguageText(exported.language, sink);
    std::vector<ng::ExtraString> extra;
    for (ExtraNgLine& line : extraNgLines(exported.language, sink))
        extra.push_back({line.Index, std::move(line.Text), 0});
    for (const Diagnostic& d : diagnostics)
        if (d.severity == Severity::Error)
            ADD_FAILURE() << formatDiagnostic(d, Language::English);

    // Every extension string is in [ExtraNG], on its line or in the file the line names.
    const auto stored = ng::extraStringsOfBlock(document.Texts.ExtensionBlock).value();
    ASSERT_EQ(extra.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(extra[i].Index, stored[i].Index);
        if (!extra[i].Text.starts_with('@')) {
            EXPECT_EQ(extra[i].Text, stored[i].Text);
            continue;
        }
        const auto file =
            std::ranges::find(exported.extraFiles, extra[i].Text.substr(1), &ExportedFile::name);
        ASSERT_NE(file, exported.extraFiles.end()) << extra[i].Text;
        std::string text(file->bytes.begin(), file->bytes.end());
        std::erase(text, '\r'); // the compiler reads the file's CR LF as LF
        EXPECT_EQ(text, stored[i].Text);
    }

    const auto chunks = splitExtensionBlock(document.ExtensionBlock).value();
    ng::DialectContext context;
    context.BlockLayout = ng::blockLayout(chunks);
    context.Strings = strings.Strings;
    context.ExtraStrings = extra;
    expectSectionsMatchChunks(source, chunks, context);
}

// A pair's plugin files are in its own "plugins" folder.
std::vector<fs::path> pluginFoldersOf(const NgSourcePair& pair) {
    return {pair.Plugins};
}

// The first byte where two files part, and the bytes there, for a failure's message.
std::string whereTheyPart(const std::vector<std::uint8_t>& ours,
                          const std::vector<std::uint8_t>& theirs) {
    std::size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
        ++at;
    return "sizes " + std::to_string(ours.size()) + " and " + std::to_string(theirs.size()) +
           ", first difference at byte " + std::to_string(at);
}

// The source compiled with the pair's own plugins gives the committed SCRIPT.DAT and
// language DATs, byte for byte but for the control record's random filler: its level
// count, options and Settings bytes are the committed ones, and its checksum holds.
TEST_P(NgSources, CompilesToTheCommittedFiles) {
    const NgSourcePair& pair = GetParam();
    const Committed committed = committedOf(pair);
    if (committed.BlockLayout == ng::Layout::Older)
        GTEST_SKIP() << "the older layout is read, never written";
    // Compiled as the command line and the window compile a SCRIPT.TXT on disk.
    const auto source = test::readFileBytes(pair.ScriptText);
    const auto plugins = pluginFoldersOf(pair);
    const CompileResult compiled =
        files::compileSources({pair.ScriptText, source, std::nullopt, plugins, Engine::Extension});
    for (const Diagnostic& d : compiled.diagnostics)
        if (d.severity == Severity::Error)
            ADD_FAILURE() << formatDiagnostic(d, Language::English);
    ASSERT_TRUE(compiled.ok());

    const auto theirs = test::readFileBytes(pair.ScriptDat);
    const std::size_t theirBlock = extensionBlockSize(theirs);
    const std::size_t ourBlock = extensionBlockSize(compiled.script);
    const std::vector<std::uint8_t> ourClassic(
        compiled.script.begin(), compiled.script.end() - static_cast<std::ptrdiff_t>(ourBlock));
    const std::vector<std::uint8_t> theirClassic(
        theirs.begin(), theirs.end() - static_cast<std::ptrdiff_t>(theirBlock));
    EXPECT_TRUE(ourClassic == theirClassic)
        << "SCRIPT.DAT before the block: " << whereTheyPart(ourClassic, theirClassic);

    const auto ourChunks = splitExtensionBlock(blockOf(compiled.script));
    ASSERT_TRUE(ourChunks.has_value());
    ASSERT_EQ(ourChunks->size(), committed.Chunks.size());
    for (std::size_t i = 0; i < ourChunks->size(); ++i) {
        const ExtensionChunk& ours = (*ourChunks)[i];
        const ExtensionChunk& their = committed.Chunks[i];
        ASSERT_EQ(ours.Tag, their.Tag) << "chunk " << i;
        if (ours.Tag != ExtensionTag::Control) {
            EXPECT_TRUE(ours == their)
                << "chunk " << i << ": " << whereTheyPart(ours.Data, their.Data);
            continue;
        }
        const auto plain = cipherControlRecord(ours.Data);
        const auto theirPlain = cipherControlRecord(their.Data);
        EXPECT_GE(plain.size(), kMinControlRecordBytes);
        EXPECT_LE(plain.size(), kMaxControlRecordBytes);
        EXPECT_EQ(plain[ControlByte::Checksum], controlRecordChecksum(plain));
        for (const std::size_t at :
             {ControlByte::LevelCount, ControlByte::Options, ControlByte::Settings})
            EXPECT_EQ(plain[at], theirPlain[at]) << "control record byte " << at;
    }

    // Every language DAT the project committed (some did not commit all they compile).
    for (const fs::path& dat : pair.LanguageDats) {
        const auto ours = std::ranges::find_if(compiled.languages, [&](const CompiledLanguage& l) {
            return test::sameNameIgnoringCase(l.fileName, dat.filename().string());
        });
        ASSERT_NE(ours, compiled.languages.end()) << dat.filename();
        const auto bytes = test::readFileBytes(dat);
        EXPECT_TRUE(ours->bytes == bytes)
            << dat.filename() << ": " << whereTheyPart(ours->bytes, bytes);
    }
}

// The export of the committed pair, compiled in the extension's dialect with the pair's
// plugins, gives back the committed files: the same bytes but for the control record's
// filler, which a compile draws anew.
TEST_P(NgSources, TheExportCompilesBackToTheCommittedFiles) {
    const NgSourcePair& pair = GetParam();
    const Committed committed = committedOf(pair);
    if (committed.BlockLayout == ng::Layout::Older)
        GTEST_SKIP() << "the older layout is read, never written";
    const ScriptDocument document = readScriptPair(test::readFileBytes(pair.ScriptDat),
                                                   test::readFileBytes(pair.LanguageDats.at(0)));
    const auto folders = pluginFoldersOf(pair);
    const auto findPlugin = [&](std::string_view name) {
        return files::pluginScript(folders, name);
    };
    const auto plugins = pluginNamesOfBlock(document, findPlugin);
    const ExportedText exported = exportScriptText(
        document, "SCRIPT.DAT", pair.LanguageDats.at(0).filename().string(), plugins);

    const auto exportedFile =
        [&](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
        if (test::sameNameIgnoringCase(name, exported.languageFileName))
            return exported.language;
        for (const ExportedFile& file : exported.extraFiles)
            if (test::sameNameIgnoringCase(name, file.name))
                return file.bytes;
        return std::nullopt;
    };
    const CompileResult compiled = compileScriptText(
        exported.script, {exportedFile, exportedFile, findPlugin}, Engine::Extension);
    for (const Diagnostic& d : compiled.diagnostics)
        if (d.severity == Severity::Error)
            ADD_FAILURE() << formatDiagnostic(d, Language::English);
    ASSERT_TRUE(compiled.ok()) << std::string(exported.script.begin(), exported.script.end());

    const auto theirs = test::readFileBytes(pair.ScriptDat);
    const auto classicOf = [](const std::vector<std::uint8_t>& file) {
        return std::vector<std::uint8_t>(
            file.begin(), file.end() - static_cast<std::ptrdiff_t>(extensionBlockSize(file)));
    };
    EXPECT_TRUE(classicOf(compiled.script) == classicOf(theirs))
        << "SCRIPT.DAT before the block: "
        << whereTheyPart(classicOf(compiled.script), classicOf(theirs));
    const auto ourChunks = splitExtensionBlock(blockOf(compiled.script)).value();
    ASSERT_EQ(ourChunks.size(), committed.Chunks.size());
    for (std::size_t i = 0; i < ourChunks.size(); ++i) {
        if (ourChunks[i].Tag != ExtensionTag::Control) {
            EXPECT_TRUE(ourChunks[i] == committed.Chunks[i]) << "chunk " << i;
        }
    }
    const auto language = test::readFileBytes(pair.LanguageDats.at(0));
    EXPECT_TRUE(compiled.languages.at(0).bytes == language)
        << "language file: " << whereTheyPart(compiled.languages.at(0).bytes, language);
}

std::string pairName(const testing::TestParamInfo<NgSourcePair>& pair) {
    std::string name = pair.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// A corpus suite with no case is silent: where the shared folder is beside the
// repository, each corpus must be found in it, or the suites above test nothing.
TEST(NgSourcesCorpus, EachCorpusIsFoundWhereTheSharedFolderIs) {
    const fs::path shared = fs::path(QUILLMARK_NGSOURCES_DIR).parent_path();
    if (!fs::is_directory(shared))
        GTEST_SKIP() << "no shared folder at " << shared;
    EXPECT_GT(test::ngSourcePairs(QUILLMARK_NGSOURCES_DIR).size(), 50u) << QUILLMARK_NGSOURCES_DIR;
    EXPECT_TRUE(fs::is_directory(fs::path(QUILLMARK_TEXTSOURCES_DIR) / "cases"))
        << QUILLMARK_TEXTSOURCES_DIR;
    EXPECT_TRUE(fs::is_directory(QUILLMARK_REALSCRIPTS_DIR)) << QUILLMARK_REALSCRIPTS_DIR;
}

INSTANTIATE_TEST_SUITE_P(Corpus, NgSources,
                         testing::ValuesIn(test::ngSourcePairs(QUILLMARK_NGSOURCES_DIR)), pairName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NgSources);

} // namespace
} // namespace quillmark::text
