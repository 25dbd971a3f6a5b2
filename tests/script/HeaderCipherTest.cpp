// The scrambling of SCRIPT.DAT's first 64 bytes by the engine extension's compiler.

#include "script/HeaderCipher.h"

#include "script/ExtensionBlock.h"
#include "support/ByteBuilder.h"
#include "support/ExtensionFixtures.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using test::Bytes;
using Header = std::array<std::uint8_t, kEncryptedHeaderSize>;

Header encrypted(Header header) {
    encryptClassicHeader(header);
    return header;
}

Header decrypted(Header header) {
    decryptClassicHeader(header);
    return header;
}

// Bytes 0, 1, 2, ..., 63: byte i of the scrambled header is then the position it was
// taken from, XORed with key byte i % 17. Written out from the compiler's tables:
//   positions 57 49 1 7 36 37 0 17 45 13 40 44 46 33 30 34 20 41 26 19 59 53 43 2
//             22 6 23 9 31 10 21 15 5 8 42 24 55 14 48 56 47 60 12 39 28 32 16 27
//             52 35 62 58 63 11 18 38 4 54 50 61 51 25 29 3
//   key       239 85 225 248 61 111 214 25 218 151 29 139 133 15 180 10 196
// so byte 0 is 57 ^ 239 = 0xD6, byte 16 is 20 ^ 196 = 0xD0, byte 17 is 41 ^ 239 = 0xC6.
// XORing before the shuffle, or shuffling the other way, gives other bytes.
TEST(HeaderCipher, ShufflesThenXorsWithTheCompilersTables) {
    Header ascending{};
    for (std::size_t i = 0; i < ascending.size(); ++i)
        ascending[i] = static_cast<std::uint8_t>(i);
    const Header expected = {
        0xD6, 0x64, 0xE0, 0xFF, 0x19, 0x4A, 0xD6, 0x08, 0xF7, 0x9A, 0x35, 0xA7, 0xAB,
        0x2E, 0xAA, 0x28, 0xD0, 0xC6, 0x4F, 0xF2, 0xC3, 0x08, 0x44, 0xD4, 0x0F, 0xDC,
        0x80, 0x14, 0x94, 0x8F, 0x1A, 0xBB, 0x0F, 0xCC, 0xC5, 0x4D, 0xD6, 0xF6, 0x0D,
        0x57, 0xF9, 0x25, 0xD6, 0xB0, 0x01, 0xAB, 0x95, 0x14, 0x80, 0x29, 0xFA, 0xD5,
        0x6A, 0xEA, 0xEA, 0x1B, 0x6B, 0xE0, 0x2B, 0xE7, 0xA4, 0x04, 0x96, 0x86,
    };
    EXPECT_EQ(encrypted(ascending), expected);
    EXPECT_EQ(decrypted(expected), ascending);

    // All zeros: the shuffle moves nothing, so the key alone shows, cycling every 17.
    Header key{};
    const std::array<std::uint8_t, 17> compilerKey = {239, 85, 225, 248, 61, 111, 214, 25, 218,
                                                      151, 29, 139, 133, 15, 180, 10,  196};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = compilerKey[i % compilerKey.size()];
    EXPECT_EQ(encrypted(Header{}), key);
}

TEST(HeaderCipher, DecryptingGivesBackWhatWasEncrypted) {
    std::vector<std::pair<std::string, Header>> cases;
    Header filled{};
    filled.fill(0xFF);
    cases.emplace_back("all 0xFF", filled);
    Header mixed{};
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<std::uint8_t>(i * 151 + 7);
    cases.emplace_back("mixed", mixed);
    // A classic header: options, frame rate, counts, lengths, extensions.
    Header classic{};
    const Bytes start = test::ByteBuilder()
                            .i16(0x0086)
                            .i16(0)
                            .i32(18000)
                            .u8(0x55)
                            .u8(12)
                            .u8(11)
                            .u8(0)
                            .i16(180)
                            .i16(3400)
                            .text(".PSX")
                            .u8(0)
                            .text(".FMV");
    std::copy(start.begin(), start.end(), classic.begin());
    cases.emplace_back("classic header", classic);
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        const Header scrambled = encrypted(plain);
        EXPECT_NE(scrambled, plain);
        EXPECT_EQ(decrypted(scrambled), plain);
        EXPECT_EQ(encrypted(decrypted(plain)), plain);
    }
}

TEST(HeaderCipher, TheControlRecordsSettingsByteTellsWhetherTheHeaderIsScrambled) {
    struct Case {
        std::string name;
        Bytes block;
        bool encrypted;
    };
    const std::vector<Case> cases = {
        {"Settings 0x08", joinExtensionBlock(test::compiledChunks(3, 0x0F, 0x08)), true},
        {"every Settings bit", joinExtensionBlock(test::compiledChunks(3, 0x0F, 0xFF)), true},
        {"every Settings bit but 0x08", joinExtensionBlock(test::compiledChunks(3, 0x0F, 0xF7)),
         false},
        {"no block", {}, false},
        {"a block that does not split", test::ByteBuilder().text("NGxyNGLE").i32(12), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(headerIsEncrypted(c.block), c.encrypted);
    }
}

} // namespace
} // namespace quillmark
