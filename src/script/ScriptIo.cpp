#include "script/ScriptIo.h"

#include "script/ByteStream.h"
#include "script/ExtensionBlock.h"
#include "script/HeaderCipher.h"
#include "script/LanguageFile.h"
#include "script/LevelBlock.h"
#include "script/ObjectList.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace quillmark {
namespace {

using detail::ByteReader;
using detail::ByteWriter;

constexpr MessageId kLabel = MessageId::ScriptDatFile;
constexpr std::size_t kSpareExtensionSize = 5;
constexpr std::size_t kHeaderSize = 56; // up to the file-name offset table
constexpr auto kMaxLength = static_cast<std::size_t>(kMaxOffset);

// Reads an int16 offset or length that must lie in 0..32767; `overMax` says which
// one is over it.
std::int16_t readLength(ByteReader& in, MessageId overMax) {
    const std::int16_t value = in.i16();
    if (value < 0)
        in.fail(ScriptErrorCode::BadHeader,
                {overMax, {static_cast<std::uint16_t>(value), kMaxOffset}}, 2);
    return value;
}

std::vector<std::int16_t> readOffsetTable(ByteReader& in, std::size_t count) {
    std::vector<std::int16_t> offsets(count);
    for (auto& offset : offsets)
        offset = in.i16();
    return offsets;
}

// The offsets must cut a block of `blockSize` bytes into consecutive pieces: the
// first at 0, each not before the previous, none past the end. The game and the
// reader take the pieces one after the other, so nothing else reads right.
void checkOffsets(const std::vector<std::int16_t>& offsets, std::size_t blockSize,
                  std::size_t tableAt, MessageId table) {
    const auto fail = [&](ScriptErrorCode code, std::size_t at, Message fault) {
        throw ScriptError(code, detail::atOffset({kLabel, {}}, at, std::move(fault)));
    };
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const int offset = offsets[i];
        const Message name{table, {}};
        if (i == 0 && offset != 0)
            fail(ScriptErrorCode::BadOffsets, tableAt + 2 * i,
                 {MessageId::TableOffsetNotZero, {name, i, offset}});
        else if (i > 0 && offset < offsets[i - 1])
            fail(ScriptErrorCode::BadOffsets, tableAt + 2 * i,
                 {MessageId::TableOffsetBelowPrevious, {name, i, offset, offsets[i - 1]}});
        else if (static_cast<std::size_t>(offset) > blockSize)
            fail(ScriptErrorCode::BadOffsets, tableAt + 2 * i,
                 {MessageId::TableOffsetPastEnd, {name, i, offset, blockSize}});
    }
    // With no entries, nothing owns the block's bytes: a save would lose them.
    if (offsets.empty() && blockSize != 0)
        fail(ScriptErrorCode::TrailingBytes, tableAt,
             {MessageId::TableEmptyButBlock, {Message{table, {}}, blockSize}});
}

// The bytes from offsets[i] to the next offset, or to the block's end for the last.
std::span<const std::uint8_t> piece(std::span<const std::uint8_t> block,
                                    const std::vector<std::int16_t>& offsets, std::size_t i) {
    const auto begin = static_cast<std::size_t>(offsets[i]);
    const auto end =
        i + 1 < offsets.size() ? static_cast<std::size_t>(offsets[i + 1]) : block.size();
    return block.subspan(begin, end - begin);
}

// Whether `bytes` start like an extension block ("NG").
bool startsLikeExtensionBlock(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'N' && bytes[1] == 'G';
}

// Whether `bytes` start with "NG" and the header of a first chunk: a size under 256
// words (its high byte 0) and an extension tag (0x80xx). No language-file name starts
// so: a name that ends after three bytes cannot end in ".DAT".
bool startsWithChunkHeader(std::span<const std::uint8_t> bytes) {
    return startsLikeExtensionBlock(bytes) && bytes.size() >= 6 && bytes[3] == 0 &&
           bytes[5] == 0x80;
}

// Whether `bytes` read as the rest of the language-file names: at most `room` names,
// each ending with its zero, the last one at the end of the bytes.
bool areWholeNames(std::span<const std::uint8_t> bytes, std::size_t room) {
    if (bytes.empty() || bytes.back() != 0)
        return false;
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), std::uint8_t{0})) <=
           room;
}

// Up to eight zero-terminated names; the last one may lack its zero when the bytes
// run out. Each is kept exactly as read. Where the rest starts like an extension block
// ("NG") with its first chunk's header, or with bytes that are not names ending the
// file, it is the rest of a block whose end was cut off: it goes into `trailing` as it
// is, so that it is neither made into names nor lost. (A name may well start with
// "NG", "NGLISH.DAT" say.)
std::vector<Text> readLanguageFileNames(ByteReader& in, std::vector<std::uint8_t>& trailing) {
    std::vector<Text> names;
    const auto cutBlockFollows = [&] {
        return startsWithChunkHeader(in.rest()) ||
               (startsLikeExtensionBlock(in.rest()) &&
                !areWholeNames(in.rest(), kMaxLanguageFiles - names.size()));
    };
    while (!in.atEnd() && names.size() < kMaxLanguageFiles) {
        if (cutBlockFollows())
            break;
        Text name;
        std::uint8_t c = 0;
        do {
            c = in.u8();
            name.push_back(static_cast<char>(c));
        } while (c != 0 && !in.atEnd());
        names.push_back(std::move(name));
    }
    if (!in.atEnd() && startsLikeExtensionBlock(in.rest())) {
        const auto kept = in.take(in.remaining());
        trailing.assign(kept.begin(), kept.end());
    }
    if (!in.atEnd())
        in.fail(ScriptErrorCode::TrailingBytes,
                {MessageId::BytesAfterLanguageFileNames, {in.remaining()}});
    return names;
}

// Bytes kept at the end of a file, told as a notice; nothing when there are none.
std::optional<LoadNotice> trailingNotice(PairFile file, std::span<const std::uint8_t> trailing,
                                         std::size_t offset) {
    if (trailing.empty())
        return std::nullopt;
    if (const std::size_t blocks = wholeBlockCount(trailing); blocks > 0)
        return LoadNotice{LoadNoticeKind::EarlierExtensionBlocks, file, offset, trailing.size(),
                          blocks};
    return LoadNotice{startsLikeExtensionBlock(trailing) ? LoadNoticeKind::CutExtensionBlock
                                                         : LoadNoticeKind::UnknownTrailingBytes,
                      file, offset, trailing.size()};
}

// Where each part of SCRIPT.DAT ends, after the header, as its header gives them.
struct ScriptLayout {
    std::size_t fileNameTableEnd, fileNamesEnd, levelTableEnd, levelsEnd;
};

// What a file that ends at `size` was cut inside of.
Message partAt(const ScriptLayout& layout, std::size_t size) {
    if (size < layout.fileNameTableEnd)
        return {MessageId::PartFileNameTable, {}};
    if (size < layout.fileNamesEnd)
        return {MessageId::PartFileNames, {}};
    if (size < layout.levelTableEnd)
        return {MessageId::PartLevelTable, {}};
    return {MessageId::PartLevelBlocks, {}};
}

ScriptDocument readScript(std::span<const std::uint8_t> bytes) {
    ScriptDocument document;
    const std::size_t extensionSize = extensionBlockSize(bytes);
    const auto extension = bytes.last(extensionSize);
    document.ExtensionBlock.assign(extension.begin(), extension.end());

    // Everything before the block. A file that ends before what its header announces
    // says so first, whatever else is wrong with the part it still has; only the second
    // header word comes before, since it tells a file that is no SCRIPT.DAT at all.
    const auto stored = bytes.first(bytes.size() - extensionSize);
    const bool beforeBlock = extensionSize != 0;
    const auto cutShortBy = [&](Message what) {
        return ScriptError(ScriptErrorCode::Truncated,
                           detail::cutShort(kLabel, stored.size(), beforeBlock, std::move(what)));
    };
    // A header scrambled by the extension's compiler is read from an unscrambled copy.
    std::vector<std::uint8_t> unscrambled;
    if (headerIsEncrypted(extension)) {
        if (stored.size() < kEncryptedHeaderSize)
            throw cutShortBy({MessageId::CutHeaderAlone, {kEncryptedHeaderSize}});
        unscrambled.assign(stored.begin(), stored.end());
        decryptClassicHeader(std::span(unscrambled).first<kEncryptedHeaderSize>());
    }
    const auto classic = unscrambled.empty() ? stored : std::span<const std::uint8_t>(unscrambled);
    ByteReader in(classic, kLabel);
    ScriptHeader& header = document.Header;
    const bool notAScript = classic.size() >= 4 && (classic[2] != 0 || classic[3] != 0);
    if (classic.size() < kHeaderSize && !notAScript)
        throw cutShortBy({MessageId::CutHeaderAlone, {kHeaderSize}});
    header.Flags = in.i16();
    if (const std::int16_t reserved = in.i16(); reserved != 0)
        in.fail(ScriptErrorCode::BadHeader,
                {MessageId::HeaderSecondWordNotZero, {static_cast<std::uint16_t>(reserved)}}, 2);
    header.FrameRate = in.i32();
    header.Security = in.u8();
    const std::size_t levelCount = in.u8();
    // Level 0 is the title screen: the game cannot start without it, and the editor
    // has nothing to show.
    if (levelCount == 0)
        in.fail(ScriptErrorCode::BadHeader, {MessageId::HeaderNoLevels, {}}, 1);
    const std::size_t fileNameCount = in.u8();
    in.u8(); // filler
    header.FileNamesLength = readLength(in, MessageId::FileNamesLengthOverMax);
    header.LevelsLength = readLength(in, MessageId::LevelsLengthOverMax);

    ExtensionSet& ext = document.Extensions;
    ext.PSXLevel = in.array<5>();
    ext.PSXFMV = in.array<5>();
    ext.PSXCut = in.array<5>();
    in.take(kSpareExtensionSize);
    ext.PCLevel = in.array<5>();
    ext.PCFMV = in.array<5>();
    ext.PCCut = in.array<5>();
    in.take(kSpareExtensionSize);

    const std::size_t fileNameTableAt = in.fileOffset();
    ScriptLayout layout{};
    layout.fileNameTableEnd = fileNameTableAt + 2 * fileNameCount;
    layout.fileNamesEnd =
        layout.fileNameTableEnd + static_cast<std::size_t>(header.FileNamesLength);
    layout.levelTableEnd = layout.fileNamesEnd + 2 * levelCount;
    layout.levelsEnd = layout.levelTableEnd + static_cast<std::size_t>(header.LevelsLength);
    if (classic.size() < layout.levelsEnd)
        throw cutShortBy({MessageId::CutScriptHeaderAnnounces,
                          {fileNameCount, header.FileNamesLength, levelCount, header.LevelsLength,
                           layout.levelsEnd, partAt(layout, classic.size())}});
    document.FileNameOffsets = readOffsetTable(in, fileNameCount);
    const auto fileNameBlock = in.take(static_cast<std::size_t>(header.FileNamesLength));
    checkOffsets(document.FileNameOffsets, fileNameBlock.size(), fileNameTableAt,
                 MessageId::TableOfFileNames);
    document.FileNames.reserve(fileNameCount);
    for (std::size_t i = 0; i < fileNameCount; ++i) {
        const auto name = piece(fileNameBlock, document.FileNameOffsets, i);
        // From a pointer and a length: one copy, not a loop over span iterators.
        document.FileNames.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
    }

    const std::size_t levelTableAt = in.fileOffset();
    document.LevelOffsets = readOffsetTable(in, levelCount);
    const std::size_t levelsAt = in.fileOffset();
    const auto levelArea = in.take(static_cast<std::size_t>(header.LevelsLength));
    checkOffsets(document.LevelOffsets, levelArea.size(), levelTableAt, MessageId::TableOfLevels);
    document.Levels.reserve(levelCount);
    for (std::size_t i = 0; i < levelCount; ++i) {
        const auto block = piece(levelArea, document.LevelOffsets, i);
        LevelRecord& level = document.Levels.emplace_back();
        decodeLevelBlock(block, i, levelsAt + static_cast<std::size_t>(document.LevelOffsets[i]),
                         level);
        level.Objects = flattenObjects(level);
    }

    document.LanguageFiles = readLanguageFileNames(in, document.TrailingBytes);
    if (auto notice = trailingNotice(PairFile::Script, document.TrailingBytes,
                                     classic.size() - document.TrailingBytes.size()))
        document.LoadNotices.push_back(*notice);
    else if (const auto& names = document.LanguageFiles;
             !names.empty() && names.back().back() != '\0')
        document.LoadNotices.push_back({LoadNoticeKind::CutLanguageFileName, PairFile::Script,
                                        classic.size() - names.back().size(), names.back().size()});
    return document;
}

// `tooLong` says what is over the limit.
std::int16_t checkedLength(std::size_t value, MessageId tooLong) {
    if (value > static_cast<std::size_t>(kMaxOffset))
        throw ScriptError(ScriptErrorCode::ValueOutOfRange, {tooLong, {value, kMaxOffset}});
    return static_cast<std::int16_t>(value);
}

// `tooMany` says what is over the limit.
void checkCount(std::size_t count, std::size_t limit, MessageId tooMany) {
    if (count > limit)
        throw ScriptError(ScriptErrorCode::TableFull, {tooMany, {count, limit}});
}

} // namespace

ScriptDocument readScriptFile(std::span<const std::uint8_t> scriptBytes) {
    return readScript(scriptBytes);
}

ScriptDocument readScriptPair(std::span<const std::uint8_t> scriptBytes,
                              std::span<const std::uint8_t> languageBytes) {
    ScriptDocument document = readScript(scriptBytes);
    document.Texts = readLanguageFile(languageBytes);
    const StringTable& texts = document.Texts;
    if (auto notice = trailingNotice(PairFile::Language, texts.TrailingBytes,
                                     languageBytes.size() - texts.ExtensionBlock.size() -
                                         texts.TrailingBytes.size()))
        document.LoadNotices.push_back(*notice);
    return document;
}

ScriptPairBytes writeScriptPair(ScriptDocument& document) {
    checkCount(document.Levels.size(), kMaxLevels, MessageId::SaveTooManyLevels);
    checkCount(document.FileNames.size(), kMaxFileNames, MessageId::SaveTooManyFileNames);
    checkCount(document.LanguageFiles.size(), kMaxLanguageFiles,
               MessageId::SaveTooManyLanguageFiles);

    // Everything is built and checked before the document changes.
    const std::size_t levelCount = document.Levels.size();
    const std::size_t fileNameCount = document.FileNames.size();

    std::vector<std::int16_t> fileNameOffsets(fileNameCount);
    std::size_t fileNamesLength = 0;
    for (std::size_t i = 0; i < fileNameCount; ++i) {
        // Every offset is below the total, which is checked with the levels' below.
        fileNameOffsets[i] = static_cast<std::int16_t>(std::min(fileNamesLength, kMaxLength));
        fileNamesLength += document.FileNames[i].size();
    }

    std::size_t languageFileNamesLength = 0;
    for (const Text& name : document.LanguageFiles)
        languageFileNamesLength += name.size();

    // The extension block's control record repeats the level count, the options word's
    // low byte and the block's own Settings=; it follows them like the other lengths and
    // counts.
    std::vector<std::uint8_t> extension = extensionBlockInStep(
        document.ExtensionBlock,
        ClassicCounts{
            static_cast<std::uint8_t>(levelCount),
            static_cast<std::uint8_t>(static_cast<std::uint16_t>(document.Header.Flags) & 0xFF)});

    // A level whose object list was not edited since the last load or save keeps its
    // item tables; the others get theirs rebuilt from the list (level, tables).
    std::vector<std::pair<std::size_t, ItemTables>> rebuilt;
    std::vector<std::int16_t> levelOffsets(levelCount);
    std::int16_t fileNamesLength16 = 0;
    std::int16_t levelsLength16 = 0;
    std::size_t levelsAt = 0;
    ScriptPairBytes out;
    {
        // The level blocks are encoded straight into the file, so the lengths and
        // offsets that precede them are filled in once they are known. The level area
        // as last read or written is the guess for its size.
        ByteWriter script(
            out.script,
            kHeaderSize + 2 * fileNameCount + fileNamesLength + 2 * levelCount +
                static_cast<std::size_t>(std::max<int>(document.Header.LevelsLength, 0)) +
                languageFileNamesLength + document.TrailingBytes.size() + extension.size());
        const ScriptHeader& header = document.Header;
        script.i16(header.Flags);
        script.i16(0);
        script.i32(header.FrameRate);
        script.u8(header.Security);
        script.u8(static_cast<std::uint8_t>(levelCount));
        script.u8(static_cast<std::uint8_t>(fileNameCount));
        script.u8(0); // filler
        const std::size_t lengthsAt = script.size();
        script.zeros(4); // the lengths of the file names and of the level area
        const ExtensionSet& ext = document.Extensions;
        script.bytes(ext.PSXLevel);
        script.bytes(ext.PSXFMV);
        script.bytes(ext.PSXCut);
        script.zeros(kSpareExtensionSize);
        script.bytes(ext.PCLevel);
        script.bytes(ext.PCFMV);
        script.bytes(ext.PCCut);
        script.zeros(kSpareExtensionSize);
        for (const auto offset : fileNameOffsets)
            script.i16(offset);
        for (const Text& name : document.FileNames)
            script.text(name);
        const std::size_t levelTableAt = script.size();
        script.zeros(2 * levelCount);
        levelsAt = script.size();
        for (std::size_t i = 0; i < levelCount; ++i) {
            const LevelRecord& level = document.Levels[i];
            const ItemTables* items = &level;
            if (listsItemTables(level.Objects, level)) {
                checkItemTableSizes(level, i);
            } else {
                rebuilt.emplace_back(i, rebuildItemTables(level.Objects, i));
                items = &rebuilt.back().second;
            }
            // Every offset is below the total, which is checked once all are known.
            levelOffsets[i] =
                static_cast<std::int16_t>(std::min(script.size() - levelsAt, kMaxLength));
            appendLevelBlock(script, level, *items, i);
        }
        levelsLength16 = checkedLength(script.size() - levelsAt, MessageId::SaveLevelBlocksTooLong);
        fileNamesLength16 = checkedLength(fileNamesLength, MessageId::SaveFileNamesTooLong);
        script.i16At(lengthsAt, fileNamesLength16);
        script.i16At(lengthsAt + 2, levelsLength16);
        for (std::size_t i = 0; i < levelCount; ++i)
            script.i16At(levelTableAt + 2 * i, levelOffsets[i]);
        for (const Text& name : document.LanguageFiles)
            script.text(name);
        script.bytes(document.TrailingBytes);
        script.bytes(extension);
    }

    // The document keeps a copy of each level's block, cut from the file.
    const auto levelArea = std::span<const std::uint8_t>(out.script)
                               .subspan(levelsAt, static_cast<std::size_t>(levelsLength16));
    std::vector<std::vector<std::uint8_t>> blocks(levelCount);
    for (std::size_t i = 0; i < levelCount; ++i) {
        const auto block = piece(levelArea, levelOffsets, i);
        blocks[i].assign(block.begin(), block.end());
    }

    // The extension's compiler scrambles the first 64 bytes of the finished file, as
    // its block says; after the level blocks are copied out, which may start before
    // byte 64. (A block with a control record is over 64 bytes long by itself.)
    if (headerIsEncrypted(extension) && out.script.size() >= kEncryptedHeaderSize)
        encryptClassicHeader(std::span(out.script).first<kEncryptedHeaderSize>());

    // The last step that can fail; it leaves the string table unchanged when it does.
    out.language = writeLanguageFile(document.Texts);

    document.Header.FileNamesLength = fileNamesLength16;
    document.Header.LevelsLength = levelsLength16;
    document.FileNameOffsets = std::move(fileNameOffsets);
    document.LevelOffsets = std::move(levelOffsets);
    document.LevelBlocks = std::move(blocks);
    document.ExtensionBlock = std::move(extension);
    for (auto& [i, tables] : rebuilt)
        static_cast<ItemTables&>(document.Levels[i]) = std::move(tables);
    return out;
}

} // namespace quillmark
