// Any bytes as an extension chunk (or a whole block) through src/ng: a chunk either
// decodes and encodes to exactly its bytes, or stays raw with its bytes untouched; the
// line of every decoded command reads back as the same command.
//
// Input: one byte that chooses what the rest is — bits 0-1: 0 options chunk data,
// 1 level chunk data, 2 the language file's strings chunk data, 3 a whole block; bit 2:
// the older layout — then the bytes.

#include "FuzzCheck.h"
#include "ng/CommandChunk.h"
#include "ng/CommandLine.h"
#include "ng/CommandText.h"
#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"

#include <cstdint>
#include <span>
#include <vector>

using namespace quillmark;
using namespace quillmark::ng;

namespace {

// A command's values in order, the items of an array among them.
std::vector<std::uint32_t> valuesOf(const Command& command) {
    std::vector<std::uint32_t> values;
    for (const Argument& argument : command.Arguments) {
        if (argument.Items.empty() && argument.Kind != ArgKind::Array &&
            argument.Kind != ArgKind::ArrayLong && argument.Kind != ArgKind::ArrayNybble)
            values.push_back(argument.Value);
        values.insert(values.end(), argument.Items.begin(), argument.Items.end());
    }
    return values;
}

void checkCommandChunk(const ExtensionChunk& chunk, Layout layout) {
    const CommandChunk decoded = decodeCommandChunk(chunk, layout);
    FUZZ_CHECK(encodeCommandChunk(decoded) == chunk);
    if (decoded.isRaw()) {
        FUZZ_CHECK(*decoded.RawData == chunk.Data);
        FUZZ_CHECK(decoded.Commands.empty());
    }
    DialectContext context;
    context.BlockLayout = layout;
    for (const Command& command : decoded.Commands) {
        const std::string line = commandText(command, context);
        const ParsedLine parsed = parseCommandLine(line, context);
        FUZZ_CHECK(parsed.Parsed);
        // A code-21 TriggerGroup= whose values all fit words, -32768 to 65535 (no
        // compiler writes one), reads back as 46 with those values as words: the dialect
        // cannot ask for 21 then.
        if (command.Row->Code == kTriggerGroupLongCode &&
            parsed.Parsed->Row->Code == kTriggerGroupWordCode) {
            std::vector<std::uint32_t> asWords = valuesOf(command);
            for (std::uint32_t& value : asWords)
                value &= 0xFFFF;
            FUZZ_CHECK(valuesOf(*parsed.Parsed) == asWords);
        } else {
            FUZZ_CHECK(*parsed.Parsed == command);
        }
    }
    (void)chunkText(decoded, context);
}

void checkStrings(const ExtensionChunk& chunk) {
    if (const auto strings = decodeExtraStrings(chunk))
        FUZZ_CHECK(encodeExtraStrings(*strings) == chunk);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int mode = data[0] & 3;
    const Layout layout = (data[0] & 4) != 0 ? Layout::Older : Layout::Newer;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
    switch (mode) {
    case 0:
        checkCommandChunk({ExtensionTag::Options, false, bytes}, layout);
        break;
    case 1:
        checkCommandChunk({ExtensionTag::Level, false, bytes}, layout);
        break;
    case 2:
        checkStrings({kExtraStringsTag, false, bytes});
        break;
    default:
        if (const auto chunks = splitExtensionBlock(rest)) {
            const Layout found = blockLayout(*chunks);
            for (const ExtensionChunk& chunk : *chunks) {
                if (chunk.Tag == ExtensionTag::Options || chunk.Tag == ExtensionTag::Level)
                    checkCommandChunk(chunk, found);
                checkStrings(chunk);
            }
        }
        break;
    }
    return 0;
}
