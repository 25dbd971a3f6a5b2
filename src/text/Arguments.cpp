/*
 * Cuts names and numbers to what their fields hold; a number that does not fit is still returned,
 * with a warning.
 */
#include "text/Arguments.h"

#include <algorithm>

namespace quillmark::text {

// A field of nothing but TABs gives an empty name. The result points into the caller's text.
std::string_view splitName(std::string_view field) {
    while (!field.empty() && field.front() == '\t')
        field.remove_prefix(1);
    return field.substr(0, std::min(field.find('\t'), field.size()));
}

std::uint8_t toByte(std::uint32_t value, int line, DiagnosticSink& sink) {
    // Seen as signed, 0xFFFFFFFF is -1 and fits; 300 warns and becomes 44.
    const auto signedValue = static_cast<std::int32_t>(value);
    if (signedValue < -128 || signedValue > 255)
        sink.warning(line, Message{MessageId::ValueCutToByte, {signedValue, value & 0xFF}});
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::int16_t toWord(std::uint32_t value, int line, DiagnosticSink& sink) {
    // 65535 fits and comes back as -1; 70000 warns and becomes 4464.
    const auto signedValue = static_cast<std::int32_t>(value);
    if (signedValue < -32768 || signedValue > 65535)
        sink.warning(line, Message{MessageId::ValueCutToWord,
                                   {signedValue, static_cast<std::int16_t>(value & 0xFFFF)}});
    return static_cast<std::int16_t>(value & 0xFFFF);
}

} // namespace quillmark::text
