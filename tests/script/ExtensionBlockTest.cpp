// The engine-extension block that may end a script file.

#include "script/ExtensionBlock.h"

#include "support/ByteBuilder.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;

// "NG" + payload + "NGLE" + the given size.
Bytes block(ByteBuilder b, std::string_view payload, std::int64_t size) {
    return b.text("NG").text(payload).text("NGLE").i32(size);
}

struct Case {
    std::string name;
    Bytes file;
    std::size_t expected;
};

TEST(ExtensionBlock, FoundOnlyWhenTheTrailerDescribesABlockThatFits) {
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
        EXPECT_EQ(extensionBlockSize(c.file), c.expected);
    }
}

} // namespace
} // namespace quillmark
