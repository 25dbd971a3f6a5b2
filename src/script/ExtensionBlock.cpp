/*
 * Finds the extension block at the end of a file, splits it into chunks and joins them again, and
 * reads or renews the control record inside. The block is recognised from its trailer backwards,
 * then its chunks are walked forwards; splitting succeeds only if joining gives the same bytes.
 * The control record is stored ciphered, so it is deciphered before a field is read, and its
 * checksum is renewed before it is ciphered again. Malformed input gives zero or nullopt, or, when
 * bringing a block in step, the block unchanged.
 */
#include "script/ExtensionBlock.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace quillmark {
namespace {

constexpr std::size_t kTrailerSize = 8; // "NGLE" + 32-bit size
constexpr std::size_t kShortSizeLimit = 0x7FFF;

std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void putWord(std::vector<std::uint8_t>& out, std::size_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

} // namespace

// Returns 0 when no block ends the file. The stored size counts the whole block, "NG" and trailer
// included, so the block starts that many bytes before the end and cannot be smaller than its
// trailer or larger than the file.
std::size_t extensionBlockSize(std::span<const std::uint8_t> file) {
    if (file.size() < kTrailerSize)
        return 0;
    const auto trailer = file.last(kTrailerSize);
    if (trailer[0] != 'N' || trailer[1] != 'G' || trailer[2] != 'L' || trailer[3] != 'E')
        return 0;
    const std::size_t size = std::size_t{trailer[4]} | (std::size_t{trailer[5]} << 8) |
                             (std::size_t{trailer[6]} << 16) | (std::size_t{trailer[7]} << 24);
    if (size < kTrailerSize || size > file.size())
        return 0;
    const auto block = file.last(size);
    if (block[0] != 'N' || block[1] != 'G')
        return 0;
    return size;
}

// Peels blocks off the end, since only the trailer tells where a block starts. Blocks of 20 and 30
// bytes in a span of 50 count as 2; one stray byte before them makes the result 0, as does an
// empty span.
std::size_t wholeBlockCount(std::span<const std::uint8_t> bytes) {
    std::size_t count = 0;
    while (!bytes.empty()) {
        const std::size_t size = extensionBlockSize(bytes);
        if (size == 0)
            return 0;
        bytes = bytes.first(bytes.size() - size);
        ++count;
    }
    return count;
}

ExtensionChunk emptyLevelChunk() {
    return {ExtensionTag::Level, false, {0x01, 0xC9, 0x00, 0x00, 0x00, 0x00}};
}

std::optional<std::vector<ExtensionChunk>>
splitExtensionBlock(std::span<const std::uint8_t> block) {
    // The block must fill the span exactly. The minimum of 10 bytes rules out a lone trailer,
    // whose own "NG" would pass as the block's start and make end - at wrap below zero.
    if (extensionBlockSize(block) != block.size() || block.size() < kTrailerSize + 2)
        return std::nullopt;
    const std::size_t end = block.size() - kTrailerSize; // where "NGLE" starts
    std::vector<ExtensionChunk> chunks;
    std::size_t at = 2; // after "NG"
    while (end - at >= 2 && wordAt(block, at) != 0) {
        const std::uint16_t first = wordAt(block, at);
        ExtensionChunk chunk;
        // The top bit of the first word marks a long header, whose size takes the other 15 bits as
        // its high part and the next word as its low part: 0x8001, 0x0004 means 0x10004 words.
        chunk.LongSize = (first & 0x8000) != 0;
        const std::size_t headerWords = chunk.LongSize ? 3 : 2;
        if (end - at < 2 * headerWords)
            return std::nullopt;
        const std::size_t words =
            chunk.LongSize ? (std::size_t{first & 0x7FFFu} << 16) | wordAt(block, at + 2) : first;
        // The size counts the header too, so it is at least the header's length; this also makes
        // each pass move forward. The upper bound keeps the chunk ahead of the trailer.
        if (words < headerWords || words > (end - at) / 2)
            return std::nullopt;
        chunk.Tag = wordAt(block, at + 2 * (headerWords - 1));
        chunk.Data.assign(block.begin() + static_cast<std::ptrdiff_t>(at + 2 * headerWords),
                          block.begin() + static_cast<std::ptrdiff_t>(at + 2 * words));
        chunks.push_back(std::move(chunk));
        at += 2 * words;
    }
    // The two zero words, and nothing else before the trailer.
    if (end - at != 4 || wordAt(block, at) != 0 || wordAt(block, at + 2) != 0)
        return std::nullopt;
    // What this function promises, checked rather than argued: the chunks are the block.
    if (!std::ranges::equal(joinExtensionBlock(chunks), block))
        return std::nullopt;
    return chunks;
}

// Each chunk's data must have an even length, as sizes are in words. LongSize is kept even where a
// short header would do, so that a split block joins to the same bytes.
std::vector<std::uint8_t> joinExtensionBlock(const std::vector<ExtensionChunk>& chunks) {
    std::vector<std::uint8_t> out = {'N', 'G'};
    for (const ExtensionChunk& chunk : chunks) {
        assert(chunk.Data.size() % 2 == 0);
        const std::size_t dataWords = chunk.Data.size() / 2;
        // The short form holds sizes up to 0x7FFF, because the bit above marks the long one. With
        // 32765 data words the size is 32767 and still short; one more word forces the long
        // header, and the size becomes 32769.
        const bool longSize = chunk.LongSize || dataWords + 2 > kShortSizeLimit;
        const std::size_t words = dataWords + (longSize ? 3 : 2);
        assert(words <= 0x7FFFFFFF);
        if (longSize) {
            putWord(out, 0x8000 | (words >> 16));
            putWord(out, words & 0xFFFF);
        } else {
            putWord(out, words);
        }
        putWord(out, chunk.Tag);
        out.insert(out.end(), chunk.Data.begin(), chunk.Data.end());
    }
    putWord(out, 0);
    putWord(out, 0);
    const std::size_t size = out.size() + kTrailerSize;
    out.insert(out.end(), {'N', 'G', 'L', 'E'});
    putWord(out, size & 0xFFFF);
    putWord(out, size >> 16);
    return out;
}

// XOR undoes itself, so the same call ciphers and deciphers. Byte 0 is left as it is, and the key
// repeats every 13 bytes from byte 1 on.
std::vector<std::uint8_t> cipherControlRecord(std::span<const std::uint8_t> record) {
    static constexpr std::array<std::uint8_t, 13> kKey = {27, 48, 38, 153, 58, 77, 42,
                                                          58, 66, 45, 55,  22, 55};
    std::vector<std::uint8_t> out(record.begin(), record.end());
    for (std::size_t i = 1; i < out.size(); ++i)
        out[i] ^= kKey[(i - 1) % kKey.size()];
    return out;
}

// Takes the deciphered record and sums modulo 256, leaving byte 0 out.
std::uint8_t controlRecordChecksum(std::span<const std::uint8_t> plain) {
    unsigned sum = 0;
    for (std::size_t i = 1; i < plain.size(); ++i)
        sum += plain[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// The filler sets the record's length, padded with zeros up to the minimum. The fields overwrite
// the filler in their places, and the checksum comes after them because it is computed from the
// deciphered bytes.
std::vector<std::uint8_t> makeControlRecord(std::span<const std::uint8_t> filler,
                                            std::uint8_t levelCount, std::uint8_t options,
                                            std::uint8_t settings) {
    std::vector<std::uint8_t> plain(filler.begin(), filler.end());
    plain.resize(std::max(plain.size(), kMinControlRecordSize));
    plain[ControlByte::LevelCount] = levelCount;
    plain[ControlByte::Options] = options;
    plain[ControlByte::Settings] = settings;
    plain[ControlByte::Checksum] = controlRecordChecksum(plain);
    return cipherControlRecord(plain);
}

// Gives the first control chunk long enough; shorter ones are passed over, since callers index the
// deciphered fields without checking the length.
std::optional<std::size_t> findControlRecord(const std::vector<ExtensionChunk>& chunks) {
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].Tag == ExtensionTag::Control &&
            chunks[i].Data.size() >= kMinControlRecordSize)
            return i;
    return std::nullopt;
}

std::optional<std::uint8_t> extensionSettings(std::span<const std::uint8_t> block) {
    const auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return std::nullopt;
    const auto control = findControlRecord(*chunks);
    if (!control)
        return std::nullopt;
    return cipherControlRecord((*chunks)[*control].Data)[ControlByte::Settings];
}

// A command is a header word, with the code in its high byte and the argument count in its low
// byte, then its arguments: 0x0502 is code 5 with two arguments. A single zero word must end the
// list and the data.
std::optional<std::vector<StoredCommand>> storedCommands(const ExtensionChunk& chunk) {
    const std::span<const std::uint8_t> data = chunk.Data;
    if (data.size() % 2 != 0)
        return std::nullopt;
    const std::size_t words = data.size() / 2;
    std::vector<StoredCommand> commands;
    std::size_t at = 0;
    while (at < words && wordAt(data, 2 * at) != 0) {
        const std::uint16_t header = wordAt(data, 2 * at);
        const std::size_t count = header & 0xFFu;
        // A count of zero is refused, so each command returned has at least one argument. The
        // subtraction cannot wrap, as the loop holds at below words.
        if (count == 0 || count > words - at - 1)
            return std::nullopt;
        StoredCommand& command = commands.emplace_back();
        command.Code = static_cast<std::uint8_t>(header >> 8);
        for (std::size_t i = 1; i <= count; ++i)
            command.Arguments.push_back(wordAt(data, 2 * (at + i)));
        at += 1 + count;
    }
    if (at + 1 != words)
        return std::nullopt; // no zero word, or words after it
    return commands;
}

std::optional<std::uint16_t> settingsCommandValue(const ExtensionChunk& options) {
    const auto commands = storedCommands(options);
    if (!commands)
        return std::nullopt;
    const auto settings = std::ranges::find(*commands, kSettingsCommandCode, &StoredCommand::Code);
    if (settings == commands->end())
        return std::nullopt;
    // There is a first argument, because storedCommands refuses a command without one.
    return settings->Arguments.front();
}

// Brings the control record in line with the options chunk and, when given, the classic counts;
// without them the record keeps its own level count and options. A block that does not split or
// has no control record comes back as it was.
std::vector<std::uint8_t> extensionBlockInStep(std::span<const std::uint8_t> block,
                                               std::optional<ClassicCounts> classic) {
    const std::vector<std::uint8_t> unchanged(block.begin(), block.end());
    auto chunks = splitExtensionBlock(block);
    if (!chunks)
        return unchanged;
    const auto control = findControlRecord(*chunks);
    if (!control)
        return unchanged;
    std::uint8_t settings = 0;
    for (const ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Options) {
            // Only the first options chunk counts, and only the low byte of its value: 0x0123
            // gives 0x23. With no such chunk or command the settings become 0.
            settings = static_cast<std::uint8_t>(settingsCommandValue(chunk).value_or(0) & 0xFF);
            break;
        }
    std::vector<std::uint8_t>& record = (*chunks)[*control].Data;
    std::vector<std::uint8_t> plain = cipherControlRecord(record);
    const std::uint8_t levelCount = classic ? classic->LevelCount : plain[ControlByte::LevelCount];
    const std::uint8_t options = classic ? classic->Options : plain[ControlByte::Options];
    if (plain[ControlByte::LevelCount] == levelCount && plain[ControlByte::Options] == options &&
        plain[ControlByte::Settings] == settings)
        return unchanged; // the checksum and the filler stay exactly as they were
    // Only these fields and the checksum change in the deciphered copy; the filler and the
    // record's length stay, so the block keeps its size.
    plain[ControlByte::LevelCount] = levelCount;
    plain[ControlByte::Options] = options;
    plain[ControlByte::Settings] = settings;
    plain[ControlByte::Checksum] = controlRecordChecksum(plain);
    record = cipherControlRecord(plain);
    return joinExtensionBlock(*chunks);
}

} // namespace quillmark
