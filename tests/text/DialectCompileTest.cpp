// The extension's dialect on small sources: which compiler a source is written for, how
// the extension's compiler reads the classic lines otherwise than SCRIPT.EXE, and its
// block and strings, each a case that shows one rule.

#include "ng/BlockText.h"
#include "ng/CommandChunk.h"
#include "script/ExtensionBlock.h"
#include "script/ScriptIo.h"
#include "text/DialectCommands.h"
#include "text/SourceLines.h"
#include "text/TextCompiler.h"
#include "text/TextExporter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace quillmark::text {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Every file of a case by its name, found without regard to case.
struct Files {
    std::map<std::string, std::string> byName;

    std::optional<Bytes> find(std::string_view name) const {
        for (const auto& [file, text] : byName)
            if (equalsIgnoringCase(file, name))
                return bytesOf(text);
        return std::nullopt;
    }
    SourceFiles sources() const {
        const auto lookup = [this](std::string_view name) {
            return find(name);
        };
        return {lookup, lookup, [this](std::string_view name) -> std::optional<std::string> {
                    const auto bytes = find(std::string(name) + ".script");
                    if (!bytes)
                        return std::nullopt;
                    return std::string(bytes->begin(), bytes->end());
                }};
    }
};

constexpr std::string_view kEnglish = "[Strings]\r\nLevel One\r\nTitle: Tomb \r\n[PSXStrings]\r\n"
                                      "[PCStrings]\r\n";

std::string scriptWith(std::string_view options, std::string_view level) {
    return "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n" + std::string(options) +
           "[Title]\r\nLevel= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n" +
           std::string(level) + "Level= data\\Ones,2\r\n";
}

CompileResult compile(const Files& files, Engine engine) {
    return compileScriptText(*files.find("SCRIPT.TXT"), files.sources(), engine);
}

std::string errorsOf(const CompileResult& result) {
    std::string out;
    for (const Diagnostic& d : result.diagnostics)
        if (d.severity == Severity::Error)
            out += formatDiagnostic(d, Language::English) + "\n";
    return out;
}

TEST(DialectCompile, TheEngineIsTheExtensionsWhenTheSourceUsesAnythingOfIt) {
    const struct {
        std::string_view script;
        std::string_view language;
        Engine expected;
    } cases[] = {
        {"[Options]\r\nFlyCheat= ENABLED\r\n", kEnglish, Engine::Classic},
        {"[Options]\r\n; Customize= CUST_BAR, 1\r\n", kEnglish, Engine::Classic},
        {"[Title]\r\nCustomize= CUST_BAR, 1\r\n", kEnglish, Engine::Extension},
        {"[Title]\r\n  fogrange=\t1,2\r\n", kEnglish, Engine::Extension},
        {"#INCLUDE \"Levels.txt\"\r\n", kEnglish, Engine::Extension},
        {"#define FIRST 1\r\n", kEnglish, Engine::Extension},
        {"[Language]\r\nFile= 0,English.txt\r\n", "[Strings]\r\nA\r\n[ExtraNG]\r\n0: x\r\n",
         Engine::Extension},
    };
    for (const auto& c : cases) {
        const Files files{{{"English.txt", std::string(c.language)}}};
        EXPECT_EQ(engineOf(bytesOf(c.script), [&](std::string_view n) { return files.find(n); }),
                  c.expected)
            << c.script;
    }
}

// The classic lines the two compilers read otherwise, each shown by the document the
// extension's compiler gives against SCRIPT.EXE's.
TEST(DialectCompile, ClassicLinesAsTheExtensionsCompilerReadsThem) {
    const Files files{{{"SCRIPT.TXT", scriptWith("LoadSave= ENABLED\r\nLoadSave= DISABLED\r\n"
                                                 "FlyCheat=ENABLED\r\n",
                                                 "")},
                       {"English.txt", std::string(kEnglish)}}};
    const CompileResult classic = compile(files, Engine::Classic);
    const CompileResult extension = compile(files, Engine::Extension);
    ASSERT_TRUE(extension.ok()) << errorsOf(extension);
    ASSERT_TRUE(classic.ok()) << errorsOf(classic);
    const ScriptDocument& ours = *extension.document;
    const ScriptDocument& dos = *classic.document;

    // Options: only ever set, and glued arguments are read.
    EXPECT_EQ(dos.Header.Flags, 0);
    EXPECT_EQ(ours.Header.Flags, 0x0003);
    // No InputTimeout= line: 0 where SCRIPT.EXE writes 1800.
    EXPECT_EQ(dos.Header.FrameRate, 1800);
    EXPECT_EQ(ours.Header.FrameRate, 0);
    // Paths and language names keep their case; the 21 bytes of names are not padded
    // (SCRIPT.EXE's upper-cased ones are, to 22).
    EXPECT_EQ(ours.FileNames,
              (std::vector<Text>{Text("DATA\\TITLE\0", 11), Text("data\\Ones\0", 10)}));
    EXPECT_EQ(dos.FileNames,
              (std::vector<Text>{Text("DATA\\TITLE\0", 11), Text("DATA\\ONES\0\0", 11)}));
    EXPECT_EQ(ours.LanguageFiles, std::vector<Text>{Text("English.DAT\0", 12)});
    EXPECT_EQ(dos.LanguageFiles, std::vector<Text>{Text("ENGLISH.DAT\0", 12)});
    // A tag is dropped only without a blank before its colon, and what follows it is
    // trimmed: "Title: Tomb " is the string "Tomb".
    EXPECT_EQ(ours.Texts.Strings.at(1), Text("Tomb\0", 5));
    EXPECT_EQ(dos.Texts.Strings.at(1), Text(" Tomb \0", 7));

    // Names lose the blanks around them, a TAB included, where SCRIPT.EXE splits at it.
    const Files legend{{{"SCRIPT.TXT", scriptWith("", "Legend=\t Tomb\t\r\n")},
                        {"English.txt", std::string(kEnglish)}}};
    const CompileResult named = compile(legend, Engine::Extension);
    ASSERT_TRUE(named.ok()) << errorsOf(named);
    EXPECT_TRUE(named.document->Levels.at(1).LegendEx);
    EXPECT_EQ(named.document->Levels.at(1).Legend, 1);
}

TEST(DialectCompile, TheBlockHoldsEachSectionsCommandsAndTheRecordIsDrawnFromTheSources) {
    Files files{{{"SCRIPT.TXT", scriptWith("Plugin= 1, Plugin_A, IGNORE\r\nSettings= $08\r\n",
                                           "#DEFINE BASE 10\r\nCustomize= CUST_A, BASE+2\r\n"
                                           "WindowTitle= Level One\r\n")},
                 {"English.txt", std::string(kEnglish) + "[ExtraNG]\r\n0: Plugin_A\r\n"
                                                         "1: @page.txt\r\n"},
                 {"page.txt", "Line one\r\nLine two"},
                 {"Plugin_A.script", "<START_CONSTANTS>\r\nCUST_A:$40 ; a constant\r\n"}}};
    const CompileResult first = compile(files, Engine::Extension);
    ASSERT_TRUE(first.ok()) << errorsOf(first);
    const CompileResult again = compile(files, Engine::Extension);
    EXPECT_EQ(first.script, again.script) << "the same sources, the same bytes";

    const auto chunks = splitExtensionBlock(first.document->ExtensionBlock).value();
    ASSERT_EQ(chunks.size(), 4u); // options, control record, title, level 1
    const ng::CommandChunk level = ng::decodeCommandChunk(chunks[3], ng::Layout::Newer);
    ASSERT_EQ(level.Commands.size(), 2u);
    // The plugin's constant carries the plugin's id in its high word.
    EXPECT_EQ(level.Commands[0].Arguments[0].Value, 0x00010040u);
    EXPECT_EQ(level.Commands[0].Arguments[1].Items, std::vector<std::uint32_t>{12});
    EXPECT_EQ(level.Commands[1].Arguments[0].Value, 0u); // "Level One", string 0
    const auto plain = cipherControlRecord(chunks[1].Data);
    EXPECT_EQ(plain[ControlByte::LevelCount], 2);
    EXPECT_EQ(plain[ControlByte::Settings], 0x08);
    EXPECT_EQ(plain[ControlByte::Checksum], controlRecordChecksum(plain));
    // Settings= $08: the header is scrambled, and reads back.
    EXPECT_EQ(readScriptPair(first.script, first.languages.at(0).bytes).Levels.size(), 2u);

    // The language file's block: "@page.txt" is the page's text, its CR LF as LF.
    const auto extra = ng::extraStringsOfBlock(first.document->Texts.ExtensionBlock).value();
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[1].Text, "Line one\nLine two");

    // Another byte of the sources draws another filler.
    files.byName["page.txt"] += "!";
    const CompileResult changed = compile(files, Engine::Extension);
    ASSERT_TRUE(changed.ok());
    const auto otherChunks = splitExtensionBlock(changed.document->ExtensionBlock).value();
    EXPECT_NE(otherChunks[1].Data, chunks[1].Data);
}

// An explicit Fog= 0,0,0: the extension's compiler writes the opcode with its zeros,
// SCRIPT.EXE nothing; exported for the extension's compiler it is written back as it is.
TEST(DialectCompile, AZeroFogIsWrittenByTheExtensionsCompilerAndExportedForIt) {
    const Files files{
        {{"SCRIPT.TXT", scriptWith("", "Fog= 0,0,0\r\n")}, {"English.txt", std::string(kEnglish)}}};
    const CompileResult extension = compile(files, Engine::Extension);
    const CompileResult classic = compile(files, Engine::Classic);
    ASSERT_TRUE(extension.ok()) << errorsOf(extension);
    ASSERT_TRUE(classic.ok()) << errorsOf(classic);
    EXPECT_TRUE(extension.document->Levels.at(1).FogEx);
    EXPECT_FALSE(classic.document->Levels.at(1).FogEx);
    const Bytes fog = {0x8F, 0, 0, 0};
    EXPECT_NE(std::ranges::search(extension.script, fog).begin(), extension.script.end());
    EXPECT_EQ(std::ranges::search(classic.script, fog).begin(), classic.script.end());

    const auto exportOf = [](const ScriptDocument& document) {
        const ExportedText exported = exportScriptText(document, "SCRIPT.DAT", "English.DAT");
        return std::pair(std::string(exported.script.begin(), exported.script.end()),
                         std::ranges::any_of(exported.warnings, [](const ExportWarning& w) {
                             return w.loss == ExportLoss::Fog;
                         }));
    };
    const auto [dialectText, dialectWarned] = exportOf(*extension.document);
    EXPECT_NE(dialectText.find("Fog= 0,0,0\r\n"), std::string::npos) << dialectText;
    EXPECT_FALSE(dialectWarned);
    ScriptDocument classicPair = *classic.document;
    classicPair.Levels.at(1).FogEx = true; // a stored zero fog, which SCRIPT.EXE cannot write
    const auto [classicText, classicWarned] = exportOf(classicPair);
    EXPECT_EQ(classicText.find("\nFog= 0,0,0"), std::string::npos); // (the header names it)
    EXPECT_TRUE(classicWarned);
}

// A name defined in two included files: each level's commands read the value defined
// last before them.
TEST(DialectCompile, ALaterDefineGivesTheLinesAfterItItsValue) {
    const Files files{
        {{"SCRIPT.TXT", "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\n[Title]\r\n"
                        "Level= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n"
                        "#INCLUDE \"First.txt\"\r\nLevel= DATA\\ONE,2\r\n[Level]\r\n"
                        "Name= Level One\r\n#INCLUDE \"Second.txt\"\r\nLevel= DATA\\TWO,3\r\n"},
         {"First.txt", "#DEFINE LARA_ID 5\r\nSnow= LARA_ID\r\n"},
         {"Second.txt", "#DEFINE LARA_ID 7\r\nSnow= LARA_ID\r\n"},
         {"English.txt", std::string(kEnglish)}}};
    const CompileResult result = compile(files, Engine::Extension);
    ASSERT_TRUE(result.ok()) << errorsOf(result);
    const auto chunks = splitExtensionBlock(result.document->ExtensionBlock).value();
    ASSERT_EQ(chunks.size(), 5u); // options, control record, title, two levels
    const auto snowOf = [&](std::size_t chunk) {
        const ng::CommandChunk level = ng::decodeCommandChunk(chunks.at(chunk), ng::Layout::Newer);
        return level.Commands.at(0).Arguments.at(0).Value;
    };
    EXPECT_EQ(snowOf(3), 5u);
    EXPECT_EQ(snowOf(4), 7u);
    const auto note = std::ranges::find(result.diagnostics, MessageId::NgDefinedAgain,
                                        [](const Diagnostic& d) { return d.message.id; });
    ASSERT_NE(note, result.diagnostics.end());
    EXPECT_EQ(note->file, "Second.txt");
    EXPECT_EQ(note->line, 1);
}

// The control record's filler has the shape of every real one (4 or 6 at even
// positions, 0 to 15 at odd ones), and is drawn from every source file, each read once:
// SCRIPT.TXT, the language source, included and @file files, plugin scripts.
TEST(DialectCompile, TheRecordsFillerHasTheRealShapeAndIsDrawnFromEachFileOnce) {
    Files files{{{"SCRIPT.TXT",
                  scriptWith("Plugin= 1, Plugin_A, IGNORE\r\n", "#INCLUDE \"Shared.txt\"\r\n")},
                 {"English.txt", std::string(kEnglish) + "[ExtraNG]\r\n0: Plugin_A\r\n"
                                                         "1: @page.txt\r\n"},
                 {"Shared.txt", "Snow= 1\r\n"},
                 {"page.txt", "A page"},
                 {"Plugin_A.script", "<START_CONSTANTS>\r\nCUST_A:$40\r\n"}}};
    std::map<std::string, int> reads;
    const auto compileCounting = [&] {
        SourceFiles sources = files.sources();
        const auto counted = [&, inner = sources.findFile](std::string_view name) {
            ++reads[std::string(name)];
            return inner(name);
        };
        sources.findFile = counted;
        return compileScriptText(*files.find("SCRIPT.TXT"), sources, Engine::Extension);
    };
    const CompileResult first = compileCounting();
    ASSERT_TRUE(first.ok()) << errorsOf(first);
    EXPECT_EQ(reads, (std::map<std::string, int>{{"Shared.txt", 1}, {"page.txt", 1}}));

    const auto recordOf = [](const CompileResult& result) {
        const auto chunks = splitExtensionBlock(result.document->ExtensionBlock).value();
        return cipherControlRecord(chunks.at(1).Data);
    };
    const Bytes plain = recordOf(first);
    ASSERT_GE(plain.size(), 40u);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i == ControlByte::Checksum || i == ControlByte::LevelCount ||
            i == ControlByte::Options || i == ControlByte::Settings)
            continue;
        SCOPED_TRACE("byte " + std::to_string(i));
        if (i % 2 == 0)
            EXPECT_TRUE(plain[i] == 4 || plain[i] == 6) << int{plain[i]};
        else
            EXPECT_LE(plain[i], 15);
    }
    for (const std::string name : {"Shared.txt", "page.txt", "Plugin_A.script"}) {
        SCOPED_TRACE(name);
        Files changed = files;
        changed.byName[name] += "\r\n; changed";
        const CompileResult other = compile(changed, Engine::Extension);
        ASSERT_TRUE(other.ok()) << errorsOf(other);
        EXPECT_NE(recordOf(other), plain);
    }
}

// Two plugins' files that define one name: the value of the plugin declared first is
// used, and the later file's Plugin= line says so, naming both files.
TEST(DialectCompile, ANameTwoPluginsDefineTakesTheFirstsValueAndSaysSo) {
    const Files files{{{"SCRIPT.TXT", scriptWith("Plugin= 1, Plugin_A, IGNORE\r\n"
                                                 "Plugin= 2, Plugin_B, IGNORE\r\n",
                                                 "Customize= CUST_SHARED, 1\r\n")},
                       {"English.txt", std::string(kEnglish) + "[ExtraNG]\r\n0: Plugin_A\r\n"
                                                               "1: Plugin_B\r\n"},
                       {"Plugin_A.script", "<START_CONSTANTS>\r\nCUST_SHARED:$40\r\n"},
                       {"Plugin_B.script", "<START_CONSTANTS>\r\ncust_shared:$50\r\n"
                                           "CUST_OWN:7\r\n"}}};
    const CompileResult result = compile(files, Engine::Extension);
    ASSERT_TRUE(result.ok()) << errorsOf(result);
    const auto chunks = splitExtensionBlock(result.document->ExtensionBlock).value();
    const ng::CommandChunk level = ng::decodeCommandChunk(chunks.at(3), ng::Layout::Newer);
    EXPECT_EQ(level.Commands.at(0).Arguments.at(0).Value, 0x00010040u);
    const auto note = std::ranges::find(result.diagnostics, MessageId::NgConstantsInTwoPlugins,
                                        [](const Diagnostic& d) { return d.message.id; });
    ASSERT_NE(note, result.diagnostics.end());
    EXPECT_EQ(note->line, 5); // Plugin_B's Plugin= line
    EXPECT_EQ(formatDiagnostic(*note, Language::English),
              "SCRIPT.TXT:5: warning: Plugin_B.script defines 1 name that Plugin_A.script defines "
              "too (the first: cust_shared); the values of Plugin_A.script, declared first, are "
              "used");
}

TEST(DialectCompile, FaultsNameTheirFileAndLine) {
    const struct {
        std::string_view level;
        std::string_view included;
        std::string_view file;
        int line;
        MessageId expected;
    } cases[] = {
        {"#INCLUDE \"More.txt\"\r\n", "\r\nCustomize= NOT_A_NAME\r\n", "More.txt", 2,
         MessageId::NgBadNumber},
        {"#INCLUDE \"More.txt\"\r\n", "WorldFarView= 100\r\n", "More.txt", 1,
         MessageId::NgOptionsOnly},
        {"Snow= 1\r\nSnow= 2\r\n", "", "SCRIPT.TXT", 9, MessageId::NgTooManyInSection},
        {"ImportFile= 1, Level One, 2, 3\r\n", "", "SCRIPT.TXT", 8,
         MessageId::NgImportFileUnsupported},
        {"WindowTitle= No such string\r\n", "", "SCRIPT.TXT", 8, MessageId::NgUnknownString},
    };
    for (const auto& c : cases) {
        const Files files{{{"SCRIPT.TXT", scriptWith("", c.level)},
                           {"English.txt", std::string(kEnglish)},
                           {"More.txt", std::string(c.included)}}};
        const CompileResult result = compile(files, Engine::Extension);
        SCOPED_TRACE(std::string(c.level) + std::string(c.included));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.script.empty());
        const auto error =
            std::ranges::find(result.diagnostics, Severity::Error, &Diagnostic::severity);
        ASSERT_NE(error, result.diagnostics.end());
        EXPECT_EQ(error->message.id, c.expected) << formatDiagnostic(*error, Language::English);
        EXPECT_EQ(error->file, c.file);
        EXPECT_EQ(error->line, c.line);
    }
}

// No line of a source reads into a command that its chunk cannot store (the line reader
// refuses it with its own error), so the chunks are made here: one whose Customize=
// takes 300 words, more than a command holds.
TEST(DialectCompile, AChunkThatCannotBeEncodedIsAnErrorNamingItsSectionAndNoBlock) {
    const ng::CommandRow* customize = ng::rowForWord("Customize=", ng::Layout::Newer);
    ASSERT_NE(customize, nullptr);
    const ng::Command tooLong{
        customize,
        {{ng::ArgKind::Long, 1, {}}, {ng::ArgKind::Array, 0, std::vector<std::uint32_t>(300, 7)}}};
    const ng::Command fits{customize,
                           {{ng::ArgKind::Long, 1, {}}, {ng::ArgKind::Array, 0, {2, 3}}}};
    const auto section = [&](std::string name, int line, bool encodable) {
        ng::CommandChunk chunk;
        chunk.Tag = name == "Options" ? ExtensionTag::Options : ExtensionTag::Level;
        chunk.Commands = {encodable ? fits : tooLong};
        return SectionChunk{std::move(name), "Levels.txt", line, std::move(chunk)};
    };
    struct Case {
        std::string name;
        int unencodable; // -1 the options chunk, else the level's
        std::string section;
    };
    const std::vector<Case> cases = {
        {"every chunk encodable", -2, ""},
        {"the options", -1, "Options"},
        {"the title", 0, "Title"},
        {"the last level", 2, "Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionChunk options = section("Options", 3, c.unencodable != -1);
        std::vector<SectionChunk> levels;
        for (int i = 0; i < 3; ++i)
            levels.push_back(section(i == 0 ? "Title" : "Level", 10 * (i + 1), c.unencodable != i));
        std::vector<Diagnostic> diagnostics;
        const Bytes block = joinScriptBlock(options, levels, 0, 1, diagnostics);
        if (c.section.empty()) {
            EXPECT_TRUE(diagnostics.empty());
            const auto chunks = splitExtensionBlock(block);
            ASSERT_TRUE(chunks);
            EXPECT_EQ(chunks->size(), 5u);
            continue;
        }
        EXPECT_TRUE(block.empty());
        const int line = c.unencodable == -1 ? 3 : 10 * (c.unencodable + 1);
        const std::vector<Diagnostic> expected = {
            {"Levels.txt", line, Severity::Error,
             Message{MessageId::NgBlockNotEncoded, {c.section}}}};
        EXPECT_EQ(diagnostics, expected);
        EXPECT_EQ(formatDiagnostic(diagnostics.front(), Language::English),
                  "Levels.txt:" + std::to_string(line) + ": error: [" + c.section +
                      "]: the engine extension's commands of this section cannot be encoded "
                      "into its chunk of the block; nothing is written");
    }
}

} // namespace
} // namespace quillmark::text
