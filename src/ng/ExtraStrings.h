#pragma once

// The language file's own extension block: one chunk (tag 0x800A) with the strings of
// the source's [ExtraNG] section, which SCRIPT.DAT's String arguments address as
// 0x8000 + their index. The chunk holds a count, then per string its index, its size
// in words and its bytes: the text, each non-zero byte XORed with 0xA5, then zero bytes
// (1 or 2 from the compiler, so that the size is even).

#include "script/ExtensionBlock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmark::ng {

inline constexpr std::uint16_t kExtraStringsTag = 0x800A;

struct ExtraString {
    std::uint16_t Index = 0;
    std::string Text; // plain bytes, as the language file's strings are
    // The zero bytes after the text, as read: the compiler writes 1 or 2, the count
    // that makes the stored size even (standardPadding()).
    std::uint8_t Padding = 0;

    friend bool operator==(const ExtraString&, const ExtraString&) = default;
};

// The compiler's padding for a text: 1 or 2 zero bytes, to an even size.
std::uint8_t standardPadding(const std::string& text);

// The strings of a 0x800A chunk, in stored order; nothing when the chunk has another
// tag or does not decode exactly (the caller keeps its bytes then). A decode is
// accepted only if encoding it gives back the same chunk.
std::optional<std::vector<ExtraString>> decodeExtraStrings(const ExtensionChunk& chunk);

// The 0x800A chunk of the strings; nothing when one cannot be stored: a text with the
// byte 0xA5 (stored as a zero, it would end the string), an odd stored size, a size or
// count over 0xFFFF words.
std::optional<ExtensionChunk> encodeExtraStrings(const std::vector<ExtraString>& strings);

} // namespace quillmark::ng
