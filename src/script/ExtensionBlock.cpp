#include "script/ExtensionBlock.h"

namespace quillmark {

std::size_t extensionBlockSize(std::span<const std::uint8_t> file) {
    constexpr std::size_t kTrailerSize = 8; // "NGLE" + 32-bit size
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

} // namespace quillmark
