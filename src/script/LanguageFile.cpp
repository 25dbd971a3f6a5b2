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

constexpr const char* kLabel = "File di lingua";
constexpr std::size_t kHeaderSize = 12;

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
    const auto cutShortBy = [&](const std::string& what) {
        return ScriptError(ScriptErrorCode::Truncated,
                           detail::cutShort(kLabel, classic.size(), extensionSize != 0) + ", ma " +
                               what + ".");
    };
    if (classic.size() < kHeaderSize)
        throw cutShortBy("la sola intestazione ne occupa " + std::to_string(kHeaderSize));

    ByteReader in(classic, kLabel);
    table.NumGeneric = in.i16();
    table.NumPSX = in.i16();
    table.NumPC = in.i16();
    if (table.NumGeneric < 0 || table.NumPSX < 0 || table.NumPC < 0)
        throw ScriptError(ScriptErrorCode::BadHeader,
                          std::string(kLabel) + ", offset 0: un numero di stringhe è negativo (" +
                              std::to_string(table.NumGeneric) + ", " +
                              std::to_string(table.NumPSX) + ", " + std::to_string(table.NumPC) +
                              ").");
    const std::size_t count = static_cast<std::size_t>(table.NumGeneric) +
                              static_cast<std::size_t>(table.NumPSX) +
                              static_cast<std::size_t>(table.NumPC);
    if (count > kMaxStrings)
        throw ScriptError(ScriptErrorCode::TableFull,
                          std::string(kLabel) + ", offset 0: dichiara " + std::to_string(count) +
                              " stringhe, al massimo ne sono ammesse " +
                              std::to_string(kMaxStrings) + ".");
    // The three group lengths are not needed to read the strings; a save recomputes them.
    table.GenericLength = in.i16();
    table.PSXLength = in.i16();
    table.PCLength = in.i16();

    const std::size_t offsetsAt = in.fileOffset();
    if (in.remaining() < 2 * count)
        throw cutShortBy("l'intestazione annuncia " + std::to_string(count) +
                         " stringhe, la cui tabella degli offset arriva all'offset " +
                         std::to_string(offsetsAt + 2 * count));
    table.Offsets.resize(count);
    for (auto& offset : table.Offsets)
        offset = in.i16();
    const std::size_t dataAt = in.fileOffset();
    const std::size_t dataSize = in.remaining();

    if (count == 0 && dataSize != 0)
        in.fail(ScriptErrorCode::TrailingBytes,
                std::to_string(dataSize) +
                    " byte dopo l'intestazione, ma il file non ha stringhe.");
    for (std::size_t i = 0; i < count; ++i) {
        const int offset = table.Offsets[i];
        const int previous = i == 0 ? 0 : table.Offsets[i - 1];
        const bool inOrder = i == 0 ? offset == 0 : offset >= previous;
        if (!inOrder)
            throw ScriptError(
                ScriptErrorCode::BadOffsets,
                std::string(kLabel) + ", offset " + std::to_string(offsetsAt + 2 * i) +
                    ": l'offset della stringa " + std::to_string(i) + " (" +
                    std::to_string(offset) + ") " +
                    (i == 0 ? "deve essere 0"
                            : "è minore del precedente (" + std::to_string(previous) + ")") +
                    ".");
        // In order, so a string past the end comes after every byte the file has.
        if (static_cast<std::size_t>(offset) > dataSize)
            throw cutShortBy("la tabella degli offset fa cominciare la stringa " +
                             std::to_string(i) + " all'offset " +
                             std::to_string(dataAt + static_cast<std::size_t>(offset)));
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
            throw cutShortBy("l'ultima stringa (la " + std::to_string(count - 1) +
                             ", dall'offset " + std::to_string(dataAt + lastAt) +
                             ") non arriva al suo zero finale");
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
        throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                          "La tabella delle stringhe ha " + std::to_string(count) +
                              " stringhe, ma i tre gruppi ne contano " +
                              std::to_string(groups[0] + groups[1] + groups[2]) + ".");

    std::vector<std::int16_t> offsets(count);
    std::int16_t lengths[3] = {};
    std::size_t offset = 0;
    std::size_t index = 0;
    for (int group = 0; group < 3; ++group) {
        std::size_t groupLength = 0;
        for (std::size_t n = 0; n < groups[group]; ++n, ++index) {
            if (table.Strings[index].find(kUnstorableStringByte) != Text::npos)
                throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                                  "La stringa " + std::to_string(index) +
                                      " contiene il byte 0xA5 (\"¥\"), che il file di lingua "
                                      "non può contenere: il gioco la troncherebbe in quel "
                                      "punto.");
            if (offset > static_cast<std::size_t>(kMaxOffset))
                throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                                  "Le stringhe fino alla " + std::to_string(index) + " occupano " +
                                      std::to_string(offset) +
                                      " byte: il file di lingua ne ammette al massimo " +
                                      std::to_string(kMaxOffset) + " prima dell'ultima stringa.");
            offsets[index] = static_cast<std::int16_t>(offset);
            offset += table.Strings[index].size();
            groupLength += table.Strings[index].size();
        }
        if (groupLength > static_cast<std::size_t>(kMaxOffset))
            throw ScriptError(ScriptErrorCode::ValueOutOfRange,
                              std::string("Le stringhe del gruppo ") +
                                  (group == 0   ? "generico"
                                   : group == 1 ? "PSX"
                                                : "PC") +
                                  " occupano " + std::to_string(groupLength) + " byte, più dei " +
                                  std::to_string(kMaxOffset) + " che il file di lingua ammette.");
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
