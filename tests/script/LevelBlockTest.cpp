// Level blocks: decoding each opcode into its LevelRecord, the decoder's refusals,
// the exact bytes of the encoder's fixed emit order and its refusals.

#include "script/LevelBlock.h"

#include "script/ScriptError.h"
#include "support/ByteBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;

// Six different values, so a swapped pair of fields shows up. 0x0300 would read as 3 with its
// bytes reversed, and 0x7FFF and -32768 are the two ends of int16.
constexpr ItemValues kValues{1, -2, 0x0300, 0x7FFF, -32768, 6};

// An item opcode with its seven int16 operands.
ByteBuilder& item(ByteBuilder& b, int op, int stringIndex, const ItemValues& values = kValues) {
    // The string index precedes the six values in the bytes, although the expected records list
    // the values first. One item therefore takes 1 + 2 + 12 = 15 bytes, the figure the length
    // cases further down count on.
    b.u8(op).i16(stringIndex);
    for (const auto value : values)
        b.i16(value);
    return b;
}

// Item opcodes, each with its string index and kValues.
ByteBuilder items(std::initializer_list<std::pair<int, int>> opcodesAndNames) {
    ByteBuilder b;
    for (const auto& [op, stringIndex] : opcodesAndNames)
        item(b, op, stringIndex);
    return b;
}

// The Level opcode with its operands and End: name 5, options 0x1001, file 2, track 7.
Bytes levelEnd(ByteBuilder b) {
    // The options go low byte first, so 0x1001 is written 01 10. The builder arrives by value,
    // which lets callers pass a temporary or a named builder without the tail being added to their
    // own copy.
    return b.u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x83});
}

// What levelEnd() decodes to: a level with no LoadCamera opcode.
LevelRecord plainLevel() {
    LevelRecord level;
    // A fresh LevelRecord has this flag set, as the encoder cases show by getting a camera from an
    // otherwise empty level. It must be cleared here because no 0x91 was read.
    level.LoadCameraEx = false;
    level.Info = {5, 0x1001, 2, 7};
    return level;
}

// The expected record is a callable so that each case can build it with statements, mostly by
// changing a few fields of plainLevel().
struct DecodeCase {
    std::string name;
    Bytes bytes;
    std::function<LevelRecord()> expected;
};

TEST(LevelBlockDecode, EveryOpcodeLandsInItsMember) {
    const std::vector<DecodeCase> cases = {
        {"level header alone", ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x83}),
         plainLevel},
        {"title header", ByteBuilder().u8s({0x82, 0x00, 0x00, 0x00, 0x63, 0x83}),
         [] {
             // The title opcode has four operand bytes against the five of Level: options (2),
             // file and track, with no name. Byte 0x63 is track 99, and the name index stays 0.
             LevelRecord level;
             level.LoadCameraEx = false;
             level.Info.AudioTrack = 99;
             return level;
         }},
        {"title keeps its options and file name",
         ByteBuilder().u8s({0x82, 0x22, 0x20, 0x03, 0x01, 0x83}),
         [] {
             LevelRecord level;
             level.LoadCameraEx = false;
             level.Info = {0, 0x2022, 3, 1};
             return level;
         }},
        {"FMV", levelEnd(ByteBuilder().u8s({0x80, 0x8C})),
         [] {
             // The operand 0x8C is also the Legend opcode. It has to be consumed as the FMV's
             // value; a decoder that rescanned it would set Legend and misread what follows.
             auto level = plainLevel();
             level.FMV = 0x8C;
             level.FMVEx = true;
             return level;
         }},
        {"Cut", levelEnd(ByteBuilder().u8s({0x84, 0x07})),
         [] {
             auto level = plainLevel();
             level.Cut = 7;
             return level;
         }},
        {"resident cuts in file order",
         levelEnd(ByteBuilder().u8s({0x86, 0x0A, 0x85, 0x03, 0x88, 0x40, 0x87, 0xFF})),
         [] {
             // The ID comes from the opcode, 0x85 to 0x88 giving 1 to 4, and the operand is the
             // cut: 86 0A becomes {2, 10}. The list keeps the order of the bytes and is not sorted
             // by ID.
             auto level = plainLevel();
             level.ResidentCuts = {{2, 10}, {1, 3}, {4, 0x40}, {3, 0xFF}};
             return level;
         }},
        {"Layer1 and Layer2", levelEnd(ByteBuilder().u8s({0x89, 1, 2, 3, 0xFC, 0x8A, 4, 5, 6, 7})),
         [] {
             // The fourth byte must come out as 252, not as a negative number.
             auto level = plainLevel();
             level.Layer1Ex = true;
             level.Layer1 = {1, 2, 3, 0xFC};
             level.Layer2Ex = true;
             level.Layer2 = {4, 5, 6, 7};
             return level;
         }},
        {"UVRotate", levelEnd(ByteBuilder().u8s({0x8B, 0x05})),
         [] {
             auto level = plainLevel();
             level.UVRotate = 5;
             level.UVRotateEx = true;
             return level;
         }},
        {"UVRotate 0 is still present", levelEnd(ByteBuilder().u8s({0x8B, 0x00})),
         [] {
             // The flag, not the value, records that the opcode was there. Such a level does not
             // survive a round trip, since the encoder writes no 0x8B for a value of 0.
             auto level = plainLevel();
             level.UVRotateEx = true;
             return level;
         }},
        {"Legend", levelEnd(ByteBuilder().u8s({0x8C, 0xC8})),
         [] {
             auto level = plainLevel();
             level.LegendEx = true;
             level.Legend = 200;
             return level;
         }},
        {"LensFlare", levelEnd(ByteBuilder().u8(0x8D).i16(-300).i16(0x1234).i16(77).u8s({9, 8, 7})),
         [] {
             // Three int16 values come first, then three single bytes. The negative number checks
             // the sign and 0x1234 the byte order.
             auto level = plainLevel();
             level.LensFlareEx = true;
             level.LensFlare = {-300, 0x1234, 77, 9, 8, 7};
             return level;
         }},
        {"Mirror", levelEnd(ByteBuilder().u8(0x8E).u8(12).i32(-123456)),
         [] {
             auto level = plainLevel();
             level.MirrorEx = true;
             level.Mirror = {12, -123456};
             return level;
         }},
        {"Fog", levelEnd(ByteBuilder().u8s({0x8F, 0x10, 0x20, 0x30})),
         [] {
             auto level = plainLevel();
             level.FogEx = true;
             level.Fog = {0x10, 0x20, 0x30};
             return level;
         }},
        {"0x90 kept in order", levelEnd(ByteBuilder().u8s({0x90, 0x25, 0x80, 0x01, 0x90, 0x07})),
         [] {
             // 0x90 may occur repeatedly, and each one appends its operand. The FMV in between
             // must neither end nor reset the list.
             auto level = plainLevel();
             level.AnimatedTextures = {0x25, 0x07};
             level.FMV = 1;
             level.FMVEx = true;
             return level;
         }},
        {"LoadCamera",
         levelEnd(
             ByteBuilder().u8(0x91).i32(1).i32(-2).i32(70000).i32(-70000).i32(0x7FFFFFFF).i32(5).u8(
                 33)),
         [] {
             // Six int32 values and one byte, 25 operand bytes in all. 70000 and -70000 do not fit
             // in 16 bits, so a read that is too narrow would fail here.
             auto level = plainLevel();
             level.LoadCamera = {1, -2, 70000, -70000, 0x7FFFFFFF, 5, 33};
             level.LoadCameraEx = true;
             return level;
         }},
        {"ResetHUB", levelEnd(ByteBuilder().u8s({0x92, 0x0B})),
         [] {
             auto level = plainLevel();
             level.ResetHUB = 11;
             level.ResetHUBEx = true;
             return level;
         }},
        {"first and last Key, Puzzle, Pickup, Examine",
         levelEnd(items({{0x93, 1}, {0x9E, 2}, {0x9F, 3}, {0xAA, 4}, {0xAB, 5}, {0xAE, 6}, {0xAF, 7}, {0xB1, 8}})),
         [] {
             // Each table owns a run of opcodes and the ID is the distance from its first one,
             // plus 1: 0x93 to 0x9E are Key 1 to 12, 0x9F to 0xAA Puzzle 1 to 12, 0xAB to 0xAE
             // Pickup 1 to 4, 0xAF to 0xB1 Examine 1 to 3. Testing both ends of each run catches a
             // boundary that is off by one.
             auto level = plainLevel();
             level.Keys = {{kValues, 1, 1}, {kValues, 12, 2}};
             level.Puzzles = {{kValues, 1, 3}, {kValues, 12, 4}};
             level.Pickups = {{kValues, 1, 5}, {kValues, 4, 6}};
             level.Examines = {{kValues, 1, 7}, {kValues, 3, 8}};
             return level;
         }},
        {"combos: ID and piece from the opcode",
         levelEnd(items({{0xB3, 1}, {0xC1, 2}, {0xC2, 3}, {0xD1, 4}, {0xD2, 5}, {0xD9, -1}})),
         [] {
             // Combos use two opcodes per ID, one for each piece. With d the distance from the
             // run's first opcode (0xB2, 0xC2 or 0xD2), the ID is d / 2 + 1 and the piece d % 2 +
             // 1. So 0xC1 has d = 15, giving ID 8 piece 2, and 0xD9 has d = 7, giving ID 4 piece
             // 2. A string index of -1 is kept as it is.
             auto level = plainLevel();
             level.KeysCombo = {{kValues, 1, 1, 2}, {kValues, 8, 2, 2}};
             level.PuzzlesCombo = {{kValues, 1, 3, 1}, {kValues, 8, 4, 2}};
             level.PickupsCombo = {{kValues, 1, 5, 1}, {kValues, 4, -1, 2}};
             return level;
         }},
        {"items keep their order within a table",
         levelEnd(items({{0x94, 10}, {0x9F, 11}, {0x93, 12}})),
         [] {
             // Key 2 stays ahead of Key 1 because it was read first. That the Puzzle stood between
             // them is not recorded, as each kind has its own table.
             auto level = plainLevel();
             level.Keys = {{kValues, 2, 10}, {kValues, 1, 12}};
             level.Puzzles = {{kValues, 1, 11}};
             return level;
         }},
        {"bytes that are no opcode are passed over",
         levelEnd(ByteBuilder().u8s({0x00, 0x7F, 0xDA, 0xFF, 0x80, 0x03, 0x01})),
         [] {
             // 0xDA is the first value past the last combo opcode, 0xD9. Unknown bytes are skipped
             // one at a time with no operand, so 0x80 is still recognised after them, and the 0x01
             // after its operand is skipped too.
             auto level = plainLevel();
             level.FMV = 3;
             level.FMVEx = true;
             return level;
         }},
        {"the lone End: a level without its Level opcode", Bytes{0x83},
         [] {
             // InfoEx tells this level apart from one whose Level operands are merely all zero.
             // Only a lone End is accepted this way: the fault cases refuse 80 05 83, which has an
             // attribute but no Level.
             LevelRecord level;
             level.LoadCameraEx = false;
             level.InfoEx = false;
             return level;
         }},
        {"an End before Level is passed over", levelEnd(ByteBuilder().u8s({0x83, 0x84, 0x02, 0x83})),
         [] {
             // End counts only straight after the Level or Title operands. Here the leading 83 and
             // the one after the Cut are skipped, and the Cut between them is still read.
             auto level = plainLevel();
             level.Cut = 2;
             return level;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments after the bytes are the level number and the offset of the block's first
        // byte. The title cases also run as level 1, so the opcode in the bytes decides which
        // header is read, not the number.
        EXPECT_EQ(decodeLevelBlock(c.bytes, 1, 100), c.expected());
    }
}

// The message is matched as a substring, so a case can pin down just the part that matters, such
// as an offset or a count.
struct ErrorCase {
    std::string name;
    Bytes bytes;
    ScriptErrorCode code;
    std::string message; // a part the description must hold
};

// Adds the same kind of opcode many times, then a valid Level and End, so that the count is the
// only thing wrong with the block.
Bytes repeated(int times, const std::function<void(ByteBuilder&, int)>& add) {
    ByteBuilder b;
    for (int i = 0; i < times; ++i)
        add(b, i);
    return levelEnd(b);
}

TEST(LevelBlockDecode, FaultsAreRefusedWithTheirReason) {
    // The reported offset includes the start passed to the decoder: the stray 0x00 is at index 6
    // of a block starting at 100, hence 106. The limits count entries, not distinct IDs. The 14
    // Keys use i % 12 to stay within 0x93 to 0x9E, so two IDs repeat and still count, and Examine
    // has three opcodes but room for four entries. The truncated cases stop inside an operand; the
    // camera has 9 of its 25 bytes.
    const std::vector<ErrorCase> cases = {
        {"Level followed by 0x00", ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x00}),
         ScriptErrorCode::MissingEnd, "Error: 0x83 opcode (End-of-data) not found!"},
        {"the End byte is where it is missing",
         ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x00}), ScriptErrorCode::MissingEnd,
         "offset 106"},
        {"Title followed by another opcode",
         ByteBuilder().u8s({0x82, 0x00, 0x00, 0x00, 0x63, 0x80}), ScriptErrorCode::MissingEnd,
         "Error: 0x83 opcode (End-of-data) not found!"},
        {"block ends right after the Level operands",
         ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07}), ScriptErrorCode::MissingEnd,
         "Error: 0x83 opcode (End-of-data) not found!"},
        {"no Level at all", ByteBuilder().u8s({0x80, 0x05, 0x83}), ScriptErrorCode::MissingEnd,
         "Error: 0x83 opcode (End-of-data) not found!"},
        {"empty block", Bytes{}, ScriptErrorCode::MissingEnd,
         "Error: 0x83 opcode (End-of-data) not found!"},
        {"14 Keys", repeated(14, [](ByteBuilder& b, int i) { item(b, 0x93 + i % 12, i); }),
         ScriptErrorCode::TableFull, "più di 13 oggetti Key"},
        {"14 KeyCombo pieces", repeated(14, [](ByteBuilder& b, int i) { item(b, 0xB2 + i, i); }),
         ScriptErrorCode::TableFull, "più di 13 oggetti KeyCombo"},
        {"5 Examines", repeated(5, [](ByteBuilder& b, int i) { item(b, 0xAF + i % 3, i); }),
         ScriptErrorCode::TableFull, "più di 4 oggetti Examine"},
        {"101 resident cuts",
         repeated(101, [](ByteBuilder& b, int i) { b.u8(0x85 + i % 4).u8(i); }),
         ScriptErrorCode::TableFull, "100 cutscene residenti"},
        {"LoadCamera cut by the block end", ByteBuilder().u8(0x91).i32(1).i32(2).u8(3),
         ScriptErrorCode::Truncated, "livello 3"},
        {"item operands cut by the block end", ByteBuilder().u8(0x93).i16(1).i16(2),
         ScriptErrorCode::Truncated, "livello 3"},
        {"Level operands cut by the block end", ByteBuilder().u8s({0x81, 0x05, 0x01}),
         ScriptErrorCode::Truncated, "livello 3"},
        {"one-byte operand missing", ByteBuilder().u8(0x80), ScriptErrorCode::Truncated,
         "livello 3"},
        {"bytes after End",
         ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x83, 0x80, 0x01}),
         ScriptErrorCode::TrailingBytes, "2 byte dopo la fine del livello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeLevelBlock(c.bytes, 3, 100);
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the
            // test and skip the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_NE(error.description(Language::Italian).find(c.message), std::string::npos)
                << error.description(Language::Italian);
            // Checked for each case whatever its code: the description has to name the level
            // number given to the decoder, here 3.
            EXPECT_NE(error.description(Language::Italian).find("livello 3"), std::string::npos)
                << error.description(Language::Italian);
        }
    }
}

// rfind with position 0 can match only at the very start, so a result of 0 means the description
// begins with the sentence. The line break is part of the match, so nothing may be added to that
// first line.
TEST(LevelBlockDecode, MissingEndMessageStartsWithTheGamesWording) {
    try {
        decodeLevelBlock(ByteBuilder().u8s({0x81, 0x05, 0x01, 0x10, 0x02, 0x07, 0x00}).build(), 3,
                         100);
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        // The game's own sentence, in the window's Italian and the command line's English.
        for (const auto language : {Language::Italian, Language::English})
            EXPECT_EQ(error.description(language).rfind(
                          "Error: 0x83 opcode (End-of-data) not found!\n", 0),
                      0u)
                << error.description(language);
    }
}

// The title level's block with nothing but the load camera, audio track 99.
Bytes cameraZeros() {
    // Six int32 values and one byte make the 25 zeros, 26 bytes with the opcode. A fresh record
    // has LoadCameraEx set, so the encoder writes these bytes even though nobody set a camera.
    return ByteBuilder().u8(0x91).zeros(25);
}

// A level with every attribute and one entry in every item table.
LevelRecord fullLevel() {
    LevelRecord level;
    // Entries are values, ID and string index, with the piece last for combos. The string indices
    // 100 to 106 all differ, so an entry written to the wrong table or position is noticed.
    level.Keys = {{{1, 2, 3, 4, 5, 6}, 12, 100}};
    level.Puzzles = {{{-1, -2, -3, -4, -5, -6}, 1, 101}};
    level.Pickups = {{{0, 0, 0, 0, 0, 0x7FFF}, 4, 102}};
    level.Examines = {{{7, 0, 0, 0, 0, 0}, 3, 103}};
    level.KeysCombo = {{{8, 0, 0, 0, 0, 0}, 2, 104, 1}};
    level.PuzzlesCombo = {{{9, 0, 0, 0, 0, 0}, 8, 105, 2}};
    level.PickupsCombo = {{{10, 0, 0, 0, 0, 0}, 3, 106, 1}};
    // A level may hold several FMV opcodes. The last one is FMV and those before it are kept here,
    // so this level encodes as 80 05 80 81.
    level.EarlierFMVs = {0x05};
    level.FMV = 0x81;
    level.FMVEx = true;
    level.UVRotate = 4;
    level.UVRotateEx = true;
    level.Layer1Ex = true;
    level.Layer1 = {11, 12, 13, 0xFE};
    level.Layer2Ex = true;
    level.Layer2 = {21, 22, 23, 2};
    level.LegendEx = true;
    level.Legend = 44;
    level.Cut = 6;
    // Deliberately not in ID order, so an encoder that sorted the cuts would fail both the
    // exact-bytes case and the round trip.
    level.ResidentCuts = {{2, 10}, {1, 3}};
    level.LensFlareEx = true;
    level.LensFlare = {-10, 20, -30, 31, 32, 33};
    level.FogEx = true;
    level.Fog = {0, 42, 43};
    level.MirrorEx = true;
    level.Mirror = {9, -1000};
    level.LoadCamera = {1, 2, 3, -4, -5, -6, 7};
    level.ResetHUB = 3;
    level.ResetHUBEx = true;
    level.AnimatedTextures = {0x25, 0x13};
    level.Info = {17, 0x2022, 4, 101};
    return level;
}

// Writes the operands only; the caller has already put the opcode in the builder. It returns the
// same builder by reference, so calls can be nested and chained, but a temporary builder must be
// turned into Bytes within the same expression.
ByteBuilder& operands(ByteBuilder& b, int stringIndex, std::initializer_list<int> values) {
    b.i16(stringIndex);
    for (const int value : values)
        b.i16(value);
    return b;
}

// levelIndex selects the header: 0 writes the Title opcode 0x82, which has no name operand, and
// the other indices used here write Level, 0x81.
struct EncodeCase {
    std::string name;
    std::function<LevelRecord()> level;
    std::size_t levelIndex;
    Bytes expected;
};

TEST(LevelBlockEncode, WritesTheExactBytes) {
    const std::vector<EncodeCase> cases = {
        {"title with no attributes, audio track 99",
         [] {
             LevelRecord level;
             level.Info.AudioTrack = 99;
             return level;
         },
         0, ByteBuilder().bytes(cameraZeros()).u8s({0x82, 0x00, 0x00, 0x00, 0x63, 0x83})},
        {"title keeps options 0x0004 and file-name index 3",
         [] {
             // The name index 9 is absent from the expected bytes, because a title header has no
             // place for it.
             LevelRecord level;
             level.Info = {9, 0x0004, 3, 2};
             return level;
         },
         0, ByteBuilder().bytes(cameraZeros()).u8s({0x82, 0x04, 0x00, 0x03, 0x02, 0x83})},
        {"level with nothing set",
         [] {
             // The options are a signed 16-bit field and 0x8001 does not fit one, so the braces
             // would reject it as narrowing without the cast. It is written as 01 80.
             LevelRecord level;
             level.Info = {5, static_cast<std::int16_t>(0x8001), 2, 7};
             return level;
         },
         1, ByteBuilder().bytes(cameraZeros()).u8s({0x81, 0x05, 0x01, 0x80, 0x02, 0x07, 0x83})},
        {"UVRotateEx without a value writes no 0x8B",
         [] {
             // For UVRotate the value decides, not the flag: 0 is left out even when the flag is
             // set, and the next case writes 5 with the flag clear.
             LevelRecord level;
             level.UVRotateEx = true;
             return level;
         },
         1, ByteBuilder().bytes(cameraZeros()).u8s({0x81, 0, 0, 0, 0, 0, 0x83})},
        {"UVRotate 5 is written without UVRotateEx",
         [] {
             LevelRecord level;
             level.UVRotate = 5;
             return level;
         },
         1, ByteBuilder().u8s({0x8B, 0x05}).bytes(cameraZeros()).u8s({0x81, 0, 0, 0, 0, 0, 0x83})},
        {"no LoadCamera, FMV 0 and ResetHUB 0 present: 80 00 and 92 00, no 91",
         [] {
             // FMV and ResetHUB work the other way round from UVRotate: the flag alone is enough
             // to write them, even with a value of 0.
             LevelRecord level;
             level.LoadCameraEx = false;
             level.FMVEx = true;
             level.ResetHUBEx = true;
             return level;
         },
         1, ByteBuilder().u8s({0x80, 0x00, 0x92, 0x00, 0x81, 0, 0, 0, 0, 0, 0x83}).build()},
        {"a camera other than zeros is written without LoadCameraEx",
         [] {
             // The camera is written if its flag is set or if it is not all zeros. Room is its
             // last byte, after the 24 bytes of the six int32 values.
             LevelRecord level;
             level.LoadCameraEx = false;
             level.LoadCamera.Room = 2;
             return level;
         },
         1, ByteBuilder().u8(0x91).zeros(24).u8s({0x02, 0x81, 0, 0, 0, 0, 0, 0x83}).build()},
        {"a level read as the lone End is written as the lone End",
         [] {
             LevelRecord level;
             level.LoadCameraEx = false;
             level.InfoEx = false;
             return level;
         },
         1, Bytes{0x83}},
        {"a lone-End level that was given a setting gets its whole block",
         [] {
             // The short form is used only while nothing else is set. One attribute brings back
             // the Level opcode with zero operands, although InfoEx is still false; otherwise the
             // decoder would refuse the block for having no Level.
             LevelRecord level;
             level.LoadCameraEx = false;
             level.InfoEx = false;
             level.Cut = 3;
             return level;
         },
         1, ByteBuilder().u8s({0x84, 0x03, 0x81, 0, 0, 0, 0, 0, 0x83}).build()},
        {"KeyCombo 8 piece 2 and PickupCombo 1 piece 1",
         [] {
             // The decoder's rule in reverse: first opcode + (ID - 1) * 2 + (piece - 1). KeyCombo
             // 8 piece 2 is 0xB2 + 14 + 1 = 0xC1, and PickupCombo 1 piece 1 is 0xD2 itself.
             LevelRecord level;
             level.KeysCombo = {{{1, 2, 3, 4, 5, 6}, 8, 0x0102, 2}};
             level.PickupsCombo = {{{}, 1, -1, 1}};
             return level;
         },
         1,
         operands(operands(ByteBuilder().u8(0xC1), 0x0102, {1, 2, 3, 4, 5, 6}).u8(0xD2), -1,
                  {0, 0, 0, 0, 0, 0})
             .bytes(cameraZeros())
             .u8s({0x81, 0, 0, 0, 0, 0, 0x83})},
        {"present flags false: values kept but not written",
         [] {
             // For these six the flag decides alone, so nonzero values without it leave no trace
             // in the bytes.
             LevelRecord level;
             level.Layer1 = {1, 2, 3, 4};
             level.Layer2 = {1, 2, 3, 4};
             level.Legend = 3;
             level.LensFlare = {1, 2, 3, 4, 5, 6};
             level.Fog = {1, 2, 3};
             level.Mirror = {1, 2};
             return level;
         },
         1, ByteBuilder().bytes(cameraZeros()).u8s({0x81, 0, 0, 0, 0, 0, 0x83})},
        {"every group in the emit order", fullLevel, 2,
         [] {
             // The order is fixed and is not that of the opcode numbers: each combo table follows
             // its plain table, Examines come after the Pickup combos, and Legend comes after the
             // animated textures. The block is built in a lambda called on the spot, because Bytes
             // are needed here and not a callable.
             ByteBuilder b;
             operands(b.u8(0x9E), 100, {1, 2, 3, 4, 5, 6});                 // Key12
             operands(b.u8(0xB4), 104, {8, 0, 0, 0, 0, 0});                 // KeyCombo 2 piece 1
             operands(b.u8(0x9F), 101, {-1, -2, -3, -4, -5, -6});           // Puzzle1
             operands(b.u8(0xD1), 105, {9, 0, 0, 0, 0, 0});                 // PuzzleCombo 8 piece 2
             operands(b.u8(0xAE), 102, {0, 0, 0, 0, 0, 0x7FFF});            // Pickup4
             operands(b.u8(0xD6), 106, {10, 0, 0, 0, 0, 0});                // PickupCombo 3 piece 1
             operands(b.u8(0xB1), 103, {7, 0, 0, 0, 0, 0});                 // Examine3
             b.u8s({0x80, 0x05, 0x80, 0x81});                               // FMVs
             b.u8s({0x8B, 4});                                              // UVRotate
             b.u8s({0x89, 11, 12, 13, 0xFE});                               // Layer1
             b.u8s({0x8A, 21, 22, 23, 2});                                  // Layer2
             b.u8(0x8D).i16(-10).i16(20).i16(-30).u8s({31, 32, 33});        // LensFlare
             b.u8s({0x8F, 0, 42, 43});                                      // Fog
             b.u8(0x8E).u8(9).i32(-1000);                                   // Mirror
             b.u8s({0x90, 0x25, 0x90, 0x13});                               // animated textures
             b.u8s({0x8C, 44});                                             // Legend
             b.u8s({0x86, 10, 0x85, 3});                                    // resident cuts
             b.u8s({0x84, 6});                                              // Cut
             b.u8(0x91).i32(1).i32(2).i32(3).i32(-4).i32(-5).i32(-6).u8(7); // LoadCamera
             b.u8s({0x92, 3});                                              // ResetHUB
             b.u8s({0x81, 17, 0x22, 0x20, 4, 101, 0x83});                   // Level, End
             return b.build();
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeLevelBlock(c.level(), c.levelIndex), c.expected);
    }
}

TEST(LevelBlockEncode, UsesTheGivenItemTablesInsteadOfTheLevelsOwn) {
    LevelRecord level;
    // If the encoder still read the level's own tables, this Key would add a 0x93 item to the
    // output. Only Puzzle 2 from the separate tables may appear, as 0x9F + 1 = 0xA0.
    level.Keys = {{{}, 1, 0}}; // stale
    ItemTables items;
    items.Puzzles = {{{}, 2, 0}};
    const Bytes expected = operands(ByteBuilder().u8(0xA0), 0, {0, 0, 0, 0, 0, 0})
                               .bytes(cameraZeros())
                               .u8s({0x81, 0, 0, 0, 0, 0, 0x83});
    EXPECT_EQ(encodeLevelBlock(level, items, 1), expected);
}

TEST(LevelBlockEncode, DecodingTheEncodedBlockGivesTheLevelBack) {
    // Index 0 takes the Title form and 4 the Level form, so both headers make the round trip. This
    // works because fullLevel() sets each flag together with its value; a UVRotateEx with value 0,
    // for instance, would not come back.
    for (const std::size_t index : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE(index);
        LevelRecord level = fullLevel();
        if (index == 0)
            level.Info.StringID = 0; // the Title opcode carries no name
        EXPECT_EQ(decodeLevelBlock(encodeLevelBlock(level, index), index, 0), level);
    }
}

// The change is applied to a fresh LevelRecord, so each case holds a single fault.
struct RefusalCase {
    std::string name;
    std::function<void(LevelRecord&)> change;
    ScriptErrorCode code;
    std::string message;
};

TEST(LevelBlockEncode, RefusesWhatTheFormatCannotHoldNamingTheLevel) {
    const std::vector<RefusalCase> cases = {
        {"Key with ID 0",
         [](LevelRecord& l) {
             // The opcode is computed from the ID, so an ID out of range would land on another
             // opcode instead of failing: Key 0 would be 0x92, ResetHUB.
             l.Keys = {{{}, 0, 0}};
         },
         ScriptErrorCode::NoOpcode, "Key con ID 0"},
        {"Key with ID 13",
         [](LevelRecord& l) {
             // One past the last Key would give 0x93 + 12 = 0x9F, which reads back as Puzzle 1.
             l.Keys = {{{}, 13, 0}};
         },
         ScriptErrorCode::NoOpcode, "Key con ID 13"},
        {"Pickup with ID 5",
         [](LevelRecord& l) {
             l.Pickups = {{{}, 5, 0}};
         },
         ScriptErrorCode::NoOpcode, "Pickup con ID 5"},
        {"Examine with ID 4",
         [](LevelRecord& l) {
             l.Examines = {{{}, 4, 0}};
         },
         ScriptErrorCode::NoOpcode, "Examine con ID 4"},
        {"KeyCombo with piece 3",
         [](LevelRecord& l) {
             // Piece 3 of ID 1 would give 0xB2 + 2 = 0xB4, the opcode of KeyCombo 2 piece 1, so
             // the piece needs its own check besides the ID.
             l.KeysCombo = {{{}, 1, 0, 3}};
         },
         ScriptErrorCode::NoOpcode, "KeyCombo con ID 1 e pezzo 3"},
        {"PickupCombo with piece 0",
         [](LevelRecord& l) {
             l.PickupsCombo = {{{}, 1, 0, 0}};
         },
         ScriptErrorCode::NoOpcode, "PickupCombo con ID 1 e pezzo 0"},
        {"PuzzleCombo with ID 9",
         [](LevelRecord& l) {
             l.PuzzlesCombo = {{{}, 9, 0, 1}};
         },
         ScriptErrorCode::NoOpcode, "PuzzleCombo con ID 9"},
        {"resident cut with ID 5",
         [](LevelRecord& l) {
             // The first cut is valid, so the check has to reach later entries too. ID 5 would
             // give 0x84 + 5 = 0x89, the Layer1 opcode, and ID 0 in the next case would give 0x84,
             // Cut.
             l.ResidentCuts = {{1, 2}, {5, 8}};
         },
         ScriptErrorCode::NoOpcode, "cutscene residente"},
        {"resident cut with ID 0",
         [](LevelRecord& l) {
             l.ResidentCuts = {{0, 8}};
         },
         ScriptErrorCode::NoOpcode, "cutscene residente"},
        {"block of 1026 bytes",
         [](LevelRecord& l) {
             // 33 bytes of a bare level + 15 for the key + 489 texture settings of 2.
             l.Keys = {{{}, 1, 0}};
             // The 33 bytes are the 26 of the zero camera plus 7 for the Level opcode, its five
             // operand bytes and End. The total is 33 + 15 + 978 = 1026, one byte over the limit.
             l.AnimatedTextures.assign(489, 1);
         },
         ScriptErrorCode::BlockTooLong, "1026 byte"},
        {"101 resident cuts, which no level can read back",
         [](LevelRecord& l) {
             // These take only 33 + 202 = 235 bytes, well within the length limit, so it is the
             // count of 100 that refuses them, the same limit the decoder applies.
             l.ResidentCuts.assign(101, {1, 1});
         },
         ScriptErrorCode::TableFull, "101 cutscene residenti"},
        {"every item table full",
         [](LevelRecord& l) {
             // Each table is exactly at its limit, so none is refused as full. Together they hold
             // 82 items of 15 bytes, and 1230 + 33 = 1263 bytes is too long; the message gives the
             // limit of 1025.
             l.Keys.assign(13, {{}, 1, 0});
             l.Puzzles.assign(13, {{}, 1, 0});
             l.Pickups.assign(13, {{}, 1, 0});
             l.KeysCombo.assign(13, {{}, 1, 0, 1});
             l.PuzzlesCombo.assign(13, {{}, 1, 0, 1});
             l.PickupsCombo.assign(13, {{}, 1, 0, 1});
             l.Examines.assign(4, {{}, 1, 0});
         },
         ScriptErrorCode::BlockTooLong, "1025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRecord level;
        c.change(level);
        try {
            encodeLevelBlock(level, 6);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_NE(error.description(Language::Italian).find(c.message), std::string::npos)
                << error.description(Language::Italian);
            // The level number passed to the encoder, 6, has to appear in each refusal, whatever
            // its code.
            EXPECT_NE(error.description(Language::Italian).find("Il livello 6"), std::string::npos)
                << error.description(Language::Italian);
        }
    }
}

// The accepting side of the limit that the 1026-byte case crosses. Texture settings add two bytes
// each to an odd 33, so they alone can reach 1025 but not 1026, which is why the other case also
// needs a Key.
TEST(LevelBlockEncode, ABlockOfExactly1025BytesFits) {
    LevelRecord level;
    level.AnimatedTextures.assign(496, 1); // 33 + 2 * 496 = 1025
    EXPECT_EQ(encodeLevelBlock(level, 1).size(), 1025u);
}

} // namespace
} // namespace quillmark
