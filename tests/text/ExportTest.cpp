// The exporter against the compiler: a pair exported to text and compiled again gives
// the bytes of the pair, but for exactly the differences the export announced. The
// expected pair is made here, from the announcements alone: each one is applied to a
// copy of the document, which is then written.

#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"
#include "script/ObjectList.h"
#include "script/ScriptIo.h"
#include "support/ByteBuilder.h"
#include "support/ExtensionFixtures.h"
#include "support/RealPairs.h"
#include "text/CorpusFolder.h"
#include "text/DialectCommands.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextCompiler.h"
#include "text/TextExporter.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace quillmark::text {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::realPairs;

const fs::path kRealScripts = QUILLMARK_REALSCRIPTS_DIR;
const fs::path kCases = fs::path(QUILLMARK_TEXTSOURCES_DIR) / "cases";

std::string warningsOf(const ExportedText& exported) {
    std::string text;
    for (const auto& warning : exported.warnings)
        text += formatExportWarning(warning, Language::English) + "\n";
    return text;
}

std::string diagnosticsOf(const CompileResult& result) {
    std::string text;
    for (const auto& d : result.diagnostics)
        text += formatDiagnostic(d, Language::English) + "\n";
    return text;
}

// The exported SCRIPT.TXT compiled with the exported language file as the source of the
// language it names for slot 0 (the other slots have no source: their names are kept)
// and the files its [ExtraNG] names, by the compiler the text is written for.
CompileResult compileExport(const ExportedText& exported) {
    const auto exportedFile = [&](std::string_view name) -> std::optional<Bytes> {
        if (equalsIgnoringCase(name, exported.languageFileName))
            return exported.language;
        for (const ExportedFile& file : exported.extraFiles)
            if (equalsIgnoringCase(name, file.name))
                return file.bytes;
        return std::nullopt;
    };
    return compileScriptText(exported.script, {exportedFile, exportedFile, {}},
                             engineOf(exported.script, exportedFile));
}

// `block` with the control record of `compiled` in place of its own: the one part of an
// extension block that a compile draws anew (random filler in the extension's compiler).
std::vector<std::uint8_t> withControlRecordOf(std::span<const std::uint8_t> block,
                                              std::span<const std::uint8_t> compiled) {
    auto chunks = splitExtensionBlock(block);
    const auto compiledChunks = splitExtensionBlock(compiled);
    if (!chunks || !compiledChunks)
        return {block.begin(), block.end()};
    const auto record = findControlRecord(*compiledChunks);
    for (ExtensionChunk& chunk : *chunks)
        if (chunk.Tag == ExtensionTag::Control && record)
            chunk = (*compiledChunks)[*record];
    return joinExtensionBlock(*chunks);
}

std::string baseOf(std::string_view name) {
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return std::string(name.substr(0, std::min(name.rfind('.'), name.size())));
}

std::string upperBaseOf(std::string_view name) {
    return upperCase(baseOf(name));
}

bool plainWord(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == ';' || c == ',' || static_cast<unsigned char>(c) < 32;
    });
}

// ---------------------------------------------------------------- the announced differences

// What each announced difference does to the pair, applied to `doc`.
void applyAnnounced(ScriptDocument& doc, const std::vector<ExportWarning>& warnings,
                    std::string_view languageFileName) {
    // A pair with an extension block is exported for the extension's compiler, which
    // keeps the case of file names and does not pad their table.
    const bool extension = !doc.ExtensionBlock.empty() || !doc.Texts.ExtensionBlock.empty();
    const auto asCompiled = [&](std::string_view name) {
        return extension ? std::string(name) : upperCase(name);
    };
    std::set<ExportLoss> pairWide;
    std::map<int, std::set<std::size_t>> droppedItems;
    for (const ExportWarning& w : warnings) {
        LevelRecord* level =
            w.level >= 0 ? &doc.Levels.at(static_cast<std::size_t>(w.level)) : nullptr;
        switch (w.loss) {
        case ExportLoss::LevelName:
            ASSERT_GE(w.becomes, 0) << render(w.message, Language::English);
            level->Info.StringID = static_cast<std::uint8_t>(w.becomes);
            break;
        case ExportLoss::LegendName:
            ASSERT_GE(w.becomes, 0) << render(w.message, Language::English);
            level->Legend = static_cast<std::uint8_t>(w.becomes);
            break;
        case ExportLoss::ItemName:
            level->Objects.at(static_cast<std::size_t>(w.index)).StringIndex =
                static_cast<std::int16_t>(w.becomes);
            break;
        case ExportLoss::ItemDropped:
            droppedItems[w.level].insert(static_cast<std::size_t>(w.index));
            break;
        case ExportLoss::Legend:
            level->LegendEx = false;
            level->Legend = 0;
            break;
        case ExportLoss::Fog:
            level->FogEx = false;
            break;
        case ExportLoss::StringCut: {
            Text& text = doc.Texts.Strings.at(static_cast<std::size_t>(w.index));
            text = text.substr(0, text.find('\0') + 1);
            break;
        }
        default:
            pairWide.insert(w.loss);
        }
    }
    for (const auto& [levelIndex, rows] : droppedItems) {
        auto& objects = doc.Levels[static_cast<std::size_t>(levelIndex)].Objects;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    // The per-level normal forms are harmless where nothing was announced, so they are
    // applied to every level whose level announced them.
    std::set<std::pair<int, ExportLoss>> perLevel;
    for (const ExportWarning& w : warnings)
        perLevel.insert({w.level, w.loss});
    for (std::size_t i = 0; i < doc.Levels.size(); ++i) {
        LevelRecord& level = doc.Levels[i];
        const auto announced = [&](ExportLoss loss) {
            return perLevel.contains({static_cast<int>(i), loss});
        };
        if (announced(ExportLoss::ItemOrder)) {
            std::map<std::tuple<int, int, int>, ObjectEntry> last;
            for (const ObjectEntry& entry : level.Objects)
                last[{static_cast<int>(entry.Kind), entry.ID, entry.Piece}] = entry;
            level.Objects.clear();
            for (const auto& [key, entry] : last)
                level.Objects.push_back(entry);
        }
        if (announced(ExportLoss::ResidentCuts)) {
            std::map<int, std::uint8_t> bySlot;
            for (const ResidentCut& cut : level.ResidentCuts)
                bySlot[cut.ID] = cut.Cutscene;
            level.ResidentCuts.clear();
            for (const auto& [slot, cut] : bySlot)
                if (slot >= 1 && slot <= 4 && cut != 0)
                    level.ResidentCuts.push_back({static_cast<std::uint8_t>(slot), cut});
        }
        if (announced(ExportLoss::AnimatingMIP)) {
            std::map<int, std::uint8_t> bySlot;
            for (const std::uint8_t setting : level.AnimatedTextures)
                bySlot[setting & 0x0F] = setting;
            level.AnimatedTextures.clear();
            for (const auto& [slot, setting] : bySlot)
                if (setting >= 0x10)
                    level.AnimatedTextures.push_back(setting);
        }
        if (announced(ExportLoss::LevelFlags)) {
            int flags = level.Info.Flags & ~(0x0008 | 0x0010 | 0x0800 | 0x2000 | 0x0400);
            flags |= (level.Layer1Ex ? 0x0008 : 0) | (level.Layer2Ex ? 0x0010 : 0) |
                     (level.LensFlareEx ? 0x0800 : 0) | (level.MirrorEx ? 0x2000 : 0) |
                     (level.ResetHUBEx || level.ResetHUB != 0 ? 0x0400 : 0);
            level.Info.Flags = static_cast<std::int16_t>(flags);
        }
    }
    if (pairWide.contains(ExportLoss::ExtensionBlock))
        doc.ExtensionBlock.clear();
    if (pairWide.contains(ExportLoss::LanguageExtensionBlock))
        doc.Texts.ExtensionBlock.clear();
    if (pairWide.contains(ExportLoss::TrailingBytes))
        doc.TrailingBytes.clear();
    if (pairWide.contains(ExportLoss::LanguageTrailingBytes))
        doc.Texts.TrailingBytes.clear();
    if (pairWide.contains(ExportLoss::OptionBits)) {
        int flags = doc.Header.Flags & 0x008F;
        if (doc.Levels.size() > 2)
            flags &= ~0x0080;
        doc.Header.Flags = static_cast<std::int16_t>(flags);
    }
    if (pairWide.contains(ExportLoss::PlatformExtension))
        for (Extension* slot :
             {&doc.Extensions.PSXLevel, &doc.Extensions.PSXFMV, &doc.Extensions.PSXCut,
              &doc.Extensions.PCLevel, &doc.Extensions.PCFMV, &doc.Extensions.PCCut}) {
            const std::string raw(slot->begin(), slot->end());
            const std::string text = raw.substr(0, raw.find('\0'));
            *slot = {};
            if (plainWord(text)) {
                const std::string upper = upperCase(text);
                for (std::size_t i = 0; i < upper.size() && i < slot->size(); ++i)
                    (*slot)[i] = static_cast<std::uint8_t>(upper[i]);
            }
        }
    if (pairWide.contains(ExportLoss::LanguageFileNames)) {
        std::vector<Text> names;
        for (std::size_t slot = 0; slot < doc.LanguageFiles.size(); ++slot) {
            std::string base =
                extension ? baseOf(doc.LanguageFiles[slot]) : upperBaseOf(doc.LanguageFiles[slot]);
            if (!plainWord(base) && slot == 0)
                base = extension ? baseOf(languageFileName) : upperBaseOf(languageFileName);
            if (plainWord(base))
                names.push_back(base + ".DAT" + '\0');
        }
        if (names.empty())
            names.push_back(upperBaseOf(languageFileName) + ".DAT" + '\0');
        doc.LanguageFiles = names;
    }
    if (pairWide.contains(ExportLoss::FileNameTable)) {
        std::vector<Text> table;
        for (LevelRecord& level : doc.Levels) {
            if (!level.InfoEx && level.Objects.empty()) {
                LevelRecord bare = level;
                static_cast<ItemTables&>(bare) = {};
                LevelRecord lone;
                lone.LoadCameraEx = false;
                lone.InfoEx = false;
                if (bare == lone)
                    continue;
            }
            const Text& old = doc.FileNames.at(level.Info.FileNameID);
            const Text name = asCompiled(old.substr(0, old.find('\0'))) + '\0';
            auto found = std::find(table.begin(), table.end(), name);
            if (found == table.end())
                found = table.insert(table.end(), name);
            level.Info.FileNameID = static_cast<std::uint8_t>(found - table.begin());
        }
        std::size_t length = 0;
        for (const Text& name : table)
            length += name.size();
        if (length % 2 != 0 && !extension)
            table.back().push_back('\0');
        doc.FileNames = table;
    }
}

// The bytes from eight before `at` to eight after, for a failure's message.
std::string hexAround(const Bytes& bytes, std::ptrdiff_t at) {
    std::string out;
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(at - 8, 0));
    for (std::size_t i = from; i < bytes.size() && i < from + 16; ++i) {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        out += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0xF], ' '};
    }
    return out;
}

// The differences that only a compile of the extension's dialect shows: its blocks'
// commands, control record and strings.
bool isExtensionLoss(ExportLoss loss) {
    switch (loss) {
    case ExportLoss::ExtensionRawChunk:
    case ExportLoss::ExtensionOtherChunk:
    case ExportLoss::ExtensionControlFiller:
    case ExportLoss::ExtensionFlags:
    case ExportLoss::ExtensionOlderLayout:
    case ExportLoss::ExtensionLevelChunks:
    case ExportLoss::ExtraStringPadding:
    case ExportLoss::ExtraStringFile:
        return true;
    default:
        return false;
    }
}

// The main property: compile(export(doc)) writes what `doc` with the announced
// differences applied writes.
void expectRoundTrip(const ScriptDocument& original, std::string_view languageFileName) {
    const ExportedText exported = exportScriptText(original, "SCRIPT.DAT", languageFileName);
    SCOPED_TRACE(warningsOf(exported));
    // Commands of the extension's releases before 1.3 come back only as the newer
    // releases read them, which may refuse them (two DiagnosticType= in a section).
    if (std::ranges::any_of(exported.warnings, [](const ExportWarning& w) {
            return w.loss == ExportLoss::ExtensionOlderLayout;
        }))
        return;
    const CompileResult compiled = compileExport(exported);
    ASSERT_TRUE(compiled.ok()) << diagnosticsOf(compiled) << "\n"
                               << std::string(exported.script.begin(), exported.script.end());

    ScriptDocument expected = original;
    applyAnnounced(expected, exported.warnings, languageFileName);
    // The extension's compiler writes the block again but for its control record's
    // random filler; the announced differences of the block are checked by the corpus
    // tests of the extension's dialect (NgSourcesTest).
    expected.ExtensionBlock =
        withControlRecordOf(expected.ExtensionBlock, compiled.document->ExtensionBlock);
    const ScriptPairBytes bytes = writeScriptPair(expected);
    const auto parted = std::mismatch(compiled.script.begin(), compiled.script.end(),
                                      bytes.script.begin(), bytes.script.end());
    EXPECT_EQ(compiled.script, bytes.script)
        << "first difference at byte " << (parted.first - compiled.script.begin()) << ": "
        << hexAround(compiled.script, parted.first - compiled.script.begin()) << " instead of "
        << hexAround(bytes.script, parted.first - compiled.script.begin()) << "\n"
        << std::string(exported.script.begin(), exported.script.end());
    ASSERT_FALSE(compiled.languages.empty());
    EXPECT_EQ(compiled.languages.front().bytes, bytes.language);

    // Nothing is announced that is not a difference: each announcement alone changes
    // what the pair writes.
    ScriptDocument unchanged = original;
    const ScriptPairBytes originalBytes = writeScriptPair(unchanged);
    for (const ExportWarning& warning : exported.warnings) {
        if (isExtensionLoss(warning.loss))
            continue; // what a compile of the extension's dialect would change
        SCOPED_TRACE("announced alone: " + formatExportWarning(warning, Language::English));
        ScriptDocument alone = original;
        applyAnnounced(alone, {warning}, languageFileName);
        const ScriptPairBytes aloneBytes = writeScriptPair(alone);
        EXPECT_TRUE(aloneBytes.script != originalBytes.script ||
                    aloneBytes.language != originalBytes.language);
    }
    // And SCRIPT.TXT says each of them in its header.
    std::size_t headerLines = 0;
    for (const SourceLine& line : splitLines(exported.script))
        if (line.text.starts_with("; not exported as it is - "))
            ++headerLines;
    EXPECT_EQ(headerLines, exported.warnings.size());
}

// ---------------------------------------------------------------- the real pairs

TEST(Export, EveryRealPairCompilesBackToItsBytesButForTheAnnouncedDifferences) {
    const auto pairs = realPairs(kRealScripts);
    if (pairs.empty())
        GTEST_SKIP() << "no real scripts at " << kRealScripts;
    for (const auto& pair : pairs)
        for (const auto& languagePath : pair.languages) {
            SCOPED_TRACE(pair.script.string() + " + " + languagePath.filename().string());
            const Bytes language = test::readFileBytes(languagePath);
            const ScriptDocument document =
                readScriptPair(test::readFileBytes(pair.script), language);
            expectRoundTrip(document, languagePath.filename().string());

            // Its language file comes back byte for byte when nothing about it was
            // announced.
            const ExportedText exported = exportScriptText(
                document, pair.script.filename().string(), languagePath.filename().string());
            const bool languageAnnounced =
                std::any_of(exported.warnings.begin(), exported.warnings.end(), [](const auto& w) {
                    return w.loss == ExportLoss::StringCut ||
                           w.loss == ExportLoss::LanguageExtensionBlock ||
                           w.loss == ExportLoss::ExtensionOlderLayout; // see expectRoundTrip
                });
            if (!languageAnnounced) {
                const CompileResult compiled = compileExport(exported);
                ASSERT_TRUE(compiled.ok());
                EXPECT_EQ(compiled.languages.front().bytes, language);
            }
        }
}

// A real pair cut inside both its extension blocks: what is left of each block is kept
// by the load, and the export says that it does not write it.
TEST(Export, BytesALoadKeptUnreadAreAnnounced) {
    const auto pairs = realPairs(kRealScripts);
    const auto withBlocks = std::find_if(pairs.begin(), pairs.end(), [](const auto& pair) {
        const Bytes script = test::readFileBytes(pair.script);
        const Bytes language = test::readFileBytes(pair.languages.front());
        return extensionBlockSize(script) != 0 && extensionBlockSize(language) != 0;
    });
    if (withBlocks == pairs.end())
        GTEST_SKIP() << "no real pair with extension blocks at " << kRealScripts;
    Bytes script = test::readFileBytes(withBlocks->script);
    Bytes language = test::readFileBytes(withBlocks->languages.front());
    script.resize(script.size() - 20);
    language.resize(language.size() - 20);
    const ScriptDocument document = readScriptPair(script, language);
    ASSERT_FALSE(document.TrailingBytes.empty());
    ASSERT_FALSE(document.Texts.TrailingBytes.empty());

    expectRoundTrip(document, withBlocks->languages.front().filename().string());
    const ExportedText exported = exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT");
    std::set<ExportLoss> losses;
    for (const ExportWarning& warning : exported.warnings)
        losses.insert(warning.loss);
    EXPECT_TRUE(losses.contains(ExportLoss::TrailingBytes));
    EXPECT_TRUE(losses.contains(ExportLoss::LanguageTrailingBytes));
}

// ---------------------------------------------------------------- random documents

// A document of random contents, valid for the writer, with everything the text form
// finds hard: awkward strings and names, duplicates, unsorted tables, zero settings,
// flags that disagree with their opcodes, lower-case and unused file names.
class RandomDocument {
public:
    explicit RandomDocument(unsigned seed) : random_(seed) {}

    ScriptDocument make() {
        ScriptDocument doc;
        doc.Header.Flags = static_cast<std::int16_t>(pick(0, 0xFFFF));
        doc.Header.FrameRate = pick(-100000, 100000);
        doc.Header.Security = static_cast<std::uint8_t>(pick(0, 255));
        const std::vector<std::string> extensions = {std::string(".TR4\0", 5),
                                                     std::string(".psx\0", 5),
                                                     std::string(5, '\0'),
                                                     std::string(".A B\0", 5),
                                                     ".XYZW",
                                                     std::string(".S\0x\0", 5)};
        for (Extension* slot :
             {&doc.Extensions.PSXLevel, &doc.Extensions.PSXFMV, &doc.Extensions.PSXCut,
              &doc.Extensions.PCLevel, &doc.Extensions.PCFMV, &doc.Extensions.PCCut}) {
            const std::string& text = extensions[index(extensions.size())];
            for (std::size_t i = 0; i < text.size() && i < slot->size(); ++i)
                (*slot)[i] = static_cast<std::uint8_t>(text[i]);
        }
        const std::vector<std::string> languages = {"ENGLISH.DAT", "english.dat", "FRENCH.DAT", "",
                                                    "MY LANG.DAT"};
        const int languageCount = pick(1, 3);
        for (int i = 0; i < languageCount; ++i)
            doc.LanguageFiles.push_back(languages[index(languages.size())] + '\0');

        const int generic = pick(1, 25);
        doc.Texts.Strings.push_back(std::string("Title") + '\0');
        for (int i = 1; i < generic; ++i)
            doc.Texts.Strings.push_back(randomString() + '\0');
        doc.Texts.NumGeneric = static_cast<std::int16_t>(generic);
        doc.Texts.NumPSX = static_cast<std::int16_t>(pick(0, 3));
        doc.Texts.NumPC = static_cast<std::int16_t>(pick(0, 3));
        for (int i = 0; i < doc.Texts.NumPSX + doc.Texts.NumPC; ++i)
            doc.Texts.Strings.push_back(randomString() + '\0');
        stringCount_ = static_cast<int>(doc.Texts.Strings.size());

        const int names = pick(1, 5);
        for (int i = 0; i < names; ++i)
            doc.FileNames.push_back(std::string(pick(0, 1) ? "DATA\\LEVEL" : "data\\level") +
                                    std::to_string(pick(0, 3)) + '\0');
        if (pick(0, 1))
            doc.FileNames.back().push_back('\0');

        const int levels = pick(1, 6);
        for (int i = 0; i < levels; ++i)
            doc.Levels.push_back(randomLevel(static_cast<int>(doc.FileNames.size())));
        return doc;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::size_t index(std::size_t size) {
        return static_cast<std::size_t>(pick(0, static_cast<int>(size) - 1));
    }
    bool oneIn(int n) { return pick(1, n) == 1; }

    std::string randomString() {
        if (oneIn(8))
            return "";
        const std::string_view awkward = "Aa z:;,.\\\t\n\r>'\x01\xE0\x92\x7F";
        std::string text;
        const int length = pick(1, 12);
        for (int i = 0; i < length; ++i)
            text += oneIn(3) ? awkward[index(awkward.size())] : static_cast<char>(pick('a', 'e'));
        if (oneIn(10))
            text += std::string(1, '\0') + "tail";
        if (oneIn(6))
            text = "same";
        return text;
    }

    std::int16_t stringIndex() { return static_cast<std::int16_t>(pick(0, stringCount_ + 1)); }

    LevelRecord randomLevel(int fileNames) {
        LevelRecord r;
        if (oneIn(6)) {
            r.LoadCameraEx = false;
            r.InfoEx = false;
            return r;
        }
        r.Info.StringID = static_cast<std::uint8_t>(stringIndex());
        r.Info.Flags = static_cast<std::int16_t>(pick(0, 0xFFFF));
        r.Info.FileNameID = static_cast<std::uint8_t>(pick(0, fileNames - 1));
        r.Info.AudioTrack = static_cast<std::uint8_t>(pick(0, 255));
        r.FMVEx = oneIn(2);
        r.FMV = static_cast<std::uint8_t>(pick(0, 255));
        for (int i = pick(0, 2); i > 0; --i)
            r.EarlierFMVs.push_back(static_cast<std::uint8_t>(pick(0, 255)));
        r.Cut = static_cast<std::uint8_t>(oneIn(2) ? 0 : pick(0, 255));
        for (int i = pick(0, 5); i > 0; --i)
            r.ResidentCuts.push_back(
                {static_cast<std::uint8_t>(pick(1, 4)), static_cast<std::uint8_t>(pick(0, 3))});
        r.ResetHUBEx = oneIn(2);
        r.ResetHUB = static_cast<std::uint8_t>(oneIn(2) ? 0 : pick(0, 255));
        r.Layer1Ex = oneIn(2);
        r.Layer1 = {static_cast<std::uint8_t>(pick(0, 255)), 0, 7,
                    static_cast<std::uint8_t>(pick(0, 255))};
        r.Layer2Ex = oneIn(2);
        r.LensFlareEx = oneIn(2);
        r.LensFlare = {static_cast<std::int16_t>(pick(-32768, 32767)),
                       static_cast<std::int16_t>(pick(-5, 5)),
                       0,
                       1,
                       2,
                       3};
        r.MirrorEx = oneIn(2);
        r.Mirror = {static_cast<std::uint8_t>(pick(0, 255)), pick(-100000, 100000)};
        r.LoadCameraEx = oneIn(2);
        r.LoadCamera = {pick(-9, 9), 0, 0, 0, 0, pick(-100000, 100000), 3};
        r.UVRotate = static_cast<std::uint8_t>(oneIn(2) ? 0 : pick(0, 255));
        r.LegendEx = oneIn(2);
        r.Legend = static_cast<std::uint8_t>(stringIndex());
        r.FogEx = oneIn(2);
        if (!oneIn(3))
            r.Fog = {static_cast<std::uint8_t>(pick(0, 255)), 0, 1};
        for (int i = pick(0, 4); i > 0; --i)
            r.AnimatedTextures.push_back(static_cast<std::uint8_t>(pick(0, 255)));
        for (int i = pick(0, 6); i > 0; --i) {
            ObjectEntry entry;
            entry.Kind = static_cast<ObjectKind>(pick(0, kObjectKindCount - 1));
            entry.ID =
                static_cast<std::uint8_t>(pick(1, std::min(3, objectKindIdCount(entry.Kind))));
            entry.Piece =
                static_cast<std::uint8_t>(objectKindHasPieces(entry.Kind) ? pick(1, 2) : 0);
            entry.StringIndex = stringIndex();
            for (auto& value : entry.Values)
                value = static_cast<std::int16_t>(pick(-32768, 32767));
            r.Objects.push_back(entry);
        }
        return r;
    }

    std::mt19937 random_;
    int stringCount_ = 0;
};

TEST(Export, RandomDocumentsCompileBackToTheirBytesButForTheAnnouncedDifferences) {
    int written = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScriptDocument document = RandomDocument(seed).make();
        try {
            ScriptDocument copy = document;
            writeScriptPair(copy);
        } catch (const std::exception&) {
            continue; // beyond what a pair can hold: not a document the editor has
        }
        ++written;
        expectRoundTrip(document, "ENGLISH.DAT");
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(written, 300);
}

// The command words and section headers of the sources SCRIPT.EXE accepted in the
// corpus, upper-cased.
std::set<std::string> wordsSCRIPTEXEAccepted() {
    std::set<std::string> words;
    if (!fs::is_directory(kCases))
        return words;
    for (const auto& entry : fs::directory_iterator(kCases)) {
        const test::CorpusFolder folder(entry.path());
        if (!folder.has("SCRIPT.DAT") || folder.text("LOG.TXT").find("ERROR") != std::string::npos)
            continue;
        const test::Bytes source = folder.bytes("SCRIPT.TXT"); // the lines point into it
        for (const SourceLine& line : splitLines(source)) {
            const std::string_view text = trimBlanks(line.text);
            if (text.starts_with("["))
                words.insert(upperCase(text.substr(0, text.find(']') + 1)));
            else if (const std::size_t equals = text.find("= "); equals != std::string_view::npos)
                words.insert(upperCase(text.substr(0, equals)));
        }
    }
    return words;
}

// Every line of an exported SCRIPT.TXT is a comment, a blank line, a section header or a
// command of the accepted cases written as "Word= arguments", with no blank after a comma.
TEST(Export, ScriptLinesUseOnlyTheCommandsAndHeadersSCRIPTEXEAccepted) {
    const std::set<std::string> accepted = wordsSCRIPTEXEAccepted();
    if (accepted.empty())
        GTEST_SKIP() << "no corpus at " << kCases;
    std::vector<ScriptDocument> documents;
    for (unsigned seed = 1; seed <= 50; ++seed)
        documents.push_back(RandomDocument(seed).make());
    for (const auto& pair : realPairs(kRealScripts))
        documents.push_back(readScriptPair(test::readFileBytes(pair.script),
                                           test::readFileBytes(pair.languages.front())));
    for (const ScriptDocument& document : documents) {
        const ExportedText exported = exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT");
        ASSERT_FALSE(exported.script.empty());
        ASSERT_TRUE(std::find(exported.script.begin(), exported.script.end(), '\n') !=
                    exported.script.end());
        bool continued = false; // the line goes on with an extension command's arguments
        for (const SourceLine& line : splitLines(exported.script)) {
            const std::string_view text = line.text;
            SCOPED_TRACE(std::string(text));
            const bool extension = continued || isExtensionLine(text);
            continued = extension && text.ends_with('>');
            if (text.empty() || text.front() == ';' || extension)
                continue; // the extension's commands are the extension compiler's
            if (text.front() == '[') {
                EXPECT_TRUE(accepted.contains(upperCase(text)));
                continue;
            }
            const std::size_t equals = text.find("= ");
            ASSERT_NE(equals, std::string_view::npos);
            EXPECT_TRUE(accepted.contains(upperCase(text.substr(0, equals))));
            const bool textArgument = text.starts_with("Name= ") || text.starts_with("Legend= ");
            if (!textArgument && text.find(':') == std::string_view::npos) {
                EXPECT_EQ(text.find(", "), std::string_view::npos);
            }
        }
        // CRLF throughout, no byte-order mark.
        const std::string all(exported.script.begin(), exported.script.end());
        for (std::size_t at = all.find('\n'); at != std::string::npos; at = all.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && all[at - 1] == '\r');
        EXPECT_FALSE(all.starts_with("\xEF\xBB\xBF"));
    }
}

// ---------------------------------------------------------------- the strings

ScriptDocument documentWithStrings(const std::vector<Text>& generic) {
    ScriptDocument doc;
    doc.LanguageFiles = {std::string("ENGLISH.DAT", 12)};
    doc.FileNames = {std::string("DATA\\TITLE\0\0", 12)};
    doc.Levels.resize(1);
    doc.Levels[0].LoadCameraEx = false;
    doc.Header.FrameRate = 1800;
    for (const Text& text : generic)
        doc.Texts.Strings.push_back(text + '\0');
    doc.Texts.NumGeneric = static_cast<std::int16_t>(generic.size());
    return doc;
}

TEST(Export, EveryTrappedStringReadsBackAsItsBytes) {
    struct Case {
        std::string what;
        Text bytes;
    };
    const std::vector<Case> cases = {
        {"a colon, which would otherwise be a tag", "Note: the door"},
        {"a colon first", ":x"},
        {"a semicolon", "semi;colon"},
        {"a TAB", "a\tb"},
        {"a leading TAB", "\tx"},
        {"a backslash", "C:\\DATA\\x41"},
        {"CR and LF", "one\r\ntwo\n"},
        {"control bytes", std::string("\x01\x1A\x7F", 3)},
        {"a hex escape followed by hex letters", ";ABCDEF"},
        {"a hex escape followed by other letters and digits", "\x01Zebra9"},
        {"a hex escape followed by a blank", "\x01 A"},
        {"a hex escape followed by a comma and a dot", "\x01,."},
        {"an empty string", ""},
        {"a first word of 26 letters", "Abcdefghijklmnopqrstuvwxyz and more"},
        {"apostrophes in a long first word", "Abc'defghijklmnopqrstuvwxyzab"},
        {"leading and trailing blanks", "  padded  "},
        {"only blanks", "   "},
        {"high bytes", "Citt\xE0 \x92perduta\x92"},
        {"a group header as text", "[PSXStrings]"},
        {"a comment look-alike", "; not a comment"},
        {"a tag look-alike", "S1:S2:"},
        {"an escape look-alike", "\\n is not a newline"},
        {"a hex run ending at a backslash", "\x01\\"},
        {"bytes Windows-1252 has no character for, hex letters after them",
         "a\x81"
         "BEEF cafe\x8D\x8F\x90\x9D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptDocument doc = documentWithStrings({"Title", c.bytes});
        const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
        EXPECT_TRUE(exported.warnings.empty()) << warningsOf(exported);
        std::vector<Diagnostic> diagnostics;
        DiagnosticSink sink(diagnostics, "ENGLISH.TXT");
        const StringTable table = compileLanguageText(exported.language, sink);
        ASSERT_FALSE(hasErrors(diagnostics));
        ASSERT_EQ(table.Strings.size(), 2u);
        EXPECT_EQ(table.Strings[1], c.bytes + '\0');
        EXPECT_EQ(table.NumGeneric, 2);
    }
}

// The lines of [Strings] and the other groups, without the comments.
std::vector<std::string> stringLines(const Bytes& language) {
    std::vector<std::string> lines;
    for (const SourceLine& line : splitLines(language)) {
        const std::string text(line.text);
        if (!text.empty() && text.front() != '[' && text.front() != ';')
            lines.push_back(text);
    }
    return lines;
}

// Only the forms the corpus shows SCRIPT.EXE reading as we mean them: a tag of letters
// and digits, raw bytes but ';', TAB, '\' and control bytes, escapes \n \t \xHH, and after
// a \x escape nothing but a blank, a backslash or the line's end.
TEST(Export, StringLinesUseOnlyTheFormsSCRIPTEXEReadsAsMeant) {
    Text everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    const ScriptDocument doc = documentWithStrings(
        {"Title", everyByte, "", "x;y:z\t\\", "a \x81 b \x8D \x8F \x90 \x9D c"});
    const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
    const auto lines = stringLines(exported.language);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE(line);
        const std::string tag = "S" + std::to_string(i) + ":";
        ASSERT_EQ(line.rfind(tag, 0), 0u);
        const std::string body = line.substr(tag.size());
        EXPECT_FALSE(body.empty());
        bool afterHex = false;
        for (std::size_t at = 0; at < body.size();) {
            const char c = body[at];
            if (afterHex) {
                ASSERT_TRUE(c == ' ' || c == '\\') << "at " << at;
            }
            afterHex = false;
            ASSERT_TRUE(c != ';' && c != '\t' && static_cast<unsigned char>(c) >= 0x20);
            // Not Windows-1252: an editor could change them on its next save.
            ASSERT_EQ(std::string_view("\x81\x8D\x8F\x90\x9D").find(c), std::string_view::npos)
                << "at " << at;
            if (c != '\\') {
                ++at;
                continue;
            }
            ASSERT_LT(at + 1, body.size());
            const char code = body[at + 1];
            if (code == 'x') {
                ASSERT_LE(at + 4, body.size());
                for (std::size_t d = at + 2; d < at + 4; ++d)
                    EXPECT_NE(std::string_view("0123456789ABCDEF").find(body[d]),
                              std::string_view::npos);
                at += 4;
                afterHex = true;
            } else {
                EXPECT_TRUE(code == 'n' || code == 't');
                at += 2;
            }
        }
    }
}

// The corpus case of hex runs: each of its strings, as SCRIPT.EXE compiled it, exported
// and compiled again gives those bytes.
TEST(Export, TheCorpusStringsReadBackAsSCRIPTEXEWroteThem) {
    bool any = false;
    for (const char* name : {"57-lang-escapes", "58-lang-hex-run", "61-lang-tag",
                             "64-lang-high-bytes", "55-lang-blanks-tab", "56-lang-semicolon"}) {
        const fs::path folder = kCases / name;
        if (!fs::exists(folder / "ENGLISH.DAT"))
            continue;
        any = true;
        SCOPED_TRACE(name);
        const Bytes reference = test::readFileBytes(folder / "ENGLISH.DAT");
        StringTable table = readLanguageFile(reference);
        ScriptDocument doc = documentWithStrings({});
        doc.Texts = table;
        const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
        std::vector<Diagnostic> diagnostics;
        DiagnosticSink sink(diagnostics, "ENGLISH.TXT");
        StringTable back = compileLanguageText(exported.language, sink);
        ASSERT_FALSE(hasErrors(diagnostics));
        EXPECT_EQ(writeLanguageFile(back), reference);
    }
    if (!any)
        GTEST_SKIP() << "no corpus at " << kCases;
}

// The command lines of each [Title]/[Level] section of an exported SCRIPT.TXT.
std::vector<std::vector<std::string>> sectionCommands(const Bytes& script) {
    std::vector<std::vector<std::string>> sections;
    bool inLevel = false;
    for (const SourceLine& line : splitLines(script)) {
        const std::string text(line.text);
        if (text.starts_with("[")) {
            inLevel = text == "[Title]" || text == "[Level]";
            if (inLevel)
                sections.emplace_back();
        } else if (inLevel && !text.empty() && text.front() != ';') {
            sections.back().push_back(text.substr(0, text.find('=')));
        }
    }
    return sections;
}

// Name= first and Level= last, where SCRIPT.EXE reads every setting of the section; the
// FMV= lines before the flags and settings they would wipe in SCRIPT.EXE; a [Level] that
// is the End opcode alone still has the Name= that SCRIPT.EXE demands.
TEST(Export, LevelSectionsPutNameFirstFMVBeforeTheSettingsAndLevelLast) {
    ScriptDocument doc = documentWithStrings({"Title", "Tomb", "Key"});
    // An even table, the last name with its pad, as the compiler writes it.
    doc.FileNames = {Text("DATA\\TITLE") + '\0', Text("DATA\\TOMB") + '\0' + '\0'};
    LevelRecord level;
    level.Info = {1, static_cast<std::int16_t>(LevelFlag::Horizon | LevelFlag::Layer1), 1, 3};
    level.Layer1Ex = true;
    level.Layer1 = {1, 2, 3, 4};
    level.FMV = 5;
    level.FMVEx = true;
    level.EarlierFMVs = {2};
    level.Fog = {9, 9, 9};
    level.FogEx = true;
    level.Objects.push_back({ObjectKind::Key, 1, 2, 0, {}});
    level.LoadCameraEx = false;
    doc.Levels.push_back(level);
    LevelRecord lone;
    lone.InfoEx = false;
    lone.LoadCameraEx = false;
    doc.Levels.push_back(lone);

    const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
    EXPECT_TRUE(exported.warnings.empty()) << warningsOf(exported);
    const auto sections = sectionCommands(exported.script);
    ASSERT_EQ(sections.size(), 3u);
    const std::vector<std::string> expected = {"Name", "FMV",    "FMV", "Horizon",
                                               "Key",  "Layer1", "Fog", "Level"};
    EXPECT_EQ(sections[1], expected);
    EXPECT_EQ(sections[2], std::vector<std::string>{"Name"});
    expectRoundTrip(doc, "ENGLISH.DAT");
}

// A level that names strings `name` and `legend` and has a key named `item`, in a pair
// whose [Strings] are `strings`.
ScriptDocument documentNaming(const std::vector<Text>& strings, std::uint8_t name,
                              std::uint8_t legend, std::int16_t item) {
    ScriptDocument doc = documentWithStrings(strings);
    doc.FileNames = {Text("DATA\\TITLE") + '\0', Text("DATA\\TOMB") + '\0' + '\0'};
    LevelRecord level;
    level.Info = {name, 0, 1, 3};
    level.LegendEx = true;
    level.Legend = legend;
    level.Objects.push_back({ObjectKind::Key, 1, item, 0, {}});
    level.LoadCameraEx = false;
    doc.Levels.push_back(level);
    return doc;
}

std::vector<std::string> scriptLines(const ExportedText& exported) {
    std::vector<std::string> lines;
    for (const SourceLine& line : splitLines(exported.script))
        lines.emplace_back(line.text);
    return lines;
}

bool hasLine(const ExportedText& exported, std::string_view wanted) {
    const auto lines = scriptLines(exported);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// SCRIPT.EXE reads a '>' at the end of a line as a character like any other: names,
// legends and item names that end in one are written as they are.
TEST(Export, NamesEndingInAnAngleBracketAreWrittenAsTheyAre) {
    const ScriptDocument doc = documentNaming({"Title", "Beta>", "y\xE9>", "Key >"}, 1, 2, 3);
    const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
    EXPECT_TRUE(exported.warnings.empty()) << warningsOf(exported);
    EXPECT_TRUE(hasLine(exported, "Name= Beta>"));
    EXPECT_TRUE(hasLine(exported, "Legend= y\xE9>"));
    EXPECT_TRUE(hasLine(exported, "Key= 1,Key >,$0000,$0000,$0000,$0000,$0000,$0000"));
    expectRoundTrip(doc, "ENGLISH.DAT");
}

// SCRIPT.EXE reads an empty Name= as two stray bytes and fails: a level whose name
// cannot be written gets the first string that can be, announced, and never "Name= ".
TEST(Export, ANameThatCannotBeWrittenIsAnnouncedAndNeverEmpty) {
    struct NameCase {
        std::string what;
        std::vector<Text> strings;
        std::uint8_t name;
        std::optional<std::string> line; // the Name= line written, if any
    };
    const std::vector<NameCase> cases = {
        {"an empty name, a string that can stand in", {"Title", ""}, 1, "Name= Title"},
        {"a name with ';', the first string empty", {"", "a;b", "Good"}, 1, "Name= Good"},
        {"no string can stand in", {"", "a;b"}, 1, std::nullopt},
        {"a name longer than SCRIPT.EXE reads", {"Title", std::string(161, 'n')}, 1, "Name= Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptDocument doc = documentNaming(c.strings, c.name, c.name, c.name);
        const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
        const auto lines = scriptLines(exported);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("Name="); }),
                  c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(hasLine(exported, *c.line));
        }
        const bool announced =
            std::any_of(exported.warnings.begin(), exported.warnings.end(), [](const auto& w) {
                return w.loss == ExportLoss::LevelName && w.level == 1;
            });
        EXPECT_TRUE(announced) << warningsOf(exported);
        if (c.line)
            expectRoundTrip(doc, "ENGLISH.DAT");
    }
}

// A warning that quotes a long file name makes a long header comment: cut to the 511
// bytes SCRIPT.EXE reads, the exported SCRIPT.TXT still compiles.
TEST(Export, EveryLineOfTheExportedScriptFitsALineOfSCRIPTEXE) {
    ScriptDocument doc = documentNaming({"Title", "Tomb", "Key"}, 1, 1, 2);
    doc.FileNames[1] = Text("DATA\\TOMB;") + std::string(600, 'x') + '\0' + '\0';
    const ExportedText exported = exportScriptText(doc, "SCRIPT.DAT", "ENGLISH.DAT");
    for (const std::string& line : scriptLines(exported))
        EXPECT_LE(line.size(), kMaxLineBytes) << line.substr(0, 40);
    const CompileResult compiled = compileExport(exported);
    EXPECT_TRUE(compiled.ok()) << diagnosticsOf(compiled);
}

// ---------------------------------------------------------------- the warnings' words

// A pair with something of every kind the text form cannot say: on the title, on two
// levels and in the pair as a whole.
ScriptDocument documentWithEveryLoss() {
    ScriptDocument doc = documentWithStrings(
        {"Title", "Tomb", "Tomb", "Key", "a;b", Text("Cut\0tail", 8), std::string(90, 'l')});
    doc.LanguageFiles = {Text("english.dat") + '\0'};
    doc.Header.Flags = 0x0010; // no command sets it
    doc.Extensions.PCLevel = {'.', 'A', ' ', 'B', 0};
    doc.ExtensionBlock.assign(12, 0x4E);
    doc.TrailingBytes = {'N', 'G', 1};
    doc.Texts.ExtensionBlock.assign(1, 0x4E);
    doc.Texts.TrailingBytes = {7, 7};
    doc.FileNames = {Text("DATA\\TITLE") + '\0', Text("data\\tomb;x") + '\0'};
    doc.Levels[0].FogEx = true; // Fog= 0,0,0, written for the extension's compiler

    LevelRecord first;
    first.Info = {4, static_cast<std::int16_t>(LevelFlag::Layer1), 1, 3}; // no Layer1= line
    first.MirrorEx = true;                                                // without its flag
    first.LegendEx = true;
    first.Legend = 6; // too long for a Legend= line
    first.Objects = {{ObjectKind::Key, 2, 2, 0, {}},
                     {ObjectKind::Key, 1, 3, 0, {}},
                     {ObjectKind::Puzzle, 1, 4, 0, {}}};
    first.ResidentCuts = {{2, 5}, {1, 3}};
    first.AnimatedTextures = {0x01};
    first.LoadCameraEx = false;
    doc.Levels.push_back(first);

    LevelRecord second;
    second.Info = {2, 0, 7, 3}; // "Tomb" again; no file name 7
    second.LegendEx = true;
    second.Legend = 2;
    second.LoadCameraEx = false;
    doc.Levels.push_back(second);
    return doc;
}

// A pair whose extension blocks hold everything their text cannot say: flags without a
// command, a raw level chunk, a command of the older layout, a level chunk too many, an
// imported file; and extension strings with other padding and with a line end.
ScriptDocument documentWithEveryExtensionLoss() {
    ScriptDocument doc = documentWithStrings({"Title", "Tomb"});
    LevelRecord level;
    level.Info = {1, 0, 0, 3};
    level.LoadCameraEx = false;
    doc.Levels.push_back(level);
    const auto words = [](std::initializer_list<int> values) {
        std::vector<std::uint8_t> bytes;
        for (const int value : values) {
            bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        return bytes;
    };
    doc.ExtensionBlock = joinExtensionBlock({
        {ExtensionTag::Options, false, words({0xC801, 0x0100, 0})}, // bit 0x100: no command
        {ExtensionTag::Control, false, cipherControlRecord(test::plainControlRecord(2, 0, 0))},
        {ExtensionTag::Level, false, words({0xFE01, 5, 0xC901, 0, 0})},    // code 254
        {ExtensionTag::Level, false, words({0x0102, 5, 7, 0xC901, 0, 0})}, // older AssignSlot=
        {ExtensionTag::Level, false, words({0xC901, 0, 0})},               // no level
        {ExtensionTag::ImportedFile, true, words({1, 2, 3})},
    });
    doc.Texts.ExtensionBlock = joinExtensionBlock(
        {*ng::encodeExtraStrings({{0, "ab", 4}, {1, "Two\nlines", 1}, {2, "Plugin_A", 2}})});
    return doc;
}

// A classic pair (no extension block) with what only SCRIPT.EXE's text cannot say: a
// zero fog on the title, and two earlier whole extension blocks after the names.
ScriptDocument documentForTheClassicCompiler() {
    ScriptDocument doc = documentWithStrings({"Title", "Tomb"});
    doc.Levels[0].FogEx = true;
    const std::vector<std::uint8_t> block =
        joinExtensionBlock({{ExtensionTag::Options, false, {0x01, 0xC8, 0, 0, 0, 0}}});
    doc.TrailingBytes = block;
    doc.TrailingBytes.insert(doc.TrailingBytes.end(), block.begin(), block.end());
    return doc;
}

// The runs of digits of a text, in order of size.
std::vector<std::string> numbersIn(std::string_view text) {
    std::vector<std::string> numbers;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_of("0123456789", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_not_of("0123456789", start), text.size());
        numbers.emplace_back(text.substr(start, end - start));
        at = end;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The words of a text: its runs of ASCII letters.
std::set<std::string> wordsIn(std::string_view text) {
    std::set<std::string> words;
    std::string word;
    for (const char c : std::string(text) + ' ') {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += c;
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

// The header of SCRIPT.TXT lists the warnings in English, as the command line says
// them; the window words the same warnings in Italian, with the same levels, strings,
// sizes and bits and no English left.
TEST(Export, WarningsAreWordedInEitherLanguageAndTheHeaderInEnglish) {
    const std::vector<ScriptDocument> documents = {
        documentWithEveryLoss(), documentNaming({"", "a;b"}, 1, 1, 1),
        documentWithEveryExtensionLoss(), documentForTheClassicCompiler()};
    std::set<MessageId> said;
    std::map<std::string, std::string> italianOf;
    for (const ScriptDocument& document : documents) {
        const ExportedText exported = exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT");
        const auto lines = scriptLines(exported);
        for (const ExportWarning& warning : exported.warnings) {
            const std::string english = formatExportWarning(warning, Language::English);
            const std::string italian = formatExportWarning(warning, Language::Italian);
            SCOPED_TRACE(english + "\n" + italian);
            said.insert(warning.message.id);
            italianOf[english] = italian;

            std::string commented = "; not exported as it is - " + english;
            std::replace(commented.begin(), commented.end(), ':', ' ');
            EXPECT_NE(std::find(lines.begin(), lines.end(), commented), lines.end());

            EXPECT_EQ(numbersIn(italian), numbersIn(english));
            const std::set<std::string> words = wordsIn(italian);
            for (const char* englishWord :
                 {"the", "is", "not", "are", "bytes", "of", "and", "with", "level", "title",
                  "string", "items", "flags", "names", "block", "back"})
                EXPECT_FALSE(words.contains(englishWord)) << englishWord;
        }
    }
    // Every sentence of the exporter was said.
    for (auto id = static_cast<int>(MessageId::ExportPlatformExtension);
         id <= static_cast<int>(MessageId::ExportExtraStringFile); ++id) {
        EXPECT_TRUE(said.contains(static_cast<MessageId>(id))) << "message " << id;
        for (const Language language : {Language::English, Language::Italian}) {
            const std::string one = groupCaption(static_cast<MessageId>(id), 1, language);
            const std::string many = groupCaption(static_cast<MessageId>(id), 3, language);
            EXPECT_TRUE(one.starts_with("1 ") && many.starts_with("3 ")) << one << " / " << many;
        }
    }

    // The English is the wording SCRIPT.TXT's readers know; a count of one is singular.
    const std::vector<std::pair<std::string, std::string>> wordings = {
        {"title, Fog=: Fog= 0,0,0 writes nothing; the fog opcode is not exported",
         "titoli di testa, Fog=: Fog= 0,0,0 non scrive nulla; l'opcode della nebbia non viene "
         "esportato"},
        {"trailing bytes: 48 bytes after the language-file names, 2 whole extension blocks "
         "before the one the game reads, are not exported",
         "byte finali: 48 byte dopo i nomi dei file di lingua, 2 blocchi interi dell'estensione "
         "NG prima di quello che il gioco legge, non vengono esportati"},
        {"level 2, Name=: string 2 reads back as string 1",
         "livello 2, Name=: la stringa 2 viene riletta come stringa 1"},
        {"level 1, Name=: string 4 cannot be written on a Name= line (not in [Strings], empty, "
         "longer than 160 bytes, or it holds ';' or a control byte), so the first string that can "
         "stands in: it reads back as string 0",
         "livello 1, Name=: la stringa 4 non può essere scritta in una riga Name= (non è in "
         "[Strings], è vuota, supera 160 byte o contiene ';' o un byte di controllo), quindi al "
         "suo "
         "posto va la prima stringa che può esserlo: viene riletta come stringa 0"},
        {"level 1, items: items come back sorted by ID and piece, the last of each ID and piece "
         "kept",
         "livello 1, oggetti: gli oggetti tornano ordinati per ID e pezzo, e di ogni ID e pezzo "
         "resta l'ultimo"},
        {"level 1, flags: flag 0008 is set without its opcode; it comes back clear",
         "livello 1, flag: il flag 0008 è attivo senza il suo opcode; torna non attivo"},
        {"extension block: 12 bytes of the engine extension's block in SCRIPT.DAT, which does not "
         "split into chunks, are not exported",
         "blocco dell'estensione NG: 12 byte del blocco dell'estensione NG in SCRIPT.DAT, che non "
         "si divide nelle sue parti, non vengono esportati"},
        {"language extension block: 1 byte of the engine extension's block in the language file, "
         "whose strings do not decode, is not exported",
         "blocco dell'estensione NG del file di lingua: 1 byte del blocco dell'estensione NG nel "
         "file di lingua, le cui stringhe non si decodificano, non viene esportato"},
        {"title, extension block: the extension's chunk $800C (10 bytes) does not decode into "
         "commands; a comment stands in its place",
         "titoli di testa, blocco dell'estensione NG: il blocco $800C dell'estensione (10 byte) "
         "non si decodifica in comandi; al suo posto c'è un commento"},
        {"[Options]: flags word bits $100 belong to no on/off command; a comment names them",
         "[Options]: i bit $100 della parola dei flag non appartengono ad alcun comando on/off; un "
         "commento li nomina"},
        {"[ExtraNG]: extension string 1 does not fit on a line of [ExtraNG]; it is written to "
         "ExtraNG_1.txt, which the line names (the name of the file it came from is not stored)",
         "[ExtraNG]: la stringa dell'estensione 1 non sta su una riga di [ExtraNG]; viene scritta "
         "in ExtraNG_1.txt, che la riga nomina (il nome del file da cui veniva non è "
         "memorizzato)"},
        {"[Strings]: string 5 holds a zero before its end; exported up to it",
         "[Strings]: la stringa 5 contiene uno zero prima della fine; viene esportata fino a lì"},
    };
    for (const auto& [english, italian] : wordings) {
        SCOPED_TRACE(english);
        ASSERT_TRUE(italianOf.contains(english));
        EXPECT_EQ(italianOf[english], italian);
    }
}

} // namespace
} // namespace quillmark::text
