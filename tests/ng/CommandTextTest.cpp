// One command as its line of the dialect, and that line read back into the same
// command; a chunk as its lines.

#include "ng/CommandText.h"

#include "ng/CommandLine.h"
#include "ng/NgFixtures.h"

#include <gtest/gtest.h>

namespace quillmark::ng {
namespace {

using namespace test;
using enum ArgKind;

// A language file's strings, its extension strings and one plugin, for the contexts.
// Blanks around a string and zeros after it do not count when a text is looked up.
const std::vector<std::string> kStrings = {"Tomb Raider", "A, B",         "Tomb Raider", "IGNORE",
                                           " Padded",     "Tomb Raider ", {"Ahead\0", 6}};
// Each entry is here for one way a lookup can go: text starting with @ and text with a line break
// cannot be written in a line, index 2 repeats a text from kStrings, and index 1 is the plain case
// that can be written by its text. The unwritable ones fall back to "!" and the index.
const std::vector<ExtraString> kExtra = {
    {0, "@page_1.txt", 1}, {1, "Plugin_TokyoSU", 2}, {2, "Tomb Raider", 1}, {3, "Two\nlines", 1}};
// CUST_TWIN_A and CUST_TWIN_B share the value 5 so that the way from value to name is ambiguous,
// while the way from name to value is not.
const std::vector<PluginNames> kPlugins = {
    {3,
     {{"CUST_TSU_OBJECTS", 2}, {"OBJ_SEARCH_OBJECT1", 1}, {"CUST_TWIN_A", 5}, {"CUST_TWIN_B", 5}}}};

// The levels build on each other: Plugins supplies the strings as well. The same stored command
// can thus be tried with and without the names that would make its line readable.
enum class Given { Nothing, Strings, Plugins };

// Used for writing and for reading back. Both directions need the same context, since a name
// written with the plugin tables cannot be resolved without them.
DialectContext contextOf(Given given, Layout layout = Layout::Newer) {
    DialectContext context;
    context.BlockLayout = layout;
    // Left out for Nothing, so a string reference has no text to show and is written by index, as
    // in "WindowTitle= #0".
    if (given != Given::Nothing) {
        context.Strings = kStrings;
        context.ExtraStrings = kExtra;
    }
    if (given == Given::Plugins)
        context.Plugins = kPlugins;
    return context;
}

// One pair checked in both directions: the command must give exactly this line, and the line must
// parse to exactly this command.
struct TextCase {
    Command command;
    Given given;
    std::string line;
    Layout layout = Layout::Newer;
};

// Shared by the two tests below, so a new case is tested for writing and reading at once. A
// command whose line reads back as something else does not belong here; the code-21 TriggerGroup=
// has its own test for that reason.
std::vector<TextCase> textCases() {
    // The notation follows the argument, not just the value. 0xFFFF is IGNORE in Snow=, but in the
    // Long of CryptPersonalKey= it is 65535, and IGNORE there is 0xFFFFFFFF. TriggerGroup= shows
    // its flags and third value in hex and the second in decimal, repeated for each triple: $8000,
    // 112, $2C. 0xFE1F in Animation= is written as -481, its signed value. Numbers without a known
    // name stay numbers, like 999 or slot 9999.
    return {
        {command(2, {arg(Word, 0xFFFF)}), Given::Nothing, "Snow= IGNORE"},
        {command(20, {arg(Long, 25), items(Array, {2, 0xFFFF, 16})}), Given::Nothing,
         "Customize= CUST_BAR, 2, IGNORE, 16"},
        {command(20, {arg(Long, 999), items(Array, {})}), Given::Nothing, "Customize= 999"},
        {command(20, {arg(Long, 0x00030002), items(Array, {1})}), Given::Nothing,
         "Customize= $30002, 1"},
        {command(20, {arg(Long, 0x00030002), items(Array, {1})}), Given::Plugins,
         "Customize= CUST_TSU_OBJECTS, 1"},
        // Two constants of the plugin have the value: neither is written.
        {command(20, {arg(Long, 0x00030005), items(Array, {})}), Given::Plugins,
         "Customize= $30005"},
        // A name that would read back as another plugin's constant, or the extension's.
        {command(20, {arg(Long, 0x00040007), items(Array, {})}), Given::Plugins,
         "Customize= $40007"},
        {command(20, {arg(Long, 0x00040009), items(Array, {})}), Given::Plugins,
         "Customize= $40009"},
        {command(20, {arg(Word, 25), items(Array, {2})}, Layout::Older), Given::Nothing,
         "Customize= CUST_BAR, 2", Layout::Older},
        {command(27, {arg(Long, 2), arg(Word, 1), items(Array, {0xFFFF, 447, 3, 512})}),
         Given::Nothing, "Parameters= PARAM_MOVE_ITEM, 1, IGNORE, 447, 3, 512"},
        {command(10, {arg(Word, 487), arg(Word, 257), arg(Word, 0xFFFF), arg(Word, 0xFFFF),
                      arg(Word, 5), arg(Word, 23), arg(Word, 0xFFFF), items(Array, {0xFE1F})}),
         Given::Nothing, "Animation= 487, 257, IGNORE, IGNORE, 5, 23, IGNORE, -481"},
        {command(9, {arg(Slot, 55), arg(Word, 0xFFFF), arg(Word, 0x8000), arg(Word, 0xFFFF),
                     arg(Word, 0xFFFF), items(Array, {0xFFFF})}),
         Given::Nothing, "Enemy= SCORPION, IGNORE, -32768, IGNORE, IGNORE, IGNORE"},
        {command(18, {arg(Slot, 0xFFFF), arg(Word, 1)}), Given::Nothing, "Equipment= IGNORE, 1"},
        {command(18, {arg(Slot, 9999), arg(Word, 1)}), Given::Nothing, "Equipment= 9999, 1"},
        {command(1, {arg(Slot, 427), arg(Long, 51)}), Given::Nothing, "AssignSlot= ANIMATING1, 51"},
        {command(1, {arg(Slot, 427), arg(Long, 0x00030001)}), Given::Nothing,
         "AssignSlot= ANIMATING1, $30001"},
        {command(1, {arg(Slot, 427), arg(Long, 0x00030001)}), Given::Plugins,
         "AssignSlot= ANIMATING1, OBJ_SEARCH_OBJECT1"},
        {command(46, {arg(Word, 4), arg(Word, 0x8000), arg(Word, 112), arg(Word, 0x2C),
                      items(Array, {0x2000, 271, 0x52})}),
         Given::Nothing, "TriggerGroup= 4, $8000, 112, $2C, $2000, 271, $52"},
        // A word TriggerGroup= never shows what a compiler would read as a Long.
        {command(46, {arg(Word, 4), arg(Word, 0xFFFF), arg(Word, 0xFFFF), arg(Word, 0),
                      items(Array, {})}),
         Given::Nothing, "TriggerGroup= 4, $FFFF, 65535, $0"},
        {command(21, {arg(Word, 5), arg(Long, 0x00032000), arg(Long, 271), arg(Long, 0x52),
                      items(ArrayLong, {0x2000, 0xFFFFFFFF, 1})}),
         Given::Nothing, "TriggerGroup= 5, $32000, 271, $52, $2000, IGNORE, $1"},
        {command(
             21,
             {arg(Word, 5), arg(Word, 0x9000), arg(Word, 451), arg(Word, 0x30E), items(Array, {})},
             Layout::Older),
         Given::Nothing, "TriggerGroup= 5, $9000, 451, $30E", Layout::Older},
        {command(8, {arg(Word, 7), arg(Word, 16), arg(Word, 6), arg(Long, 0xF6F923),
                     arg(String, 0xFFFF), arg(Word, 0xFFFF)}),
         Given::Nothing, "Damage= 7, 16, 6, $F6F923, IGNORE, IGNORE"},
        {command(47, {arg(Long, 0xFFFFFFFF)}), Given::Nothing, "CryptPersonalKey= IGNORE"},
        {command(47, {arg(Long, 0xFFFF)}), Given::Nothing, "CryptPersonalKey= 65535"},
        {command(29, {arg(String, 0)}), Given::Nothing, "WindowTitle= #0"},
        {command(29, {arg(String, 0)}), Given::Strings, "WindowTitle= Tomb Raider"},
        // The same text earlier in the file, a comma, a special word, a blank at an end,
        // the @ of a file, a line break: the index form.
        {command(29, {arg(String, 2)}), Given::Strings, "WindowTitle= #2"},
        {command(29, {arg(String, 1)}), Given::Strings, "WindowTitle= #1"},
        {command(29, {arg(String, 3)}), Given::Strings, "WindowTitle= #3"},
        {command(29, {arg(String, 4)}), Given::Strings, "WindowTitle= Padded"},
        {command(29, {arg(String, 5)}), Given::Strings, "WindowTitle= #5"},
        {command(29, {arg(String, 6)}), Given::Strings, "WindowTitle= Ahead"},
        {command(29, {arg(String, 0x8000)}), Given::Strings, "WindowTitle= !0"},
        {command(29, {arg(String, 0x8003)}), Given::Strings, "WindowTitle= !3"},
        {command(29, {arg(String, 0x8002)}), Given::Strings, "WindowTitle= !2"},
        {command(29, {arg(String, 0x8001)}), Given::Strings, "WindowTitle= Plugin_TokyoSU"},
        {command(29, {arg(String, 0x8009)}), Given::Strings, "WindowTitle= !9"},
        {command(29, {arg(String, 77)}), Given::Strings, "WindowTitle= #77"},
        {command(43, {arg(Word, 1), arg(String, 0x8001), arg(Long, 0xFFFFFFFF), items(Array, {})}),
         Given::Strings, "Plugin= 1, Plugin_TokyoSU, IGNORE"},
        {command(17, {arg(Word, 1), arg(Word, 4), arg(Word, 0xFFFF), items(ArrayNybble, {1, 15})}),
         Given::Nothing, "TextureSequence= 1, 4, IGNORE, 1, 15"},
        {onOff("CRS=", true), Given::Nothing, "CRS= ENABLED"},
        {onOff("ForceVolumetricFX=", false), Given::Nothing, "ForceVolumetricFX= DISABLED"},
    };
}

// The written form is compared to the letter, so spacing, the case of names and the choice between
// hex and decimal are all fixed by these lines.
TEST(CommandText, EachCommandIsItsLineOfTheDialect) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.line);
        // The row gives a command its name and argument kinds, so a case whose code and layout
        // match no row stops here, before the text is asked for.
        ASSERT_TRUE(c.command.Row);
        EXPECT_EQ(commandText(c.command, contextOf(c.given, c.layout)), c.line);
    }
}

// This is what makes the names and fallbacks above correct and not merely readable: string 5,
// "Tomb Raider ", would be found as string 0 once its blank is ignored, so it has to be written as
// #5.
TEST(CommandText, EachLineReadsBackAsItsCommand) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.line);
        const ParsedLine parsed = parseCommandLine(c.line, contextOf(c.given, c.layout));
        // The next line reads the optional, so a refused line must stop the test here; the
        // parser's message shows why it was refused.
        ASSERT_TRUE(parsed.Parsed) << render(parsed.Error, Language::English);
        EXPECT_EQ(*parsed.Parsed, c.command);
    }
}

// No compiler writes a code-21 TriggerGroup= whose values all fit words; its line can
// only ask for 46, with the same values.
TEST(CommandText, ALongTriggerGroupOfWordValuesReadsBackAsTheWordOne) {
    // Three Longs whose high words are all zero. The values survive in the text, but nothing in a
    // line can say that they were stored as Longs.
    const Command stored = command(21, {arg(Word, 5), arg(Long, 0x2000), arg(Long, 271),
                                        arg(Long, 0x52), items(ArrayLong, {})});
    const std::string line = commandText(stored, {});
    // The text has no sign of the wider storage; it is what a code-46 command with these values
    // would give.
    EXPECT_EQ(line, "TriggerGroup= 5, $2000, 271, $52");
    const ParsedLine parsed = parseCommandLine(line, {});
    ASSERT_TRUE(parsed.Parsed);
    // The code changes from 21 to 46 and the kinds from Long to Word, with the array changing from
    // ArrayLong to Array. This is the exception to the round trip checked above.
    EXPECT_EQ(*parsed.Parsed, command(46, {arg(Word, 5), arg(Word, 0x2000), arg(Word, 271),
                                           arg(Word, 0x52), items(Array, {})}));
}

// What has no line in the dialect is written as a comment starting with ";", which the line parser
// does not take for a command. Nothing is dropped silently, yet the output remains readable as
// dialect lines.
TEST(CommandText, AChunkIsALinePerCommandAndSaysWhatTheDialectCannot) {
    // The leftover bit 0x0001 sits beside a real on/off command, to show that the two are reported
    // separately.
    CommandChunk chunk{ExtensionTag::Level,
                       false,
                       {command(2, {arg(Word, 3)}), onOff("CutScene=", true)},
                       0x0001,
                       std::nullopt};
    // Commands keep their order, one line each, and the leftover bits come last as a hex number.
    EXPECT_EQ(chunkText(chunk, {}),
              (std::vector<std::string>{"Snow= 3", "CutScene= ENABLED",
                                        "; flags word bits without a command: $1"}));
    // A chunk with raw data and no commands; the twelve bytes matter only by their number, since
    // the text reports the size and not the content.
    const CommandChunk raw{ExtensionTag::Level, false, {}, 0, std::vector<std::uint8_t>(12)};
    EXPECT_EQ(chunkText(raw, {}),
              (std::vector<std::string>{"; raw chunk 0x800C: 12 bytes kept as read, not decoded"}));
}

} // namespace
} // namespace quillmark::ng
