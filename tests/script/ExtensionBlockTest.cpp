// The engine-extension block that may end a script file.

#include "script/ExtensionBlock.h"

#include "support/ByteBuilder.h"
#include "support/ExtensionFixtures.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;

// "NG" + payload + "NGLE" + the given size.
Bytes block(ByteBuilder b, std::string_view payload, std::int64_t size) {
    // The size is written as given and never checked against the bytes, so a case can make the
    // trailer lie. The true size is the payload plus 10: 2 bytes for the opening letters and 8 for
    // the trailer, so "abcdef" needs 16.
    return b.text("NG").text(payload).text("NGLE").i32(size);
}

// One file and the block size that must be reported for it, counted back from the file's end; 0
// means that no block was found.
struct Case {
    std::string name;
    Bytes file;
    std::size_t expected;
};

TEST(ExtensionBlock, FoundOnlyWhenTheTrailerDescribesABlockThatFits) {
    // The refused sizes sit right at the limits: 7 is one below the trailer's own 8 bytes, and 18
    // is one more than the 17 bytes of that file. In 0x0100000D the low byte is 13, the block's
    // real size, so a reader that ignored the high bytes would wrongly accept it. A trailer alone
    // passes because its own first letters are also "NG".
    const std::vector<Case> cases = {
        {"no trailer", ByteBuilder().text("ENGLISH.DAT").u8(0).text("FRENCH.DAT").u8(0), 0},
        {"shorter than a trailer", ByteBuilder().text("NGLE").u8s({7, 0, 0}), 0},
        {"valid block after other bytes", block(ByteBuilder().text("data"), "abcdef", 16), 16},
        {"the whole file is the block", block(ByteBuilder(), "xy", 12), 12},
        {"the smallest block: trailer only", ByteBuilder().text("NGLE").i32(8), 8},
        {"size below 8", block(ByteBuilder().text("data"), "", 7), 0},
        {"size 0", block(ByteBuilder().text("data"), "", 0), 0},
        {"size one beyond the file", block(ByteBuilder().text("data"), "abc", 18), 0},
        {"size with high bytes set", block(ByteBuilder().text("data"), "abc", 0x0100000D), 0},
        {"block not starting with NG", ByteBuilder().text("xGabc").text("NGLE").i32(13), 0},
        {"block starting with N but not NG", ByteBuilder().text("NXabc").text("NGLE").i32(13), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is the whole answer: a caller finds the block's start by subtracting it from
        // the file's length.
        EXPECT_EQ(extensionBlockSize(c.file), c.expected);
    }
}

// "NG", the given chunk words, and the rest of the block up to the trailer's size.
Bytes ngBlock(const ByteBuilder& words, const ByteBuilder& end = ByteBuilder().i16(0).i16(0)) {
    // The trailer has to count itself and the two opening letters, or the block would be refused
    // before its chunks were looked at. With no words and the default end of two zero words this
    // gives 2 + 0 + 4 + 8 = 14.
    const std::size_t size = 2 + words.size() + end.size() + 8;
    return ByteBuilder()
        .text("NG")
        .bytes(words.build())
        .bytes(end.build())
        .text("NGLE")
        .i32(static_cast<std::int64_t>(size));
}

// A named block with no expected value of its own: each test that uses it asks the same result of
// all its cases, either no split or an unchanged block.
struct BlockCase {
    std::string name;
    Bytes block;
};

// A block and the chunks it stands for, in file order. The pair is checked in both directions, so
// the bytes must be exactly what joining produces.
struct SplitCase {
    std::string name;
    Bytes block;
    // Each chunk has its tag, whether its size is stored in the 32-bit form, and the data after
    // the tag.
    std::vector<ExtensionChunk> chunks;
};

TEST(ExtensionBlock, SplitsIntoItsChunksAndJoinsBackToTheSameBytes) {
    // Sizes count 16-bit words, including the size and tag words: 5 means size, tag and three data
    // words, or 6 data bytes. A first word with its top bit set starts a 32-bit size, whose high
    // part is in the remaining bits and whose low part is the next word. So 0x8001, 2 is 0x10002
    // words: three of header and 0xFFFF of data. A small size in that form needs its flag, or
    // joining would shorten the block.
    const std::vector<SplitCase> cases = {
        {"no chunks", ngBlock(ByteBuilder()), {}},
        {"options, control record and an empty level chunk",
         ngBlock(ByteBuilder()
                     .i16(5)
                     .i16(0x800B)
                     .i16(0xC801)
                     .i16(0x0005)
                     .i16(0)
                     .i16(4)
                     .i16(0x8016)
                     .u8s({1, 2, 3, 4})
                     .i16(5)
                     .i16(0x800C)
                     .i16(0xC901)
                     .i16(0)
                     .i16(0)),
         {{0x800B, false, {0x01, 0xC8, 0x05, 0x00, 0x00, 0x00}},
          {0x8016, false, {1, 2, 3, 4}},
          emptyLevelChunk()}},
        {"32-bit size, small and kept in that form",
         ngBlock(ByteBuilder().i16(0x8000).i16(4).i16(0x801F).u8s({0xAA, 0xBB})),
         {{0x801F, true, {0xAA, 0xBB}}}},
        {"32-bit size with its high part",
         ngBlock(ByteBuilder().i16(0x8001).i16(2).i16(0x801F).zeros(2 * 0x10000 - 2)),
         {{0x801F, true, Bytes(2 * 0x10000 - 2)}}},
        {"unknown tag kept in its place, a chunk with no data",
         ngBlock(
             ByteBuilder().i16(3).i16(0x800C).i16(0x1234).i16(2).i16(0x4321).i16(3).i16(0x800C).i16(
                 0x5678)),
         {{0x800C, false, {0x34, 0x12}}, {0x4321, false, {}}, {0x800C, false, {0x78, 0x56}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = splitExtensionBlock(c.block);
        // This must stop the test when it fails, because the next check dereferences the result.
        ASSERT_TRUE(chunks.has_value());
        EXPECT_EQ(*chunks, c.chunks);
        // Joining starts from the expected chunks, not from the ones just split, so a mistake in
        // splitting cannot be cancelled by the same mistake in joining.
        EXPECT_EQ(joinExtensionBlock(c.chunks), c.block);
    }
}

TEST(ExtensionBlock, ABlockThatDoesNotSplitExactlyIsNotSplit) {
    // One chunk of three words, 6 bytes, makes a block of 2 + 6 + 4 + 8 = 20 bytes that splits
    // without a fault.
    const Bytes fine = ngBlock(ByteBuilder().i16(3).i16(0x800C).i16(0));
    Bytes shortTrailer = fine;
    // The size is little-endian in the last four bytes, so this is its low byte: 20 becomes 18,
    // with no borrow from the next byte.
    shortTrailer[shortTrailer.size() - 4] -= 2; // the block would start 2 bytes later
    // Splitting is all or nothing: the chunks, two zero words and the trailer must account for
    // every byte. The smallest legal size is 2 words in the short form and 3 in the 32-bit form.
    // In the case with a high part, the low word 3 alone would fit exactly, so only a reader that
    // uses both halves refuses it.
    const std::vector<BlockCase> cases = {
        {"a chunk size running past the end", ngBlock(ByteBuilder().i16(9).i16(0x800C).i16(0))},
        {"a size smaller than the size and tag words", ngBlock(ByteBuilder().i16(1).i16(0x800C))},
        {"a 32-bit size smaller than its header",
         ngBlock(ByteBuilder().i16(0x8000).i16(2).i16(0x801F))},
        {"a 32-bit size whose high part runs past the end",
         ngBlock(ByteBuilder().i16(0x8001).i16(3).i16(0x801F))},
        {"the header of a chunk cut by the end", ngBlock(ByteBuilder().i16(5), ByteBuilder())},
        {"one zero word only",
         ngBlock(ByteBuilder().i16(3).i16(0x800C).i16(0), ByteBuilder().i16(0))},
        {"a byte left before the trailer",
         ngBlock(ByteBuilder().i16(3).i16(0x800C).i16(0), ByteBuilder().i16(0).i16(0).u8(0))},
        {"a word left before the trailer",
         ngBlock(ByteBuilder().i16(3).i16(0x800C).i16(0), ByteBuilder().i16(0).i16(0).i16(7))},
        {"a trailer size shorter than the bytes", shortTrailer},
        {"no trailer", Bytes(fine.begin(), fine.end() - 8)},
    };
    // The unaltered block has to split, or the cases built from it could fail for a reason other
    // than their own change.
    ASSERT_TRUE(splitExtensionBlock(fine).has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitExtensionBlock(c.block), std::nullopt);
    }
}

TEST(ControlRecord, TheKeyStartsOnByteOneCyclesAndUndoesItself) {
    // XOR with zero gives the key itself. 28 bytes cover the unkeyed byte 0, two full cycles of 13
    // and one byte more, so 27 shows up at positions 1, 14 and 27.
    const Bytes zeros(28);
    const Bytes key = {0,  27, 48, 38,  153, 58, 77, 42, 58, 66, 45, 55, 22, 55,
                       27, 48, 38, 153, 58,  77, 42, 58, 66, 45, 55, 22, 55, 27};
    EXPECT_EQ(cipherControlRecord(zeros), key);
    const Bytes plain = test::plainControlRecord(7, 0x86, 0x11, 46);
    const Bytes encrypted = cipherControlRecord(plain);
    // Byte 0 holds the checksum and stays readable in the encrypted record. The checksum is that
    // of the plain bytes, so a record must be decrypted before it is checked.
    EXPECT_EQ(encrypted[0], plain[0]);
    EXPECT_EQ(cipherControlRecord(encrypted), plain);
    EXPECT_EQ(controlRecordChecksum(plain), plain[0]);
}

// The level count and options that the classic part holds now, to be compared with the 3 and 0x06
// the block was compiled with.
struct RecordCase {
    std::string name;
    int levelCount;
    int options;
};

TEST(ControlRecord, ABlockIsRewrittenOnlyWhenItsRecordNoLongerMatches) {
    const auto chunks = test::compiledChunks(3, 0x06);
    const Bytes block = joinExtensionBlock(chunks);
    const std::vector<RecordCase> cases = {
        {"matching", 3, 0x06},
        {"one level more", 4, 0x06},
        {"options changed", 3, 0x87},
        {"both changed", 2, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes written =
            extensionBlockInStep(block, ClassicCounts{static_cast<std::uint8_t>(c.levelCount),
                                                      static_cast<std::uint8_t>(c.options)});
        // Only the control record, the second chunk, may differ. Comparing whole blocks also
        // proves that the other chunks and their order survive the rewrite.
        auto expected = chunks;
        Bytes plain = test::plainControlRecord(c.levelCount, c.options, 0);
        expected[1].Data = cipherControlRecord(plain);
        EXPECT_EQ(written, joinExtensionBlock(expected));
        const auto split = splitExtensionBlock(written);
        ASSERT_TRUE(split.has_value());
        // The written record is read back through its named positions too, and its checksum must
        // have been renewed along with the changed bytes.
        const Bytes decrypted = cipherControlRecord((*split)[1].Data);
        EXPECT_EQ(decrypted[ControlByte::LevelCount], c.levelCount);
        EXPECT_EQ(decrypted[ControlByte::Options], c.options);
        EXPECT_EQ(controlRecordChecksum(decrypted), decrypted[0]);
    }
}

// The Settings byte follows the options chunk's Settings= command, added, changed or
// removed; the level count and options byte stay as the record holds them when the
// classic part is not given.
TEST(ControlRecord, TheSettingsByteFollowsTheOptionsChunksSettingsCommand) {
    const struct {
        const char* name;
        // Only the low byte reaches the record: 0x0109 must give 0x09.
        int commandValue; // 0: no Settings= command
        int recordValue;
    } cases[] = {{"added", 0x08, 0},
                 {"changed", 0x0109, 0x08},
                 {"removed", 0, 0x08},
                 {"in step", 0x08, 0x08}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chunks = test::compiledChunks(3, 0x06, c.commandValue);
        // The record is replaced after the chunks are compiled, so that it can disagree with the
        // command in the options chunk.
        chunks[1].Data = cipherControlRecord(test::plainControlRecord(3, 0x06, c.recordValue));
        const Bytes block = joinExtensionBlock(chunks);
        const Bytes inStep = extensionBlockInStep(block);
        EXPECT_EQ(extensionSettings(inStep), c.commandValue & 0xFF);
        const Bytes plain = cipherControlRecord(splitExtensionBlock(inStep)->at(1).Data);
        EXPECT_EQ(plain[ControlByte::LevelCount], 3);
        EXPECT_EQ(plain[ControlByte::Options], 0x06);
        EXPECT_EQ(plain[ControlByte::Checksum], controlRecordChecksum(plain));
        // Only the "in step" case gets here, and there the block must come back byte for byte.
        if ((c.commandValue & 0xFF) == c.recordValue) {
            EXPECT_EQ(inStep, block);
        }
    }
}

TEST(ControlRecord, ABlockWithoutAUsableRecordIsWrittenAsItIs) {
    auto shortRecord = test::compiledChunks(2, 0x06);
    // The record loses a whole word, since chunk sizes are counted in words. The block still
    // splits, and only the record's length makes it unusable.
    shortRecord[1].Data.resize(kMinControlRecordSize - 2);
    const std::vector<BlockCase> cases = {
        {"no control record", joinExtensionBlock({test::levelChunk(1), test::levelChunk(2)})},
        {"a record too short for the Settings byte", joinExtensionBlock(shortRecord)},
        {"a block that does not split", ngBlock(ByteBuilder().i16(9).i16(0x8016).i16(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts 5 and 0x80 differ from the 2 and 0x06 of the short record, so an attempt to
        // update it would show.
        EXPECT_EQ(extensionBlockInStep(c.block, ClassicCounts{5, 0x80}), c.block);
        // No value is not the same as 0, which a usable record gives when it has no settings.
        EXPECT_EQ(extensionSettings(c.block), std::nullopt);
    }
}

} // namespace
} // namespace quillmark
