// The rules that turn typed text into numbers and numbers into box texts.

#include "ui/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quillmark::ui {
namespace {

// Blanks, tabs and line breaks are dropped wherever they stand, so " 1 2 3 " reads as 123 and "&
// H10" as 16. Reading then stops at the first character that can't continue the number. An
// exponent without digits is left out, so "1e+" is 1, and the decimal separator is the point in
// every locale, so "1,5" is 1.
TEST(NumberText, LeadingNumberReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"", 0},    {"abc", 0},        {"12", 12},     {"12abc", 12}, {" 1 2 3 ", 123},
        {"-5", -5}, {"+7", 7},         {"2.5", 2.5},   {".5", 0.5},   {"1.5e2", 150},
        {"1e", 1},  {"1e+", 1},        {"3E-1x", 0.3}, {"&HFF", 255}, {"&hff", 255},
        {"&H", 0},  {"&HFFFF", 65535}, {"& H10", 16},  {"1,5", 1},    {"-", 0},
        {"..5", 0}, {"12.3.4", 12.3},  {"\t4\n2", 42}, {"x12", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected);
    }
}

// Whether a text is one number by the leading-number rule, with nothing after it: what
// a number box lets through.
TEST(NumberText, IsLeadingNumberTextTakesTheWholeTextOnly) {
    // Texts that leadingNumber still gets a number from, such as "12abc" (12), "1e" (1) and ""
    // (0), are false here because something is left over or missing.
    const std::pair<const char*, bool> cases[] = {
        {"12", true},    {" 1 2 ", true}, {"-3.5", true},   {"+7", true},   {".5", true},
        {"1e2", true},   {"1E-2", true},  {"&H1F", true},   {"&hff", true}, {"", false},
        {" ", false},    {"-", false},    {".", false},     {"1e", false},  {"1e+", false},
        {"&H", false},   {"&", false},    {"12abc", false}, {"1,5", false}, {"1.2.3", false},
        {"&H1G", false}, {"x1", false},   {"--1", false},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(isLeadingNumberText(QString::fromLatin1(text)), number) << text;
}

// A number too large for a double reads as the infinity of its sign, which every
// width clamps; one too close to 0 reads as 0.
TEST(NumberText, LeadingNumberOutOfTheRangeOfADouble) {
    struct Case {
        const char* text;
        double expected;
    };
    // The size of the whole value decides, not the exponent alone: "123456e-330" is about
    // 1.2e-325, below the smallest double, and "0.001e312" is 1e309, above the largest. The
    // 23-digit exponents fit no integer type, yet their sign must still choose between infinity
    // and 0.
    const Case cases[] = {
        {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"0.00001e-320", 0},
        {"123456e-330", 0},
        {"0.001e312", HUGE_VAL},
        {"1e99999999999999999999999", HUGE_VAL},
        {"1e-99999999999999999999999", 0},
        {"1e-400abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared exactly, since EXPECT_DOUBLE_EQ would accept a tiny nonzero value as equal to
        // 0.
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected);
    }
    EXPECT_EQ(wholeNumberOf<std::uint8_t>(leadingNumber(u"1e-400")), 0);
    EXPECT_EQ(wholeNumberOf<std::int32_t>(leadingNumber(u"-1e-400")), 0);
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN has no nearest number and
// gives the minimum, which the range starting at 5 tells apart from a plain 0.
TEST(NumberText, WholeNumberRoundsHalvesToEvenAndClampsToTheWidth) {
    struct Case {
        double value;
        std::int64_t min, max, expected;
    };
    const Case cases[] = {
        {2.5, 0, 255, 2},
        {3.5, 0, 255, 4},
        {2.4999, 0, 255, 2},
        {-2.5, -100, 100, -2},
        {300, 0, 255, 255},
        {-1, 0, 255, 0},
        {40000, -32768, 32767, 32767},
        {-40000, -32768, 32767, -32768},
        {1e300, INT32_MIN, INT32_MAX, INT32_MAX},
        {-HUGE_VAL, INT32_MIN, INT32_MAX, INT32_MIN},
        {NAN, 0, 255, 0},
        {NAN, 5, 255, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(wholeNumber(c.value, c.min, c.max), c.expected);
    }
    // 255.5 rounds to 256, which a byte can't hold, so the clamp must also cover what rounding
    // produces.
    EXPECT_EQ(wholeNumberOf<std::uint8_t>(255.5), 255);
    EXPECT_EQ(wholeNumberOf<std::int16_t>(-32768.4), -32768);
}

// Blanks are allowed around the number but not inside it, and an empty text is no number rather
// than 0, unlike in leadingNumber.
TEST(NumberText, NumericValueTakesTheWholeTextInTheLocale) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(numericValue(u" 254,6 "_qs, italian), 254.6);
    EXPECT_EQ(numericValue(u"254.6"_qs, english), 254.6);
    EXPECT_EQ(numericValue(u"-1"_qs, italian), -1.0);
    EXPECT_EQ(numericValue(u""_qs, italian), std::nullopt);
    EXPECT_EQ(numericValue(u"   "_qs, italian), std::nullopt);
    EXPECT_EQ(numericValue(u"12abc"_qs, italian), std::nullopt);
    EXPECT_EQ(numericValue(u"1 2"_qs, english), std::nullopt);
    // The locale reads these words too; they are not numbers.
    for (const QLocale& locale : {italian, english, QLocale::c()})
        for (const char16_t* word : {u"nan", u"NaN", u"-nan", u"inf", u"-INF", u"+inf", u"Infinity",
                                     u"-infinity", u" inf "}) {
            SCOPED_TRACE(QString::fromUtf16(word).toStdString() + " " +
                         locale.name().toStdString());
            EXPECT_EQ(numericValue(QString::fromUtf16(word), locale), std::nullopt);
        }
}

// The digits are the 32 bits of a two's complement number: FFFFF000 is -4096, while 8000 stays
// 32768. Longer values are held at FFFFFFFF, which is -1.
TEST(NumberText, HexadecimalTextsOfTheMirrorValue) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"8000", 32768},   {"FFFFF000", -4096}, {"fffff000", -4096}, {"", 0},
        {"G1", 0},         {"1G", 1},           {"4 00", 1024},      {"7FFFFFFF", INT32_MAX},
        {"123456789", -1}, {"FFFFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadingHex32(QString::fromUtf8(c.text)), c.expected);
    }
    // Both texts give -1, so only the flag tells a value that fits from one that was cut down.
    bool clamped = false;
    EXPECT_EQ(leadingHex32(u"FFFFFFFF", &clamped), -1);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(leadingHex32(u"100000000", &clamped), -1);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(formatHex32(-4096), u"FFFFF000");
    EXPECT_EQ(formatHex32(32768), u"8000");
    EXPECT_EQ(formatHex32(0), u"0");
}

// Here 8000 is negative, because the sign bit is the sixteenth. A fifth digit is ignored instead
// of clamping, so "12345" gives 0x1234, and a leading blank ends the reading at once.
TEST(NumberText, HexWordsOfTheObjectValues) {
    struct Case {
        const char* text;
        std::int16_t value;
    };
    const Case parsed[] = {
        {"", 0},         {"G1", 0},        {"1G", 1},         {"ff", 255}, {"FFFF", -1},
        {"7FFF", 32767}, {"8000", -32768}, {"12345", 0x1234}, {" 1", 0},
    };
    for (const auto& c : parsed) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHexWord(QString::fromUtf8(c.text)), c.value);
    }
    // The same struct used the other way round: value is the input and text the expected result,
    // in capitals without leading zeros.
    const Case formatted[] = {
        {"0", 0}, {"A", 10}, {"1F4", 500}, {"FFFF", -1}, {"8000", -32768}, {"7FFF", 32767},
    };
    for (const auto& c : formatted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatHexWord(c.value), QString::fromUtf8(c.text));
        EXPECT_EQ(ParseHexWord(FormatHexWord(c.value)), c.value);
    }
}

} // namespace
} // namespace quillmark::ui
