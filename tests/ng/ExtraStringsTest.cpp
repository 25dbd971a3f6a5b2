// The language file's extension strings (chunk 0x800A): decoded into their indices and
// texts, and back byte for byte.

#include "ng/ExtraStrings.h"

#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

namespace quillmark::ng {
namespace {

using quillmark::test::ByteBuilder;

// A string as stored: index, size in words, the text XORed with 0xA5, then `zeros`.
void putString(ByteBuilder& data, int index, std::string_view text, int zeros) {
    // The size counts the padding too: "@page_1.txt" has 11 characters and 1 zero, so 12 bytes are
    // stored as 6 words. The division drops an odd byte, so a caller picks `zeros` to make the sum
    // even.
    data.i16(index).i16((static_cast<int>(text.size()) + zeros) / 2);
    for (const char c : text)
        data.u8(static_cast<unsigned char>(c) ^ 0xA5);
    // The padding is written without the XOR, as real zero bytes.
    data.zeros(static_cast<std::size_t>(zeros));
}

TEST(ExtraStrings, DecodeIntoIndexAndTextAndEncodeBackByteForByte) {
    ByteBuilder data;
    data.i16(3);
    putString(data, 0, "@page_1.txt", 1);
    // Index 7 stands before index 2, so a decoder that sorted by index would fail the comparison.
    putString(data, 7, "Plugin_TokyoSU", 2);
    putString(data, 2, "", 2);
    const ExtensionChunk chunk{kExtraStringsTag, false, data.build()};

    const auto strings = decodeExtraStrings(chunk);
    ASSERT_TRUE(strings);
    const std::vector<ExtraString> expected = {
        {0, "@page_1.txt", 1}, {7, "Plugin_TokyoSU", 2}, {2, "", 2}};
    EXPECT_EQ(*strings, expected);
    // The whole chunk is compared, so the tag and the size form must come back as well as the
    // bytes.
    EXPECT_EQ(encodeExtraStrings(*strings), chunk);
    // An odd length takes one zero and an even length two, so even a text that already fills its
    // words is followed by a zero.
    EXPECT_EQ(standardPadding("@page_1.txt"), 1);
    EXPECT_EQ(standardPadding("Plugin_TokyoSU"), 2);
}

TEST(ExtraStrings, PaddingOtherThanTheCompilersIsKeptAsRead) {
    ByteBuilder data;
    data.i16(1);
    // Two zeros would be the standard here. With four, the size is (2 + 4) / 2 = 3 words, and the
    // padding has to be carried in the string to be written again.
    putString(data, 4, "ab", 4);
    const ExtensionChunk chunk{kExtraStringsTag, false, data.build()};
    const auto strings = decodeExtraStrings(chunk);
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->at(0), (ExtraString{4, "ab", 4}));
    EXPECT_EQ(encodeExtraStrings(*strings), chunk);
}

TEST(ExtraStrings, WhatDoesNotDecodeExactlyIsLeftToTheCaller) {
    const auto chunkOf = [](std::uint16_t tag, const ByteBuilder& data) {
        return ExtensionChunk{tag, false, data.build()};
    };
    // The valid chunk that the bad ones are varied from.
    ByteBuilder one;
    one.i16(1);
    putString(one, 0, "abc", 1);

    ByteBuilder countTooLarge;
    countTooLarge.i16(2);
    putString(countTooLarge, 0, "abc", 1);
    ByteBuilder sizeTooLarge;
    // The size promises 9 words, 18 bytes, where only 2 follow.
    sizeTooLarge.i16(1).i16(0).i16(9).text("ab");
    ByteBuilder bytesLeftOver = one;
    bytesLeftOver.i16(0);
    struct Case {
        const char* name;
        ExtensionChunk chunk;
    };
    const std::vector<Case> cases = {
        {"another tag", chunkOf(0x800B, one)},
        {"the 32-bit size form", ExtensionChunk{kExtraStringsTag, true, one.build()}},
        {"more strings than bytes", chunkOf(kExtraStringsTag, countTooLarge)},
        {"a size past the end", chunkOf(kExtraStringsTag, sizeTooLarge)},
        {"bytes after the last string", chunkOf(kExtraStringsTag, bytesLeftOver)},
        {"no count", chunkOf(kExtraStringsTag, ByteBuilder{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeExtraStrings(c.chunk));
    }
    // The unchanged base does decode, so each refusal above comes from its one change.
    EXPECT_TRUE(decodeExtraStrings(chunkOf(kExtraStringsTag, one)));
}

TEST(ExtraStrings, EncodingRefusesWhatCouldNotBeReadBack) {
    // 0xA5 would be stored as a zero, which ends the string.
    EXPECT_FALSE(encodeExtraStrings({{0, "a\xA5z", 1}}));
    // An odd stored size.
    EXPECT_FALSE(encodeExtraStrings({{0, "ab", 1}}));
    // The same text as above with an even stored size of 4 bytes, which shows that the padding
    // alone was refused.
    EXPECT_TRUE(encodeExtraStrings({{0, "ab", 2}}));
}

} // namespace
} // namespace quillmark::ng
