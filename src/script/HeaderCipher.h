#pragma once

// The engine extension's compiler can scramble the start of SCRIPT.DAT: when its
// Settings= value has bit 0x08 (kSettingsEncryptedHeader, read from the extension
// block's control record), the first 64 bytes of the file — the classic header and
// whatever follows it up to byte 64 — are shuffled and XORed with a fixed key. The
// extension block itself stays plain, so it tells whether the header is scrambled
// before the header is read.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmark {

inline constexpr std::size_t kEncryptedHeaderSize = 64;

// Whether a SCRIPT.DAT whose extension block is `block` has its first 64 bytes
// scrambled: the block splits, holds a control record and its Settings byte has the bit.
bool headerIsEncrypted(std::span<const std::uint8_t> block);

// Scrambles the 64 bytes in place, as the extension's compiler does: first a fixed
// shuffle (byte i takes the byte at a position a table gives for i), then a 17-byte
// key XORed over the shuffled bytes, key byte i % 17 on byte i.
void encryptClassicHeader(std::span<std::uint8_t, kEncryptedHeaderSize> header);

// The inverse of encryptClassicHeader(): gives back the plain 64 bytes.
void decryptClassicHeader(std::span<std::uint8_t, kEncryptedHeaderSize> header);

} // namespace quillmark
