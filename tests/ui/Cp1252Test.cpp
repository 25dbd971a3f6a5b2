// The converter between the files' Windows-1252 bytes and QString.

#include "ui/Cp1252.h"

#include <gtest/gtest.h>

namespace quillmark::ui {
namespace {

TEST(Cp1252Test, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1, so the zero byte is not covered here. Bytes without a Windows-1252 character,
    // such as 0x81, are included and must come back unchanged too.
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252Test, BytesMapToTheirCharacters) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // 0x80 to 0x9F is where the code page departs from Latin-1: 0x80 becomes U+20AC, while the
    // unassigned 0x81 and 0x9D keep their own number as control characters.
    for (const Case c : {Case{0x41, u'A'}, Case{0x80, u'€'}, Case{0x92, u'’'}, Case{0x9F, u'Ÿ'},
                         Case{0x81, u'\u0081'}, Case{0x9D, u'\u009D'}, Case{0xA0, u'\u00A0'},
                         Case{0xE0, u'à'}, Case{0xFF, u'ÿ'}}) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(fromCp1252(byte), QString(QChar(c.character)));
        EXPECT_EQ(toCp1252(QString(QChar(c.character))), byte);
    }
}

TEST(Cp1252Test, CharactersOutsideTheCodePageAreRefusedByName) {
    struct Case {
        QString text;
        // Holds a whole code point: the emoji is two UTF-16 units in the QString, and reporting
        // only its first surrogate would fail.
        char32_t refused;
    };
    // U+0080 is a Latin-1 byte, but Windows-1252 puts the euro sign there.
    for (const Case& c : {Case{QStringLiteral("abc\u0080"), U'\u0080'},
                          Case{QStringLiteral("Ωmega"), U'Ω'}, Case{QStringLiteral("a😀"), U'😀'}}) {
        SCOPED_TRACE(c.text.toStdString());
        // Zero matches no case, so a refusal that leaves this unset fails.
        char32_t refused = 0;
        EXPECT_EQ(toCp1252(c.text, &refused), std::nullopt);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(Cp1252Test, ShownTextDropsOnlyTheTerminatingZero) {
    using namespace std::string_literals;
    // The s suffix keeps the final zero in the string, making six bytes; conversion from a plain
    // literal would stop before it.
    EXPECT_EQ(shownText("Citt\xE0\0"s), QStringLiteral("Città"));
    EXPECT_EQ(shownText("name"s), QStringLiteral("name"));
    EXPECT_EQ(shownText(""s), QString());
}

} // namespace
} // namespace quillmark::ui
