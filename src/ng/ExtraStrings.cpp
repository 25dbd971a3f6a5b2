/*
 * Converts the extra-strings chunk to a list of strings and back, all or nothing: one string that
 * does not fit the form refuses the whole. The decoder walks the records with a single offset,
 * then runs the encoder on its result and compares, so a change to the stored form has to be made
 * in both functions.
 */
#include "ng/ExtraStrings.h"

namespace quillmark::ng {
namespace {

constexpr std::uint8_t kTextKey = 0xA5;

void putWord(std::vector<std::uint8_t>& out, std::size_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

} // namespace

// "AB" gets 2 and is stored as E4 E7 00 00, two words; "ABC" gets 1, also two words. An empty text
// gets 2, so at least one zero follows every text.
std::uint8_t standardPadding(const std::string& text) {
    return text.size() % 2 == 0 ? 2 : 1;
}

std::optional<std::vector<ExtraString>> decodeExtraStrings(const ExtensionChunk& chunk) {
    const std::vector<std::uint8_t>& data = chunk.Data;
    if (chunk.Tag != kExtraStringsTag || data.size() < 2)
        return std::nullopt;
    const auto wordAt = [&](std::size_t at) {
        return static_cast<std::size_t>(data[at] | (data[at + 1] << 8));
    };
    const std::size_t count = wordAt(0);
    std::vector<ExtraString> strings;
    std::size_t at = 2;
    for (std::size_t i = 0; i < count; ++i) {
        // The offset never passes the end of the data, so this subtraction cannot wrap; each
        // record's size is checked the same way before its bytes are read.
        if (data.size() - at < 4)
            return std::nullopt;
        ExtraString string;
        string.Index = static_cast<std::uint16_t>(wordAt(at));
        const std::size_t bytes = 2 * wordAt(at + 2);
        at += 4;
        if (data.size() - at < bytes)
            return std::nullopt;
        // The text runs to the last non-zero byte; the zeros after it are the padding.
        std::size_t end = at + bytes;
        // Zeros that end a text cannot be told from padding and are counted as such; zeros between
        // other bytes stay in the text.
        while (end > at && data[end - 1] == 0)
            --end;
        if (at + bytes - end > 0xFF)
            return std::nullopt;
        string.Padding = static_cast<std::uint8_t>(at + bytes - end);
        for (std::size_t k = at; k < end; ++k)
            string.Text.push_back(
                static_cast<char>(data[k] == 0 ? 0 : data[k] ^ kTextKey)); // zeros stay zero
        strings.push_back(std::move(string));
        at += bytes;
    }
    if (at != data.size())
        return std::nullopt;
    // Checked rather than argued: only a decode that gives back the very bytes counts.
    if (encodeExtraStrings(strings) != chunk)
        return std::nullopt;
    return strings;
}

std::optional<ExtensionChunk> encodeExtraStrings(const std::vector<ExtraString>& strings) {
    if (strings.size() > 0xFFFF)
        return std::nullopt;
    ExtensionChunk chunk{kExtraStringsTag, false, {}};
    putWord(chunk.Data, strings.size());
    for (const ExtraString& string : strings) {
        // Padding is used as given, not computed here: an odd-length text left with the default 0
        // makes the whole call return nothing, so new strings need standardPadding() first.
        const std::size_t bytes = string.Text.size() + string.Padding;
        if (bytes % 2 != 0 || bytes / 2 > 0xFFFF)
            return std::nullopt;
        putWord(chunk.Data, string.Index);
        putWord(chunk.Data, bytes / 2);
        for (const char c : string.Text) {
            const auto byte = static_cast<std::uint8_t>(c);
            if (byte == kTextKey)
                return std::nullopt;
            chunk.Data.push_back(byte == 0 ? 0 : static_cast<std::uint8_t>(byte ^ kTextKey));
        }
        chunk.Data.insert(chunk.Data.end(), string.Padding, 0);
    }
    return chunk;
}

} // namespace quillmark::ng
