#pragma once

// Files made with the common engine extension end with a block of its own: it starts
// with "NG" and ends with "NGLE" and a 32-bit little-endian size of the whole block.
// The editor does not interpret it; it keeps it byte for byte.

#include <cstdint>
#include <span>

namespace quillmark {

// The size of the extension block that ends the file, or 0 when there is none.
std::size_t extensionBlockSize(std::span<const std::uint8_t> file);

} // namespace quillmark
