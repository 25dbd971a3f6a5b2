// One line of the dialect read into the command it stores, as the extension's compiler
// reads it, and every refusal with its reason.

#include "ng/CommandLine.h"

#include "ng/NgFixtures.h"

#include <gtest/gtest.h>

namespace quillmark::ng {
namespace {

using namespace test;
using enum ArgKind;

// Position is the stored value: "Tomb Raider" is string 0 and "Pause - Hit a Key" is string 1. The
// second has a minus sign on purpose, to show that string arguments are not worked out as sums.
const std::vector<std::string> kStrings = {"Tomb Raider", "Pause - Hit a Key"};
// Extension strings are stored as 0x8000 plus their index, so this one, with index 0, becomes
// 0x8000.
const std::vector<ExtraString> kExtra = {{0, "Plugin_TokyoSU", 2}};
// Plugin 3 with two constants. Where an argument carries the plugin's id, it goes in the high
// word: CUST_TSU_OBJECTS, 2, is stored as 0x00030002.
const std::vector<PluginNames> kPlugins = {
    {3, {{"CUST_TSU_OBJECTS", 2}, {"OBJ_SEARCH_OBJECT1", 1}}}};

// Every case gets the same names and strings; just the layout varies, since it changes the kinds
// and even the code a line is stored under.
DialectContext context(Layout layout = Layout::Newer) {
    DialectContext c;
    c.BlockLayout = layout;
    c.Strings = kStrings;
    c.ExtraStrings = kExtra;
    c.Plugins = kPlugins;
    return c;
}

// A line that must parse, with the exact command expected, including its row and argument kinds
// and not just the values.
struct LineCase {
    const char* line;
    Command expected;
    Layout layout = Layout::Newer;
};

// The parser takes its meaning from the argument's kind, not from the text alone. "#F6F923" is a
// hex number in a Long, while "#12" in a String is the decimal index 12.
TEST(CommandLine, ReadsALineAsTheCompilerStoresIt) {
    // Some results worth tracing: a trailing comma adds an item of 0, while no comma leaves the
    // array empty. 0-300 is -300, stored as 0xFED4, and $2000+TGROUP_SINGLE_SHOT gives 0x2400. In
    // the newer layout TriggerGroup= becomes 46 if its values fit words; one value such as 65536
    // moves the line to 21, with Longs for all but the id. OBJ_SEARCH_OBJECT1 is 0x00030001 in a
    // Long but 1 in a Word or array item. "!3" and "#12" are accepted although the tables have no
    // such entries.
    const std::vector<LineCase> cases = {
        {"Customize=\t cust_bar , BAR_AIR,IGNORE  ; a comment, with commas",
         command(20, {arg(Long, 25), items(Array, {2, 0xFFFF})})},
        {"CUSTOMIZE= CUST_BAR, ", command(20, {arg(Long, 25), items(Array, {0})})},
        {"Customize= CUST_BAR", command(20, {arg(Long, 25), items(Array, {})})},
        {"Customize= CUST_BAR, 2", command(20, {arg(Word, 25), items(Array, {2})}, Layout::Older),
         Layout::Older},
        {"TriggerGroup= 6, $2000+TGROUP_SINGLE_SHOT, 130, $1",
         command(46, {arg(Word, 6), arg(Word, 0x2400), arg(Word, 130), arg(Word, 1),
                      items(Array, {})})},
        // IGNORE and negative values fit a word: the corpus stores them so, as 46.
        {"Triggergroup= 5, $2000, IGNORE, $1",
         command(46, {arg(Word, 5), arg(Word, 0x2000), arg(Word, 0xFFFF), arg(Word, 1),
                      items(Array, {})})},
        {"TriggerGroup= 5, $2000, -32769, $1",
         command(21, {arg(Word, 5), arg(Long, 0x2000), arg(Long, 0xFFFF7FFF), arg(Long, 1),
                      items(ArrayLong, {})})},
        {"TriggerGroup= 5, $2000, 65536, $1",
         command(21, {arg(Word, 5), arg(Long, 0x2000), arg(Long, 0x10000), arg(Long, 1),
                      items(ArrayLong, {})})},
        {"TriggerGroup= 5, $9000, 451, $30E",
         command(
             21,
             {arg(Word, 5), arg(Word, 0x9000), arg(Word, 451), arg(Word, 0x30E), items(Array, {})},
             Layout::Older),
         Layout::Older},
        {"TestPosition= 1, 2, ANIMATING4, 0-300, 0+300, - 128, 128, 348-348, 348+200, 1, 2, 3, "
         "4, 5, 6",
         command(30, {arg(Word, 1), arg(Word, 2), arg(Slot, 433), arg(Word, 0xFED4), arg(Word, 300),
                      arg(Word, 0xFF80), arg(Word, 128), arg(Word, 0), arg(Word, 548), arg(Word, 1),
                      arg(Word, 2), arg(Word, 3), arg(Word, 4), arg(Word, 5), arg(Word, 6)})},
        // '#' and hex digits is a number like '$'; a missing last argument is -1.
        {"Damage= 7, 16, 6, #F6F923, IGNORE",
         command(8, {arg(Word, 7), arg(Word, 16), arg(Word, 6), arg(Long, 0xF6F923),
                     arg(String, 0xFFFF), arg(Word, 0xFFFF)})},
        {"Equipment= QUEST_ITEM1,1", command(18, {arg(Slot, 252), arg(Word, 1)})},
        {"Enemy= SCORPION, -1, NEF_SET_AS_SEMIGOD, -1, -1, -1, -1",
         command(9, {arg(Slot, 55), arg(Word, 0xFFFF), arg(Word, 0x8000), arg(Word, 0xFFFF),
                     arg(Word, 0xFFFF), items(Array, {0xFFFF, 0xFFFF})})},
        {"Snow= 65535", command(2, {arg(Word, 0xFFFF)})},
        {"Snow= -32768", command(2, {arg(Word, 0x8000)})},
        // A plugin's constant carries the plugin's id where the compiler puts it there.
        {"Customize= CUST_TSU_OBJECTS, OBJ_SEARCH_OBJECT1",
         command(20, {arg(Long, 0x00030002), items(Array, {1})})},
        {"AssignSlot= ANIMATING1, OBJ_SEARCH_OBJECT1",
         command(1, {arg(Slot, 427), arg(Long, 0x00030001)})},
        {"Parameters= 7, OBJ_SEARCH_OBJECT1",
         command(27, {arg(Long, 7), arg(Word, 1), items(Array, {})})},
        {"WindowTitle= Tomb Raider", command(29, {arg(String, 0)})},
        {"WindowTitle= \"Tomb Raider\"", command(29, {arg(String, 0)})},
        {"StandBy= 1, 2, 3, 4, Pause - Hit a Key, 5, 6, 7, 8, 9, 10, 11",
         command(39, {arg(Word, 1), arg(Word, 2), arg(Word, 3), arg(Word, 4), arg(String, 1),
                      arg(Word, 5), arg(Word, 6), arg(Word, 7), arg(Word, 8), arg(Word, 9),
                      arg(Word, 10), arg(Word, 11)})},
        {"WindowTitle= Plugin_TokyoSU", command(29, {arg(String, 0x8000)})},
        {"WindowTitle= !3", command(29, {arg(String, 0x8003)})},
        {"WindowTitle= #12", command(29, {arg(String, 12)})},
        {"WindowTitle= *", command(29, {arg(String, 0xFFFF)})},
        {"Diagnostic=enabled", onOff("Diagnostic=", true)},
        {"NewSoundEngine= DISABLED", onOff("NewSoundEngine=", false)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedLine parsed = parseCommandLine(c.line, context(c.layout));
        // The parsed command is an optional, so it must be known to hold a value before the next
        // line reads it. The parser's own error is rendered to explain a failure.
        ASSERT_TRUE(parsed.Parsed) << render(parsed.Error, Language::English);
        EXPECT_EQ(*parsed.Parsed, c.expected);
    }
}

// The whole message is compared, id and parameters, so a case also fixes what the user is told:
// which argument, what text and which limits.
struct ErrorCase {
    // An owning string, unlike the literal in LineCase, because the longest line is put together
    // at run time.
    std::string line;
    Message error;
    Layout layout = Layout::Newer;
};

// A refused line must give no command at all, and the message must point at the cause. Argument
// positions in messages count from 1.
TEST(CommandLine, RefusesWhatItCannotStoreAndSaysWhy) {
    // With the 254 zeros added below, the line needs 256 argument words: two for the leading Long
    // and one for each zero. That is one more than a command's count byte can hold, and the error
    // reports the 256.
    std::string tooLong = "Customize= 1";
    for (int i = 0; i < 254; ++i)
        tooLong += ", 0";
    using enum MessageId;
    // A word accepts -32768 to 65535, the signed and unsigned ranges together, so 70000 and -32769
    // both fail with those limits. $100000000 needs 33 bits and is reported as a bad number, not
    // as out of range. A blank does not separate arguments: "1 2" is one bad number. In too-few
    // and too-many errors the last two parameters are the number wanted and the number given, as
    // in 4 and 2 for TextFormat=.
    const std::vector<ErrorCase> cases = {
        {"", {NgLineNoCommand, {}}},
        {"; Customize= 1", {NgLineNoCommand, {}}},
        {" = 5", {NgLineNoCommand, {}}},
        {"Fog= 1", {NgUnknownCommand, {"Fog="}}},
        {"Custom ize= 1", {NgUnknownCommand, {"Custom ize="}}},
        {"Plugin= 1, Plugin_TokyoSU, IGNORE", {NgNotInOlderLayout, {"Plugin="}}, Layout::Older},
        {"TextFormat= 1, 2", {NgTooFewArguments, {"TextFormat=", 4, 2}}},
        {"Customize=", {NgTooFewArguments, {"Customize=", 1, 0}}},
        {"Snow=", {NgTooFewArguments, {"Snow=", 1, 0}}},
        {"Snow= 1, 2", {NgTooManyArguments, {"Snow=", 1, 2}}},
        {"Snow= 1 2", {NgBadNumber, {"Snow=", 1, "1 2"}}},
        {"Snow= NO_SUCH_NAME", {NgBadNumber, {"Snow=", 1, "NO_SUCH_NAME"}}},
        {"Snow= 5+", {NgBadNumber, {"Snow=", 1, "5+"}}},
        {"Snow= $", {NgBadNumber, {"Snow=", 1, "$"}}},
        {"Snow= 0x10", {NgBadNumber, {"Snow=", 1, "0x10"}}},
        {"Snow= 70000", {NgValueOutOfRange, {"Snow=", 1, "70000", -32768, 65535}}},
        {"Snow= -32769", {NgValueOutOfRange, {"Snow=", 1, "-32769", -32768, 65535}}},
        {"CryptPersonalKey= $100000000", {NgBadNumber, {"CryptPersonalKey=", 1, "$100000000"}}},
        {"TextureSequence= 1, 2, 3, 16", {NgValueOutOfRange, {"TextureSequence=", 4, "16", 0, 15}}},
        {"CRS= 1", {NgBadSwitch, {"CRS=", "1"}}},
        {"CRS=", {NgTooFewArguments, {"CRS=", 1, 0}}},
        {"CRS= ENABLED, DISABLED", {NgTooManyArguments, {"CRS=", 1, 2}}},
        {"WindowTitle= No such title", {NgUnknownString, {"WindowTitle=", 1, "No such title"}}},
        {tooLong, {NgTooManyWords, {"Customize=", 256}}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedLine parsed = parseCommandLine(c.line, context(c.layout));
        // Checked apart from the error, so that a parser which reports a problem but still hands
        // out a command fails here.
        EXPECT_FALSE(parsed.Parsed);
        // The comparison covers the parameters too; the rendered text is added only to make a
        // failure readable.
        EXPECT_EQ(parsed.Error, c.error) << render(parsed.Error, Language::English);
    }
}

} // namespace
} // namespace quillmark::ng
