#pragma once

// Chunks and commands of the extension block for the tests of src/ng, written as the
// words they hold.

#include "ng/CommandChunk.h"
#include "script/ExtensionBlock.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quillmark::ng::test {

inline std::vector<std::uint8_t> bytesOfWords(std::initializer_list<int> words) {
    std::vector<std::uint8_t> bytes;
    for (const int word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
    }
    return bytes;
}

inline ExtensionChunk chunkOf(std::uint16_t tag, std::initializer_list<int> words) {
    return {tag, false, bytesOfWords(words)};
}

// The same in the 32-bit size form.
inline ExtensionChunk longChunkOf(std::uint16_t tag, std::initializer_list<int> words) {
    return {tag, true, bytesOfWords(words)};
}

// A chunk of any bytes, even an odd count.
inline ExtensionChunk chunkOfBytes(std::uint16_t tag, std::initializer_list<std::uint8_t> bytes) {
    return {tag, false, std::vector<std::uint8_t>(bytes)};
}

// One argument: a single value, or the items of an array kind.
inline Argument arg(ArgKind kind, std::uint32_t value) {
    return {kind, value, {}};
}
inline Argument items(ArgKind kind, std::vector<std::uint32_t> values) {
    return {kind, 0, std::move(values)};
}

inline Command command(std::uint8_t code, std::vector<Argument> arguments,
                       Layout layout = Layout::Newer) {
    return {rowForCode(code, layout), std::move(arguments)};
}

// An on/off command by its word.
inline Command onOff(std::string_view word, bool enabled) {
    return {rowForWord(word, Layout::Newer), {arg(ArgKind::Bool, enabled ? 1 : 0)}};
}

} // namespace quillmark::ng::test
