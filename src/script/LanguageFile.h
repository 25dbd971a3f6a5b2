#pragma once

// The language file (ENGLISH.DAT and the like): three groups of strings, each
// string byte stored XOR 0xA5 (a zero stays zero).

#include "script/ScriptDocument.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

inline constexpr std::uint8_t kStringXorKey = 0xA5;

// The one byte a string cannot hold: stored XOR 0xA5 it becomes the zero that ends
// the string for the game ("¥" in Windows-1252).
inline constexpr char kUnstorableStringByte = static_cast<char>(kStringXorKey);

StringTable readLanguageFile(std::span<const std::uint8_t> bytes);

// Builds the file. Lengths and offsets are recomputed and, once every check has
// passed, stored back into the table; on a throw the table is unchanged.
std::vector<std::uint8_t> writeLanguageFile(StringTable& table);

} // namespace quillmark
