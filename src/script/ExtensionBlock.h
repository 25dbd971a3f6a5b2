#pragma once

// Files made with the common engine extension ("NG") end with a block of its own: it
// starts with "NG" and ends with "NGLE" and a 32-bit little-endian size of the whole
// block. In between are chunks (16-bit little-endian words: size, tag, data; the size
// counts every word of the chunk), then two zero words.
//
// The editor keeps the block byte for byte, with two exceptions in SCRIPT.DAT, where
// part of it depends on the classic part of the file:
// - one level chunk per level, tied to the level by position (chunk 0 is the title's),
//   so a level added or removed must add or remove its chunk at the same place;
// - the control record, which repeats the level count and the options word's low byte.
// A block that does not split exactly into chunks is never touched.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillmark {

// The size of the extension block that ends the file, or 0 when there is none.
std::size_t extensionBlockSize(std::span<const std::uint8_t> file);

// How many whole blocks, one after the other, make up `bytes` exactly (each ending with
// its own trailer), or 0 when they do not. The game reads only the block that ends the
// file; a compiler run more than once over the same file leaves the earlier ones before it.
std::size_t wholeBlockCount(std::span<const std::uint8_t> bytes);

// Chunk tags of SCRIPT.DAT's block. Any other tag is kept as it is, in its place.
namespace ExtensionTag {
inline constexpr std::uint16_t Options = 0x800B;
inline constexpr std::uint16_t Control = 0x8016;
inline constexpr std::uint16_t Level = 0x800C;
inline constexpr std::uint16_t ImportedFile = 0x801F; // always last
} // namespace ExtensionTag

struct ExtensionChunk {
    std::uint16_t Tag = 0;
    // Written with the 32-bit size (bit 15 of the first size word set). The compiler
    // uses it for imported files whatever their size, so it is kept as read.
    bool LongSize = false;
    std::vector<std::uint8_t> Data; // the words after the tag, as bytes (an even count)

    friend bool operator==(const ExtensionChunk&, const ExtensionChunk&) = default;
};

// The level chunk of a level without extension commands: the level-flags command
// (201) with its one word 0, then the end of the command list.
ExtensionChunk emptyLevelChunk();

// The chunks of a whole extension block (from "NG" to the end of the trailer), or
// nothing when the block does not split exactly: a size that runs past the end or is
// smaller than its own header, bytes left before the trailer, no two zero words, a
// trailer size other than the block's. joinExtensionBlock() of the chunks gives back
// the same bytes.
std::optional<std::vector<ExtensionChunk>> splitExtensionBlock(std::span<const std::uint8_t> block);

// "NG", the chunks, two zero words and the trailer with the size recomputed.
std::vector<std::uint8_t> joinExtensionBlock(const std::vector<ExtensionChunk>& chunks);

// The control record (the data of chunk 0x8016) is encrypted: byte 0 as it is, bytes
// 1..n-1 XORed with a 13-byte key, cycling. Decrypted:
//   byte 0   (sum of bytes 1..n-1) & 0xFF
//   byte 5   the number of levels, the title included (in every real file it equals
//            both the header's level count and its file-name count)
//   byte 12  the low byte of the classic options word (ScriptHeader::Flags)
//   byte 19  the low byte of the extension's Settings= value
// and random filler everywhere else; every real record is 40 to 56 bytes long and
// its checksum holds.
namespace ControlByte {
inline constexpr std::size_t Checksum = 0;
inline constexpr std::size_t LevelCount = 5;
inline constexpr std::size_t Options = 12;
inline constexpr std::size_t Settings = 19;
} // namespace ControlByte
inline constexpr std::size_t kMinControlRecordSize = ControlByte::Settings + 1;

// Settings= bit: the compiler scrambled the classic header (the first 64 bytes of
// SCRIPT.DAT, see HeaderCipher.h); the block itself stays plain.
inline constexpr std::uint8_t kSettingsEncryptedHeader = 0x08;

// Encrypts a plain record or decrypts an encrypted one: the XOR is its own inverse.
std::vector<std::uint8_t> cipherControlRecord(std::span<const std::uint8_t> record);

// The checksum byte of a decrypted record.
std::uint8_t controlRecordChecksum(std::span<const std::uint8_t> plain);

// The sizes a compiler gives the record: 20 to 28 words.
inline constexpr std::size_t kMinControlRecordBytes = 40;
inline constexpr std::size_t kMaxControlRecordBytes = 56;

// An encrypted control record: `filler` (its size is the record's, at least
// kMinControlRecordSize) with the level count, the options byte and the Settings byte in
// their places and the checksum computed.
std::vector<std::uint8_t> makeControlRecord(std::span<const std::uint8_t> filler,
                                            std::uint8_t levelCount, std::uint8_t options,
                                            std::uint8_t settings);

// The index of the first control record long enough to hold every byte above.
std::optional<std::size_t> findControlRecord(const std::vector<ExtensionChunk>& chunks);

// The decrypted Settings byte of the block's control record, when the block splits
// and holds one.
std::optional<std::uint8_t> extensionSettings(std::span<const std::uint8_t> block);

// The code of the Settings= command, which only the options chunk holds: one word, whose
// low byte the control record repeats (and whose bit kSettingsEncryptedHeader scrambles
// the classic header).
inline constexpr std::uint8_t kSettingsCommandCode = 16;

// One command of an options or level chunk, as stored: its code and its argument words.
struct StoredCommand {
    std::uint8_t Code = 0;
    std::vector<std::uint16_t> Arguments;
};

// The command list of an options or level chunk: each command a header word
// (code << 8) | n and its n argument words (n >= 1), the list ending with a zero word
// that ends the chunk. Nothing when the data does not walk so. (The extension's command
// table, which gives the codes their meaning, is src/ng's; this is the bare layout.)
std::optional<std::vector<StoredCommand>> storedCommands(const ExtensionChunk& chunk);

// The value of the Settings= command of an options chunk; nothing when there is none.
std::optional<std::uint16_t> settingsCommandValue(const ExtensionChunk& options);

// What the block repeats of the classic part of SCRIPT.DAT.
struct ClassicCounts {
    std::uint8_t LevelCount = 0; // the title included
    std::uint8_t Options = 0;    // the low byte of ScriptHeader::Flags
};

// The one place that keeps a block in step with what it repeats: its control record's
// level count and options byte (from `classic`; kept as they are without it), its
// Settings byte (from the options chunk's Settings= command, 0 without one) and its
// checksum. Whether the classic header is scrambled follows the Settings byte (the writer
// reads it there). Same length, same filler; a record already in step, or a block that
// does not split or has no usable record, comes back as it is.
std::vector<std::uint8_t> extensionBlockInStep(std::span<const std::uint8_t> block,
                                               std::optional<ClassicCounts> classic = {});

} // namespace quillmark
