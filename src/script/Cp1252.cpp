/*
 * Turns each code page byte into one to three UTF-8 bytes, by the size of its code point, so no
 * input byte is dropped.
 */
#include "script/Cp1252.h"

namespace quillmark {

std::string utf8OfCp1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const char16_t unit = unicodeOfCp1252(static_cast<std::uint8_t>(c));
        if (unit < 0x80) {
            text.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Byte 0x80 has the code point 0x20AC, which comes out as E2 82 AC.
            text.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            text.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return text;
}

} // namespace quillmark
