// Reading and writing a whole pair: the SCRIPT.DAT layout, its offset tables, the
// language-file names, extension blocks, refused saves and truncated files.

#include "script/ScriptIo.h"

#include "script/ExtensionBlock.h"
#include "script/HeaderCipher.h"
#include "script/LevelList.h"
#include "script/ObjectList.h"
#include "script/PairMessages.h"
#include "support/ByteBuilder.h"
#include "support/ExtensionFixtures.h"

#include <algorithm>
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

// A title block: load camera at zero, then Title with its options, file name and track.
Bytes titleBlock(int flags, int fileName, int track) {
    // The block is 32 bytes long: 1 + 25 for the load camera, 5 for the opcode with its options,
    // file name and track, and 1 for the closing 0x83. The offset and length numbers in the tests
    // below rest on this size, so a byte added here shifts them all. There is no name byte, which
    // is why a title reads back with name 0.
    return ByteBuilder().u8(0x91).zeros(25).u8(0x82).i16(flags).u8(fileName).u8(track).u8(0x83);
}

// A level block; `before` goes in front of the load camera, `after` between the load
// camera and the Level opcode (the encoder's order for what each may hold).
Bytes levelBlock(int name, int flags, int fileName, int track, const Bytes& before = {},
                 const Bytes& after = {}) {
    // Without `before` and `after` the block takes 33 bytes: 1 + 24 + 1 for the load camera, 6 for
    // the 0x81 opcode with its fields, 1 for the 0x83. The six coordinates include a negative one,
    // so a reader that lost the sign would show up in the level test.
    return ByteBuilder()
        .bytes(before)
        .u8(0x91)
        .i32(100)
        .i32(-200)
        .i32(300)
        .i32(0)
        .i32(0)
        .i32(0)
        .u8(4)
        .bytes(after)
        .u8(0x81)
        .u8(name)
        .i16(flags)
        .u8(fileName)
        .u8(track)
        .u8(0x83);
}

// A plain literal passed as the payload ends at its first zero byte, because the string_view is
// made from a char pointer. A payload that holds a zero has to come as a std::string, with the `s`
// suffix.
Bytes extensionBlock(std::string_view payload) {
    // The size at the end counts the whole block: 2 bytes of "NG", the payload, 4 of "NGLE" and 4
    // of the size itself. A payload of 2 bytes thus gives a block of 12 that says 12. The block is
    // found from the end of the file by this number, so it has to be exact.
    return ByteBuilder().text("NG").text(payload).text("NGLE").i32(
        static_cast<std::int64_t>(payload.size()) + 10);
}

// A SCRIPT.DAT as another tool would write it. Counts, offsets and lengths are
// computed from the names and blocks unless given.
struct ScriptFixture {
    // The defaults make a file that reads without an error and is written back byte for byte. Each
    // test changes one thing in a fresh fixture, so what it sees comes from that change.
    int flags = 0x000F;
    // The word at offset 2; the reader refuses a file where it is not 0.
    int reserved = 0;
    std::int64_t frameRate = 18000;
    int security = 0x55;
    // The byte at offset 11, between the two counts and the two lengths. A save writes 0 there
    // whatever was loaded.
    int filler = 0;
    // Eight fields of five bytes each, zero included, at offsets 16 to 55. A field of another
    // length would move everything after the header, as no table says where they start. The fields
    // at index 3 and 7 are spare ones, which a save writes as zeros.
    std::array<std::string, 8> extensions = {".PSX\0"s, ".FMV\0"s, ".CUT\0"s, "\0\0\0\0\0"s,
                                             ".TR4\0"s, ".BIK\0"s, ".CUT\0"s, "\0\0\0\0\0"s};
    // Each name carries its own zero, since its length is counted with it: 11 and 12 bytes here,
    // so the offsets are 0 and 11 and the names take 23 bytes.
    std::vector<std::string> fileNames = {"DATA\\TITLE\0"s, "DATA\\KARNAK\0"s};
    // When set, this table is written in place of the computed one, while the names themselves
    // stay as they are. That is how a test gets a file whose table contradicts its contents. The
    // same holds for the other three optional members.
    std::optional<std::vector<int>> fileNameOffsets;
    std::optional<int> fileNamesLength;
    // The three blocks take 32, 37 and 63 bytes, so they start at 0, 32 and 69 and fill 132. The
    // second has 4 bytes before its load camera, the third two items of 15 bytes between the load
    // camera and the Level opcode. Many expected numbers below come from these sizes.
    std::vector<Bytes> blocks = {
        titleBlock(0x2022, 0, 99),
        levelBlock(1, 0x2022, 1, 7, ByteBuilder().u8s({0x80, 0x03, 0x90, 0x25})),
        levelBlock(2, 0x0001, 1, 8,
                   ByteBuilder()
                       .u8(0x93)
                       .i16(3)
                       .i16(1)
                       .i16(2)
                       .i16(3)
                       .i16(4)
                       .i16(5)
                       .i16(6)
                       .u8(0xB3)
                       .i16(4)
                       .zeros(12)),
    };
    std::optional<std::vector<int>> levelOffsets;
    std::optional<int> levelsLength;
    std::vector<std::string> languageNames = {"ENGLISH.DAT\0"s, "FRENCH.DAT\0"s, "GERMAN.DAT\0"s};
    // Appended as raw bytes after the last language name, so it can hold a whole block, several of
    // them or a piece of one.
    Bytes extension;

    // Where the language-file names start.
    std::size_t languageNamesAt() const {
        // The 56 bytes of the header, two bytes for each file name and each level in the offset
        // tables, then the names and the blocks. For the defaults: 56 + 4 + 6 + 23 + 132 = 221. It
        // uses the real sizes, so it does not follow a length or a table set by hand.
        std::size_t at = 56 + 2 * fileNames.size() + 2 * blocks.size();
        for (const auto& name : fileNames)
            at += name.size();
        for (const auto& block : blocks)
            at += block.size();
        return at;
    }

    Bytes build() const {
        // The offsets are running sums: each entry is the length reached before its own name or
        // block is added, so the first is 0 and the final sum is the length for the header. They
        // are computed even when a test sets its own, and then simply not used.
        std::vector<int> nameOffsets, blockOffsets;
        int namesLength = 0, blocksLength = 0;
        for (const auto& name : fileNames) {
            nameOffsets.push_back(namesLength);
            namesLength += static_cast<int>(name.size());
        }
        for (const auto& block : blocks) {
            blockOffsets.push_back(blocksLength);
            blocksLength += static_cast<int>(block.size());
        }
        ByteBuilder b;
        b.i16(flags).i16(reserved).i32(frameRate).u8(security);
        // Both counts take one byte and come from the vectors, so they agree with what is written
        // below even when a length or an offset table is forced. The level count lands at offset
        // 9, the place the error for a file without levels names.
        b.u8(static_cast<int>(blocks.size())).u8(static_cast<int>(fileNames.size())).u8(filler);
        b.i16(fileNamesLength.value_or(namesLength)).i16(levelsLength.value_or(blocksLength));
        for (const auto& field : extensions)
            b.text(field);
        // The order from here on is the file's layout: name table, names, level table, level
        // blocks, language names, extension. The language names have no count or length in the
        // header: the reader finds their start by adding up the parts before them.
        for (const int offset : fileNameOffsets.value_or(nameOffsets))
            b.i16(offset);
        for (const auto& name : fileNames)
            b.text(name);
        for (const int offset : levelOffsets.value_or(blockOffsets))
            b.i16(offset);
        for (const auto& block : blocks)
            b.bytes(block);
        for (const auto& name : languageNames)
            b.text(name);
        return b.bytes(extension);
    }
};

// A language file of generic strings only.
Bytes languageFile(const std::vector<std::string>& strings, const Bytes& extension = {}) {
    ByteBuilder b;
    int length = 0;
    for (const auto& text : strings)
        length += static_cast<int>(text.size());
    // Twelve bytes of header: the number of generic strings first, their total length fourth, and
    // zeros for the counts and lengths of the other groups. The offset table and the strings
    // follow, so `kLanguage`, four strings of 7 bytes, comes to 12 + 8 + 28 = 48 bytes.
    b.i16(static_cast<int>(strings.size())).i16(0).i16(0).i16(length).i16(0).i16(0);
    int offset = 0;
    for (const auto& text : strings) {
        b.i16(offset);
        offset += static_cast<int>(text.size());
    }
    for (const auto& text : strings)
        for (const char c : text)
            b.u8(c == 0 ? 0 : static_cast<unsigned char>(c) ^ 0xA5);
    return b.bytes(extension);
}

// The last string is used by a test to check that bytes kept after the strings do not leak into
// them, and indices 0 to 2 are edited or read by others. Change the list with those tests in view.
const Bytes kLanguage = languageFile({"Titoli\0"s, "Karnak\0"s, "Tempio\0"s, "Chiave\0"s});

ScriptDocument read(const ScriptFixture& fixture, const Bytes& language = kLanguage) {
    return readScriptPair(fixture.build(), language);
}

std::string errorOf(const std::function<void()>& action, ScriptErrorCode expectedCode) {
    // Only a ScriptError is caught; another exception leaves the helper and fails the test by
    // itself. The code is checked here, so a caller that needs no more than the code can ignore
    // the returned text.
    try {
        action();
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.code(), expectedCode) << error.description(Language::Italian);
        return error.description(Language::Italian);
    }
    // This failure does not stop the test: the caller goes on with an empty text, and its search
    // for a part of the message then fails as well.
    ADD_FAILURE() << "no error";
    return {};
}

void expectSameDocument(const ScriptDocument& actual, const ScriptDocument& expected) {
    // A field-by-field comparison, so that a failure names the part that differs. TrailingBytes
    // and LoadNotices are outside it; the tests that care about them check them on their own. A
    // member added to the document has to be added here to be covered.
    EXPECT_EQ(actual.Header.Flags, expected.Header.Flags);
    EXPECT_EQ(actual.Header.FrameRate, expected.Header.FrameRate);
    EXPECT_EQ(actual.Header.Security, expected.Header.Security);
    EXPECT_EQ(actual.Header.FileNamesLength, expected.Header.FileNamesLength);
    EXPECT_EQ(actual.Header.LevelsLength, expected.Header.LevelsLength);
    EXPECT_EQ(actual.Extensions, expected.Extensions);
    EXPECT_EQ(actual.FileNames, expected.FileNames);
    EXPECT_EQ(actual.FileNameOffsets, expected.FileNameOffsets);
    EXPECT_TRUE(actual.Levels == expected.Levels);
    EXPECT_EQ(actual.LevelOffsets, expected.LevelOffsets);
    EXPECT_EQ(actual.LevelBlocks, expected.LevelBlocks);
    EXPECT_EQ(actual.LanguageFiles, expected.LanguageFiles);
    EXPECT_TRUE(actual.Texts == expected.Texts);
    EXPECT_EQ(actual.ExtensionBlock, expected.ExtensionBlock);
}

TEST(ScriptRead, FileNamesAreCutByTheirOffsetsAndKeepTheirZero) {
    ScriptFixture fixture;
    fixture.fileNames = {"DATA\\TITLE\0"s, "DATA\\KARNAK01\0"s, "DATA\\CITY01\0"s};
    const ScriptDocument document = read(fixture);
    // The lengths with their zeros are 11, 14 and 12, which makes 37. The third name starts at 11
    // + 14 = 25 and has no following offset, so its end comes from this total.
    EXPECT_EQ(document.Header.FileNamesLength, 37);
    EXPECT_EQ(document.FileNameOffsets, (std::vector<std::int16_t>{0, 11, 25}));
    ASSERT_EQ(document.FileNames, fixture.fileNames);
    EXPECT_EQ(document.FileNames[0].size(), 11u);
    EXPECT_EQ(document.FileNames[1].size(), 14u);
    EXPECT_EQ(document.FileNames[2].size(), 12u);
}

TEST(ScriptRead, HeaderLevelsAndLanguageNamesLandInTheModel) {
    const ScriptFixture fixture;
    const ScriptDocument document = read(fixture);
    EXPECT_EQ(document.Header.Flags, 0x000F);
    EXPECT_EQ(document.Header.FrameRate, 18000);
    EXPECT_EQ(document.Header.Security, 0x55);
    EXPECT_EQ(document.Extensions.PCLevel, (Extension{'.', 'T', 'R', '4', 0}));
    EXPECT_EQ(document.Extensions.PSXFMV, (Extension{'.', 'F', 'M', 'V', 0}));
    ASSERT_EQ(document.Levels.size(), 3u);
    // The second entry is the size of the title block, 32, and the third adds the 37 bytes of the
    // level after it.
    EXPECT_EQ(document.LevelOffsets, (std::vector<std::int16_t>{0, 32, 69}));
    EXPECT_EQ(document.Levels[0].Info, (LevelInfo{0, 0x2022, 0, 99}));
    EXPECT_EQ(document.Levels[1].Info, (LevelInfo{1, 0x2022, 1, 7}));
    // The four bytes in front of this level's load camera are two opcodes with one operand each:
    // 0x80 with 3 gives the FMV, 0x90 with 0x25 the single animated texture entry.
    EXPECT_EQ(document.Levels[1].FMV, 3);
    EXPECT_EQ(document.Levels[1].AnimatedTextures, Bytes{0x25});
    EXPECT_EQ(document.Levels[2].LoadCamera, (LoadCameraInfo{100, -200, 300, 0, 0, 0, 4}));
    // The object lists are filled from the item tables.
    const std::vector<ObjectEntry> objects = {{ObjectKind::Key, 1, 3, 0, {1, 2, 3, 4, 5, 6}},
                                              {ObjectKind::KeyCombo, 1, 4, 2, {}}};
    EXPECT_EQ(document.Levels[2].Objects, objects);
    EXPECT_EQ(document.LanguageFiles, fixture.languageNames);
    EXPECT_EQ(document.Texts.Strings[1], "Karnak\0"s);
}

TEST(ScriptRead, ASingleLevelRunsToTheEndOfTheLevelArea) {
    ScriptFixture fixture;
    // Two bytes for the 0x84 opcode and its operand, then the 32 of the title block, so the area
    // is 34 bytes long. With one level there is no next offset to end it; a reader that looked for
    // one would run past the table.
    fixture.blocks = {ByteBuilder().u8s({0x84, 0x09}).bytes(titleBlock(0, 0, 1))};
    const ScriptDocument document = read(fixture);
    ASSERT_EQ(document.Levels.size(), 1u);
    EXPECT_EQ(document.Header.LevelsLength, 34);
    EXPECT_EQ(document.Levels[0].Cut, 9);
    EXPECT_EQ(document.LanguageFiles, fixture.languageNames);
}

struct ReadErrorCase {
    std::string name;
    std::function<void(ScriptFixture&)> change;
    ScriptErrorCode code;
    std::string message;
};

TEST(ScriptRead, FaultyFilesAreRefusedWithTheirReason) {
    const std::vector<ReadErrorCase> cases = {
        {"second header word 1", [](ScriptFixture& f) { f.reserved = 1; },
         ScriptErrorCode::BadHeader, "offset 2"},
        {"second header word 0x0100", [](ScriptFixture& f) { f.reserved = 0x0100; },
         ScriptErrorCode::BadHeader, "offset 2"},
        {"file-name offsets out of order",
         [](ScriptFixture& f) {
             // The names take 2 + 3 + 4 = 9 bytes, so both 5 and 2 lie inside them. The fault left
             // to find is the order: 2 comes after 5, and the second name would get a negative
             // length.
             f.fileNames = {"A\0"s, "BB\0"s, "CCC\0"s};
             f.fileNameOffsets = std::vector<int>{0, 5, 2};
         },
         ScriptErrorCode::BadOffsets, "minore del precedente"},
        {"first file-name offset not 0",
         [](ScriptFixture& f) {
             f.fileNameOffsets = std::vector<int>{1, 11};
         },
         ScriptErrorCode::BadOffsets, "deve essere 0"},
        {"file-name offset past the names",
         [](ScriptFixture& f) {
             // The names are 23 bytes long, so 25 is past them although it is in order and well
             // inside the file. The limit is the end of the names, not that of the file.
             f.fileNameOffsets = std::vector<int>{0, 25};
         },
         ScriptErrorCode::BadOffsets, "oltre la fine"},
        {"level offsets out of order",
         [](ScriptFixture& f) {
             // Both values are real block starts, swapped. Each is inside the level area of 132
             // bytes, so a check of the range alone would let them through.
             f.levelOffsets = std::vector<int>{0, 69, 32};
         },
         ScriptErrorCode::BadOffsets, "tabella dei livelli"},
        {"level offset past the level area",
         [](ScriptFixture& f) {
             f.levelOffsets = std::vector<int>{0, 32, 200};
         },
         ScriptErrorCode::BadOffsets, "oltre la fine"},
        {"file-name length past the end of the file",
         [](ScriptFixture& f) { f.fileNamesLength = 2000; }, ScriptErrorCode::Truncated,
         "(2 nomi file in 2000 byte, 3 livelli in 132 byte) ne annuncia almeno 2198: finisce "
         "dentro i nomi file."},
        {"level-area length past the end of the file",
         [](ScriptFixture& f) { f.levelsLength = 2000; }, ScriptErrorCode::Truncated,
         "(2 nomi file in 23 byte, 3 livelli in 2000 byte) ne annuncia almeno 2089: finisce "
         "dentro i blocchi dei livelli."},
        {"level-area length over 32767", [](ScriptFixture& f) { f.levelsLength = 0x8000; },
         ScriptErrorCode::BadHeader, "32767"},
        {"file-name length over 32767", [](ScriptFixture& f) { f.fileNamesLength = 0xFFFF; },
         ScriptErrorCode::BadHeader, "32767"},
        {"an offset that cuts a level short",
         [](ScriptFixture& f) {
             // The title block is 32 bytes and its 0x83 is the byte at index 31. With the next
             // level starting at 31 the slice holds bytes 0 to 30, without the End. The decoder
             // must stay inside the slice and not pick up the 0x83 that comes next in the file.
             f.levelOffsets = std::vector<int>{0, 31, 69};
         },
         ScriptErrorCode::MissingEnd, "livello 0"},
        {"a level without End", [](ScriptFixture& f) { f.blocks[2].back() = 0x00; },
         ScriptErrorCode::MissingEnd, "Error: 0x83 opcode (End-of-data) not found!"},
        {"bytes in the file-name block but no file names",
         [](ScriptFixture& f) {
             // The header promises two bytes of names with a count of 0, so no offset can hand
             // those bytes to a name. They are refused rather than dropped, as a save could not
             // put them back.
             f.fileNames = {};
             f.fileNamesLength = 2;
         },
         ScriptErrorCode::TrailingBytes, "dei nomi file è vuota"},
        // Not even the title level: the game cannot start, the editor has nothing to show.
        {"no levels", [](ScriptFixture& f) { f.blocks = {}; }, ScriptErrorCode::BadHeader,
         "offset 9: il file non contiene livelli"},
        {"bytes in the level area but no levels",
         [](ScriptFixture& f) {
             // A length of 4 with no levels gives the same error as the plain case above: the
             // level count is judged before the bytes of the area.
             f.blocks = {};
             f.levelsLength = 4;
         },
         ScriptErrorCode::BadHeader, "offset 9: il file non contiene livelli"},
        {"more than eight language names",
         [](ScriptFixture& f) {
             // The reader takes up to eight names. The ninth does not start like an extension
             // block, so it cannot be kept as the rest of one and the file is refused.
             f.languageNames = {"A\0"s, "B\0"s, "C\0"s, "D\0"s, "E\0"s,
                                "F\0"s, "G\0"s, "H\0"s, "I\0"s};
         },
         ScriptErrorCode::TrailingBytes, "ottavo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so the change made by one does not reach the next.
        ScriptFixture fixture;
        c.change(fixture);
        const std::string message =
            errorOf([&] { readScriptPair(fixture.build(), kLanguage); }, c.code);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// A file cut before its language-file names is refused, saying that it is cut short,
// how long it is and inside which part it ends; one cut inside the names keeps the names
// read so far, and tells of a last name without its zero.
TEST(ScriptRead, ATruncatedFileIsRefusedAsCutShortUntilTheLanguageNamesAndThenKeepsTheNamesRead) {
    const ScriptFixture fixture;
    const Bytes file = fixture.build();
    const std::size_t namesAt = fixture.languageNamesAt();
    struct Part {
        std::size_t end; // where the part ends in the whole file
        std::string what;
    };
    // Each end is the sum of the parts so far: 56, + 4 for two name offsets, + 23 for the names, +
    // 6 for three level offsets, + 132 for the blocks. A size equal to an end belongs to the next
    // part: a file of 60 bytes has its whole name table and ends inside the names.
    const std::vector<Part> parts = {
        {56, "la sola intestazione ne occupa 56."},
        {60, "finisce dentro la tabella dei nomi file."},
        {83, "finisce dentro i nomi file."},
        {89, "finisce dentro la tabella dei livelli."},
        {namesAt, "finisce dentro i blocchi dei livelli."},
    };
    ASSERT_EQ(namesAt, 89u + 132u);
    // Every possible cut is tried, from the empty file up to one byte short of the whole. The cut
    // at exactly 221 is the first that is accepted: it has all the levels and no language names,
    // and gives no notice.
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        if (size < namesAt) {
            const std::string message =
                errorOf([&] { readScriptPair(cut, kLanguage); }, ScriptErrorCode::Truncated);
            EXPECT_EQ(
                message.rfind("SCRIPT.DAT troncato: ha " + std::to_string(size) + " byte, ma ", 0),
                0u)
                << message;
            // The parts are in rising order, so the first whose end lies beyond the cut is the one
            // the file ends in. The `size < namesAt` above ensures that one is found, which makes
            // the dereference below valid.
            const auto part = std::find_if(parts.begin(), parts.end(),
                                           [&](const Part& p) { return size < p.end; });
            EXPECT_TRUE(message.ends_with(part->what)) << message;
            continue;
        }
        // The names read so far, the last one possibly without its zero.
        std::vector<std::string> names;
        std::size_t lastAt = namesAt;
        for (std::size_t at = namesAt; at < size; ++at) {
            // A new name starts at the first byte of the area and after each zero; the zero itself
            // stays with the name it closes. For a cut at 236 this gives "ENGLISH.DAT" with its
            // zero (12 bytes) and "FRE", with `lastAt` at 233 and a notice of 3 bytes.
            if (at == namesAt || file[at - 1] == 0) {
                names.emplace_back();
                lastAt = at;
            }
            names.back().push_back(static_cast<char>(file[at]));
        }
        const ScriptDocument document = readScriptPair(cut, kLanguage);
        EXPECT_EQ(document.LanguageFiles, names);
        std::vector<LoadNotice> notices;
        if (!names.empty() && names.back().back() != '\0')
            notices.push_back(
                {LoadNoticeKind::CutLanguageFileName, PairFile::Script, lastAt, size - lastAt});
        EXPECT_EQ(document.LoadNotices, notices);
    }
}

// Bytes after the language-file names that start like an extension block ("NG") but are
// not a whole one are what is left of a block cut short: kept as they are, not read as
// names, told as a notice, and written back after the names.
// A language-file name may start like the extension's block ("NG"): it is still a name,
// read and written back as one, and no bytes are told as kept.
TEST(ScriptRead, LanguageFileNamesThatStartWithNGAreNames) {
    // The name is tried as the only one, in the middle and at the end, since the start of a block
    // could be looked for at any of these places.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"NGLISH.DAT\0"s},
          std::vector<std::string>{"ENGLISH.DAT\0"s, "NG.DAT\0"s, "NGLISH.DAT\0"s}}) {
        SCOPED_TRACE(names.back());
        ScriptFixture fixture;
        fixture.languageNames = names;
        const Bytes file = fixture.build();
        ScriptDocument document = readScriptPair(file, kLanguage);
        EXPECT_EQ(document.LanguageFiles, names);
        EXPECT_TRUE(document.TrailingBytes.empty());
        EXPECT_TRUE(document.LoadNotices.empty());
        EXPECT_EQ(writeScriptPair(document).script, file);
    }
}

TEST(ScriptRead, AnExtensionBlockCutShortIsKeptAfterTheNamesAndTold) {
    // The options chunk of a real block, then the end of the chunks and the trailer.
    const Bytes block = ByteBuilder()
                            .text("NG")
                            .u8s({0x05, 0x00, 0x0B, 0x80, 0x01, 0xC8, 0x00, 0x00, 0x00, 0x00})
                            .zeros(4)
                            .text("NGLE")
                            .i32(24);
    // With all eight places taken, what follows cannot be a name. The piece of a block must still
    // be told as such and not refused as a ninth name would be.
    const std::vector<std::string> eightNames = {"A\0"s, "B\0"s, "C\0"s, "D\0"s,
                                                 "E\0"s, "F\0"s, "G\0"s, "H\0"s};
    struct Case {
        std::string name;
        std::vector<std::string> languageNames;
        std::size_t kept; // bytes of the block left
    };
    // Eleven bytes of the 24 end inside the chunk after "NG"; all but the last four leave "NGLE"
    // without its size; two leave the bare "NG". In none of them can the block be found from the
    // end of the file.
    const std::vector<Case> cases = {
        {"three names, half the block", {"ENGLISH.DAT\0"s, "FRENCH.DAT\0"s, "GERMAN.DAT\0"s}, 11},
        {"one name, the block but its size", {"ENGLISH.DAT\0"s}, block.size() - 4},
        {"one name, only \"NG\"", {"ENGLISH.DAT\0"s}, 2},
        {"eight names, half the block", eightNames, 11},
        {"no names at all", {}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFixture fixture;
        fixture.languageNames = c.languageNames;
        fixture.extension.assign(block.begin(),
                                 block.begin() + static_cast<std::ptrdiff_t>(c.kept));
        const Bytes file = fixture.build();
        ScriptDocument document = readScriptPair(file, kLanguage);
        EXPECT_EQ(document.LanguageFiles, c.languageNames);
        EXPECT_EQ(document.TrailingBytes, fixture.extension);
        EXPECT_TRUE(document.ExtensionBlock.empty());
        // The notice gives the place as an offset in the whole file. The kept bytes are the last
        // ones, so it is the file size less their count, and it does not depend on how many names
        // come before.
        EXPECT_EQ(document.LoadNotices,
                  (std::vector<LoadNotice>{{LoadNoticeKind::CutExtensionBlock, PairFile::Script,
                                            file.size() - c.kept, c.kept}}));
        EXPECT_EQ(writeScriptPair(document).script, file);
        // A level added or removed leaves them as they are, at the end.
        addLevel(document);
        const Bytes saved = writeScriptPair(document).script;
        // Compared from the end backwards, because the added level moves the bytes to another
        // offset but must leave them the last ones of the file.
        EXPECT_TRUE(
            std::equal(fixture.extension.rbegin(), fixture.extension.rend(), saved.rbegin()));
        EXPECT_EQ(readScriptPair(saved, kLanguage).LanguageFiles, c.languageNames);
    }
}

// The language file's kept bytes are told too, with their place in that file; a whole
// block after them stays a block.
TEST(ScriptRead, BytesKeptAfterTheStringsAreToldWithTheirPlaceInTheLanguageFile) {
    const Bytes block = extensionBlock("\x01\x02");
    struct Case {
        std::string name;
        Bytes after;
        LoadNoticeKind kind;
        std::size_t kept;
    };
    // The block is 12 bytes long. Cut by two, it keeps 10 bytes with half a size, and all 10 are
    // told as a cut block. In the other case the whole block is found at the end, and just the
    // three bytes between the strings and it are unknown.
    const std::vector<Case> cases = {
        {"a block cut short", Bytes(block.begin(), block.end() - 2),
         LoadNoticeKind::CutExtensionBlock, block.size() - 2},
        {"other bytes before a whole block", ByteBuilder().u8s({9, 9, 9}).bytes(block),
         LoadNoticeKind::UnknownTrailingBytes, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes language = kLanguage;
        language.insert(language.end(), c.after.begin(), c.after.end());
        ScriptDocument document = readScriptPair(ScriptFixture().build(), language);
        EXPECT_EQ(document.LoadNotices, (std::vector<LoadNotice>{{c.kind, PairFile::Language,
                                                                  kLanguage.size(), c.kept}}));
        EXPECT_EQ(document.Texts.Strings.back(), "Chiave\0"s);
        EXPECT_EQ(writeScriptPair(document).language, language);
    }
    EXPECT_TRUE(read(ScriptFixture()).LoadNotices.empty());
}

struct RoundTripCase {
    std::string name;
    std::function<void(ScriptFixture&)> change;
    Bytes language;
};

TEST(ScriptWrite, AFileInTheEditorsOwnLayoutComesBackByteForByte) {
    // The payloads in this table are plain text, not lists of chunks. A block found by its trailer
    // must be carried through a load and a save even if its contents cannot be taken apart.
    const Bytes languageWithBlock =
        languageFile({"Titoli\0"s, "Karnak\0"s, "Tempio\0"s}, extensionBlock("lang"));
    const std::vector<RoundTripCase> cases = {
        {"three language names", [](ScriptFixture&) {}, kLanguage},
        {"eight language names",
         [](ScriptFixture& f) {
             f.languageNames = {"A.DAT\0"s, "B.DAT\0"s, "C.DAT\0"s, "D.DAT\0"s,
                                "E.DAT\0"s, "F.DAT\0"s, "G.DAT\0"s, "H.DAT\0"s};
         },
         kLanguage},
        {"last language name without its zero",
         [](ScriptFixture& f) {
             // The missing zero must come back missing: the writer puts out the names as they were
             // read and does not close the last one.
             f.languageNames = {"ENGLISH.DAT\0"s, "GERMAN"s};
         },
         kLanguage},
        {"no language names", [](ScriptFixture& f) { f.languageNames.clear(); }, kLanguage},
        {"extension blocks in both files",
         [](ScriptFixture& f) { f.extension = extensionBlock("script\0\xFF"s); },
         languageWithBlock},
        {"extension block after a name without its zero",
         [](ScriptFixture& f) {
             // Nothing separates "ITALIAN" from the "NG" after it. The name ends correctly because
             // the block is measured from the end of the file first, and the names are read from
             // what is left before it.
             f.languageNames = {"ENGLISH.DAT\0"s, "ITALIAN"s};
             f.extension = extensionBlock("x");
         },
         languageWithBlock},
        {"title with options and a file name",
         [](ScriptFixture& f) { f.blocks[0] = titleBlock(0x0004, 1, 2); }, kLanguage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFixture fixture;
        c.change(fixture);
        const Bytes script = fixture.build();
        ScriptDocument document = readScriptPair(script, c.language);
        EXPECT_EQ(document.LanguageFiles, fixture.languageNames);
        EXPECT_EQ(document.ExtensionBlock, fixture.extension);
        const ScriptPairBytes saved = writeScriptPair(document);
        EXPECT_EQ(saved.script, script);
        EXPECT_EQ(saved.language, c.language);
    }
}

TEST(ScriptWrite, SpareFieldsAndFillerAreWrittenAsZerosAndLengthsRecomputed) {
    ScriptFixture loaded;
    loaded.filler = 0x77;
    loaded.extensions[3] = "ABCDE";
    loaded.extensions[7] = "\xFF\xFF\xFF\xFF\xFF"s;
    loaded.fileNames = {"DATA\\TITLE\0"s, "DATA\\KARNAK01\0"s, "DATA\\CITY01\0"s};
    ScriptDocument document = read(loaded);
    document.Header.FileNamesLength = 1; // stale values the save must not trust
    document.Header.LevelsLength = 2;
    // These tables are wrong on purpose: all entries are equal and none starts at 0, so a save
    // that copied them would write a file the reader refuses.
    document.FileNameOffsets = {7, 7, 7};
    document.LevelOffsets = {9, 9, 9};

    const Bytes written = writeScriptPair(document).script;
    // What is expected is the same fixture with the filler and the two spare fields cleared. Its
    // `build` computes lengths and offsets on its own, so it checks the writer's sums as well.
    ScriptFixture expected = loaded;
    expected.filler = 0;
    expected.extensions[3] = expected.extensions[7] = "\0\0\0\0\0"s;
    EXPECT_EQ(written, expected.build());

    // The layout fields, one by one.
    ASSERT_GE(written.size(), 62u);
    const auto word = [&](std::size_t at) {
        // Words are stored low byte first. The highest one read below is at 60 and needs bytes 60
        // and 61, hence the check for 62 above.
        return written[at] | (written[at + 1] << 8);
    };
    EXPECT_EQ(word(2), 0);
    EXPECT_EQ(written[11], 0);
    EXPECT_EQ(word(12), 37);
    EXPECT_EQ(word(14), 32 + 37 + 33 + 15 + 15);
    EXPECT_EQ(word(56), 0);
    EXPECT_EQ(word(58), 11);
    EXPECT_EQ(word(60), 25);
    // A save puts the values it computed back into the document, so the wrong ones set above are
    // gone afterwards. This is what lets a caller go on working with the document without loading
    // the file again.
    EXPECT_EQ(document.Header.FileNamesLength, 37);
    EXPECT_EQ(document.Header.LevelsLength, 132);
    EXPECT_EQ(document.FileNameOffsets, (std::vector<std::int16_t>{0, 11, 25}));
    EXPECT_EQ(document.LevelOffsets, (std::vector<std::int16_t>{0, 32, 69}));
    ASSERT_EQ(document.LevelBlocks.size(), 3u);
    EXPECT_EQ(document.LevelBlocks[1], loaded.blocks[1]);
}

TEST(ScriptWrite, UnnamedLevelOptionBitsSurviveALoadAndASave) {
    ScriptDocument document = read(ScriptFixture{});
    ASSERT_EQ(document.Levels[0].Info.Flags, 0x2022);
    ASSERT_EQ(document.Levels[1].Info.Flags, 0x2022);
    const ScriptPairBytes saved = writeScriptPair(document);
    const ScriptDocument again = readScriptPair(saved.script, saved.language);
    EXPECT_EQ(again.Levels[0].Info.Flags, 0x2022);
    EXPECT_EQ(again.Levels[1].Info.Flags, 0x2022);
}

TEST(ScriptWrite, ASavedDocumentReadsBackTheSame) {
    ScriptDocument document = read(ScriptFixture{});
    // Edits as the panels make them: objects in any order, attributes, texts.
    auto& objects = document.Levels[1].Objects;
    // Examine, Puzzle, PickupCombo is not the order a load gives, so this list shows whether a
    // save changes it. The -1 in the Puzzle checks that a negative value survives.
    objects.push_back({ObjectKind::Examine, 3, 2, 0, {1, 0, 0, 0, 0, 0}});
    objects.push_back({ObjectKind::Puzzle, 12, 1, 0, {-1, 0, 0, 0, 0, 0}});
    objects.push_back({ObjectKind::PickupCombo, 4, 0, 2, {}});
    document.Levels[0].FMV = 5;
    document.Levels[1].LegendEx = true;
    document.Levels[1].Legend = 2;
    document.Levels[2].ResidentCuts = {{4, 1}, {2, 9}};
    // The name adds 9 bytes to the 23, which moves everything behind the names. The text below
    // grows from 7 to 17 bytes, so the string after it starts at 31 instead of 21. Both files must
    // have their tables computed anew to read back.
    document.FileNames.push_back("DATA\\NEW\0"s);
    document.Texts.Strings[2] = "Tempio di Karnak\0"s;
    // A copy, while `objects` is a reference into the document: it still holds the order from
    // before the save.
    const auto listBeforeSave = objects;

    const ScriptPairBytes saved = writeScriptPair(document);
    EXPECT_EQ(document.Levels[1].Objects, listBeforeSave); // a save does not regroup the list

    const ScriptDocument again = readScriptPair(saved.script, saved.language);
    // A load groups the list by kind; the rest reads back as saved.
    for (auto& level : document.Levels)
        level.Objects = flattenObjects(level);
    ScriptDocument expected = document;
    expected.LevelBlocks.clear();    // filled by a save only
    expected.Levels[0].FMVEx = true; // the FMV set above was written, so it is read as present
    expectSameDocument(again, expected);
}

struct RefusalCase {
    std::string name;
    std::function<void(ScriptDocument&)> change;
    ScriptErrorCode code;
    std::vector<std::string> message; // parts the description must hold
};

// A level whose list fills 66 item slots: a block of 33 + 66 * 15 = 1023 bytes.
LevelRecord bigLevel() {
    LevelRecord level;
    // Five kinds with 13 items each and one PickupCombo make 66. Thirteen is as many as a kind can
    // hold here, as 14 are refused below, so the size is reached without filling a table too far.
    // The last number of an item is its part, 1 here: a combo with part 0 has no opcode.
    for (const auto kind : {ObjectKind::Key, ObjectKind::Puzzle, ObjectKind::Pickup,
                            ObjectKind::KeyCombo, ObjectKind::PuzzleCombo})
        for (int i = 0; i < 13; ++i)
            level.Objects.push_back({kind, 1, 0, 1, {}});
    level.Objects.push_back({ObjectKind::PickupCombo, 1, 0, 1, {}});
    return level;
}

TEST(ScriptWrite, ARefusedSaveLeavesTheWholeDocumentUnchanged) {
    const std::vector<RefusalCase> cases = {
        {"14 Puzzles in level 2",
         [](ScriptDocument& d) {
             // The items are identical, which is enough, as each one takes a place in the table
             // whatever its number.
             d.Levels[2].Objects.assign(14, {ObjectKind::Puzzle, 1, 0, 0, {}});
         },
         ScriptErrorCode::TableFull,
         {"Il livello 2", "Puzzle"}},
        {"5 Examines in level 1",
         [](ScriptDocument& d) {
             d.Levels[1].Objects.assign(5, {ObjectKind::Examine, 1, 0, 0, {}});
         },
         ScriptErrorCode::TableFull,
         {"Il livello 1", "Examine"}},
        {"an item without an opcode",
         [](ScriptDocument& d) {
             d.Levels[2].Objects.push_back({ObjectKind::KeyCombo, 1, 0, 0, {}});
         },
         ScriptErrorCode::NoOpcode,
         {"Il livello 2", "KeyCombo"}},
        {"resident cut with ID 5",
         [](ScriptDocument& d) {
             d.Levels[1].ResidentCuts = {{1, 3}, {5, 4}};
         },
         ScriptErrorCode::NoOpcode,
         {"Il livello 1"}},
        {"a block over 1025 bytes",
         [](ScriptDocument& d) {
             // The level starts at 1023 bytes, just under the limit, with its tables still valid.
             // The two Examines take it over 1025, and they fit their own table, so the error is
             // the length of the block and not a full table.
             d.Levels[2] = bigLevel();
             for (int i = 0; i < 2; ++i)
                 d.Levels[2].Objects.push_back({ObjectKind::Examine, 1, 0, 0, {}});
         },
         ScriptErrorCode::BlockTooLong,
         {"Il livello 2"}},
        {"level blocks over 32767 bytes",
         [](ScriptDocument& d) { d.Levels.resize(40, bigLevel()); },
         ScriptErrorCode::ValueOutOfRange,
         {"32767"}},
        {"file names over 32767 bytes",
         [](ScriptDocument& d) {
             // Each name is 20001 bytes with its zero and would fit alone. Together with the 23
             // bytes already there they make 40025, so it is the sum that must be checked before
             // it goes into a 16-bit length.
             d.FileNames.push_back(std::string(20000, 'x') + '\0');
             d.FileNames.push_back(std::string(20000, 'y') + '\0');
         },
         ScriptErrorCode::ValueOutOfRange,
         {"32767"}},
        {"more than 255 levels",
         [](ScriptDocument& d) { d.Levels.resize(256); },
         ScriptErrorCode::TableFull,
         {"256"}},
        {"more than 255 file names",
         [](ScriptDocument& d) { d.FileNames.resize(256, "A\0"s); },
         ScriptErrorCode::TableFull,
         {"256"}},
        {"more than eight language names",
         [](ScriptDocument& d) { d.LanguageFiles.resize(9, "X.DAT\0"s); },
         ScriptErrorCode::TableFull,
         {"9"}},
        {"a string group over 32767 bytes",
         [](ScriptDocument& d) { d.Texts.Strings[0] = std::string(32768, 'x') + '\0'; },
         ScriptErrorCode::ValueOutOfRange,
         {"32767"}},
    };
    // With an extension block whose control record a successful save would rewrite.
    ScriptFixture fixture;
    // The 3 matches the three levels of the fixture, so the block is in step with the document
    // before each change.
    fixture.extension = joinExtensionBlock(test::compiledChunks(3, fixture.flags));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDocument document = read(fixture);
        writeScriptPair(document); // fills the derived members the refusal must not touch
        // A value the save would compute anew, and below it options that differ from the loaded
        // 0x000F and would be copied into the control record. If a refused save had already stored
        // part of its results, the comparison at the end would find them.
        document.Texts.GenericLength = 1;
        document.Header.Flags = 0x0086;
        c.change(document);
        // Taken after the change, because it is the changed document, wrong value included, that
        // must come out of the refusal as it went in.
        const ScriptDocument before = document;
        const std::string message = errorOf([&] { writeScriptPair(document); }, c.code);
        for (const auto& part : c.message)
            EXPECT_NE(message.find(part), std::string::npos) << message;
        expectSameDocument(document, before);
    }
}

// The decrypted control record of a SCRIPT.DAT's extension block.
Bytes controlRecordOf(const Bytes& script) {
    // The block is the end of the file, so its size alone locates it. For a file without one the
    // size is 0 and the span empty, which ends in the failure below.
    const auto block = std::span(script).last(extensionBlockSize(script));
    const auto chunks = splitExtensionBlock(block);
    if (!chunks || !findControlRecord(*chunks)) {
        ADD_FAILURE() << "no control record";
        return {};
    }
    // The cipher undoes itself: the function that scrambles a plain record also gives it back, so
    // the same call serves both ways.
    return cipherControlRecord((*chunks)[*findControlRecord(*chunks)].Data);
}

TEST(ScriptWrite, TheControlRecordFollowsTheLevelCountAndTheOptions) {
    ScriptFixture fixture;
    fixture.extension = joinExtensionBlock(test::compiledChunks(3, fixture.flags));
    ScriptDocument document = read(fixture);
    addLevel(document);
    // The options take a word in the header but a byte in the control record: 0x0186 is saved
    // there as 0x86. The high byte is set to show that it is left out and does not spill into the
    // next field.
    document.Header.Flags = 0x0186;

    const ScriptPairBytes saved = writeScriptPair(document);
    const Bytes record = controlRecordOf(saved.script);
    Bytes expected = test::plainControlRecord(4, 0x86, 0);
    EXPECT_EQ(record, expected);
    // The block written is the document's block from now on, like the other derived data.
    const ScriptDocument reread = readScriptPair(saved.script, saved.language);
    EXPECT_EQ(reread.ExtensionBlock, document.ExtensionBlock);
    // Saving again gives the same bytes, so the update of the control record starts from the
    // current state and does not pile up on the last one.
    EXPECT_EQ(writeScriptPair(document).script, saved.script);
}

// A compiler run again over its own SCRIPT.DAT may append its block again: the file
// then ends with several whole blocks. The game reads the last (found from the trailer);
// the earlier ones are kept before it, told as whole blocks, and written back unchanged.
TEST(ScriptRead, EarlierWholeBlocksAreKeptBeforeTheLastAndToldAsSuch) {
    ScriptFixture fixture;
    // These blocks say 2 levels and other options, against 3 levels in the file. They are accepted
    // all the same, since just the last block has to agree with the file, and a mix-up between
    // them would show in the comparisons below.
    const Bytes older = joinExtensionBlock(test::compiledChunks(2, 0x01));
    const Bytes last = joinExtensionBlock(test::compiledChunks(3, fixture.flags));
    Bytes earlier = older;
    earlier.insert(earlier.end(), older.begin(), older.end());
    fixture.extension = earlier;
    fixture.extension.insert(fixture.extension.end(), last.begin(), last.end());
    const Bytes file = fixture.build();

    ScriptDocument document = readScriptPair(file, kLanguage);
    EXPECT_EQ(document.ExtensionBlock, last);
    EXPECT_EQ(document.TrailingBytes, earlier);
    ASSERT_EQ(document.LoadNotices.size(), 1u);
    const LoadNotice& notice = document.LoadNotices.front();
    EXPECT_EQ(notice.Kind, LoadNoticeKind::EarlierExtensionBlocks);
    EXPECT_EQ(notice.Blocks, 2u);
    EXPECT_EQ(notice.Offset, file.size() - last.size() - earlier.size());
    // The kept blocks are whole, so the message must not use the wording for a block that was cut
    // short.
    EXPECT_EQ(render(messageOf(notice, "SCRIPT.DAT"), Language::Italian).find("troncat"),
              std::string::npos);
    EXPECT_EQ(writeScriptPair(document).script, file);

    // An edit follows in the last block only.
    addLevel(document);
    const Bytes saved = writeScriptPair(document).script;
    EXPECT_EQ(controlRecordOf(saved), test::plainControlRecord(4, fixture.flags, 0));
    // The search gives the end of `saved` when the bytes are not found. They are looked for
    // anywhere in the file, because the added level has moved them.
    EXPECT_NE(std::ranges::search(saved, earlier).begin(), saved.end());
    EXPECT_EQ(readScriptPair(saved, kLanguage).TrailingBytes, earlier);
}

// `file` with its first 64 bytes scrambled, as the extension's compiler leaves them.
Bytes withScrambledHeader(Bytes file) {
    // The file is a copy and is changed in place. It must have at least `kEncryptedHeaderSize`
    // bytes, as `first` with a fixed size does not check; the fixture's files, with 221 bytes
    // before the extension, are long enough.
    encryptClassicHeader(std::span(file).first<kEncryptedHeaderSize>());
    return file;
}

// A file whose block's Settings byte has bit 0x08 is read through its unscrambled
// header and saved with it scrambled again; without the bit the header is read as it is.
TEST(ScriptRead, AHeaderScrambledByTheExtensionReadsLikeThePlainOne) {
    struct Case {
        std::string name;
        int settings;
        bool scrambled;
    };
    // 0xFF and 0xF7 differ in the bit 0x08 alone. The pair shows that this bit decides by itself
    // and that the other seven neither turn the scrambling on nor off.
    const std::vector<Case> cases = {
        {"Settings 0x08", 0x08, true},
        {"every Settings bit", 0xFF, true},
        {"every Settings bit but 0x08", 0xF7, false},
    };
    ScriptFixture plainFixture;
    plainFixture.extension = joinExtensionBlock(test::compiledChunks(3, plainFixture.flags));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFixture fixture;
        fixture.extension = joinExtensionBlock(test::compiledChunks(3, fixture.flags, c.settings));
        const Bytes file = c.scrambled ? withScrambledHeader(fixture.build()) : fixture.build();
        ScriptDocument document = readScriptPair(file, kLanguage);
        ScriptDocument expected = read(plainFixture);
        // The block is the one part that may differ from the plain file, as it holds the Settings
        // byte. Everything read from the header must be equal.
        expected.ExtensionBlock = fixture.extension;
        expectSameDocument(document, expected);

        const ScriptPairBytes saved = writeScriptPair(document);
        EXPECT_EQ(saved.script, file);
        EXPECT_EQ(saved.language, kLanguage);
    }
}

// Edits that move the bytes of the first 64 (options, level count, file-name lengths and
// offsets) are saved scrambled: the classic part unscrambled is what the same edits save
// with a plain header, and it reads back as the edited document.
TEST(ScriptWrite, AnEditedDocumentKeepsItsHeaderScrambled) {
    ScriptFixture fixture;
    fixture.extension = joinExtensionBlock(test::compiledChunks(3, fixture.flags, 0x08));
    ScriptFixture plainFixture;
    plainFixture.extension = joinExtensionBlock(test::compiledChunks(3, plainFixture.flags));
    // The same edits go to both documents, so that the two saves can differ in the scrambling and
    // in the block alone. The new title name is one byte longer, which moves the second name's
    // offset from 11 to 12, inside the first 64 bytes: 56 of header, 4 of name offsets and 4 of
    // the first name.
    const auto edit = [](ScriptDocument& document) {
        document.Header.Flags = 0x0086;
        document.FileNames[0] = "DATA\\TITOLI\0"s;
        document.Texts.Strings[1] = "Karnak di notte\0"s;
        removeLevel(document, 2);
    };
    ScriptDocument document = readScriptPair(withScrambledHeader(fixture.build()), kLanguage);
    ScriptDocument plainDocument = read(plainFixture);
    edit(document);
    edit(plainDocument);

    const ScriptPairBytes saved = writeScriptPair(document);
    const ScriptPairBytes plainSaved = writeScriptPair(plainDocument);
    EXPECT_EQ(saved.language, plainSaved.language);
    ASSERT_TRUE(headerIsEncrypted(document.ExtensionBlock));
    // The block is left out of the comparison because the two Settings bytes differ. Scrambling
    // does not change the length, so both parts before the block have the same size.
    const std::size_t classicSize = saved.script.size() - document.ExtensionBlock.size();
    ASSERT_EQ(classicSize, plainSaved.script.size() - plainDocument.ExtensionBlock.size());
    Bytes unscrambled(saved.script.begin(),
                      saved.script.begin() + static_cast<std::ptrdiff_t>(classicSize));
    // This makes sure that the header was in fact saved scrambled. Without it, the test would not
    // tell a wrongly plain header from a fault in the unscrambling below.
    EXPECT_FALSE(
        std::equal(unscrambled.begin(), unscrambled.begin() + 64, plainSaved.script.begin()));
    decryptClassicHeader(std::span(unscrambled).first<kEncryptedHeaderSize>());
    // The whole part before the block is compared, not just the 64 bytes, which also shows that
    // nothing beyond them was scrambled.
    EXPECT_TRUE(std::equal(unscrambled.begin(), unscrambled.end(), plainSaved.script.begin()));

    const ScriptDocument reread = readScriptPair(saved.script, saved.language);
    ScriptDocument expected = document;
    for (auto& level : expected.Levels)
        level.Objects = flattenObjects(level);
    expected.LevelBlocks.clear(); // filled by a save only
    expectSameDocument(reread, expected);
    EXPECT_EQ(reread.Header.Flags, 0x0086);
    EXPECT_EQ(reread.Levels.size(), 2u);
}

// The scrambled part is 64 bytes: a file that ends before them is cut short, whatever
// its first bytes would say once unscrambled.
TEST(ScriptRead, AScrambledHeaderThatEndsBefore64BytesIsRefusedAsCutShort) {
    ScriptFixture fixture;
    const Bytes whole = fixture.build();
    const Bytes block = joinExtensionBlock(test::compiledChunks(3, fixture.flags, 0x08));
    // 56 and 60 are the telling sizes: a plain header would be complete there and the error would
    // be about a later part. A scrambled one needs all 64 bytes before anything in it can be read.
    for (const std::size_t size : {0u, 3u, 55u, 56u, 60u, 63u}) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        // The first bytes are left plain, because the file must be refused by its length before
        // they are used. The size in the message counts the bytes before the block, not those of
        // the whole file.
        const Bytes file = ByteBuilder().bytes(std::span(whole).first(size)).bytes(block);
        const std::string message =
            errorOf([&] { readScriptPair(file, kLanguage); }, ScriptErrorCode::Truncated);
        EXPECT_EQ(message.rfind("SCRIPT.DAT incompleto: prima del blocco dell'estensione NG ha " +
                                    std::to_string(size) + " byte, ma ",
                                0),
                  0u)
            << message;
        EXPECT_TRUE(message.ends_with("la sola intestazione ne occupa 64.")) << message;
    }
}

TEST(ScriptWrite, AnExtensionBlockThatDoesNotSplitRefusesLevelChangesAndIsSavedAsItIs) {
    ScriptFixture fixture;
    // A control record whose size runs past the end of the block; its bytes would say
    // 2 levels and Settings 0x08 if it were read.
    Bytes record = cipherControlRecord(test::plainControlRecord(2, 0, 0x08));
    // A chunk's size counts words, with the size and the tag included. The 40 written here would
    // mean 80 bytes, in a block that is 58 bytes long as its trailer says: 2 + 4 + 40 + 4 + 8. The
    // trailer is right, so the block is found, but it cannot be split into chunks.
    fixture.extension = ByteBuilder()
                            .text("NG")
                            .i16(40)
                            .i16(ExtensionTag::Control)
                            .bytes(record)
                            .i16(0)
                            .i16(0)
                            .text("NGLE")
                            .i32(2 + 4 + 40 + 4 + 8);
    // The fixture's header is plain, and the read works although the record's bytes have the bit
    // 0x08: a record that cannot be reached through the chunks has no say in how the header is
    // read.
    ScriptDocument document = read(fixture);
    const ScriptDocument before = document;
    // A level change must also change the block's level chunks, which is impossible when they
    // cannot be told apart. It is refused before the document is touched, as the comparison below
    // checks.
    errorOf([&] { addLevel(document); }, ScriptErrorCode::ExtensionLevelsOutOfStep);
    errorOf([&] { removeLevel(document, 1); }, ScriptErrorCode::ExtensionLevelsOutOfStep);
    expectSameDocument(document, before);

    // Changed options do not stop the save, unlike a level change: the header gets them, and the
    // block goes out with its old bytes because there is no control record to update.
    document.Header.Flags = 0x0086;
    const Bytes script = writeScriptPair(document).script;
    ASSERT_GE(script.size(), fixture.extension.size());
    EXPECT_TRUE(std::equal(fixture.extension.rbegin(), fixture.extension.rend(), script.rbegin()));
}

} // namespace
} // namespace quillmark
