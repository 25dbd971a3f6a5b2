/*
 * Shuffles the first 64 bytes of SCRIPT.DAT in place and XORs them, or undoes both, with one
 * permutation table and one repeating key. The two directions use the same tables and step order
 * in reverse, so a change to either table affects both. Reading the flag that tells which state a
 * file is in is left to the extension block's own code.
 */
#include "script/HeaderCipher.h"

#include "script/ExtensionBlock.h"

#include <algorithm>
#include <array>

namespace quillmark {
namespace {

using Header = std::array<std::uint8_t, kEncryptedHeaderSize>;

// The extension compiler's shuffle: byte i of the scrambled header comes from byte
// kSourceOf[i] of the plain one. Every position 0..63 appears once.
constexpr std::array<std::uint8_t, kEncryptedHeaderSize> kSourceOf = {
    57, 49, 1,  7,  36, 37, 0,  17, 45, 13, 40, 44, 46, 33, 30, 34, //
    20, 41, 26, 19, 59, 53, 43, 2,  22, 6,  23, 9,  31, 10, 21, 15, //
    5,  8,  42, 24, 55, 14, 48, 56, 47, 60, 12, 39, 28, 32, 16, 27, //
    52, 35, 62, 58, 63, 11, 18, 38, 4,  54, 50, 61, 51, 25, 29, 3,
};

// The key XORed over the shuffled bytes, key[0] on byte 0, starting again every 17 bytes.
constexpr std::array<std::uint8_t, 17> kKey = {239, 85, 225, 248, 61, 111, 214, 25, 218,
                                               151, 29, 139, 133, 15, 180, 10,  196};

// With 64 entries, none out of range and none repeated, every position must be covered, so gaps
// need no check of their own.
constexpr bool isPermutation(const std::array<std::uint8_t, kEncryptedHeaderSize>& order) {
    std::array<bool, kEncryptedHeaderSize> seen{};
    for (const std::uint8_t from : order) {
        if (from >= order.size() || seen[from])
            return false;
        seen[from] = true;
    }
    return true;
}
static_assert(isPermutation(kSourceOf), "each plain byte must land in one place");

std::uint8_t keyAt(std::size_t i) {
    return kKey[i % kKey.size()];
}

} // namespace

bool headerIsEncrypted(std::span<const std::uint8_t> block) {
    const auto settings = extensionSettings(block);
    return settings && (*settings & kSettingsEncryptedHeader) != 0;
}

void encryptClassicHeader(std::span<std::uint8_t, kEncryptedHeaderSize> header) {
    Header plain;
    // The loop overwrites its own input: byte 6 comes from byte 0, which is already replaced at i
    // = 0, hence the copy.
    std::ranges::copy(header, plain.begin());
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<std::uint8_t>(plain[kSourceOf[i]] ^ keyAt(i));
}

void decryptClassicHeader(std::span<std::uint8_t, kEncryptedHeaderSize> header) {
    Header scrambled;
    std::ranges::copy(header, scrambled.begin());
    // The key follows the scrambled position i, not the target: byte 0 is XORed with 239 and goes
    // back to position 57.
    for (std::size_t i = 0; i < header.size(); ++i)
        header[kSourceOf[i]] = static_cast<std::uint8_t>(scrambled[i] ^ keyAt(i));
}

} // namespace quillmark
