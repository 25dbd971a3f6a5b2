// The language file: counts, group lengths, offsets and XOR-coded strings.

#include "script/LanguageFile.h"

#include "script/ScriptError.h"
#include "support/ByteBuilder.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmark {
namespace {

using namespace std::string_literals;
using test::ByteBuilder;
using test::Bytes;

// A language file as another tool would write it. Lengths and offsets are computed
// from the strings unless given.
struct LanguageFixture {
    std::array<int, 3> counts{};
    std::vector<std::string> strings; // plain, each with its zero
    std::optional<std::array<int, 3>> lengths;
    std::optional<std::vector<int>> offsets;
    Bytes tail; // e.g. an extension block

    Bytes build() const {
        ByteBuilder b;
        for (const int count : counts)
            b.i16(count);
        std::array<int, 3> sums{};
        std::vector<int> computed;
        int offset = 0;
        std::size_t index = 0;
        for (std::size_t group = 0; group < 3; ++group)
            for (int n = 0; n < counts[group] && index < strings.size(); ++n, ++index) {
                computed.push_back(offset);
                offset += static_cast<int>(strings[index].size());
                sums[group] += static_cast<int>(strings[index].size());
            }
        for (const int length : lengths.value_or(sums))
            b.i16(length);
        for (const int each : offsets.value_or(computed))
            b.i16(each);
        for (const auto& text : strings)
            for (const char c : text)
                b.u8(c == 0 ? 0 : static_cast<unsigned char>(c) ^ 0xA5);
        return b.bytes(tail);
    }
};

// "NG" + payload + "NGLE" + size of the whole block.
Bytes extensionBlock() {
    return ByteBuilder().text("NG").u8s({1, 2, 0, 0xA5}).text("NGLE").i32(14);
}

// Two generic strings, one PSX string, two PC strings.
LanguageFixture threeGroups() {
    LanguageFixture fixture;
    fixture.counts = {2, 1, 2};
    fixture.strings = {"Lara\0"s, "Croft\0"s, "PSX\0"s, "Si\0"s, "No\0"s};
    return fixture;
}
const LanguageFixture kThreeGroups = threeGroups();

TEST(LanguageFile, StringsAreStoredXorA5WithPlainZeros) {
    StringTable table;
    table.NumGeneric = 1;
    table.Strings = {"Ok\0"s};
    const Bytes expected = ByteBuilder()
                               .i16(1)
                               .i16(0)
                               .i16(0) // counts
                               .i16(3)
                               .i16(0)
                               .i16(0) // lengths
                               .i16(0) // offset
                               .u8s({0xEA, 0xCE, 0x00});
    EXPECT_EQ(writeLanguageFile(table), expected);
    EXPECT_EQ(readLanguageFile(expected).Strings, table.Strings);
}

TEST(LanguageFile, OneStringPerGroupGivesLengthsAndOffsetsOfEachString) {
    StringTable table;
    table.NumGeneric = 1;
    table.NumPSX = 1;
    table.NumPC = 1;
    table.Strings = {"abc\0"s, "defgh\0"s, "i\0"s};
    table.GenericLength = 99; // stale values from another file
    table.Offsets = {5, 5, 5};
    const Bytes expected = ByteBuilder()
                               .i16(1)
                               .i16(1)
                               .i16(1)
                               .i16(4)
                               .i16(6)
                               .i16(2)
                               .i16(0)
                               .i16(4)
                               .i16(10)
                               .u8s({'a' ^ 0xA5, 'b' ^ 0xA5, 'c' ^ 0xA5, 0})
                               .u8s({'d' ^ 0xA5, 'e' ^ 0xA5, 'f' ^ 0xA5, 'g' ^ 0xA5, 'h' ^ 0xA5, 0})
                               .u8s({'i' ^ 0xA5, 0});
    EXPECT_EQ(writeLanguageFile(table), expected);
    EXPECT_EQ(table.GenericLength, 4);
    EXPECT_EQ(table.PSXLength, 6);
    EXPECT_EQ(table.PCLength, 2);
    EXPECT_EQ(table.Offsets, (std::vector<std::int16_t>{0, 4, 10}));
}

TEST(LanguageFile, AWellFormedFileComesBackByteForByte) {
    for (const bool withExtension : {false, true}) {
        SCOPED_TRACE(withExtension ? "with extension block" : "without extension block");
        LanguageFixture fixture = kThreeGroups;
        if (withExtension)
            fixture.tail = extensionBlock();
        const Bytes file = fixture.build();
        StringTable table = readLanguageFile(file);
        EXPECT_EQ(table.NumGeneric, 2);
        EXPECT_EQ(table.NumPSX, 1);
        EXPECT_EQ(table.NumPC, 2);
        EXPECT_EQ(table.Strings, fixture.strings);
        EXPECT_EQ(table.ExtensionBlock, fixture.tail);
        EXPECT_EQ(writeLanguageFile(table), file);
    }
}

TEST(LanguageFile, AShortenedStringGivesAShorterFile) {
    StringTable table = readLanguageFile(kThreeGroups.build());
    table.Strings[1] = "C\0"s;
    LanguageFixture expected = kThreeGroups;
    expected.strings[1] = "C\0"s;
    const Bytes written = writeLanguageFile(table);
    EXPECT_EQ(written, expected.build());
    EXPECT_EQ(written.size(), kThreeGroups.build().size() - 4);
}

TEST(LanguageFile, GroupLengthsWrittenAsRunningTotalsAreCorrectedOnSave) {
    LanguageFixture fixture = kThreeGroups;
    fixture.lengths = std::array<int, 3>{11, 15, 21};
    StringTable table = readLanguageFile(fixture.build());
    EXPECT_EQ(table.Strings, fixture.strings);
    EXPECT_EQ(writeLanguageFile(table), kThreeGroups.build());
    EXPECT_EQ(table.GenericLength, 11);
    EXPECT_EQ(table.PSXLength, 4);
    EXPECT_EQ(table.PCLength, 6);
}

struct ErrorCase {
    std::string name;
    std::function<Bytes()> file;
    ScriptErrorCode code;
    std::string message;
};

TEST(LanguageFile, FaultyFilesAreRefusedWithTheirReason) {
    const auto with = [](const std::function<void(LanguageFixture&)>& change) {
        return [change] {
            LanguageFixture fixture = kThreeGroups;
            change(fixture);
            return fixture.build();
        };
    };
    const std::vector<ErrorCase> cases = {
        {"more than 1024 strings",
         [] { return ByteBuilder().i16(1000).i16(20).i16(5).zeros(6).build(); },
         ScriptErrorCode::TableFull, "1025 stringhe"},
        {"a negative count", [] { return ByteBuilder().i16(2).i16(-1).i16(0).zeros(6).build(); },
         ScriptErrorCode::BadHeader, "negativo"},
        {"offsets out of order", with([](LanguageFixture& f) {
             f.offsets = std::vector<int>{0, 5, 3, 14, 17};
         }),
         ScriptErrorCode::BadOffsets, "minore del precedente"},
        {"first offset not 0", with([](LanguageFixture& f) {
             f.offsets = std::vector<int>{1, 5, 11, 15, 18};
         }),
         ScriptErrorCode::BadOffsets, "deve essere 0"},
        // The table places a string after the file's end: the file was cut short.
        {"an offset past the data", with([](LanguageFixture& f) {
             f.offsets = std::vector<int>{0, 5, 11, 15, 22};
         }),
         ScriptErrorCode::Truncated,
         "File di lingua troncato: ha 43 byte, ma la tabella degli offset fa cominciare "
         "la stringa 4 all'offset 44."},
        {"a negative offset", with([](LanguageFixture& f) {
             f.offsets = std::vector<int>{0, 5, -2, 15, 18};
         }),
         ScriptErrorCode::BadOffsets, "stringa 2"},
        {"truncated header", [] { return ByteBuilder().i16(1).i16(0).i16(0).i16(3).build(); },
         ScriptErrorCode::Truncated,
         "File di lingua troncato: ha 8 byte, ma la sola intestazione ne occupa 12."},
        {"truncated offset table",
         [] { return ByteBuilder().i16(3).i16(0).i16(0).zeros(6).i16(0).build(); },
         ScriptErrorCode::Truncated,
         "File di lingua troncato: ha 14 byte, ma l'intestazione annuncia 3 stringhe, la "
         "cui tabella degli offset arriva all'offset 18."},
        {"last string without its zero", with([](LanguageFixture& f) { f.strings.back() = "No"; }),
         ScriptErrorCode::Truncated,
         "File di lingua troncato: ha 42 byte, ma l'ultima stringa (la 4, dall'offset 40) "
         "non arriva al suo zero finale."},
        // Not cut where it ends, and yet its strings run short.
        {"strings short before a whole extension block", with([](LanguageFixture& f) {
             f.strings.back() = "No";
             f.tail = extensionBlock();
         }),
         ScriptErrorCode::Truncated,
         "File di lingua incompleto: prima del blocco dell'estensione NG ha 42 byte, ma "
         "l'ultima stringa"},
        {"no strings but string data",
         [] {
             return ByteBuilder().zeros(12).u8s({0xEA, 0}).build();
         },
         ScriptErrorCode::TrailingBytes, "2 byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readLanguageFile(c.file());
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_NE(error.description(Language::Italian).find(c.message), std::string::npos)
                << error.description(Language::Italian);
        }
    }
}

TEST(LanguageFile, AnEmptyTableIsJustTheHeader) {
    const Bytes header(12, 0);
    StringTable table = readLanguageFile(header);
    EXPECT_TRUE(table.Strings.empty());
    EXPECT_EQ(writeLanguageFile(table), header);
}

TEST(LanguageFile, RefusedWritesLeaveTheTableUnchanged) {
    const std::vector<std::pair<std::string, std::function<void(StringTable&)>>> cases = {
        // Stored XOR 0xA5, the byte 0xA5 would become the zero that ends the string in
        // the game.
        {"a string that is 0xA5",
         [](StringTable& t) {
             t.Strings[1] = "\xA5\0"s;
         }},
        {"a string holding 0xA5",
         [](StringTable& t) {
             t.Strings[1] = "Yen \xA5 100\0"s;
         }},
        {"a group over 32767 bytes",
         [](StringTable& t) {
             t.Strings[3] = std::string(32767, 'x') + '\0';
         }},
        {"strings beyond offset 32767",
         [](StringTable& t) {
             t.Strings[0] = std::string(20000, 'x') + '\0';
             t.Strings[2] = std::string(20000, 'x') + '\0';
         }},
        {"count does not match the groups",
         [](StringTable& t) {
             t.Strings.pop_back();
         }},
        {"more strings than the groups",
         [](StringTable& t) {
             t.Strings.push_back("x\0"s);
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        StringTable table = readLanguageFile(kThreeGroups.build());
        change(table);
        const StringTable before = table;
        try {
            writeLanguageFile(table);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), ScriptErrorCode::ValueOutOfRange);
            if (name.find("0xA5") != std::string::npos) { // the refusal names the string
                EXPECT_NE(
                    error.description(Language::Italian).find("La stringa 1 contiene il byte 0xA5"),
                    std::string::npos)
                    << error.description(Language::Italian);
            }
        }
        EXPECT_EQ(table, before);
    }
}

// Wherever a file without an extension block is cut, the load says that the file is cut
// short, and how long it is: never a string that runs to the end.
TEST(LanguageFile, AFileCutAnywhereIsRefusedAsCutShort) {
    const Bytes file = kThreeGroups.build();
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            readLanguageFile(cut);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.code(), ScriptErrorCode::Truncated);
            EXPECT_EQ(
                error.description(Language::Italian)
                    .rfind("File di lingua troncato: ha " + std::to_string(size) + " byte, ma ", 0),
                0u)
                << error.description(Language::Italian);
        }
    }
}

// After the last string's zero, bytes that are not a whole extension block (most often
// one cut short) are neither read into the last string nor lost: they are kept as they
// are and written back after the strings, whatever the strings become.
TEST(LanguageFile, BytesAfterTheLastStringAreKeptAsTheyAreAndWrittenBackAfterTheStrings) {
    const Bytes block = extensionBlock();
    const Bytes cutBlock(block.begin(), block.end() - 3);
    struct Case {
        std::string name;
        Bytes after;     // the bytes after the strings
        Bytes trailing;  // the ones kept as trailing bytes
        Bytes extension; // the whole block
    };
    const std::vector<Case> cases = {
        {"an extension block cut short", cutBlock, cutBlock, {}},
        {"only the block's \"NG\"", ByteBuilder().text("NG"), ByteBuilder().text("NG"), {}},
        {"other bytes", ByteBuilder().u8s({0, 0xEA, 7}), ByteBuilder().u8s({0, 0xEA, 7}), {}},
        {"other bytes before a whole block", ByteBuilder().u8s({1, 2}).bytes(block),
         ByteBuilder().u8s({1, 2}), block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageFixture fixture = kThreeGroups;
        fixture.tail = c.after;
        const Bytes file = fixture.build();
        StringTable table = readLanguageFile(file);
        EXPECT_EQ(table.Strings, fixture.strings);
        EXPECT_EQ(table.TrailingBytes, c.trailing);
        EXPECT_EQ(table.ExtensionBlock, c.extension);
        EXPECT_EQ(writeLanguageFile(table), file);
        // The group lengths count the strings only.
        EXPECT_EQ(table.PCLength, 6);

        table.Strings.back() = "Nein\0"s;
        LanguageFixture edited = fixture;
        edited.strings.back() = "Nein\0"s;
        EXPECT_EQ(writeLanguageFile(table), edited.build());
    }
}

// A stored 0xA5 reads as a zero, and a save writes that zero as a stored zero: in the
// last string it ends the string as a zero does, and what follows is kept as it is, so
// that the strings read back after a save are the strings read before it.
TEST(LanguageFile, AStoredA5EndsTheLastStringAsAZeroDoes) {
    LanguageFixture fixture = kThreeGroups;
    Bytes file = fixture.build();
    // The last string's terminating zero becomes 0xA5, followed by more bytes.
    ASSERT_EQ(file.back(), 0);
    file.back() = 0xA5;
    file.insert(file.end(), {0x41, 0x00});
    StringTable table = readLanguageFile(file);
    EXPECT_EQ(table.Strings, fixture.strings);
    EXPECT_EQ(table.TrailingBytes, (Bytes{0x41, 0x00}));
    const Bytes saved = writeLanguageFile(table);
    StringTable reread = readLanguageFile(saved);
    EXPECT_EQ(reread.Strings, table.Strings);
    EXPECT_EQ(reread.TrailingBytes, table.TrailingBytes);
    EXPECT_EQ(writeLanguageFile(reread), saved);
}

} // namespace
} // namespace quillmark
