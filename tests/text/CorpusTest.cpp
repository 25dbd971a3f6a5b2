// Every case of the corpus (textsources/cases: a source and what SCRIPT.EXE made of
// it) through the compiler: the same SCRIPT.DAT and language .DAT files byte for byte
// where SCRIPT.EXE wrote them, a refusal where it refused, except for the few cases
// where SCRIPT.EXE is plainly wrong and this compiler deliberately writes other bytes.

#include "script/LanguageFile.h"
#include "script/ScriptIo.h"
#include "text/CorpusFolder.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace quillmark::text {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::CorpusFolder;

const fs::path kCases = fs::path(QUILLMARK_TEXTSOURCES_DIR) / "cases";

// The cases where SCRIPT.EXE is plainly wrong and this compiler writes other bytes on
// purpose, warning (at least) at the first line where the two differ.
struct Deviation {
    int warningLine; // in SCRIPT.TXT
    std::string why;
};
const std::map<std::string, Deviation> kDeliberateDeviations = {
    {"05-command-names",
     {45, "command words are matched whole: 'Horizons=', 'FogX=' and 'Keyboard=' are "
          "unknown commands (skipped with a warning), not Horizon=, Fog= and Key="}},
    {"15-fmv-wipes", {31, "an FMV= line keeps the flags and settings given before it"}},
    {"32-level-line-position",
     {30, "settings after Level= are kept, and an FMV= after it is written before the "
          "level record"}},
    {"33-two-level-lines",
     {40, "one level record per section: the later Level= line wins, no two records in one "
          "block (which the game's reader and ours do not expect)"}},
    {"34-level-line-in-title", {26, "as 33, in [Title]"}},
};

std::vector<fs::path> caseFolders() {
    std::vector<fs::path> folders;
    if (!fs::is_directory(kCases))
        return folders;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.is_directory())
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string allDiagnostics(const CompileResult& result) {
    std::string text;
    for (const auto& d : result.diagnostics)
        text += formatDiagnostic(d, Language::English) + "\n";
    return text;
}

bool hasWarning(const CompileResult& result) {
    return std::any_of(result.diagnostics.begin(), result.diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Warning; });
}

bool hasWarningAt(const CompileResult& result, const std::string& file, int line) {
    return std::any_of(
        result.diagnostics.begin(), result.diagnostics.end(), [&](const Diagnostic& d) {
            return d.severity == Severity::Warning && d.file == file && d.line == line;
        });
}

TEST(Corpus, EveryCaseGivesTheReferenceBytesOrItsRefusal) {
    const auto folders = caseFolders();
    if (folders.empty())
        GTEST_SKIP() << "no corpus at " << kCases;
    std::size_t deviationsSeen = 0;
    for (const auto& path : folders) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        const CorpusFolder folder(path);
        const CompileResult result = folder.compile();
        const std::string log = folder.text("LOG.TXT");

        if (folder.has("LOG.TXT") && log.find("ERROR") != std::string::npos) {
            // Refused: nothing is written.
            EXPECT_FALSE(result.ok()) << allDiagnostics(result);
            EXPECT_TRUE(result.script.empty());
            EXPECT_TRUE(result.languages.empty());
            continue;
        }
        ASSERT_TRUE(result.ok()) << allDiagnostics(result);
        // Whatever is compiled reads back with the binary reader.
        for (const auto& language : result.languages)
            EXPECT_NO_THROW(readScriptPair(result.script, language.bytes)) << language.fileName;

        if (!folder.has("SCRIPT.DAT")) {
            // SCRIPT.EXE hung on this source: a warning names the line, nothing hangs.
            EXPECT_TRUE(hasWarning(result));
            continue;
        }
        const auto deviation = kDeliberateDeviations.find(name);
        if (deviation != kDeliberateDeviations.end()) {
            ++deviationsSeen;
            SCOPED_TRACE(deviation->second.why);
            EXPECT_NE(result.script, folder.bytes("SCRIPT.DAT")) << "the deviation is gone";
            EXPECT_TRUE(hasWarningAt(result, "SCRIPT.TXT", deviation->second.warningLine))
                << allDiagnostics(result);
            continue;
        }
        EXPECT_EQ(result.script, folder.bytes("SCRIPT.DAT")) << allDiagnostics(result);
        std::size_t datFiles = 0;
        for (const auto& file : folder.names())
            if (file != "SCRIPT.DAT" && file.ends_with(".DAT"))
                ++datFiles;
        EXPECT_EQ(result.languages.size(), datFiles);
        for (const auto& language : result.languages) {
            SCOPED_TRACE(language.fileName);
            ASSERT_TRUE(folder.has(language.fileName));
            EXPECT_EQ(language.bytes, folder.bytes(language.fileName));
        }
    }
    EXPECT_EQ(deviationsSeen, kDeliberateDeviations.size());
}

} // namespace
} // namespace quillmark::text

namespace quillmark::text {
namespace {

const fs::path kRealProjects = fs::path(QUILLMARK_TEXTSOURCES_DIR) / "real";

// The folder under real/<project>/source that holds SCRIPT.TXT, whatever its case.
std::optional<fs::path> scriptFolder(const std::string& project) {
    const fs::path source = kRealProjects / project / "source";
    if (!fs::is_directory(source))
        return std::nullopt;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file() &&
            test::upperName(entry.path().filename().string()) == "SCRIPT.TXT")
            return entry.path().parent_path();
    return std::nullopt;
}

struct ProjectCase {
    std::string project;
    bool compiles;
    std::string why;
    MessageId error = MessageId::Verbatim; // the error that refuses it
};

// Public projects written for the engine extension's compiler: SCRIPT.EXE refused all
// but one, at an extension command, an #INCLUDEd name or a byte-order mark. This
// compiler skips the extension's commands with a warning and so compiles them, but not
// a file whose first header a byte-order mark hides, nor one whose levels are all in
// files that #INCLUDE names.
TEST(RealProjects, CompileOnceTheExtensionsCommandsAreSkipped) {
    const std::vector<ProjectCase> cases = {
        {"FLEP_Reverb_Test", true, "accepted by SCRIPT.EXE too"},
        {"TRLE_P", true, "FogRange=, Customize=, TriggerGroup= ... skipped"},
        {"TRLE_TRFR", true, "LevelFarView=, Enemy= ... skipped; tabbed names trimmed"},
        {"trle-aod_animations", false, "the title's and the level's Level= are #INCLUDEd",
         MessageId::LevelsOnlyInIncludes},
        {"Project-Fix-Lara-v2", false, "a UTF-8 byte-order mark before [PSXExtensions]",
         MessageId::SourceByteOrderMark},
    };
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project + ": " + c.why);
        const auto folder = scriptFolder(c.project);
        if (!folder)
            continue;
        ++seen;
        const CompileResult result = test::CorpusFolder(*folder).compile("SCRIPT.TXT");
        EXPECT_EQ(result.ok(), c.compiles) << allDiagnostics(result);
        if (!result.ok()) {
            EXPECT_TRUE(std::any_of(result.diagnostics.begin(), result.diagnostics.end(),
                                    [&](const Diagnostic& d) {
                                        return d.severity == Severity::Error &&
                                               d.message.id == c.error;
                                    }))
                << allDiagnostics(result);
            continue;
        }
        EXPECT_TRUE(hasWarning(result));
        for (const auto& language : result.languages)
            EXPECT_NO_THROW(readScriptPair(result.script, language.bytes)) << language.fileName;
    }
    if (seen == 0)
        GTEST_SKIP() << "no real projects at " << kRealProjects;
}

// The one project SCRIPT.EXE accepted gives its bytes but for the single line where
// SCRIPT.EXE is wrong: "Horizon= ENABLED" after level 1's Level= line, which it drops;
// and but for its language file's [ExtraNG] section, the engine extension's strings,
// which SCRIPT.EXE reads as more PC strings (the header line among them) and this
// compiler leaves out.
TEST(RealProjects, TheProjectSCRIPTEXEAcceptedGivesItsBytesButForTheHorizonItDropped) {
    const auto folder = scriptFolder("FLEP_Reverb_Test");
    const test::CorpusFolder core(kRealProjects / "FLEP_Reverb_Test" / "core");
    if (!folder || !core.has("SCRIPT.DAT"))
        GTEST_SKIP() << "no FLEP_Reverb_Test at " << kRealProjects;
    const CompileResult result = test::CorpusFolder(*folder).compile("SCRIPT.TXT");
    ASSERT_TRUE(result.ok()) << allDiagnostics(result);
    ASSERT_EQ(result.languages.size(), 1u);
    StringTable strings = readLanguageFile(core.bytes("ENGLISH.DAT"));
    const auto extraNG =
        std::find(strings.Strings.begin(), strings.Strings.end(), std::string("[ExtraNG]\0", 10));
    ASSERT_NE(extraNG, strings.Strings.end());
    strings.NumPC = static_cast<std::int16_t>(strings.NumPC - (strings.Strings.end() - extraNG));
    strings.Strings.erase(extraNG, strings.Strings.end());
    EXPECT_EQ(result.languages[0].bytes, writeLanguageFile(strings));

    ScriptDocument expected = readScriptPair(core.bytes("SCRIPT.DAT"), core.bytes("ENGLISH.DAT"));
    ASSERT_EQ(expected.Levels[1].Info.Flags & LevelFlag::Horizon, 0);
    expected.Levels[1].Info.Flags |= LevelFlag::Horizon;
    EXPECT_EQ(result.script, writeScriptPair(expected).script);
}

} // namespace
} // namespace quillmark::text
