// Rules of the text form that the corpus does not pin on its own: small sources, each
// checked for the diagnostic it must give (file, line, severity, words) and, where it
// compiles, the bytes of its first level's block.

#include "script/ScriptIo.h"
#include "support/ByteBuilder.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace quillmark::text {
namespace {

using test::ByteBuilder;
using test::Bytes;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Lines 1-9 of every source; the lines of a case start at line 10, in [Level].
constexpr std::string_view kHead = "[PSXExtensions]\r\n"
                                   "[PCExtensions]\r\n"
                                   "Level= .TR4\r\n"
                                   "[Language]\r\n"
                                   "File= 0,English.txt\r\n"
                                   "[Options]\r\n"
                                   "[Title]\r\n"
                                   "Level= DATA\\TITLE,1\r\n"
                                   "[Level]\r\n";
constexpr int kFirstCaseLine = 10;

constexpr std::string_view kEnglish = "[Strings]\r\n"
                                      "Level One\r\n"
                                      "Key Name\r\n"
                                      "Beta>\r\n"
                                      "y\xE9>\r\n"
                                      "[PSXStrings]\r\n"
                                      "[PCStrings]\r\n";

CompileResult compileWith(std::string_view script, std::string_view english = kEnglish) {
    const Bytes language = bytesOf(english);
    return compileScriptText(bytesOf(script), [&](std::string_view name) -> std::optional<Bytes> {
        if (name == "English.txt")
            return language;
        return std::nullopt;
    });
}

// The level block of level 1 in a compiled SCRIPT.DAT.
Bytes firstLevelBlock(const CompileResult& result) {
    const auto& blocks = result.document->LevelBlocks;
    return blocks.size() > 1 ? blocks[1] : Bytes{};
}

std::string listed(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const auto& d : diagnostics)
        text += formatDiagnostic(d, Language::English) + "\n";
    return text;
}

bool mentions(const std::vector<Diagnostic>& diagnostics, Severity severity, int line,
              std::string_view words) {
    return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) {
        return d.severity == severity && d.line == line &&
               render(d.message, Language::English).find(words) != std::string::npos;
    });
}

struct Case {
    std::string name;
    std::string lines; // after kHead
    Severity severity;
    int line; // counted from the case's first line (1)
    std::string words;
    std::optional<Bytes> block; // level 1, when it compiles
};

TEST(TextRules, EachRuleGivesItsDiagnosticAndBytes) {
    const Bytes plainLevel = ByteBuilder().u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
    const std::vector<Case> cases = {
        {"arguments glued to a number command are refused",
         "Name= Level One\r\nCut=3\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 2,
         "blank is needed after '='", std::nullopt},
        {"arguments glued to a text command are refused", "Name=Level One\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 1, "blank is needed", std::nullopt},
        {"a flag glued to its word is ignored with a warning",
         "Name= Level One\r\nHorizon=ENABLED\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "ignores this line", plainLevel},
        {"an extension command is skipped, naming it",
         "Name= Level One\r\nFogRange= 1,2\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "FogRange", plainLevel},
        {"a longer word is another command, not the shorter one",
         "Name= Level One\r\nCutScene= 3\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "unknown command 'CutScene'", plainLevel},
        {"a '>' at the end of a skipped command continues nothing: the next line is read",
         "Name= Level One\r\nOrganizer= 1,2, >\r\nCut= 3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 2, "Organizer",
         ByteBuilder().u8s({0x84, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a '>' at the end of a legend is part of its name, and the next line is read",
         "Name= Level One\r\nLegend= Beta>\r\nCut= 25\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0,
         "", ByteBuilder().u8s({0x8C, 2, 0x84, 25, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a '>' at the end of a name is part of it, and the next line is read",
         "Name= y\xE9>\r\nYoungLara= ENABLED\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0, "",
         ByteBuilder().u8s({0x81, 3, 0x01, 0, 1, 2, 0x83}).build()},
        {"#INCLUDE is not followed, with a warning",
         "Name= Level One\r\n#INCLUDE \"more.txt\"\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "#INCLUDE", plainLevel},
        {"0x is not hex: it reads as 0, with a warning",
         "Name= Level One\r\nUVRotate= 0x10\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "'0x10'", plainLevel},
        {"a value that does not fit its byte wraps, with a warning",
         "Name= Level One\r\nUVRotate= 258\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         "stored as 2", ByteBuilder().u8s({0x8B, 2, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a lens-flare coordinate that does not fit 16 bits once divided by 256 wraps, with a "
         "warning",
         "Name= Level One\r\nLensFlare= 16777472,0,-256,1,2,3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 2, "65537 does not fit in 16 bits",
         ByteBuilder()
             .u8(0x8D)
             .i16(1)
             .i16(0)
             .i16(-1)
             .u8s({1, 2, 3, 0x81, 0, 0x00, 0x08, 1, 2, 0x83})
             .build()},
        {"a missing number is refused", "Name= Level One\r\nFog= 1,2\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, "number expected", std::nullopt},
        {"an item name ends at a full stop as at a comma",
         "Name= Level One\r\nKey= 1,Key Name.ignored,1,2,3,4,5,6\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 0, "",
         [] {
             ByteBuilder b;
             b.u8(0x93).i16(1).i16(1).i16(2).i16(3).i16(4).i16(5).i16(6);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a combo piece other than 1 or 2 is refused",
         "Name= Level One\r\nKeyCombo= 1,3,Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, "piece 3", std::nullopt},
        {"a resident cut slot beyond 6 is refused",
         "Name= Level One\r\nResidentCut= 7,1\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 2,
         "resident cut number 7", std::nullopt},
        {"a name not among the strings is refused, naming it and the language file",
         "Name= Level Two\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         "\"Level Two\" is not among the [Strings] of English.txt", std::nullopt},
        {"a name found only without its blanks is taken, with a warning",
         "Name=  Level One\r\nKey= 1, Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 1, "found only without its leading and trailing blanks",
         [] {
             ByteBuilder b;
             b.u8(0x93).i16(1).zeros(12);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a second Level= line: the later one counts, with a warning",
         "Name= Level One\r\nLevel= DATA\\L0,5\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 3,
         "second Level= line", plainLevel},
        {"a setting after Level= is kept, with a warning",
         "Name= Level One\r\nLevel= DATA\\L1,2\r\nHorizon= ENABLED\r\n", Severity::Warning, 3,
         "after the Level= line", ByteBuilder().u8s({0x81, 0, 0x04, 0, 1, 2, 0x83}).build()},
        {"an FMV= line keeps what came before it, with a warning",
         "Name= Level One\r\nUVRotate= 3\r\nFMV= 1,0\r\nLevel= DATA\\L1,2\r\n", Severity::Warning,
         3, "before an FMV= line",
         ByteBuilder().u8s({0x80, 1, 0x8B, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"an unknown section is skipped with a warning",
         "Name= Level One\r\nLevel= DATA\\L1,2\r\n[ExtraNG]\r\nCut= 3\r\n", Severity::Warning, 3,
         "unknown section [ExtraNG]", plainLevel},
        {"a name starts after its leading TABs and ends at the next TAB",
         "Name=\t\tLevel One\tmore\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0, "", plainLevel},
        {"a file name that starts with a TAB keeps it, with a warning",
         "Name= Level One\r\nLevel=\t\tDATA\\L1,2\r\n", Severity::Warning, 2, "starts with a TAB",
         plainLevel},
        {"an empty name is refused", "Name= \r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         "an empty Name=", std::nullopt},
        {"a name of TABs alone is empty", "Name=\t\t\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         "an empty Name=", std::nullopt},
        {"an empty legend is refused", "Name= Level One\r\nLegend= ; none\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, "an empty Legend=", std::nullopt},
        {"a CR inside a line is dropped, with a warning",
         "Name= Level\r One\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 1, "CR byte", plainLevel},
        {"a byte 0x1A ends a line; what follows is a line of its own",
         "Name= Level One\x1A"
         "Cut= 3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 1, "0x1A",
         ByteBuilder().u8s({0x84, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a zero byte ends a line like 0x1A",
         std::string("Name= Level One\0Cut= 4\r\nLevel= DATA\\L1,2\r\n", 41), Severity::Warning, 1,
         "0x1A or 0", ByteBuilder().u8s({0x84, 4, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"an empty item name is refused",
         "Name= Level One\r\nKey= 1,,Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, "an empty item name", std::nullopt},
        {"an item name starts after its leading TABs and ends at the next TAB",
         "Name= Level One\r\nKey= 1,\tKey Name\tx,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 0, "",
         [] {
             ByteBuilder b;
             b.u8(0x93).i16(1).zeros(12);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a second [Title] is refused", "Name= Level One\r\nLevel= DATA\\L1,2\r\n[Title]\r\n",
         Severity::Error, 3, "second [Title]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = compileWith(std::string(kHead) + c.lines);
        if (!c.words.empty()) {
            EXPECT_TRUE(
                mentions(result.diagnostics, c.severity, kFirstCaseLine - 1 + c.line, c.words))
                << listed(result.diagnostics);
        }
        EXPECT_EQ(result.ok(), c.block.has_value()) << listed(result.diagnostics);
        if (result.ok() != c.block.has_value())
            continue;
        if (c.block)
            EXPECT_EQ(firstLevelBlock(result), *c.block);
        else
            EXPECT_TRUE(result.script.empty());
    }
}

TEST(TextRules, AByteOrderMarkIsHarmlessBeforeACommentAndRefusedBeforeAHeader) {
    const std::string bom = "\xEF\xBB\xBF";
    const CompileResult beforeComment =
        compileWith(bom + "; made by an editor that writes UTF-8\r\n" + std::string(kHead) +
                    "Name= Level One\r\nLevel= DATA\\L1,2\r\n");
    EXPECT_TRUE(beforeComment.ok()) << listed(beforeComment.diagnostics);

    const CompileResult beforeHeader =
        compileWith(bom + std::string(kHead) + "Name= Level One\r\nLevel= DATA\\L1,2\r\n");
    EXPECT_FALSE(beforeHeader.ok());
    EXPECT_TRUE(mentions(beforeHeader.diagnostics, Severity::Error, 1, "byte-order mark"))
        << listed(beforeHeader.diagnostics);
}

// The engine extension's sources may keep their levels in files that #INCLUDE names,
// which this compiler skips. Where that leaves no [Level] with a Level= line, the pair
// would have no level to play: an error at the first #INCLUDE line, naming them all.
TEST(TextRules, LevelsLeftInIncludedFilesAreAnErrorThatNamesTheIncludeLines) {
    constexpr std::string_view kLanguage = "[Language]\r\nFile= 0,English.txt\r\n"; // lines 1-2
    struct IncludeCase {
        std::string name;
        std::string lines; // from line 3
        int errorLine;     // 0: it compiles
        std::vector<std::string> named;
    };
    const std::vector<IncludeCase> cases = {
        {"everything in one included file", "#INCLUDE \"levels.txt\"\r\n", 3, {"3 \"levels.txt\""}},
        {"each section's Level= in a file of its own",
         "[Title]\r\n#INCLUDE \"Levels\\Title.txt\"\r\n[Level]\r\nName= Level "
         "One\r\n#include \"Common.txt\" ; settings\r\n#INCLUDE \"Levels\\One.txt\"\r\n",
         4,
         {"4 \"Levels\\Title.txt\"", "7 \"Common.txt\"", "8 \"Levels\\One.txt\""}},
        {"the title in this file, the levels included",
         "[Title]\r\nLevel= DATA\\TITLE,1\r\n#INCLUDE \"levels.txt\"\r\n",
         5,
         {"5 \"levels.txt\""}},
        {"a level with its Level= line beside an included one",
         "[Title]\r\nLevel= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n#INCLUDE "
         "\"more.txt\"\r\n[Level]\r\nName= Level One\r\nLevel= DATA\\L1,2\r\n",
         0,
         {}},
        {"no #INCLUDE: a level without Level= is the classic empty level",
         "[Title]\r\nLevel= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\n",
         0,
         {}},
        {"a commented-out #INCLUDE is no #INCLUDE",
         "[Title]\r\nLevel= DATA\\TITLE,1\r\n;#INCLUDE \"levels.txt\"\r\n",
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = compileWith(std::string(kLanguage) + c.lines);
        EXPECT_EQ(result.ok(), c.errorLine == 0) << listed(result.diagnostics);
        if (c.errorLine == 0)
            continue;
        EXPECT_TRUE(result.script.empty());
        EXPECT_TRUE(mentions(result.diagnostics, Severity::Error, c.errorLine,
                             "no [Level] section has a Level= line"))
            << listed(result.diagnostics);
        for (const auto& include : c.named)
            EXPECT_TRUE(mentions(result.diagnostics, Severity::Error, c.errorLine, include))
                << include << "\n"
                << listed(result.diagnostics);
    }
}

TEST(TextRules, LanguageFilesOutsideSlotZeroMayBeMissingButSlotZeroMayNot) {
    const std::string withFrench = "[Language]\r\nFile= 0,English.txt\r\nFile= 2,french.txt\r\n"
                                   "[Title]\r\nLevel= DATA\\TITLE,1\r\n";
    const CompileResult result = compileWith(withFrench);
    ASSERT_TRUE(result.ok()) << listed(result.diagnostics);
    EXPECT_TRUE(mentions(result.diagnostics, Severity::Warning, 3, "french.txt"));
    EXPECT_EQ(result.document->LanguageFiles, (std::vector<Text>{std::string("ENGLISH.DAT\0", 12),
                                                                 std::string("FRENCH.DAT\0", 11)}));
    ASSERT_EQ(result.languages.size(), 1u);
    EXPECT_EQ(result.languages[0].fileName, "ENGLISH.DAT");

    const CompileResult noSlotZero =
        compileWith("[Language]\r\nFile= 1,English.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n");
    EXPECT_FALSE(noSlotZero.ok());
    EXPECT_TRUE(mentions(noSlotZero.diagnostics, Severity::Error, 0, "slot 0"));

    const CompileResult slotNine = compileWith("[Language]\r\nFile= 0,English.txt\r\nFile= "
                                               "9,x.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n");
    EXPECT_FALSE(slotNine.ok());
    EXPECT_TRUE(mentions(slotNine.diagnostics, Severity::Error, 3, "slots are 0 to 7"));
}

TEST(TextRules, DiagnosticsReadLikeACompilersMessages) {
    EXPECT_EQ(formatDiagnostic({"SCRIPT.TXT", 42, Severity::Error,
                                Message{MessageId::Verbatim, {"number expected"}}},
                               Language::English),
              "SCRIPT.TXT:42: error: number expected");
    EXPECT_EQ(
        formatDiagnostic({"ENGLISH.TXT", 3, Severity::Warning, Message{MessageId::Verbatim, {"a"}}},
                         Language::English),
        "ENGLISH.TXT:3: warning: a");
    EXPECT_EQ(formatDiagnostic({"SCRIPT.TXT", 0, Severity::Error,
                                Message{MessageId::Verbatim, {"no language file"}}},
                               Language::English),
              "SCRIPT.TXT: error: no language file");
}

struct NumberCase {
    std::string_view token;
    std::uint32_t value;
    bool clean;
};

TEST(TextRules, NumbersReadAsSCRIPTEXEReadsThem) {
    const std::vector<NumberCase> cases = {
        {"42", 42, true},
        {"-1", 0xFFFFFFFF, true},
        {"+7", 7, true},
        {"$7F", 0x7F, true},
        {"$ff", 0xFF, true},
        {"$1G", 0x10, false},
        {"0x10", 0, false},
        {"12abc", 12, false},
        {"--5", 0, false},
        {"4294967296", 0, true},
        {"$", 0, false},
        {"-", 0, false},
        {"$123456789", 0x23456789, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token));
        const ParsedNumber parsed = parseNumber(c.token);
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.clean, c.clean);
    }
}

struct StringCase {
    std::string name;
    std::string line;
    std::optional<Text> decoded; // nothing: refused
};

TEST(TextRules, LanguageStringsDecodeOrAreRefused) {
    const std::vector<StringCase> cases = {
        {"a backslash at the end of the line", "abc\\", std::nullopt},
        {"an unknown escape", "a\\qb", std::nullopt},
        {"a tag keeps escapes after it", "T1:a\\x41 b", std::string("aA b\0", 5)},
        {"a run that ends at a backslash", "\\x41\\n", std::string("A\n\0", 3)},
        {"a semicolon after a tag still ends the string", "T:ab;c", std::string("ab\0", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Diagnostic> diagnostics;
        DiagnosticSink sink(diagnostics, "ENGLISH.TXT");
        const std::string source = "[Strings]\r\n" + c.line + "\r\n";
        const StringTable table = compileLanguageText(bytesOf(source), sink);
        if (!c.decoded) {
            EXPECT_TRUE(hasErrors(diagnostics));
            EXPECT_TRUE(std::any_of(diagnostics.begin(), diagnostics.end(),
                                    [](const Diagnostic& d) { return d.line == 2; }));
            continue;
        }
        EXPECT_FALSE(hasErrors(diagnostics)) << listed(diagnostics);
        ASSERT_EQ(table.Strings.size(), 1u);
        EXPECT_EQ(table.Strings[0], *c.decoded);
    }
}

// A level with every item it can hold (65 items of 15 bytes) fits the 1025 bytes the
// game reads for a level; with FMV lines enough to pass them, it is refused at its
// section.
TEST(TextRules, ALevelBeyondTheGamesBufferIsRefusedAtItsSection) {
    std::string lines = "Name= Level One\r\n";
    const auto item = [&](const std::string& kind, int id, int piece) {
        lines += kind + "= " + std::to_string(id) + "," +
                 (piece > 0 ? std::to_string(piece) + "," : std::string()) +
                 "Key Name,0,0,0,0,0,0\r\n";
    };
    for (int id = 1; id <= 12; ++id) {
        item("Key", id, 0);
        item("Puzzle", id, 0);
    }
    for (int id = 1; id <= 4; ++id)
        item("Pickup", id, 0);
    for (int id = 1; id <= 3; ++id)
        item("Examine", id, 0);
    for (int n = 0; n < 13; ++n) {
        item("KeyCombo", 1 + n / 2, 1 + n % 2);
        item("PuzzleCombo", 1 + n / 2, 1 + n % 2);
    }
    for (int n = 0; n < 8; ++n)
        item("PickupCombo", 1 + n / 2, 1 + n % 2);
    const std::string level = "Level= DATA\\L1,2\r\n";

    const CompileResult fits = compileWith(std::string(kHead) + lines + level);
    ASSERT_TRUE(fits.ok()) << listed(fits.diagnostics);
    EXPECT_EQ(firstLevelBlock(fits).size(), 65u * 15u + 7u);

    // 975 + 7 bytes, and 22 FMV opcodes of 2 bytes: 1026.
    for (int n = 0; n < 22; ++n)
        lines += "FMV= 1,0\r\n";
    const CompileResult tooLong = compileWith(std::string(kHead) + lines + level);
    EXPECT_FALSE(tooLong.ok());
    EXPECT_TRUE(mentions(tooLong.diagnostics, Severity::Error, kFirstCaseLine - 1, "1025 bytes"))
        << listed(tooLong.diagnostics);

    // A fourteenth key combo is more than a level holds: refused at the thirteenth of the
    // list, after the extra line, the name, 31 simple items and 12 key/puzzle combo pairs.
    const CompileResult tooMany =
        compileWith(std::string(kHead) + "KeyCombo= 7,2,Key Name,0,0,0,0,0,0\r\n" + lines + level);
    EXPECT_FALSE(tooMany.ok());
    EXPECT_TRUE(mentions(tooMany.diagnostics, Severity::Error, kFirstCaseLine + 1 + 1 + 31 + 2 * 12,
                         "more than 13 KeyCombo lines"))
        << listed(tooMany.diagnostics);
}

// The five bytes of a [PCExtensions] Level= value as SCRIPT.EXE writes them: a CR inside
// the value is dropped, a 0x1A ends it (and the line), the rest of the field is zeros.
TEST(TextRules, ExtensionValuesReadControlBytesAsSCRIPTEXEDoes) {
    struct ExtensionCase {
        std::string name;
        std::string value;
        Extension bytes;
        std::string words; // of the warning at line 2
    };
    const std::vector<ExtensionCase> cases = {
        {"a CR inside the value is dropped", ".t\rr4", {'.', 'T', 'R', '4', 0}, "CR byte"},
        {"a 0x1A ends the value", ".T\x1AR4", {'.', 'T', 0, 0, 0}, "0x1A"},
        {"a CR, then a 0x1A", ".\rt\x1A", {'.', 'T', 0, 0, 0}, "CR byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result =
            compileWith("[PCExtensions]\r\nLevel= " + c.value +
                        "\r\n[Language]\r\nFile= 0,English.txt\r\n[Title]\r\nLevel= "
                        "DATA\\TITLE,1\r\n");
        ASSERT_TRUE(result.ok()) << listed(result.diagnostics);
        EXPECT_EQ(result.document->Extensions.PCLevel, c.bytes);
        EXPECT_TRUE(mentions(result.diagnostics, Severity::Warning, 2, c.words))
            << listed(result.diagnostics);
    }
}

// The longest texts SCRIPT.EXE reads (Name= 160 bytes, Legend= 83, a line 511) compile;
// one byte more is refused at its line, as is a Name= or Legend= string past the 256
// that its byte can index (SCRIPT.EXE keeps the low byte: string 299 becomes 43).
TEST(TextRules, TextsLongerThanSCRIPTEXEReadsAndIndicesPastAByteAreRefused) {
    // Filled in place: GCC 12 warns falsely (-Wrestrict) on `"A" + std::string&&` in
    // optimised builds.
    std::string name160(160, ' ');
    name160.front() = 'A';
    std::string legend83(83, ' ');
    legend83.front() = 'B';
    std::string english = "[Strings]\r\n" + name160 + "\r\n" + name160 + "x\r\n" + legend83 +
                          "\r\n" + legend83 + "x\r\n";
    for (int i = 4; i < 300; ++i) {
        english += 'S';
        english += std::to_string(i);
        english += "\r\n";
    }
    english += "[PSXStrings]\r\n[PCStrings]\r\n";
    struct LengthCase {
        std::string name;
        std::string lines; // lines 10 and 11 (the case's 1 and 2)
        int errorLine;     // 0: it compiles
        std::string words;
    };
    const std::vector<LengthCase> cases = {
        {"a name of 160 bytes", "Name= " + name160 + "\r\nLegend= S4\r\n", 0, ""},
        {"a name of 161 bytes", "Name= " + name160 + "x\r\nLegend= S4\r\n", 1,
         "Name= text is 161 bytes long"},
        {"a legend of 83 bytes", "Name= S4\r\nLegend= " + legend83 + "\r\n", 0, ""},
        {"a legend of 84 bytes", "Name= S4\r\nLegend= " + legend83 + "x\r\n", 2,
         "Legend= text is 84 bytes long"},
        {"a line of 511 bytes", "Name= S4\r\n; " + std::string(509, 'c') + "\r\n", 0, ""},
        {"a line of 512 bytes", "Name= S4\r\n; " + std::string(510, 'c') + "\r\n", 2,
         "512 bytes long"},
        {"a name past string 255", "Name= S299\r\nLegend= S4\r\n", 1, "string 299"},
        {"a legend past string 255", "Name= S4\r\nLegend= S256\r\n", 2, "string 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result =
            compileWith(std::string(kHead) + c.lines + "Level= DATA\\L1,2\r\n", english);
        EXPECT_EQ(result.ok(), c.errorLine == 0) << listed(result.diagnostics);
        if (c.errorLine != 0) {
            EXPECT_TRUE(mentions(result.diagnostics, Severity::Error,
                                 kFirstCaseLine - 1 + c.errorLine, c.words))
                << listed(result.diagnostics);
        }
    }
}

// [ExtraNG] holds the engine extension's strings: left out of a classic language file,
// with one warning at its first header.
TEST(TextRules, TheExtensionsStringSectionIsLeftOutWithOneWarning) {
    const std::string source = "[Strings]\r\nA\r\n[PSXStrings]\r\n[PCStrings]\r\nP\r\n"
                               "[ExtraNG]\r\nX\r\nY\r\n[extrang]\r\nZ\r\n";
    std::vector<Diagnostic> diagnostics;
    DiagnosticSink sink(diagnostics, "ENGLISH.TXT");
    const StringTable table = compileLanguageText(bytesOf(source), sink);
    EXPECT_FALSE(hasErrors(diagnostics));
    EXPECT_EQ(table.Strings, (std::vector<Text>{std::string("A\0", 2), std::string("P\0", 2)}));
    EXPECT_EQ(table.NumPC, 1);
    EXPECT_TRUE(mentions(diagnostics, Severity::Warning, 6, "[ExtraNG]")) << listed(diagnostics);
    EXPECT_EQ(std::count_if(diagnostics.begin(), diagnostics.end(),
                            [](const Diagnostic& d) {
                                return render(d.message, Language::English).find("ExtraNG") !=
                                       std::string::npos;
                            }),
              1);
}

} // namespace
} // namespace quillmark::text
