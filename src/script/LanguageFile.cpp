#include "script/LanguageFile.h"

#include "script/ByteStream.h"
#include "script/ExtensionBlock.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace quillmark {
namespace {

using detail::ByteReader;
using detail::ByteWriter;

constexpr MessageId kLabel = MessageId::LanguageFileLabel;
constexpr std::size_t kHeaderSize = 12;
// The three groups of strings, in their order in the file.
constexpr MessageId kGroupNames[3] = {MessageId::StringGroupGeneric, MessageId::StringGroupPSX,
                                      MessageId::StringGroupPC};

// Stores or restores text bytes in place: each XOR 0xA5, except that a zero stays
// zero. The same operation both ways. The compiler vectorises the loop, which pays
// most over a long run of bytes: the writer passes its whole data area at once.
void cipherText(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& b : bytes)
        b = b == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(b ^ kStringXorKey);
}

} // namespace

StringTable readLanguageFile(std::span<const std::uint8_t> bytes) {
    StringTable table;
    const std::size_t extensionSize = extensionBlockSize(bytes);
    const auto extension = bytes.last(extensionSize);
    table.ExtensionBlock.assign(extension.begin(), extension.end());

    // Everything before the block; a file that ends before what it announces says so
    // first, whatever else is wrong with the part it still has.
    const auto classic = bytes.first(bytes.size() - extensionSize);
    const auto cutShortBy = [&](Message what) {
        return ScriptError(
            ScriptErrorCode::Truncated,
            detail::cutShort(kLabel, classic.size(), extensionSize != 0, std::move(what)));
    };
    if (classic.size() < kHeaderSize)
        throw cutShortBy({MessageId::CutHeaderAlone, {kHeaderSize}});

    ByteReader in(classic, kLabel);
    table.NumGeneric = in.i16();
    table.NumPSX = in.i16();
    table.NumPC = in.i16();
    if (table.NumGeneric < 0 || table.NumPSX < 0 || table.NumPC < 0)
        in.fail(ScriptErrorCode::BadHeader,
                {MessageId::StringCountNegative, {table.NumGeneric, table.NumPSX, table.NumPC}}, 6);
    const std::size_t count = static_cast<std::size_t>(table.NumGeneric) +
                              static_cast<std::size_t>(table.NumPSX) +
                              static_cast<std::size_t>(table.NumPC);
    if (count > kMaxStrings)
        in.fail(ScriptErrorCode::TableFull, {MessageId::StringCountOverMax, {count, kMaxStrings}},
                6);
    // The three group lengths are not needed to read the strings; a save recomputes them.
    table.GenericLength = in.i16();
    table.PSXLength = in.i16();
    table.PCLength = in.i16();

    const std::size_t offsetsAt = in.fileOffset();
    if (in.remaining() < 2 * count)
        throw cutShortBy({MessageId::CutStringOffsetTable, {count, offsetsAt + 2 * count}});
    table.Offsets.resize(count);
    for (auto& offset : table.Offsets)
        offset = in.i16();
    const std::size_t dataAt = in.fileOffset();
    const std::size_t dataSize = in.remaining();

    if (count == 0 && dataSize != 0)
        in.fail(ScriptErrorCode::TrailingBytes, {MessageId::BytesAfterStringHeader, {dataSize}});
    for (std::size_t i = 0; i < count; ++i) {
        const int offset = table.Offsets[i];
        const int previous = i == 0 ? 0 : table.Offsets[i - 1];
        const bool inOrder = i == 0 ? offset == 0 : offset >= previous;
        if (!inOrder)
            throw ScriptError(
                ScriptErrorCode::BadOffsets,
                detail::atOffset(
                    {kLabel, {}}, offsetsAt + 2 * i,
                    i == 0 ? Message{MessageId::StringOffsetNotZero, {i, offset}}
                           : Message{MessageId::StringOffsetBelowPrevious, {i, offset, previous}}));
        // In order, so a string past the end comes after every byte the file has.
        if (static_cast<std::size_t>(offset) > dataSize)
            throw cutShortBy(
                {MessageId::CutStringStart, {i, dataAt + static_cast<std::size_t>(offset)}});
    }

    // The last string ends with its first zero, where the game stops reading it. What
    // follows is not a string: kept as it is (the rest of a block cut short, say).
    const auto data = in.take(dataSize);
    std::size_t stringsEnd = 0;
    if (count > 0) {
        const auto lastAt = static_cast<std::size_t>(table.Offsets.back());
        // Stored 0xA5 reads as a zero too (zeros are stored as they are, every other byte
        // XOR 0xA5), and a save writes that zero as a stored zero: it ends the string
        // as well, so that the string read back after a save is the string read now.
        const auto zero = std::find_if(
            data.begin() + static_cast<std::ptrdiff_t>(lastAt), data.end(),
            [](std::uint8_t stored) { return stored == 0 || stored == kStringXorKey; });
        if (zero == data.end())
            throw cutShortBy({MessageId::CutLastString, {count - 1, dataAt + lastAt}});
        stringsEnd = static_cast<std::size_t>(zero - data.begin()) + 1;
    }
    const auto trailing = data.subspan(stringsEnd);
    table.TrailingBytes.assign(trailing.begin(), trailing.end());

    // Each string copied as stored, then restored in place. (Not through a decoded copy
    // of the whole area: freeing a temporary that large can make the C library give
    // memory back to the system at every load, and take it again at the next.)
    table.Strings.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto begin = static_cast<std::size_t>(table.Offsets[i]);
        const auto end =
            i + 1 < count ? static_cast<std::size_t>(table.Offsets[i + 1]) : stringsEnd;
        Text& text = table.Strings.emplace_back(reinterpret_cast<const char*>(data.data() + begin),
                                                end - begin);
        cipherText({reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    }
    return table;
}

std::vector<std::uint8_t> writeLanguageFile(StringTable& table) {
    const std::size_t count = table.Strings.size();
    const std::size_t groups[3] = {static_cast<std::size_t>(std::max<int>(table.NumGeneric, 0)),
                                   static_cast<std::size_t>(std::max<int>(table.NumPSX, 0)),
                                   static_cast<std::size_t>(std::max<int>(table.NumPC, 0))};
    if (groups[0] + groups[1] + groups[2] != count || count > kMaxStrings)
        throw ScriptError(
            ScriptErrorCode::ValueOutOfRange,
            {MessageId::SaveStringCountMismatch, {count, groups[0] + groups[1] + groups[2]}});

    std::vector<std::int16_t> offsets(count);
    std::int16_t lengths[3] = {};
    std::size_t offset = 0;
    std::size_t index = 0;
    for (std::size_t group = 0; group < 3; ++group) {
        std::size_t groupLength = 0;
        for (std::size_t n = 0; n < groups[group]; ++n, ++index) {
            if (table.Strings[index].find(kUnstorableStringByte) != Text::npos)
                throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                                  {MessageId::SaveStringHasByteA5, {index}});
            if (offset > static_cast<std::size_t>(kMaxOffset))
                throw ScriptError(
                    ScriptErrorCode::ValueOutOfRange,
                    {MessageId::SaveStringsBeforeLastTooLong, {index, offset, kMaxOffset}});
            offsets[index] = static_cast<std::int16_t>(offset);
            offset += table.Strings[index].size();
            groupLength += table.Strings[index].size();
        }
        if (groupLength > static_cast<std::size_t>(kMaxOffset))
            throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                              {MessageId::SaveStringGroupTooLong,
                               {Message{kGroupNames[group], {}}, groupLength, kMaxOffset}});
        lengths[group] = static_cast<std::int16_t>(groupLength);
    }

    std::vector<std::uint8_t> bytes;
    {
        ByteWriter out(bytes, kHeaderSize + 2 * count + offset + table.TrailingBytes.size() +
                                  table.ExtensionBlock.size());
        out.i16(table.NumGeneric);
        out.i16(table.NumPSX);
        out.i16(table.NumPC);
        for (const auto length : lengths)
            out.i16(length);
        for (const auto stringOffset : offsets)
            out.i16(stringOffset);
        // The strings copied as they are, then the whole data area stored at once.
        const std::span<std::uint8_t> data(out.append(offset), offset);
        std::uint8_t* at = data.data();
        for (const Text& text : table.Strings) {
            if (!text.empty())
                std::memcpy(at, text.data(), text.size());
            at += text.size();
        }
        cipherText(data);
        out.bytes(table.TrailingBytes);
        out.bytes(table.ExtensionBlock);
    }

    table.GenericLength = lengths[0];
    table.PSXLength = lengths[1];
    table.PCLength = lengths[2];
    table.Offsets = std::move(offsets);
    return bytes;
}

} // namespace quillmark
