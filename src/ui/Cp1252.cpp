/*
 * Converts between Windows-1252 bytes and QString, one byte to one UTF-16 unit. Decoding takes
 * every byte, while encoding stops at the first character that has none and returns nothing. The
 * functions for display trim zeros on a view of the model's text before decoding it, so the model
 * stays unchanged.
 */
#include "ui/Cp1252.h"

#include "script/Cp1252.h"

#include <QList>
#include <array>

namespace quillmark::ui {
namespace {

// Outside 0x80-0x9F byte and code point are equal; the rest is a table search whose index gives
// the byte, so U+20AC, found at 0, becomes 0x80.
std::optional<char> byteFor(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(codePoint));
    for (std::size_t i = 0; i < kCp1252HighControlRange.size(); ++i) {
        if (kCp1252HighControlRange[i] == codePoint)
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
    return std::nullopt;
}

} // namespace

QString fromCp1252(std::string_view bytes) {
    // Written in place: a load converts every string of the pair, several times over.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* unit = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *unit++ = QChar(unicodeOfCp1252(byte));
    }
    return text;
}

std::optional<std::string> toCp1252(const QString& text, char32_t* refused) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Whole code points, so that a surrogate pair is refused as one character.
    for (const uint codePoint : text.toUcs4()) {
        const auto byte = byteFor(codePoint);
        if (!byte) {
            if (refused)
                *refused = codePoint;
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

QString shownText(const Text& text) {
    std::string_view view = text;
    // At most one zero goes; earlier ones stay in the text.
    if (!view.empty() && view.back() == '\0')
        view.remove_suffix(1);
    return fromCp1252(view);
}

QStringList shownTexts(const std::vector<Text>& texts) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(texts.size()));
    for (const Text& text : texts)
        shown.push_back(shownText(text));
    return shown;
}

QString shownFileName(const Text& name) {
    const std::string_view view = name;
    // Without a zero, find gives npos and substr keeps the whole name.
    return fromCp1252(view.substr(0, view.find('\0')));
}

QStringList shownFileNames(const std::vector<Text>& names) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(names.size()));
    for (const Text& name : names)
        shown.push_back(shownFileName(name));
    return shown;
}

} // namespace quillmark::ui
