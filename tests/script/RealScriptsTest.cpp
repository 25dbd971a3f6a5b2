// Every real script pair from public projects must load, and a save of it must give
// back the same files byte for byte: the writer uses the game's compilers' opcode order
// and writes LoadCamera, FMV and ResetHUB exactly where the file had them.

#include "script/ExtensionBlock.h"
#include "script/HeaderCipher.h"
#include "script/LanguageFile.h"
#include "script/LevelList.h"
#include "script/Opcodes.h"
#include "script/ScriptIo.h"
#include "support/RealPairs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kRealScripts = QUILLMARK_REALSCRIPTS_DIR;
using test::realPairs;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A level block cut into its opcodes, each with its operands.
using Records = std::vector<Bytes>;

Records cutIntoOpcodes(std::span<const std::uint8_t> block) {
    Records records;
    for (std::size_t at = 0; at < block.size();) {
        const int operands = opcode::operandBytes(block[at]).value_or(0);
        const std::size_t size =
            std::min<std::size_t>(1 + static_cast<std::size_t>(operands), block.size() - at);
        records.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(at),
                             block.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    return records;
}

// The item opcodes of a block, sorted, and everything else in file order.
std::pair<Records, Records> splitItems(std::span<const std::uint8_t> block) {
    Records items, rest;
    for (auto& record : cutIntoOpcodes(block))
        (opcode::isItem(record[0]) ? items : rest).push_back(record);
    // A comparison of our own: GCC 12 at -O3 warns wrongly about the memcmp that the
    // default one becomes.
    std::sort(items.begin(), items.end(), [](const Bytes& a, const Bytes& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](std::uint8_t x, std::uint8_t y) { return x < y; });
    });
    return {items, rest};
}

TEST(RealScripts, EveryPairReadsAndSavesBackAsItWas) {
    const auto pairs = realPairs(kRealScripts);
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts at " << kRealScripts;

    for (const auto& pair : pairs) {
        ASSERT_FALSE(pair.languages.empty()) << pair.script;
        for (const auto& languagePath : pair.languages) {
            SCOPED_TRACE(pair.script.string() + " + " + languagePath.filename().string());
            const Bytes script = readFile(pair.script);
            const Bytes language = readFile(languagePath);

            ScriptDocument document = readScriptPair(script, language);
            const auto originalLevelOffsets = document.LevelOffsets;
            const auto originalHeader = document.Header;
            ASSERT_FALSE(document.Levels.empty());

            const ScriptPairBytes saved = writeScriptPair(document);
            EXPECT_EQ(saved.language, language);
            EXPECT_EQ(saved.script, script);
            ASSERT_EQ(saved.script.size(), script.size());

            // Header, extensions, file names and everything after the level area match
            // exactly; the spare extension fields and the filler are zero in every file.
            const std::size_t levelArea = 56 + 2 * document.FileNames.size() +
                                          static_cast<std::size_t>(originalHeader.FileNamesLength) +
                                          2 * document.Levels.size();
            const std::size_t levelAreaEnd =
                levelArea + static_cast<std::size_t>(originalHeader.LevelsLength);
            EXPECT_TRUE(std::equal(script.begin(),
                                   script.begin() + static_cast<std::ptrdiff_t>(levelArea),
                                   saved.script.begin()));
            EXPECT_TRUE(
                std::equal(script.begin() + static_cast<std::ptrdiff_t>(levelAreaEnd), script.end(),
                           saved.script.begin() + static_cast<std::ptrdiff_t>(levelAreaEnd)));
            EXPECT_EQ(document.LevelOffsets, originalLevelOffsets);

            for (std::size_t i = 0; i < document.Levels.size(); ++i) {
                SCOPED_TRACE("level " + std::to_string(i));
                const auto begin = levelArea + static_cast<std::size_t>(originalLevelOffsets[i]);
                const auto& block = document.LevelBlocks[i];
                const auto original = std::span(script).subspan(begin, block.size());
                const auto [originalItems, originalRest] = splitItems(original);
                const auto [savedItems, savedRest] = splitItems(block);
                EXPECT_EQ(savedItems, originalItems);
                EXPECT_EQ(savedRest, originalRest);
            }

            // What was saved reads back as the same document and saves to the same bytes.
            ScriptDocument reread = readScriptPair(saved.script, saved.language);
            EXPECT_EQ(reread.Levels, document.Levels);
            EXPECT_EQ(reread.FileNames, document.FileNames);
            EXPECT_EQ(reread.LanguageFiles, document.LanguageFiles);
            EXPECT_EQ(reread.Texts, document.Texts);
            EXPECT_EQ(reread.ExtensionBlock, document.ExtensionBlock);
            const ScriptPairBytes savedAgain = writeScriptPair(reread);
            EXPECT_EQ(savedAgain.script, saved.script);
            EXPECT_EQ(savedAgain.language, saved.language);
        }
    }
}

using Chunks = std::vector<ExtensionChunk>;

// The chunks of a SCRIPT.DAT's extension block (none without a block).
Chunks chunksOf(std::span<const std::uint8_t> script) {
    const auto chunks = splitExtensionBlock(script.last(extensionBlockSize(script)));
    EXPECT_TRUE(chunks.has_value());
    return chunks.value_or(Chunks{});
}

std::size_t controlIndex(const Chunks& chunks) {
    const auto index = findControlRecord(chunks);
    EXPECT_TRUE(index.has_value());
    return index.value_or(0);
}

std::vector<std::size_t> levelChunkIndices(const Chunks& chunks) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].Tag == ExtensionTag::Level)
            indices.push_back(i);
    return indices;
}

int checksumOf(const Bytes& plain) {
    int sum = 0;
    for (std::size_t i = 1; i < plain.size(); ++i)
        sum += plain[i];
    return sum & 0xFF;
}

// The real SCRIPT.DAT files that end with an extension block, each with its first
// language file.
std::vector<std::pair<Bytes, Bytes>> realExtendedPairs() {
    std::vector<std::pair<Bytes, Bytes>> pairs;
    for (const auto& pair : realPairs(kRealScripts)) {
        Bytes script = readFile(pair.script);
        if (extensionBlockSize(script) != 0 && !pair.languages.empty())
            pairs.emplace_back(std::move(script), readFile(pair.languages.front()));
    }
    return pairs;
}

TEST(RealScripts, EveryExtensionBlockSplitsAndItsControlRecordMatchesTheHeader) {
    const auto pairs = realExtendedPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts with an extension block at " << kRealScripts;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        SCOPED_TRACE("extended pair " + std::to_string(p));
        const Bytes& script = pairs[p].first;
        const auto block = std::span(script).last(extensionBlockSize(script));
        const auto chunks = splitExtensionBlock(block);
        ASSERT_TRUE(chunks.has_value());
        EXPECT_TRUE(std::ranges::equal(joinExtensionBlock(*chunks), block));

        // Options, control record, then one level chunk per level of the header (byte 9).
        const std::size_t levels = script[9];
        ASSERT_GE(chunks->size(), 2u);
        EXPECT_EQ((*chunks)[0].Tag, ExtensionTag::Options);
        EXPECT_EQ((*chunks)[1].Tag, ExtensionTag::Control);
        EXPECT_EQ(levelChunkIndices(*chunks).size(), levels);

        const Bytes& record = (*chunks)[controlIndex(*chunks)].Data;
        EXPECT_GE(record.size(), 40u);
        EXPECT_LE(record.size(), 56u);
        const Bytes plain = cipherControlRecord(record);
        EXPECT_EQ(plain[ControlByte::LevelCount], levels); // the title included
        EXPECT_EQ(plain[ControlByte::Options], script[0]);
        EXPECT_EQ(plain[ControlByte::Checksum], checksumOf(plain));
        EXPECT_EQ(plain[ControlByte::Settings] & kSettingsEncryptedHeader, 0);
    }
}

// `script` as the extension's compiler would have written it with Settings= bit 0x08:
// the control record says so (its checksum recomputed) and the first 64 bytes are
// scrambled.
Bytes withEncryptedHeader(const Bytes& script) {
    const std::size_t blockSize = extensionBlockSize(script);
    Chunks chunks = chunksOf(script);
    Bytes& record = chunks[controlIndex(chunks)].Data;
    Bytes plain = cipherControlRecord(record);
    plain[ControlByte::Settings] |= kSettingsEncryptedHeader;
    // The record repeats the options chunk's Settings=, which says it first: a command of
    // its own in front of the others, or the bit added to the one there.
    ExtensionChunk& options =
        *std::ranges::find(chunks, ExtensionTag::Options, &ExtensionChunk::Tag);
    if (const auto settings = settingsCommandValue(options)) {
        for (std::size_t at = 0; at + 4 <= options.Data.size(); at += 2)
            if (options.Data[at + 1] == kSettingsCommandCode && options.Data[at] >= 1 &&
                options.Data[at + 2] == (*settings & 0xFF)) {
                options.Data[at + 2] |= kSettingsEncryptedHeader;
                break;
            }
    } else {
        options.Data.insert(options.Data.begin(),
                            {0x01, kSettingsCommandCode, kSettingsEncryptedHeader, 0x00});
    }
    plain[ControlByte::Checksum] = controlRecordChecksum(plain);
    record = cipherControlRecord(plain);
    Bytes file(script.begin(), script.end() - static_cast<std::ptrdiff_t>(blockSize));
    const Bytes block = joinExtensionBlock(chunks);
    file.insert(file.end(), block.begin(), block.end());
    encryptClassicHeader(std::span(file).first<kEncryptedHeaderSize>());
    return file;
}

// No real file has its header scrambled, so each real extended pair is made into one:
// it reads as the plain file does, an unedited save gives back its bytes, and edits
// that move the first 64 bytes are saved scrambled and read back.
TEST(RealScripts, AnEncryptedHeaderReadsAsThePlainFileAndSavesBackScrambled) {
    const auto pairs = realExtendedPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts with an extension block at " << kRealScripts;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        SCOPED_TRACE("extended pair " + std::to_string(p));
        const auto& [script, language] = pairs[p];
        const Bytes encrypted = withEncryptedHeader(script);
        ASSERT_GE(encrypted.size(), script.size()); // a Settings= command may be added
        ASSERT_FALSE(std::equal(script.begin(), script.begin() + 64, encrypted.begin()));

        ScriptDocument document = readScriptPair(encrypted, language);
        ScriptDocument plainDocument = readScriptPair(script, language);
        EXPECT_EQ(document.Header, plainDocument.Header);
        EXPECT_EQ(document.Extensions, plainDocument.Extensions);
        EXPECT_EQ(document.FileNames, plainDocument.FileNames);
        EXPECT_EQ(document.Levels, plainDocument.Levels);
        EXPECT_EQ(document.LanguageFiles, plainDocument.LanguageFiles);
        EXPECT_EQ(document.Texts, plainDocument.Texts);
        EXPECT_TRUE(std::ranges::equal(document.ExtensionBlock,
                                       std::span(encrypted).last(extensionBlockSize(encrypted))));

        const ScriptPairBytes saved = writeScriptPair(document);
        EXPECT_EQ(saved.script, encrypted);
        EXPECT_EQ(saved.language, language);

        // A level's name, the options word and a file name (its length is in the header,
        // the offsets after it in bytes 56..63).
        const auto edit = [](ScriptDocument& d) {
            Text& name = d.Texts.Strings[d.Levels.back().Info.StringID];
            name.insert(name.empty() ? 0 : name.size() - 1, 1, '!'); // before its zero
            d.Header.Flags = static_cast<std::int16_t>(d.Header.Flags ^ 0x0002);
            // Appended, not inserted: MinGW's GCC 12 warns wrongly (-Wrestrict) about the
            // insert of a literal at 0.
            Text renamed = "X";
            renamed += d.FileNames.front();
            d.FileNames.front() = std::move(renamed);
        };
        edit(document);
        edit(plainDocument);
        const ScriptPairBytes editedSaved = writeScriptPair(document);
        const ScriptPairBytes plainSaved = writeScriptPair(plainDocument);
        EXPECT_TRUE(headerIsEncrypted(document.ExtensionBlock));
        EXPECT_EQ(editedSaved.script, withEncryptedHeader(plainSaved.script));
        const ScriptDocument reread = readScriptPair(editedSaved.script, editedSaved.language);
        EXPECT_EQ(reread.Header, document.Header);
        EXPECT_EQ(reread.FileNames, document.FileNames);
        EXPECT_EQ(reread.Levels, document.Levels);
        EXPECT_EQ(reread.Texts, document.Texts);
        EXPECT_EQ(reread.ExtensionBlock, document.ExtensionBlock);
    }
}

struct Edit {
    std::string name;
    std::function<void(ScriptDocument&)> apply;
    // The chunks the edit must leave, from the chunks before it; the control record is
    // checked on its own.
    std::function<Chunks(Chunks)> expectedChunks;
};

// Each edit is saved and read back: the level chunks follow the levels, the control
// record tells the new level count and options byte with a right checksum and keeps
// its length and filler, and every other chunk stays as it was.
TEST(RealScripts, LevelChunksAndTheControlRecordFollowEditsThroughASave) {
    const auto pairs = realExtendedPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts with an extension block at " << kRealScripts;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const auto& [script, language] = pairs[p];
        const std::size_t levels = script[9];
        std::vector<Edit> edits;
        for (std::size_t k = 1; k < levels; ++k)
            edits.push_back({"remove level " + std::to_string(k),
                             [k](ScriptDocument& d) { removeLevel(d, k); },
                             [k](Chunks chunks) {
                                 const auto at = levelChunkIndices(chunks)[k];
                                 chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(at));
                                 return chunks;
                             }});
        edits.push_back({"add a level", [](ScriptDocument& d) { addLevel(d); },
                         [](Chunks chunks) {
                             const auto at = levelChunkIndices(chunks).back() + 1;
                             chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at),
                                           {ExtensionTag::Level, false, {0x01, 0xC9, 0, 0, 0, 0}});
                             return chunks;
                         }});
        edits.push_back({"change the options' low byte",
                         [](ScriptDocument& d) {
                             d.Header.Flags = static_cast<std::int16_t>(d.Header.Flags ^ 0x00A0);
                         },
                         [](Chunks chunks) {
                             return chunks;
                         }});

        const Chunks original = chunksOf(script);
        const std::size_t control = controlIndex(original);
        const Bytes originalPlain = cipherControlRecord(original[control].Data);
        for (const auto& edit : edits) {
            SCOPED_TRACE("extended pair " + std::to_string(p) + ": " + edit.name);
            ScriptDocument document = readScriptPair(script, language);
            edit.apply(document);
            const ScriptPairBytes saved = writeScriptPair(document);
            const ScriptDocument reread = readScriptPair(saved.script, saved.language);
            ASSERT_EQ(reread.Levels, document.Levels);

            Chunks after = chunksOf(saved.script);
            ASSERT_EQ(after.size(), edit.expectedChunks(original).size());
            ASSERT_EQ(controlIndex(after), control);
            const Bytes plain = cipherControlRecord(after[control].Data);
            ASSERT_EQ(plain.size(), originalPlain.size());
            EXPECT_EQ(plain[ControlByte::LevelCount], reread.Levels.size());
            EXPECT_EQ(plain[ControlByte::Options], saved.script[0]);
            EXPECT_EQ(plain[ControlByte::Checksum], checksumOf(plain));
            for (std::size_t i = 1; i < plain.size(); ++i)
                if (i != ControlByte::LevelCount && i != ControlByte::Options) {
                    EXPECT_EQ(plain[i], originalPlain[i]) << "filler byte " << i;
                }

            after[control] = original[control];
            EXPECT_EQ(after, edit.expectedChunks(original));
        }
    }
}

// Real pairs cut short, as an interrupted copy or download leaves them. Cut before the
// end of what the header announces, a file is refused with a message that says it is cut
// short (and which file); cut inside its extension block, it loads, the rest of the block
// is kept as it is and told, and a save gives back the cut file byte for byte (the last
// string does not grow by the block's bytes).
TEST(RealScripts, APairCutShortIsRefusedAsCutOrKeepsWhatIsLeftOfItsBlock) {
    const auto pairs = realPairs(kRealScripts);
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts at " << kRealScripts;
    const auto word = [](const Bytes& bytes, std::size_t at) {
        return std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8;
    };
    std::size_t cutBlocks = 0;
    for (const auto& pair : pairs) {
        const Bytes script = readFile(pair.script);
        const Bytes language = readFile(pair.languages.front());
        const ScriptDocument whole = readScriptPair(script, language);

        struct Cut {
            std::string where;
            bool inScript; // else in the language file
            std::size_t size;
            std::string refusal; // how the message starts; empty when the cut pair loads
        };
        std::vector<Cut> cuts;
        // SCRIPT.DAT: the header, then F offsets, the names, L offsets, the levels.
        const std::size_t namesAt = 56 + 2 * std::size_t{script[10]};
        const std::size_t levelTableAt = namesAt + word(script, 12);
        const std::size_t levelsAt = levelTableAt + 2 * std::size_t{script[9]};
        const std::size_t scriptClassic = script.size() - whole.ExtensionBlock.size();
        const std::string scriptCut = "SCRIPT.DAT troncato: ha ";
        cuts.push_back({"in the header", true, 30, scriptCut});
        cuts.push_back({"in the file-name table", true, 57, scriptCut});
        cuts.push_back({"in the file names", true, namesAt + 3, scriptCut});
        cuts.push_back({"in the level table", true, levelTableAt + 1, scriptCut});
        cuts.push_back({"in the first level block", true, levelsAt + 5, scriptCut});
        cuts.push_back(
            {"in the last level block", true, levelsAt + word(script, 14) - 1, scriptCut});
        // The language file: the header, N offsets, the strings.
        const std::size_t stringsAt =
            12 + 2 * (word(language, 0) + word(language, 2) + word(language, 4));
        const std::size_t languageClassic = language.size() - whole.Texts.ExtensionBlock.size();
        const std::string languageCut = "File di lingua troncato: ha ";
        cuts.push_back({"in the language header", false, 7, languageCut});
        cuts.push_back({"in the offset table", false, stringsAt - 1, languageCut});
        cuts.push_back({"in the strings", false, (stringsAt + languageClassic) / 2, languageCut});
        cuts.push_back({"in the last string", false, languageClassic - 1, languageCut});
        if (!whole.ExtensionBlock.empty())
            cuts.push_back({"in SCRIPT.DAT's block", true,
                            scriptClassic + whole.ExtensionBlock.size() / 2, ""});
        if (!whole.Texts.ExtensionBlock.empty()) {
            cuts.push_back({"in the language file's block", false,
                            languageClassic + whole.Texts.ExtensionBlock.size() / 2, ""});
            // As "head -c 7000" leaves most real language files.
            if (languageClassic < 7000 && language.size() > 7000)
                cuts.push_back({"at 7000 bytes, in the block", false, 7000, ""});
        }

        for (const auto& cut : cuts) {
            SCOPED_TRACE(pair.script.string() + " + " + pair.languages.front().string() + ", cut " +
                         cut.where + " at " + std::to_string(cut.size));
            const Bytes& file = cut.inScript ? script : language;
            const Bytes shortened(file.begin(),
                                  file.begin() + static_cast<std::ptrdiff_t>(cut.size));
            const Bytes& scriptBytes = cut.inScript ? shortened : script;
            const Bytes& languageBytes = cut.inScript ? language : shortened;
            if (!cut.refusal.empty()) {
                try {
                    readScriptPair(scriptBytes, languageBytes);
                    ADD_FAILURE() << "no error";
                } catch (const ScriptError& error) {
                    EXPECT_EQ(error.code(), ScriptErrorCode::Truncated);
                    EXPECT_EQ(error.description(Language::Italian)
                                  .rfind(cut.refusal + std::to_string(cut.size) + " byte, ma ", 0),
                              0u)
                        << error.description(Language::Italian);
                }
                continue;
            }
            ++cutBlocks;
            ScriptDocument document = readScriptPair(scriptBytes, languageBytes);
            const std::size_t classic = cut.inScript ? scriptClassic : languageClassic;
            EXPECT_EQ(
                document.LoadNotices,
                (std::vector<LoadNotice>{{LoadNoticeKind::CutExtensionBlock,
                                          cut.inScript ? PairFile::Script : PairFile::Language,
                                          classic, cut.size - classic}}));
            EXPECT_EQ(document.LanguageFiles, whole.LanguageFiles);
            EXPECT_EQ(document.Texts.Strings, whole.Texts.Strings);
            const ScriptPairBytes saved = writeScriptPair(document);
            EXPECT_EQ(saved.script, scriptBytes);
            EXPECT_EQ(saved.language, languageBytes);
            EXPECT_EQ(document.Texts.PCLength, whole.Texts.PCLength);
        }
    }
    EXPECT_GT(cutBlocks, 0u);
}

} // namespace
} // namespace quillmark
