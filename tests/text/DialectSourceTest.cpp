// The extension dialect's front end: #INCLUDE, #DEFINE, continuations, comments,
// sections, and where every line and message comes from.

#include "text/DialectSource.h"

#include "ng/CommandLine.h"
#include "text/SourceLines.h"

#include <gtest/gtest.h>
#include <map>

namespace quillmark::text {
namespace {

// Feeds small in-memory scripts to readDialectSource and checks the sections, defines and
// diagnostics that come back. Each test goes through readWith, which serves includes from a map,
// so no disk is touched. The tests then compare the lines as texts() prints them, with file and
// line number in front, or look into the diagnostics directly. A wrong origin therefore fails a
// test just as wrong text does.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

struct Read {
    DialectSource Source;
    std::vector<Diagnostic> Diagnostics;
};

// Reads `script` with the include files of `files` (looked up without regard to case).
Read readWith(std::string_view script, const std::map<std::string, std::string>& files = {}) {
    Read out;
    const IncludeLookup lookup =
        [&](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
        for (const auto& [file, text] : files)
            if (equalsIgnoringCase(file, name))
                return bytesOf(text);
        // An empty optional is how a missing include is reported; the NgIncludeNotFound case below
        // depends on it.
        return std::nullopt;
    };
    // The script's bytes are a temporary that dies with this statement, so a Source keeping views
    // into them would dangle in the tests.
    out.Source = readDialectSource(bytesOf(script), "SCRIPT.TXT", lookup, {}, out.Diagnostics);
    return out;
}

// Flattens a section to strings such as "SCRIPT.TXT:3 Plugin= 1", so one vector comparison covers
// order, text and origin together.
std::vector<std::string> texts(const DialectSection& section) {
    std::vector<std::string> out;
    for (const DialectLine& line : section.Lines)
        out.push_back(line.File + ":" + std::to_string(line.Line) + " " + line.Text);
    return out;
}

TEST(DialectSource, IncludesContinuationsAndCommentsKeepTheirPlaces) {
    const Read read = readWith("; a comment\r\n"
                               "[Options]\r\n"
                               "Plugin= 1, Plugin_A, IGNORE ; trailing comment\r\n"
                               "\r\n"
                               "[Level]  ; the first level\r\n"
                               "#include \"Levels/CAVE.txt\"\r\n"
                               "Level= DATA\\CAVE, 101\r\n",
                               {{"levels/cave.TXT", "MultEnvCondition= 15, ENV_A, 128, >\n"
                                                    "   ENV_B, 1152, IGNORE ; why\n"
                                                    "Customize= CUST_BAR, 1\n"}});
    EXPECT_TRUE(read.Diagnostics.empty());
    // ASSERT rather than EXPECT, because the indexing below would run out of range on a smaller
    // result.
    ASSERT_EQ(read.Source.Sections.size(), 2u);
    EXPECT_EQ(read.Source.Sections[0].Name, "Options");
    EXPECT_EQ(texts(read.Source.Sections[0]),
              std::vector<std::string>{"SCRIPT.TXT:3 Plugin= 1, Plugin_A, IGNORE"});
    EXPECT_EQ(read.Source.Sections[1].Name, "Level");
    EXPECT_EQ(
        texts(read.Source.Sections[1]),
        (std::vector<std::string>{
            "Levels/CAVE.txt:1 MultEnvCondition= 15, ENV_A, 128, ENV_B, 1152, IGNORE",
            "Levels/CAVE.txt:3 Customize= CUST_BAR, 1", "SCRIPT.TXT:7 Level= DATA\\CAVE, 101"}));
    // An include is listed as the directive spells it, not as the map key "levels/cave.TXT" that
    // matched it.
    EXPECT_EQ(read.Source.Files, (std::vector<std::string>{"SCRIPT.TXT", "Levels/CAVE.txt"}));
}

TEST(DialectSource, DefinesAreSeenByTheLinesAfterThemAndALaterOneGivesANewValue) {
    const Read read = readWith("[Level]\n"
                               "Customize= A, 1\n"
                               "#DEFINE BASE 10\n"
                               "#define NEXT BASE+$10\n"
                               "Customize= B, 2\n"
                               "#DEFINE base 99\n"
                               "Customize= C, BASE\n"
                               "#DEFINE NEXT 26\n"
                               "#FIRST_ID TriggerGroup= 5\n");
    // A note at the definition that changes a value, none where the value stays.
    ASSERT_EQ(read.Diagnostics.size(), 1u);
    EXPECT_EQ(read.Diagnostics[0].severity, Severity::Warning);
    EXPECT_EQ(read.Diagnostics[0].line, 6);
    EXPECT_EQ(read.Diagnostics[0].message.id, MessageId::NgDefinedAgain);
    EXPECT_EQ(formatDiagnostic(read.Diagnostics[0], Language::English),
              "SCRIPT.TXT:6: warning: #DEFINE base again: the lines after this one read 99 "
              "where those before read 10");
    ASSERT_EQ(read.Source.Defines.size(), 4u);
    // BASE+$10 is 10 + 16, as $ marks hexadecimal.
    EXPECT_EQ(read.Source.Defines[1].Value, 26);
    const auto& lines = read.Source.Sections.at(0).Lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(read.Source.definesFor(lines[0]).empty());
    const auto valueFor = [&](const DialectLine& line, std::string_view name) {
        ng::DialectContext context;
        context.Defines = read.Source.definesFor(line);
        return ng::readNumber(name, context);
    };
    EXPECT_EQ(valueFor(lines[1], "BASE"), 10);
    EXPECT_EQ(valueFor(lines[2], "BASE"), 99) << "the later definition, from its line on";
    // NEXT was worked out at its own definition. Were BASE looked up again here, the answer would
    // be 99 + 16 = 115.
    EXPECT_EQ(valueFor(lines[2], "NEXT"), 26);
}

TEST(DialectSource, FaultsAreErrorsAtTheirLine) {
    struct Case {
        std::string_view Script;
        MessageId Expected;
        std::string_view File;
        int Line;
    };
    const std::map<std::string, std::string> files = {
        {"self.txt", "x= 1\n#INCLUDE \"SELF.TXT\"\n"}};
    const Case cases[] = {
        {"[Level]\n#INCLUDE \"missing.txt\"\n", MessageId::NgIncludeNotFound, "SCRIPT.TXT", 2},
        {"#INCLUDE missing.txt\n", MessageId::NgIncludeSyntax, "SCRIPT.TXT", 1},
        {"#INCLUDE \"self.txt\"\n", MessageId::NgIncludeNested, "self.txt", 2},
        {"\n#DEFINE ONLY_A_NAME\n", MessageId::NgDefineSyntax, "SCRIPT.TXT", 2},
        {"#DEFINE X NOT_A_NAME\n", MessageId::NgDefineBadValue, "SCRIPT.TXT", 1},
        {"#PRAGMA once\n", MessageId::NgUnknownDirective, "SCRIPT.TXT", 1},
    };
    for (const Case& c : cases) {
        const Read read = readWith(c.Script, files);
        // Exactly one message, so a fault must not set off further ones.
        ASSERT_EQ(read.Diagnostics.size(), 1u) << c.Script;
        EXPECT_EQ(read.Diagnostics[0].message.id, c.Expected) << c.Script;
        EXPECT_EQ(read.Diagnostics[0].file, c.File) << c.Script;
        EXPECT_EQ(read.Diagnostics[0].line, c.Line) << c.Script;
    }
}

TEST(DialectSource, AContinuationOnTheLastLineIsKeptAndWarned) {
    const Read read = readWith("[Level]\nCustomize= CUST_BAR, 1, >\n");
    ASSERT_EQ(read.Diagnostics.size(), 1u);
    EXPECT_EQ(read.Diagnostics[0].message.id, MessageId::NgContinuationAtEnd);
    // The '>' and the blank before it go, while the comma stays.
    EXPECT_EQ(texts(read.Source.Sections.at(0)),
              std::vector<std::string>{"SCRIPT.TXT:2 Customize= CUST_BAR, 1,"});
}

} // namespace
} // namespace quillmark::text
