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
#include <set>

namespace quillmark::text {
namespace {

using test::ByteBuilder;
using test::Bytes;

// The length comes from the view, not from a search for a terminator, so a zero byte inside a
// source reaches the compiler like the rest of it.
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

// The order of the strings is part of the expectations, because commands store a string's number:
// "Level One" is 0, "Key Name" 1, "Beta>" 2 and "y\xE9>" 3. That is why the Legend= Beta> case
// expects 0x8C, 2, and the Key= cases expect a 16-bit 1. New strings belong after these four, or
// the expected bytes change.
constexpr std::string_view kEnglish = "[Strings]\r\n"
                                      "Level One\r\n"
                                      "Key Name\r\n"
                                      "Beta>\r\n"
                                      "y\xE9>\r\n"
                                      "[PSXStrings]\r\n"
                                      "[PCStrings]\r\n";

// Compiles a source held in memory. The lookup answers to the exact spelling "English.txt" alone,
// so any other language file a source lists counts as not found; the tests of missing files rely
// on that. A test that is about the language source itself passes its own text as `english`.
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
    // Reads the document without asking whether there is one, so callers check result.ok() first.
    // Level 1 stands at index 1; with a single block in the list there is no level 1, and the
    // result is empty.
    const auto& blocks = result.document->LevelBlocks;
    return blocks.size() > 1 ? blocks[1] : Bytes{};
}

// One formatted diagnostic to a line, for failure messages: when an expected diagnostic is
// missing, the log shows what the compiler gave instead.
std::string listed(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const auto& d : diagnostics)
        text += formatDiagnostic(d, Language::English) + "\n";
    return text;
}

// A diagnostic of this kind at this line whose English rendering holds `words`.
bool mentions(const std::vector<Diagnostic>& diagnostics, Severity severity, int line, MessageId id,
              std::string_view words = {}) {
    // All the conditions must hold for one and the same diagnostic. The line is counted over the
    // whole source, 0 standing for a diagnostic without a line. Empty `words` match any text,
    // since a search for an empty string succeeds at position 0. The search goes through the
    // message alone, without the file, line and severity that formatDiagnostic puts before it.
    return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) {
        return d.severity == severity && d.line == line && d.message.id == id &&
               render(d.message, Language::English).find(words) != std::string::npos;
    });
}

// The cases that compile without a diagnostic to look for.
constexpr MessageId kNoDiagnostic = MessageId::Verbatim;

// One row of the table below. With kNoDiagnostic as its id, the severity, line and words are not
// looked at and only the block counts; such rows fill in Error and 0 as placeholders.
struct Case {
    std::string name;
    std::string lines; // after kHead
    Severity severity;
    int line; // counted from the case's first line (1)
    MessageId id;
    std::string words; // English words of its rendering, with the numbers and names it names
    // Doubles as the expected outcome: no value means that the source must be refused and give no
    // SCRIPT.DAT bytes.
    std::optional<Bytes> block; // level 1, when it compiles
};

// Each row is compiled after kHead and judged on three things in turn: the diagnostic it names,
// whether it compiles at all, and the bytes of level 1. Diagnostics beyond the named one do not
// fail a row, so a row that needs the absence of one has to show it in its bytes.
TEST(TextRules, EachRuleGivesItsDiagnosticAndBytes) {
    // The block of a level with just a name and a Level= line, which is what remains when a faulty
    // command is skipped. The byte after 0x81 is the name's string number, and the next one
    // changes with the flags: 4 for Horizon= ENABLED, 1 for YoungLara= ENABLED. Other settings
    // come ahead of 0x81, as 0x84, 3 does for Cut= 3.
    const Bytes plainLevel = ByteBuilder().u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
    // Worked values behind some rows: UVRotate= 258 keeps 258 - 256 = 2. LensFlare= 16777472
    // divided by 256 is 65537, which wraps to 1 in 16 bits, while -256 becomes -1. FMV= 1,0 gives
    // 0x80, 1 at the front of the block, before the 0x8B, 3 of the UVRotate= line written above
    // it.
    const std::vector<Case> cases = {
        {"arguments glued to a number command are refused",
         "Name= Level One\r\nCut=3\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 2,
         MessageId::NumberExpectedAfterEquals, "", std::nullopt},
        {"arguments glued to a text command are refused", "Name=Level One\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 1, MessageId::NumberExpectedAfterEquals, "", std::nullopt},
        {"a flag glued to its word is ignored with a warning",
         "Name= Level One\r\nHorizon=ENABLED\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::FlagGlued, "", plainLevel},
        {"an extension command is skipped, naming it",
         "Name= Level One\r\nFogRange= 1,2\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::ExtensionCommandSkipped, "extension command FogRange= skipped", plainLevel},
        {"a longer word is another command, not the shorter one",
         "Name= Level One\r\nCutOff= 3\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::UnknownCommand, "unknown command 'CutOff'", plainLevel},
        {"a '>' at the end of a skipped command continues nothing: the next line is read",
         "Name= Level One\r\nOrganizer= 1,2, >\r\nCut= 3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 2, MessageId::ExtensionCommandSkipped,
         "Organizer=", ByteBuilder().u8s({0x84, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a '>' at the end of a legend is part of its name, and the next line is read",
         "Name= Level One\r\nLegend= Beta>\r\nCut= 25\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0,
         kNoDiagnostic, "",
         ByteBuilder().u8s({0x8C, 2, 0x84, 25, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a '>' at the end of a name is part of it, and the next line is read",
         "Name= y\xE9>\r\nYoungLara= ENABLED\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0,
         kNoDiagnostic, "", ByteBuilder().u8s({0x81, 3, 0x01, 0, 1, 2, 0x83}).build()},
        {"#INCLUDE is not followed, with a warning",
         "Name= Level One\r\n#INCLUDE \"more.txt\"\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::DirectiveSkipped, "directive #INCLUDE", plainLevel},
        {"0x is not hex: it reads as 0, with a warning",
         "Name= Level One\r\nUVRotate= 0x10\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::NotAPlainNumber, "'0x10' is not a plain number; it reads as 0", plainLevel},
        {"a value that does not fit its byte wraps, with a warning",
         "Name= Level One\r\nUVRotate= 258\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::ValueCutToByte, "258 does not fit in a byte; it is stored as 2",
         ByteBuilder().u8s({0x8B, 2, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a lens-flare coordinate that does not fit 16 bits once divided by 256 wraps, with a "
         "warning",
         "Name= Level One\r\nLensFlare= 16777472,0,-256,1,2,3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 2, MessageId::ValueCutToWord,
         "65537 does not fit in 16 bits; it is stored as 1",
         ByteBuilder()
             .u8(0x8D)
             .i16(1)
             .i16(0)
             .i16(-1)
             .u8s({1, 2, 3, 0x81, 0, 0x00, 0x08, 1, 2, 0x83})
             .build()},
        {"a missing number is refused", "Name= Level One\r\nFog= 1,2\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, MessageId::NumberExpected, "", std::nullopt},
        {"an item name ends at a full stop as at a comma",
         "Name= Level One\r\nKey= 1,Key Name.ignored,1,2,3,4,5,6\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 0, kNoDiagnostic, "",
         [] {
             ByteBuilder b;
             // Key= 1 is the byte 0x93, with no separate byte for the 1. Seven 16-bit numbers
             // follow: string 1, "Key Name", then the line's six numbers 1 to 6. The text
             // ".ignored" leaves no trace, so the numbers after it keep their places.
             b.u8(0x93).i16(1).i16(1).i16(2).i16(3).i16(4).i16(5).i16(6);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a combo piece other than 1 or 2 is refused",
         "Name= Level One\r\nKeyCombo= 1,3,Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, MessageId::IllegalItemPiece, "illegal KeyCombo piece 3", std::nullopt},
        {"a resident cut slot beyond 6 is refused",
         "Name= Level One\r\nResidentCut= 7,1\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 2,
         MessageId::IllegalResidentCut, "number 7", std::nullopt},
        {"a name not among the strings is refused, naming it and the language file",
         "Name= Level Two\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         MessageId::NameNotInStrings, "\"Level Two\" is not among the [Strings] of English.txt",
         std::nullopt},
        {"a name found only without its blanks is taken, with a warning",
         "Name=  Level One\r\nKey= 1, Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 1, MessageId::NameFoundTrimmed, "as \"Level One\"",
         [] {
             ByteBuilder b;
             // The blank before "Key Name" does not stop the match: the item still holds string 1.
             // The six zeros of the line take 12 bytes.
             b.u8(0x93).i16(1).zeros(12);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a second Level= line: the later one counts, with a warning",
         "Name= Level One\r\nLevel= DATA\\L0,5\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 3,
         MessageId::SecondLevelLine, "the first is at line 11", plainLevel},
        {"a setting after Level= is kept, with a warning",
         "Name= Level One\r\nLevel= DATA\\L1,2\r\nHorizon= ENABLED\r\n", Severity::Warning, 3,
         MessageId::SettingAfterLevelLine, "(line 11)",
         ByteBuilder().u8s({0x81, 0, 0x04, 0, 1, 2, 0x83}).build()},
        {"an FMV= line keeps what came before it, with a warning",
         "Name= Level One\r\nUVRotate= 3\r\nFMV= 1,0\r\nLevel= DATA\\L1,2\r\n", Severity::Warning,
         3, MessageId::SettingsBeforeFmv, "the last at line 11",
         ByteBuilder().u8s({0x80, 1, 0x8B, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"an unknown section is skipped with a warning",
         "Name= Level One\r\nLevel= DATA\\L1,2\r\n[ExtraNG]\r\nCut= 3\r\n", Severity::Warning, 3,
         MessageId::UnknownSection, "unknown section [ExtraNG]", plainLevel},
        {"a name starts after its leading TABs and ends at the next TAB",
         "Name=\t\tLevel One\tmore\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 0, kNoDiagnostic, "",
         plainLevel},
        {"a file name that starts with a TAB keeps it, with a warning",
         "Name= Level One\r\nLevel=\t\tDATA\\L1,2\r\n", Severity::Warning, 2,
         MessageId::FileNameStartsWithTab, "", plainLevel},
        {"an empty name is refused", "Name= \r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         MessageId::EmptyNameText, "an empty Name=", std::nullopt},
        {"a name of TABs alone is empty", "Name=\t\t\r\nLevel= DATA\\L1,2\r\n", Severity::Error, 1,
         MessageId::EmptyNameText, "an empty Name=", std::nullopt},
        {"an empty legend is refused", "Name= Level One\r\nLegend= ; none\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, MessageId::EmptyNameText, "an empty Legend=", std::nullopt},
        {"a CR inside a line is dropped, with a warning",
         "Name= Level\r One\r\nLevel= DATA\\L1,2\r\n", Severity::Warning, 1,
         MessageId::CrInsideLine, "", plainLevel},
        {"a byte 0x1A ends a line; what follows is a line of its own",
         "Name= Level One\x1A"
         "Cut= 3\r\nLevel= DATA\\L1,2\r\n",
         Severity::Warning, 1, MessageId::TextAfterLineEnd, "",
         ByteBuilder().u8s({0x84, 3, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"a zero byte ends a line like 0x1A",
         std::string("Name= Level One\0Cut= 4\r\nLevel= DATA\\L1,2\r\n", 41), Severity::Warning, 1,
         MessageId::TextAfterLineEnd, "",
         ByteBuilder().u8s({0x84, 4, 0x81, 0, 0, 0, 1, 2, 0x83}).build()},
        {"an empty item name is refused",
         "Name= Level One\r\nKey= 1,,Key Name,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 2, MessageId::EmptyItemName, "", std::nullopt},
        {"an item name starts after its leading TABs and ends at the next TAB",
         "Name= Level One\r\nKey= 1,\tKey Name\tx,0,0,0,0,0,0\r\nLevel= DATA\\L1,2\r\n",
         Severity::Error, 0, kNoDiagnostic, "",
         [] {
             ByteBuilder b;
             // Same bytes as for a plain "Key Name": the TAB before the name is passed over, and
             // the "x" after the second TAB belongs neither to the name nor to the numbers.
             b.u8(0x93).i16(1).zeros(12);
             return b.u8s({0x81, 0, 0, 0, 1, 2, 0x83}).build();
         }()},
        {"a second [Title] is refused", "Name= Level One\r\nLevel= DATA\\L1,2\r\n[Title]\r\n",
         Severity::Error, 3, MessageId::SecondTitleSection, "the first is at line 7", std::nullopt},
    };
    for (const auto& c : cases) {
        // The table shares one test, so the row's name in the trace is what tells which rule
        // failed.
        SCOPED_TRACE(c.name);
        const CompileResult result = compileWith(std::string(kHead) + c.lines);
        if (c.id != kNoDiagnostic) {
            EXPECT_TRUE(mentions(result.diagnostics, c.severity, kFirstCaseLine - 1 + c.line, c.id,
                                 c.words))
                << listed(result.diagnostics);
        }
        EXPECT_EQ(result.ok(), c.block.has_value()) << listed(result.diagnostics);
        // A row whose outcome is already wrong stops here, after the failure above is recorded.
        // Going on would read the document of a source that was refused, or demand an empty script
        // from one that compiled.
        if (result.ok() != c.block.has_value())
            continue;
        // A refused source must also leave no output behind, so a caller that overlooked ok()
        // would have no half-made file to write.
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
    EXPECT_TRUE(
        mentions(beforeHeader.diagnostics, Severity::Error, 1, MessageId::SourceByteOrderMark))
        << listed(beforeHeader.diagnostics);
}

// The engine extension's sources may keep their levels in files that #INCLUDE names,
// which this compiler skips. Where that leaves no [Level] with a Level= line, the pair
// would have no level to play: an error at the first #INCLUDE line, naming them all.
TEST(TextRules, LevelsLeftInIncludedFilesAreAnErrorThatNamesTheIncludeLines) {
    // Used in place of kHead, which already has a [Title] with its Level= line and an open
    // [Level]: these cases must decide for themselves which sections exist and which have a Level=
    // line.
    constexpr std::string_view kLanguage = "[Language]\r\nFile= 0,English.txt\r\n"; // lines 1-2
    // Unlike the `line` of Case, the line numbers here are counted over the whole source, so a
    // row's first line is 3.
    struct IncludeCase {
        std::string name;
        std::string lines; // from line 3
        int errorLine;     // 0: it compiles
        // Pieces of the message that must be there, each with the line number and the quoted name
        // of one directive. The number is part of the piece, so a right name with a wrong line
        // fails.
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
        // Asked first without words, so that a missing diagnostic can be told from one that leaves
        // out a file; the loop below then looks for each file in it.
        EXPECT_TRUE(mentions(result.diagnostics, Severity::Error, c.errorLine,
                             MessageId::LevelsOnlyInIncludes))
            << listed(result.diagnostics);
        for (const auto& include : c.named)
            EXPECT_TRUE(mentions(result.diagnostics, Severity::Error, c.errorLine,
                                 MessageId::LevelsOnlyInIncludes, include))
                << include << "\n"
                << listed(result.diagnostics);
    }
}

TEST(TextRules, LanguageFilesOutsideSlotZeroMayBeMissingButSlotZeroMayNot) {
    const std::string withFrench = "[Language]\r\nFile= 0,English.txt\r\nFile= 2,french.txt\r\n"
                                   "[Title]\r\nLevel= DATA\\TITLE,1\r\n";
    const CompileResult result = compileWith(withFrench);
    // An assertion rather than an expectation, because the lines below read the document and index
    // the compiled languages.
    ASSERT_TRUE(result.ok()) << listed(result.diagnostics);
    EXPECT_TRUE(mentions(result.diagnostics, Severity::Warning, 3,
                         MessageId::LanguageSourceNotFoundNameKept, "french.txt"));
    // The stored names are the source names in capitals with a .DAT ending and a closing zero
    // byte, which needs the explicit lengths: 11 + 1 = 12 and 10 + 1 = 11. The missing language
    // keeps its entry, and the unused slot 1 leaves no gap between the two.
    EXPECT_EQ(result.document->LanguageFiles, (std::vector<Text>{std::string("ENGLISH.DAT\0", 12),
                                                                 std::string("FRENCH.DAT\0", 11)}));
    // A kept name is not a compiled file: only the source that was found gives language bytes.
    ASSERT_EQ(result.languages.size(), 1u);
    EXPECT_EQ(result.languages[0].fileName, "ENGLISH.DAT");

    const CompileResult noSlotZero =
        compileWith("[Language]\r\nFile= 1,English.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n");
    EXPECT_FALSE(noSlotZero.ok());
    EXPECT_TRUE(mentions(noSlotZero.diagnostics, Severity::Error, 0,
                         MessageId::NoLanguageSourceInSlotZero));

    const CompileResult slotNine = compileWith("[Language]\r\nFile= 0,English.txt\r\nFile= "
                                               "9,x.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n");
    EXPECT_FALSE(slotNine.ok());
    EXPECT_TRUE(mentions(slotNine.diagnostics, Severity::Error, 3,
                         MessageId::LanguageSlotOutOfRange, "language slot 9"));
}

TEST(TextRules, DiagnosticsReadLikeACompilersMessagesInEitherLanguage) {
    // The same diagnostic is formatted in both languages: the file and line stay as they are, and
    // the severity word and the message change.
    const Diagnostic atLine{"SCRIPT.TXT", 42, Severity::Error,
                            Message{MessageId::NumberExpected, {}}};
    EXPECT_EQ(formatDiagnostic(atLine, Language::English), "SCRIPT.TXT:42: error: number expected");
    EXPECT_EQ(formatDiagnostic(atLine, Language::Italian),
              "SCRIPT.TXT:42: errore: atteso un numero");
    // The command's name is an argument of the message, so it stands untranslated in both
    // sentences.
    const Diagnostic warning{"SCRIPT.TXT", 3, Severity::Warning,
                             Message{MessageId::UnknownCommand, {"CutScene"}}};
    EXPECT_EQ(formatDiagnostic(warning, Language::English),
              "SCRIPT.TXT:3: warning: unknown command 'CutScene' skipped");
    EXPECT_EQ(formatDiagnostic(warning, Language::Italian),
              "SCRIPT.TXT:3: avviso: comando sconosciuto 'CutScene' ignorato");
    const Diagnostic wholeFile{"SCRIPT.TXT", 0, Severity::Error,
                               Message{MessageId::NoLanguageSourceInSlotZero, {}}};
    EXPECT_EQ(formatDiagnostic(wholeFile, Language::English),
              "SCRIPT.TXT: error: no language file in slot 0 ([Language] File= 0,ENGLISH.TXT)");
}

// The runs of digits in a text: the numbers it tells.
std::set<std::string> numbersIn(std::string_view text) {
    // A set, so neither order nor repetition counts: a translation may move its numbers around.
    // They are compared as written, without being read as values; "0x10" gives "0" and "10".
    std::set<std::string> numbers;
    std::string run;
    // The added blank ends a run of digits that reaches the end of the text. Without it, "stored
    // as 2" would yield no number, since a run is entered only when a non-digit follows.
    for (const char c : std::string(text) + " ") {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            numbers.insert(run);
            run.clear();
        }
    }
    return numbers;
}

// The words of a text that are English function words, which no Italian sentence has.
std::vector<std::string> englishWordsIn(std::string_view text) {
    // Words that English messages are likely to contain, used as a sign of a sentence left
    // untranslated or translated in part. A word added here must not exist in Italian, or correct
    // translations would fail.
    static const std::set<std::string> kFunctionWords = {"the", "is", "not", "after", "before"};
    std::vector<std::string> found;
    std::string word;
    for (const char c : std::string(text) + " ") {
        // Where plain char is signed, the bytes from 0x80 up are negative, and the comparison with
        // 0x80 below would fail for them.
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up count as letters so that an accented word stays whole. Split at its
        // accent, it could leave a fragment that happens to be one of the English words.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 0x80) {
            // Only A to Z are lowered, so "The" at the start of a sentence is found as "the", and
            // the bytes of accented letters are kept as they are.
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (!word.empty()) {
            if (kFunctionWords.contains(word))
                found.push_back(word);
            word.clear();
        }
    }
    return found;
}

// The window shows the compiler's diagnostics in Italian: every one the sources below
// give reads in Italian with the file, the line and the numbers of its English twin, and
// every warning has the caption the window groups a list of them under.
TEST(TextRules, EveryDiagnosticTellsTheSameInItalian) {
    // The script is a whole source, compiled without kHead. `expected` is a minimum: each id in it
    // must turn up, while further diagnostics are allowed and go through the same checks.
    struct SourceCase {
        std::string name;
        std::string script;
        std::string english; // English.txt
        std::set<MessageId> expected;
    };
    // The language source of the cases that are not about language files. It has the two strings
    // their names and items use, so those lines do not fail for want of a string.
    constexpr std::string_view kPlainEnglish =
        "[Strings]\r\nLevel One\r\nKey Name\r\n[PSXStrings]\r\n[PCStrings]\r\n";
    using enum MessageId;
    // Several values sit just past a limit: Security= 300 does not fit a byte, the legend of 84
    // bytes is one over the 83 allowed, and 600 comment characters pass the longest line of 511.
    // In the second source File=0 lacks its blank, which is an error of its own and also leaves
    // slot 0 empty, so NoLanguageSourceInSlotZero is expected along with it.
    const std::vector<SourceCase> cases = {
        {"a source that compiles with warnings",
         "junk\r\n[PSXExtensions]\r\nLevel= .PSXLONG\r\n[PCExtensions]\r\nLevel= .TR4\r\n"
         "[Language]\r\nFile= 0,English.txt\r\nFile= 0,English.txt\r\nFile= 3,German.txt\r\n"
         "[Options]\r\nLoadSave=ENABLED\r\nSecurity= 300\r\n"
         "[Title]\r\nName= Level One\r\nLevel= DATA\\TITLE,1\r\n"
         "[Level]\r\nName=  Level One\r\nHorizon=ENABLED\r\nUVRotate= 0x10\r\nCut = 3\r\n"
         "FogRange= 1,2\r\n#INCLUDE \"more.txt\"\r\nCutOff= 3\r\nResidentCut= 5,2\r\n"
         "ResidentCut= 6,1\r\nLensFlare= 16777472,0,0,1,2,3\r\nFMV= 1,0\r\n"
         "Level=  DATA\\L1,2\r\nLevel=\t\tDATA\\L1,2\r\nLevel= DATA\\L1,2\r\nFog= 1,2,3\r\n"
         "FMV= 2,0\r\n[Level]\r\nName= Level One\r\n[Extra]\r\nCut= 1\r\n",
         "intro\r\n[Strings]\r\nLevel One\r\nKey Name\x1A"
         "More\r\n:\r\nAbcdefghijklmnopqrstuvwxyzab\r\nT1:\\x4G1\r\nLevel\r Two\r\n"
         "[PSXStrings]\r\n[PCStrings]\r\n[ExtraNG]\r\nX\r\n",
         {TextBeforeFirstSection,
          ExtensionRunsOn,
          LanguageSlotGivenAgain,
          LanguageSourceNotFoundNameKept,
          OptionGlued,
          ValueCutToByte,
          NameInTitle,
          NameFoundTrimmed,
          FlagGlued,
          NotAPlainNumber,
          BlankBeforeEquals,
          ExtensionCommandSkipped,
          DirectiveSkipped,
          UnknownCommand,
          ResidentCutSlot5,
          ResidentCutSlot6,
          ValueCutToWord,
          SettingsBeforeFmv,
          FileNameStartsWithBlank,
          FileNameStartsWithTab,
          SecondLevelLine,
          SettingAfterLevelLine,
          FmvAfterLevelLine,
          SectionWithoutLevelLine,
          UnknownSection,
          TextBeforeStrings,
          TextAfterLineEnd,
          EmptyTag,
          LongFirstWord,
          IrregularHexEscape,
          CrInsideLine,
          ExtraNGLeftOut}},
        {"errors of the lines",
         "[PSXExtensions]\r\nFMV= .LONGEXTENSION\r\nCut=.X\r\n"
         "[Language]\r\nFile= 9,x.txt\r\nFile= 1,\r\nFile=0,English.txt\r\n"
         "[Options]\r\nInputTimeout= ,\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n[Title]\r\n"
         "[Level]\r\nName= \r\nLegend= " +
             std::string(84, 'x') +
             "\r\nKey= 99,Key Name,0,0,0,0,0,0\r\nKeyCombo= 1,3,Key Name,0,0,0,0,0,0\r\n"
             "Key= 1,,Key Name,0,0,0,0,0,0\r\nResidentCut= 7,1\r\nAnimatingMIP= 17,1\r\n; " +
             std::string(600, 'c') + "\r\nLevel= DATA\\L1,2\r\n",
         std::string(kPlainEnglish),
         {ExtensionTooLong, BlankNeededAfterEquals, LanguageSlotOutOfRange, LanguageFileNameMissing,
          NumberExpectedAfterEquals, NumberExpected, SecondTitleSection, EmptyNameText,
          NameTextTooLong, IllegalItemNumber, IllegalItemPiece, EmptyItemName, IllegalResidentCut,
          IllegalAnimatingObject, LineTooLong, NoLanguageSourceInSlotZero}},
        {"errors of the levels",
         "[Language]\r\nFile= 0,English.txt\r\n[Level]\r\nLevel= DATA\\L1,2\r\n"
         "[Level]\r\nName= Nowhere\r\nLevel= DATA\\L2,2\r\n",
         std::string(kPlainEnglish),
         {NoTitleSection, LevelWithoutName, NameNotInStrings}},
        {"errors of the language source",
         "[Language]\r\nFile= 0,English.txt\r\n[Title]\r\nLevel= DATA\\TITLE,1\r\n",
         "[Strings]\r\nabc\\\r\na\\qb\r\n[PSXStrings]\r\n[PCStrings]\r\n",
         {BackslashAtLineEnd, UnknownEscape}},
        {"a pair that cannot be written",
         "[Language]\r\nFile= 0,English.txt\r\n[Options]\r\nDemoDisc= ENABLED\r\n"
         "[Title]\r\nLevel= DATA\\TITLE,1\r\n[Level]\r\nName= Level One\r\nLevel= DATA\\L1,2\r\n"
         "[Level]\r\nName= Level One\r\nLevel= DATA\\L2,2\r\n",
         "[Strings]\r\nLevel One\r\nT1:a\\xA5 b\r\n[PSXStrings]\r\n[PCStrings]\r\n",
         {DemoDiscKeepsFirstLevel, UnstorableByteInString, CompiledPairNotWritten}},
        {"a byte-order mark",
         "\xEF\xBB\xBF[Language]\r\nFile= 0,English.txt\r\n",
         std::string(kPlainEnglish),
         {SourceByteOrderMark, NoLanguageSourceInSlotZero}},
        {"a missing language source",
         "[Language]\r\nFile= 0,Missing.txt\r\n",
         std::string(kPlainEnglish),
         {LanguageSourceNotFound}},
        {"levels left in included files",
         "[Language]\r\nFile= 0,English.txt\r\n[Title]\r\n#INCLUDE \"title.txt\"\r\n",
         std::string(kPlainEnglish),
         {LevelsOnlyInIncludes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = compileWith(c.script, c.english);
        // Gathered over the whole compile and compared with `expected` after the loop. This keeps
        // the table honest: a source that no longer gives some diagnostic would otherwise leave
        // its translation unchecked without a sign.
        std::set<MessageId> seen;
        for (const auto& d : result.diagnostics) {
            seen.insert(d.message.id);
            const std::string english = formatDiagnostic(d, Language::English);
            const std::string italian = formatDiagnostic(d, Language::Italian);
            SCOPED_TRACE(english + "\n" + italian);
            // Built by appending: GCC 12 warns falsely (-Wrestrict) on `":" + std::string&&`
            // in optimised builds.
            std::string where = d.file;
            if (d.line > 0) {
                where += ':';
                where += std::to_string(d.line);
            }
            where += ": ";
            EXPECT_TRUE(english.starts_with(where));
            EXPECT_TRUE(italian.starts_with(where));
            // Compares the bare messages. The formatted texts would differ through "error" and
            // "errore" alone, even with a message that was not translated.
            EXPECT_NE(render(d.message, Language::Italian), render(d.message, Language::English));
            // Taken from the formatted texts, so the line number is compared together with the
            // numbers inside the message.
            EXPECT_EQ(numbersIn(italian), numbersIn(english));
            EXPECT_EQ(englishWordsIn(italian), std::vector<std::string>{});
            // The captions are for lists of warnings, so errors are not asked for one.
            if (d.severity == Severity::Warning) {
                for (const Language language : {Language::English, Language::Italian}) {
                    // The count itself has to be in the caption, for a group of one as for a
                    // larger one.
                    EXPECT_NE(groupCaption(d.message.id, 1, language).find('1'), std::string::npos);
                    EXPECT_NE(groupCaption(d.message.id, 37, language).find("37"),
                              std::string::npos);
                    // Two's caption with its count made 1: the words must differ.
                    std::string twoAsOne = groupCaption(d.message.id, 2, language);
                    // Relies on the caption starting with its count: "2 ..." becomes "1 ...". If
                    // that equals the real caption for 1, the words after the number did not
                    // change and the plural is missing. The check for an empty text comes first
                    // because front() on one is undefined.
                    if (!twoAsOne.empty())
                        twoAsOne.front() = '1';
                    EXPECT_NE(groupCaption(d.message.id, 1, language), twoAsOne)
                        << "no plural in the caption";
                }
            }
        }
        // The failure shows the id as its number in the enumeration, followed by the diagnostics
        // that did come.
        for (const MessageId id : c.expected)
            EXPECT_TRUE(seen.contains(id)) << static_cast<int>(id) << "\n"
                                           << listed(result.diagnostics);
    }
}

// What parseNumber must make of one token: the 32-bit value, and whether the token was a plain
// number from end to end. An unclean token still has a value, which is what lets the compiler go
// on with a warning.
struct NumberCase {
    std::string_view token;
    std::uint32_t value;
    bool clean;
};

TEST(TextRules, NumbersReadAsSCRIPTEXEReadsThem) {
    // Overflow and sign do not make a token unclean: 4294967296 is 2 to the 32nd and wraps to 0,
    // "-1" wraps to 0xFFFFFFFF, and "$123456789" keeps its low 32 bits. The two bases treat a bad
    // character differently: "12abc" stays at 12, while in "$1G" the G still takes up a digit
    // worth 0, giving 0x10 and not 1.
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

// The line is put into the source as it stands, control bytes included. The decoded text has its
// closing zero byte, so the expected values are built with explicit lengths that count it.
struct StringCase {
    std::string name;
    std::string line;
    std::optional<Text> decoded; // nothing: refused
};

TEST(TextRules, LanguageStringsDecodeOrAreRefused) {
    // The CR rows follow one rule: a CR is dropped and the byte after it is taken as it is. In
    // "QA\r\r\rB" the first CR goes, the second stays, the third goes and B stays. In the last row
    // the line's own CR LF follows the CR in the text, so two CRs stand before the LF: the first
    // is dropped and the second becomes part of the string.
    const std::vector<StringCase> cases = {
        {"a backslash at the end of the line", "abc\\", std::nullopt},
        {"an unknown escape", "a\\qb", std::nullopt},
        {"a tag keeps escapes after it", "T1:a\\x41 b", std::string("aA b\0", 5)},
        {"a run that ends at a backslash", "\\x41\\n", std::string("A\n\0", 3)},
        {"a semicolon after a tag still ends the string", "T:ab;c", std::string("ab\0", 3)},
        {"a CR is dropped", "QA\rB", std::string("QAB\0", 4)},
        {"of two CRs the second stays", "QA\r\rB", std::string("QA\rB\0", 5)},
        {"of three CRs one stays", "QA\r\r\rB", std::string("QA\rB\0", 5)},
        {"two CRs before the line's end keep one", "QA\r", std::string("QA\r\0", 4)},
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
        // Only errors count here; a row may decode to the right text and still give a warning.
        EXPECT_FALSE(hasErrors(diagnostics)) << listed(diagnostics);
        // Stops the test before the index below if the line gave no string, or more than one.
        ASSERT_EQ(table.Strings.size(), 1u);
        EXPECT_EQ(table.Strings[0], *c.decoded);
    }
}

// A level with every item it can hold (65 items of 15 bytes) fits the 1025 bytes the
// game reads for a level; with FMV lines enough to pass them, it is refused at its
// section.
TEST(TextRules, ALevelBeyondTheGamesBufferIsRefusedAtItsSection) {
    std::string lines = "Name= Level One\r\n";
    // Adds one item line. A piece of 0 means a kind without pieces, so the number is left out:
    // "Key= 1,Key Name,..." against "KeyCombo= 1,2,Key Name,...".
    const auto item = [&](const std::string& kind, int id, int piece) {
        lines += kind + "= " + std::to_string(id) + "," +
                 (piece > 0 ? std::to_string(piece) + "," : std::string()) +
                 "Key Name,0,0,0,0,0,0\r\n";
    };
    // The full set of items: 12 keys, 12 puzzles, 4 pickups and 3 examines make 31, then 13 key
    // combos, 13 puzzle combos and 8 pickup combos make 34, which is 65 together.
    for (int id = 1; id <= 12; ++id) {
        item("Key", id, 0);
        item("Puzzle", id, 0);
    }
    for (int id = 1; id <= 4; ++id)
        item("Pickup", id, 0);
    for (int id = 1; id <= 3; ++id)
        item("Examine", id, 0);
    // Goes through the pieces two by two: n = 0 is item 1 piece 1, n = 1 is item 1 piece 2, and n
    // = 12 is item 7 piece 1. Piece 2 of item 7 is left over, and the last check below uses it as
    // the one too many.
    for (int n = 0; n < 13; ++n) {
        item("KeyCombo", 1 + n / 2, 1 + n % 2);
        item("PuzzleCombo", 1 + n / 2, 1 + n % 2);
    }
    for (int n = 0; n < 8; ++n)
        item("PickupCombo", 1 + n / 2, 1 + n % 2);
    const std::string level = "Level= DATA\\L1,2\r\n";

    const CompileResult fits = compileWith(std::string(kHead) + lines + level);
    ASSERT_TRUE(fits.ok()) << listed(fits.diagnostics);
    // 975 bytes of items and the 7 of a level with nothing but its name and Level= line, 982 in
    // all, well within the limit.
    EXPECT_EQ(firstLevelBlock(fits).size(), 65u * 15u + 7u);

    // 975 + 7 bytes, and 22 FMV opcodes of 2 bytes: 1026.
    for (int n = 0; n < 22; ++n)
        lines += "FMV= 1,0\r\n";
    const CompileResult tooLong = compileWith(std::string(kHead) + lines + level);
    EXPECT_FALSE(tooLong.ok());
    EXPECT_TRUE(mentions(tooLong.diagnostics, Severity::Error, kFirstCaseLine - 1,
                         MessageId::LevelSectionTooLong, "1025 bytes"))
        << listed(tooLong.diagnostics);

    // A fourteenth key combo is more than a level holds: refused at the thirteenth of the
    // list, after the extra line, the name, 31 simple items and 12 key/puzzle combo pairs.
    const CompileResult tooMany =
        compileWith(std::string(kHead) + "KeyCombo= 7,2,Key Name,0,0,0,0,0,0\r\n" + lines + level);
    EXPECT_FALSE(tooMany.ok());
    EXPECT_TRUE(mentions(tooMany.diagnostics, Severity::Error, kFirstCaseLine + 1 + 1 + 31 + 2 * 12,
                         MessageId::ItemLinesOverLimit, "more than 13 KeyCombo lines"))
        << listed(tooMany.diagnostics);
}

// The five bytes of a [PCExtensions] Level= value as SCRIPT.EXE writes them: a CR inside
// the value is dropped, a 0x1A ends it (and the line), the rest of the field is zeros.
TEST(TextRules, ExtensionValuesReadControlBytesAsSCRIPTEXEDoes) {
    // The value goes into the source untouched, and the bytes are the whole five-byte field, in
    // capitals and filled up with zeros.
    struct ExtensionCase {
        std::string name;
        std::string value;
        Extension bytes;
        MessageId id; // of the warning at line 2
    };
    // The field's own line end takes part in the count. ".a" with four CRs is followed by CR LF,
    // so five CRs stand before the LF: the first, third and fifth are dropped, the second and
    // fourth stay. In the row with both a CR and a 0x1A, the warning looked for is the one about
    // the CR.
    const std::vector<ExtensionCase> cases = {
        {"a CR inside the value is dropped",
         ".t\rr4",
         {'.', 'T', 'R', '4', 0},
         MessageId::CrInsideLine},
        {"a 0x1A ends the value", ".T\x1AR4", {'.', 'T', 0, 0, 0}, MessageId::TextAfterLineEnd},
        {"a CR, then a 0x1A", ".\rt\x1A", {'.', 'T', 0, 0, 0}, MessageId::CrInsideLine},
        // The byte after a dropped CR is taken as it is: of a run of CRs every second stays.
        {"of two CRs the second stays",
         ".a\r\rb",
         {'.', 'A', '\r', 'B', 0},
         MessageId::CrInsideLine},
        {"of four CRs two stay", ".a\r\r\r\r", {'.', 'A', '\r', '\r', 0}, MessageId::CrInsideLine},
        {"two CRs before the line's end keep one",
         ".ab\r",
         {'.', 'A', 'B', '\r', 0},
         MessageId::CrInsideLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result =
            compileWith("[PCExtensions]\r\nLevel= " + c.value +
                        "\r\n[Language]\r\nFile= 0,English.txt\r\n[Title]\r\nLevel= "
                        "DATA\\TITLE,1\r\n");
        ASSERT_TRUE(result.ok()) << listed(result.diagnostics);
        EXPECT_EQ(result.document->Extensions.PCLevel, c.bytes);
        EXPECT_TRUE(mentions(result.diagnostics, Severity::Warning, 2, c.id))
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
    // The too-long texts are among the strings as well, as numbers 1 and 3. Their cases are
    // therefore refused for the length and not because the name could not be found.
    std::string english = "[Strings]\r\n" + name160 + "\r\n" + name160 + "x\r\n" + legend83 +
                          "\r\n" + legend83 + "x\r\n";
    // Four strings come before these, so starting at 4 makes each name tell its own number: "S4"
    // is string 4 and "S299" string 299. The cases past 255 depend on that match.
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
        MessageId id;
        std::string words;
    };
    // Each limit is tried from both sides. For the line it is the two characters "; " and 509
    // more, 511 together, then one more for 512. The line end is not counted.
    const std::vector<LengthCase> cases = {
        {"a name of 160 bytes", "Name= " + name160 + "\r\nLegend= S4\r\n", 0, kNoDiagnostic, ""},
        {"a name of 161 bytes", "Name= " + name160 + "x\r\nLegend= S4\r\n", 1,
         MessageId::NameTextTooLong, "Name= text is 161 bytes long"},
        {"a legend of 83 bytes", "Name= S4\r\nLegend= " + legend83 + "\r\n", 0, kNoDiagnostic, ""},
        {"a legend of 84 bytes", "Name= S4\r\nLegend= " + legend83 + "x\r\n", 2,
         MessageId::NameTextTooLong, "Legend= text is 84 bytes long"},
        {"a line of 511 bytes", "Name= S4\r\n; " + std::string(509, 'c') + "\r\n", 0, kNoDiagnostic,
         ""},
        {"a line of 512 bytes", "Name= S4\r\n; " + std::string(510, 'c') + "\r\n", 2,
         MessageId::LineTooLong, "512 bytes long"},
        {"a name past string 255", "Name= S299\r\nLegend= S4\r\n", 1, MessageId::NamePastFirst256,
         "string 299"},
        {"a legend past string 255", "Name= S4\r\nLegend= S256\r\n", 2,
         MessageId::LegendPastFirst256, "string 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result =
            compileWith(std::string(kHead) + c.lines + "Level= DATA\\L1,2\r\n", english);
        EXPECT_EQ(result.ok(), c.errorLine == 0) << listed(result.diagnostics);
        if (c.errorLine != 0) {
            EXPECT_TRUE(mentions(result.diagnostics, Severity::Error,
                                 kFirstCaseLine - 1 + c.errorLine, c.id, c.words))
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
    // "P" directly follows "A": the lines X, Y and Z leave neither text nor empty places in the
    // table.
    EXPECT_EQ(table.Strings, (std::vector<Text>{std::string("A\0", 2), std::string("P\0", 2)}));
    // The lines of [ExtraNG] come after the PC strings and must not be counted among them.
    EXPECT_EQ(table.NumPC, 1);
    EXPECT_TRUE(mentions(diagnostics, Severity::Warning, 6, MessageId::ExtraNGLeftOut))
        << listed(diagnostics);
    // mentions() is content with one match and would not notice a second, so the warnings are
    // counted here.
    EXPECT_EQ(std::count_if(
                  diagnostics.begin(), diagnostics.end(),
                  [](const Diagnostic& d) { return d.message.id == MessageId::ExtraNGLeftOut; }),
              1);
}

} // namespace
} // namespace quillmark::text
