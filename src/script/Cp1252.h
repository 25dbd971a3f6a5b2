#pragma once

// Windows-1252, the code page of the files' texts and of the names a source gives its
// files: the one table of the program (the window turns texts into QString through it,
// the files layer turns names into the disk's own). 32 bytes, 0x80 to 0x9F, differ from
// Latin-1; the five the code page leaves undefined map to the same-numbered control
// characters, so that every byte has a character and back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
inline constexpr std::array<char16_t, 32> kCp1252HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t unicodeOfCp1252(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kCp1252HighControlRange[byte - 0x80u]
                                       : static_cast<char16_t>(byte);
}

// `bytes` of the code page as UTF-8.
std::string utf8OfCp1252(std::string_view bytes);

} // namespace quillmark
