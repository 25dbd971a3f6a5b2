// Options and level chunks to typed commands and back: every argument kind at its
// edges, both layouts, the flags word, and what must stay raw.

#include "ng/CommandChunk.h"

#include "ng/NgFixtures.h"

#include <gtest/gtest.h>

namespace quillmark::ng {
namespace {

using namespace test;
using enum ArgKind;
// The tag is part of what is tested: the flags command that closes a chunk is 0xC801 under the
// options tag and 0xC901 under the level tag, and the same bit of the flags word can mean another
// command under the other tag.
constexpr std::uint16_t kOptions = ExtensionTag::Options;
constexpr std::uint16_t kLevel = ExtensionTag::Level;

// One chunk with the result expected from decoding it. The test also encodes that result again, so
// a case checks both directions.
struct DecodeCase {
    const char* name;
    ExtensionChunk chunk;
    // Handed to the decoder along with the chunk, because the words alone do not settle their own
    // reading: 0x1401, 0x0026 is a command in the older layout and raw data in the newer.
    Layout layout;
    // The commands before the flags command; ignored when the chunk must stay raw.
    std::vector<Command> commands;
    // When true, the decoder must give up on the whole chunk and keep its bytes; a good command
    // ahead of the bad part does not survive as a command.
    bool raw = false;
};

// How to read the word lists: a command's first word has the code in its high byte and the number
// of argument words in its low byte, so 0x1403 is command 20 with three words. After the commands
// come the flags command, its one flags word and a zero terminator, hence the usual ending 0xC901,
// 0, 0.
std::vector<DecodeCase> decodeCases() {
    // One case at a time, each chunk made by a function: MinGW's GCC 12 sees a use after
    // free, or an uninitialised vector, in the temporaries of one long initialiser of
    // these cases (false positives of -Wuse-after-free and -Wmaybe-uninitialized).
    std::vector<DecodeCase> cases;
    // 0xFFFF stays the plain word 0xFFFF; giving it the name IGNORE is left to the text side.
    cases.push_back({"IGNORE in a word",
                     chunkOf(kLevel, {0x0201, 0xFFFF, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(2, {arg(Word, 0xFFFF)})}});
    // A Long takes two words, low word first: 0x0005, 0x0003 becomes 0x00030005. The third word,
    // 10, is then the only array item.
    cases.push_back({"a Long with a plugin's id in its high word (Customize=)",
                     chunkOf(kLevel, {0x1403, 0x0005, 0x0003, 10, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(20, {arg(Long, 0x00030005), items(Array, {10})})}});
    cases.push_back({"an extension string, 0x8000 + N",
                     chunkOf(kLevel, {0x1D01, 0x8002, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(29, {arg(String, 0x8002)})}});
    // The two counted words are used up by the Long, 0x26, so the array gets no items. An array at
    // the end may be empty without making the chunk raw.
    cases.push_back({"an empty array",
                     chunkOf(kLevel, {0x1402, 0x0026, 0x0000, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(20, {arg(Long, 0x26), items(Array, {})})}});
    // Three words for two arguments: the Slot takes 427 and the Long takes 51 with 0 as its high
    // word.
    cases.push_back({"a Slot and a Long (AssignSlot=)",
                     chunkOf(kLevel, {0x0103, 427, 51, 0, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(1, {arg(Slot, 427), arg(Long, 51)})}});
    cases.push_back(
        {"TriggerGroup= 46: every value a word",
         chunkOf(kLevel, {0x2E07, 4, 0x8000, 112, 0x2C, 0x2000, 271, 0x52, 0xC901, 0, 0}),
         Layout::Newer,
         {command(46, {arg(Word, 4), arg(Word, 0x8000), arg(Word, 112), arg(Word, 0x2C),
                       items(Array, {0x2000, 271, 0x52})})}});
    // 0x0D is thirteen words: one for the id, six for the three fixed Longs and six for the
    // ArrayLong. The pair 0x2000, 3 gives 0x00032000, and 0xFFFF, 0xFFFF gives 0xFFFFFFFF.
    cases.push_back({"TriggerGroup= 21: a word id, then Long triples",
                     chunkOf(kLevel, {0x150D, 5, 0x2000, 3, 271, 0, 0x52, 0, 0x2000, 0, 0xFFFF,
                                      0xFFFF, 1, 0, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(21, {arg(Word, 5), arg(Long, 0x00032000), arg(Long, 271),
                                   arg(Long, 0x52), items(ArrayLong, {0x2000, 0xFFFFFFFF, 1})})}});
    // Eight words: the id and three Longs use seven, and the 9 that remains is half of an array
    // item. Dropping it or widening it would change the bytes on the way back, so the chunk stays
    // raw.
    cases.push_back({"TriggerGroup= 21 with half a Long left over",
                     chunkOf(kLevel, {0x1508, 5, 0x2000, 0, 271, 0, 0x52, 0, 9, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // The low byte of 0x2103 is the count, 3. The items follow from the low nybble up: 1 and 2 in
    // the high byte, then 3 in the low nybble of 0x0003, whose other nybbles are zero padding.
    cases.push_back({"TextureSequence=: nybbles, low half first, padded",
                     chunkOf(kLevel, {0x1105, 1, 4, 0xFFFF, 0x2103, 0x0003, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(17, {arg(Word, 1), arg(Word, 4), arg(Word, 0xFFFF),
                                   items(ArrayNybble, {1, 2, 3})})}});
    // Here 0x0503 has a 5 beyond the three counted items. The list 1, 2, 3 has no place for it, so
    // a decoded command could not give the same bytes back.
    cases.push_back({"TextureSequence= with a non-zero pad",
                     chunkOf(kLevel, {0x1105, 1, 4, 0xFFFF, 0x2103, 0x0503, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // The three fixed words are present, but the word that would start with the nybble count is
    // not. This differs from a plain array, which may simply have no words.
    cases.push_back({"TextureSequence= without its count",
                     chunkOf(kLevel, {0x1103, 1, 4, 0xFFFF, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // In the older layout the first argument is one word, not a Long, so the single word 0x26 is a
    // complete command with an empty array.
    cases.push_back({"older layout: Customize= with a word first",
                     chunkOf(kLevel, {0x1401, 0x0026, 0xC901, 0, 0}),
                     Layout::Older,
                     {command(20, {arg(Word, 0x26), items(Array, {})}, Layout::Older)}});
    cases.push_back({"older layout: AssignSlot= with two words",
                     chunkOf(kLevel, {0x0102, 427, 51, 0xC901, 0, 0}),
                     Layout::Older,
                     {command(1, {arg(Slot, 427), arg(Word, 51)}, Layout::Older)}});
    // Four words fill the id and one triple of single words. The newer layout would need seven for
    // the same arguments, since its triple is made of Longs.
    cases.push_back({"older layout: TriggerGroup= 21 with word triples",
                     chunkOf(kLevel, {0x1504, 5, 0x9000, 451, 0x30E, 0xC901, 0, 0}),
                     Layout::Older,
                     {command(21,
                              {arg(Word, 5), arg(Word, 0x9000), arg(Word, 451), arg(Word, 0x30E),
                               items(Array, {})},
                              Layout::Older)}});
    cases.push_back(
        {"older layout: Parameters= with a word first",
         chunkOf(kLevel, {0x1B02, 7, 0x3004, 0xC901, 0, 0}),
         Layout::Older,
         {command(27, {arg(Word, 7), arg(Word, 0x3004), items(Array, {})}, Layout::Older)}});
    // The words are those of the older Customize= case above; only the layout differs. The newer
    // one starts with a Long, which one word cannot fill.
    cases.push_back({"a one-word Customize= does not fit the newer layout",
                     chunkOf(kLevel, {0x1401, 0x0026, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    cases.push_back({"Plugin= does not exist in the older layout",
                     chunkOf(kOptions, {0x2B04, 1, 0x8000, 0xFFFF, 0xFFFF, 0xC801, 0, 0}),
                     Layout::Older,
                     {},
                     true});
    // 0x63 is code 99. Its count would let a reader step over it, but without a row for the code
    // there are no argument kinds to give its word.
    cases.push_back(
        {"an unknown code", chunkOf(kLevel, {0x6301, 7, 0xC901, 0, 0}), Layout::Newer, {}, true});
    // The count promises five words and just three are left in the chunk, so the reader must check
    // the length before taking arguments.
    cases.push_back(
        {"a command cut short", chunkOf(kLevel, {0x0205, 7, 0xC901, 0}), Layout::Newer, {}, true});
    // A count of zero leaves nothing for the one Word that command 2 requires.
    cases.push_back({"a command without argument words",
                     chunkOf(kLevel, {0x0200, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // Command 2 takes a single Word and has no array to absorb the 8, so the surplus word cannot
    // be represented.
    cases.push_back({"more words than the kinds take",
                     chunkOf(kLevel, {0x0202, 7, 8, 0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    cases.push_back({"a Long cut in half",
                     chunkOf(kOptions, {0x2F01, 7, 0xC801, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // The last 0 is in the terminator's place, but a chunk without its flags command is not
    // accepted as a list of commands.
    cases.push_back({"no flags command", chunkOf(kLevel, {0x0201, 7, 0}), Layout::Newer, {}, true});
    // The closing command has to agree with the chunk's tag; 0xC801 belongs to options.
    cases.push_back({"the options' flags command in a level chunk",
                     chunkOf(kLevel, {0xC801, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    cases.push_back({"a flags command of two words",
                     chunkOf(kLevel, {0xC902, 0, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // The 0 is the flags word, so the chunk ends where the terminator should be.
    cases.push_back({"no terminator", chunkOf(kLevel, {0xC901, 0}), Layout::Newer, {}, true});
    cases.push_back({"a word after the terminator",
                     chunkOf(kLevel, {0xC901, 0, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // Seven bytes are three little-endian words, 0xC901, 0, 0, and one byte over. The words by
    // themselves would decode.
    cases.push_back({"an odd byte",
                     chunkOfBytes(kLevel, {0x01, 0xC9, 0, 0, 0, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    cases.push_back({"a chunk that holds no commands",
                     chunkOf(ExtensionTag::Control, {0xC901, 0, 0}),
                     Layout::Newer,
                     {},
                     true});
    // The same chunk content with the other size form in its header. The decoded chunk has to
    // remember the form, because the test expects the encoded chunk to equal the original.
    cases.push_back({"the 32-bit size form is kept",
                     longChunkOf(kLevel, {0x0201, 3, 0xC901, 0, 0}),
                     Layout::Newer,
                     {command(2, {arg(Word, 3)})}});
    return cases;
}

// The round trip is the main rule here: whatever the decoder returns, commands or raw bytes, must
// encode to the chunk it came from. That is why doubtful chunks are expected raw and not repaired.
TEST(CommandChunk, DecodesEveryArgumentKindAndGivesBackTheSameBytes) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        const CommandChunk decoded = decodeCommandChunk(c.chunk, c.layout);
        // An assertion, not an expectation, because the next step reads RawData, which holds a
        // value for raw chunks. A mismatch here ends the test, and later cases do not run.
        ASSERT_EQ(decoded.isRaw(), c.raw);
        if (c.raw)
            EXPECT_EQ(*decoded.RawData, c.chunk.Data);
        else
            EXPECT_EQ(decoded.Commands, c.commands);
        EXPECT_EQ(decoded.Tag, c.chunk.Tag);
        EXPECT_EQ(encodeCommandChunk(decoded), c.chunk);
    }
}

// A flags word split into its two results: the commands it stands for, and the bits that no
// command accounts for.
struct FlagsCase {
    std::uint16_t tag;
    int flags;
    std::vector<Command> switches;
    // Bits left over after the switches are taken out. They have to be kept, or encoding would
    // clear them.
    std::uint16_t otherFlags;
};

// On/off commands have no command word of their own in the chunk; they live as bits in the flags
// word. Decoding turns those bits into commands and encoding folds them back, so both halves are
// checked against the same chunk.
TEST(CommandChunk, TheFlagsWordBecomesTheOnOffCommandsItHolds) {
    const std::vector<FlagsCase> cases = {
        {kOptions, 0x0000, {}, 0},
        {kOptions,
         0x0049,
         {onOff("Diagnostic=", true), onOff("CRS=", true), onOff("ShowLaraInTitle=", true)},
         0},
        // Two bits each: the first is ENABLED's, the second DISABLED's.
        {kOptions, 0x0020, {onOff("ForceBumpMapping=", false)}, 0},
        {kOptions, 0x0080, {onOff("NewSoundEngine=", false)}, 0},
        // Bit 0x0004 is a level's ForceVolumetricFX=: the options word has no name for it.
        {kOptions, 0x0004, {}, 0x0004},
        {kLevel, 0x0008, {onOff("ForceVolumetricFX=", false)}, 0},
        {kLevel,
         0x00C4,
         {onOff("ForceVolumetricFX=", true), onOff("CutScene=", true),
          onOff("PreserveInventory=", true)},
         0},
        // ENABLED and DISABLED both: one command, the other bit kept as it is.
        {kLevel, 0x000C, {onOff("ForceVolumetricFX=", true)}, 0x0008},
        {kLevel, 0x8001, {}, 0x8001},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tag << " flags " << c.flags);
        const int flagsCode = c.tag == kOptions ? 0xC801 : 0xC901;
        // An ordinary command goes first, so the cases also show where the switches land: after
        // the stored commands, in the order listed.
        const ExtensionChunk chunk = chunkOf(c.tag, {0x0201, 7, flagsCode, c.flags, 0});
        const CommandChunk decoded = decodeCommandChunk(chunk, Layout::Newer);
        ASSERT_FALSE(decoded.isRaw());
        std::vector<Command> expected = {command(2, {arg(Word, 7)})};
        expected.insert(expected.end(), c.switches.begin(), c.switches.end());
        EXPECT_EQ(decoded.Commands, expected);
        // For the level word 0x000C, 0x0004 becomes ForceVolumetricFX= ENABLED and 0x0008 remains
        // here. Encoding joins the two again to 0x000C.
        EXPECT_EQ(decoded.OtherFlags, c.otherFlags);
        EXPECT_EQ(encodeCommandChunk(decoded), chunk);
    }
}

// Encoding reports failure through an empty result. It must refuse these values, since cutting
// them to fit would store a different command without notice.
TEST(CommandChunk, EncodingRefusesWhatTheWordsCannotHold) {
    // Builds a level chunk with no leftover flags and no raw data, so the encoder has to work from
    // the commands.
    const auto level = [](std::vector<Command> commands) {
        return CommandChunk{kLevel, false, std::move(commands), 0, std::nullopt};
    };
    struct Case {
        const char* name;
        CommandChunk chunk;
    };
    // The word limit comes from the count's single byte. The Long in Customize= takes two words,
    // so 254 items make 256, one too many, while the 253 items tested after the loop make 255, or
    // 0xFF. A nybble ends at 15, and an on/off value must be 0 or 1 because it selects between two
    // states.
    const std::vector<Case> cases = {
        {"a word over 0xFFFF", level({command(2, {arg(Word, 0x10000)})})},
        {"an array item over 0xFFFF",
         level({command(20, {arg(Long, 1), items(Array, {0x10000})})})},
        {"an argument missing", level({command(4, {arg(Word, 1)})})},
        {"an argument of another kind", level({command(4, {arg(Word, 1), arg(Long, 1)})})},
        {"items in a single value", level({command(2, {items(Word, {1})})})},
        {"a nybble over 15", level({command(17, {arg(Word, 1), arg(Word, 1), arg(Word, 1),
                                                 items(ArrayNybble, {16})})})},
        {"more than 255 words",
         level({command(20, {arg(Long, 1), items(Array, std::vector<std::uint32_t>(254, 0))})})},
        {"an options-only on/off command in a level", level({onOff("CRS=", true)})},
        {"an on/off value other than 0 and 1",
         level({{rowForWord("CutScene=", Layout::Newer), {arg(Bool, 2)}}})},
        {"no row", level({Command{}})},
        {"a tag of no command chunk",
         CommandChunk{ExtensionTag::Control, false, {}, 0, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(encodeCommandChunk(c.chunk));
    }
    // The edge that still fits: 255 argument words.
    EXPECT_TRUE(encodeCommandChunk(
        level({command(20, {arg(Long, 1), items(Array, std::vector<std::uint32_t>(253, 0))})})));
}

} // namespace

// Layouts by name in the failure messages.
void PrintTo(Layout layout, std::ostream* out) {
    *out << (layout == Layout::Older ? "Layout::Older" : "Layout::Newer");
}

namespace {

// Takes a list of chunks because the layout is decided for a block as a whole: a command in one
// chunk can settle how another is read.
struct LayoutCase {
    const char* name;
    std::vector<ExtensionChunk> chunks;
    Layout layout;
};

// The newer layout is the default, and a block counts as older when some command cannot be read as
// newer. A Long that does fit is still evidence for the older layout if its high word names a
// plugin that no Plugin= in the block declares.
TEST(CommandChunk, TheLayoutIsOlderOnlyWhereTheNewerCannotBe) {
    const auto options = [](std::initializer_list<int> words) {
        return chunkOf(kOptions, words);
    };
    const auto levelChunk = [](std::initializer_list<int> words) {
        return chunkOf(kLevel, words);
    };
    // In 0x1405, 0x31, 2 the Long would be 0x00020031, so plugin 2 must be declared; the Plugin=
    // case does that with its first word, 2. In 0x1507 the seven words would fit one id and three
    // Longs, but 0x8000, 0x32 would name plugin 0x32, undeclared here. In the last case the
    // one-word Customize= alone would mean older, and the 46 in the other chunk overrules it.
    const std::vector<LayoutCase> cases = {
        {"no command that differs", {options({0x2402, 1, 0, 0xC801, 0, 0})}, Layout::Newer},
        {"Customize= with a zero high word",
         {levelChunk({0x1403, 9, 0, 361, 0xC901, 0, 0})},
         Layout::Newer},
        {"Customize= of one word", {levelChunk({0x1401, 0x26, 0xC901, 0, 0})}, Layout::Older},
        {"Customize= with a plugin's id and no Plugin=",
         {levelChunk({0x1405, 0x31, 2, 2, 1, 1, 0xC901, 0, 0})},
         Layout::Older},
        {"Customize= with a plugin's id and a Plugin=",
         {options({0x2B04, 2, 0x8000, 0xFFFF, 0xFFFF, 0xC801, 0, 0}),
          levelChunk({0x1405, 0x31, 2, 2, 1, 1, 0xC901, 0, 0})},
         Layout::Newer},
        {"Parameters= of two words",
         {levelChunk({0x1B02, 7, 0x3004, 0xC901, 0, 0})},
         Layout::Older},
        {"AssignSlot= of two words", {levelChunk({0x0102, 427, 51, 0xC901, 0, 0})}, Layout::Older},
        {"TriggerGroup= 21 of word triples",
         {levelChunk({0x1504, 5, 0x9000, 451, 0x30E, 0xC901, 0, 0})},
         Layout::Older},
        {"TriggerGroup= 21 whose first flags would carry a plugin's id",
         {levelChunk({0x1507, 0x14, 0x8000, 0x32, 0x24, 0x2000, 0x91, 1, 0xC901, 0, 0})},
         Layout::Older},
        {"a 46 anywhere decides",
         {levelChunk({0x1401, 0x26, 0xC901, 0, 0}),
          levelChunk({0x2E04, 4, 0x8000, 112, 0x2C, 0xC901, 0, 0})},
         Layout::Newer},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A mismatch is printed through PrintTo above. It is defined outside the unnamed namespace
        // because gtest finds it by argument-dependent lookup.
        EXPECT_EQ(blockLayout(c.chunks), c.layout);
    }
}

} // namespace
} // namespace quillmark::ng
