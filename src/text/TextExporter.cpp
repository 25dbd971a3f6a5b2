#include "text/TextExporter.h"

#include "ng/BlockText.h"
#include "ng/Dialect.h"
#include "script/ExtensionBlock.h"
#include "script/LevelAttributes.h"
#include "script/ObjectList.h"
#include "text/ClassicWords.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace quillmark::text {
namespace {

using enum MessageId;

constexpr std::string_view kLineEnd = "\r\n";

// A part of the pair that no command names, as a warning's field.
Message part(MessageId id) {
    return Message{id, {}};
}

// The bytes of a text of the files up to its first zero.
std::string_view bodyOf(const Text& text) {
    const std::string_view all(text);
    return all.substr(0, std::min(all.find('\0'), all.size()));
}

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20;
}

// A text argument of SCRIPT.TXT (Name=, Legend=, an item's name) runs to the end of the
// line: a ';' would start a comment and a control byte break the line. A '>' at its
// end is a character like any other in the classic form.
bool isWritableArgument(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == ';' || isControl(c); });
}

// An item's name also ends at ',' or '.'.
bool isWritableItemName(std::string_view text) {
    return isWritableArgument(text) && text.find_first_of(",.") == std::string_view::npos;
}

// A word argument (an extension, a file name) ends at a blank; the compiler upper-cases it.
bool isWritableWord(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        return isBlank(c) || isControl(c) || c == ';' || c == ',';
    });
}

// The five bytes Windows-1252 has no character for: an editor may change them on the
// next save of the .TXT, so they are written as escapes.
bool isOutsideCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

std::string hexByte(std::uint8_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// One string of the language file as a line SCRIPT.EXE reads back as exactly its bytes.
// The tag ("S12:") takes the first colon, so colons in the string are plain text, and
// it spares SCRIPT.EXE its hang on a long first word. After a \x escape SCRIPT.EXE
// reads every character up to the next blank or backslash as a hex digit, so until a
// blank comes every byte is escaped too.
//
// The extension's compiler trims what follows a tag, so for it a blank at either end is
// escaped too.
std::string stringLine(std::size_t index, std::string_view body, Engine engine) {
    // Appended piece by piece: GCC 12 at -O2 warns wrongly about `"S" + std::string`.
    std::string line = "S";
    line += std::to_string(index);
    line += ':';
    if (body.empty())
        return line + "\\x00"; // nothing after the tag would give the bytes 60 10
    bool inHexRun = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool atAnEnd = i == 0 || i + 1 == body.size();
        if (c == ' ' && (engine == Engine::Classic || !atAnEnd)) {
            line += c;
            inHexRun = false;
        } else if (c == '\n') {
            line += "\\n"; // ends a hex run with its backslash
        } else if (c == '\t') {
            line += "\\t";
        } else if (inHexRun || c == ';' || c == '\\' || c == ' ' || isControl(c) ||
                   isOutsideCp1252(c)) {
            line += "\\x" + hexByte(static_cast<std::uint8_t>(c));
            inHexRun = true;
        } else {
            line += c;
        }
    }
    return line;
}

std::string baseName(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    return std::string(fileName.substr(0, std::min(fileName.rfind('.'), fileName.size())));
}

std::string upperBase(std::string_view fileName) {
    return upperCase(baseName(fileName));
}

// Sanitised for a ';' comment line: no control bytes, and no ':' (a language file
// reads a line with a colon as a tagged string).
std::string commentText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (isControl(c) || c == ':')
            c = ' ';
    return out;
}

struct ItemCommand {
    ObjectKind kind;
    std::string_view word;
};
// In the order of the block: keys, key combos, puzzles, puzzle combos, pickups, pickup
// combos, examines.
constexpr std::array<ItemCommand, 7> kItemCommands = {{
    {ObjectKind::Key, "Key"},
    {ObjectKind::KeyCombo, "KeyCombo"},
    {ObjectKind::Puzzle, "Puzzle"},
    {ObjectKind::PuzzleCombo, "PuzzleCombo"},
    {ObjectKind::Pickup, "Pickup"},
    {ObjectKind::PickupCombo, "PickupCombo"},
    {ObjectKind::Examine, "Examine"},
}};

// Whether a level is the lone End opcode, as SCRIPT.EXE writes a section without a
// Level= line: nothing but that absence is set.
bool isLoneEnd(const LevelRecord& level) {
    if (level.InfoEx || !level.Objects.empty())
        return false;
    LevelRecord bare = level;
    static_cast<ItemTables&>(bare) = {};
    LevelRecord lone;
    lone.LoadCameraEx = false;
    lone.InfoEx = false;
    return bare == lone;
}

class Exporter {
public:
    Exporter(const ScriptDocument& document, std::string_view scriptFileName,
             std::string_view languageFileName, std::span<const ng::PluginNames> plugins)
        : doc_(document), scriptFileName_(scriptFileName), languageFileName_(languageFileName),
          // A pair with an extension block is written for the extension's compiler,
          // which keeps the case of names as they are.
          engine_(document.ExtensionBlock.empty() && document.Texts.ExtensionBlock.empty()
                      ? Engine::Classic
                      : Engine::Extension) {
        genericCount_ =
            std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(doc_.Texts.NumGeneric, 0)),
                                  doc_.Texts.Strings.size());
        // A String argument is written as its text where that text reads back as the same
        // string: the language strings as exported, the extension strings as their
        // [ExtraNG] lines write them.
        extraText_ = ng::languageBlockText(doc_.Texts.ExtensionBlock);
        ng::DialectContext context;
        context.Strings = doc_.Texts.Strings;
        context.ExtraStrings = extraText_.AsWritten;
        context.Plugins = plugins;
        blockText_ = ng::scriptBlockText(doc_.ExtensionBlock, doc_.Levels.size(), context);
    }

    ExportedText run() {
        ExportedText out;
        std::string body;
        platformSection(body, "PSXExtensions", doc_.Extensions.PSXLevel, doc_.Extensions.PSXFMV,
                        doc_.Extensions.PSXCut);
        platformSection(body, "PCExtensions", doc_.Extensions.PCLevel, doc_.Extensions.PCFMV,
                        doc_.Extensions.PCCut);
        out.languageFileName = languageSection(body);
        languageTextName_ = out.languageFileName;
        optionsSection(body);
        for (std::size_t i = 0; i < doc_.Levels.size(); ++i)
            levelSection(body, i);
        fileNameTable();
        for (const ng::BlockNote& note : blockText_.Notes)
            blockWarning(note);
        if (const std::size_t blocks = wholeBlockCount(doc_.TrailingBytes); blocks > 0)
            warn(ExportLoss::TrailingBytes, -1, part(ExportPartTrailingBytes),
                 {ExportEarlierExtensionBlocks, {doc_.TrailingBytes.size(), blocks}});
        else if (!doc_.TrailingBytes.empty())
            warn(ExportLoss::TrailingBytes, -1, part(ExportPartTrailingBytes),
                 {ExportTrailingBytes, {doc_.TrailingBytes.size()}});

        const std::string language = languageText(out.languageFileName);

        std::string script = header("SCRIPT.TXT") + body;
        out.script.assign(script.begin(), script.end());
        out.language.assign(language.begin(), language.end());
        for (const ng::ExtraFile& file : extraText_.Files)
            out.extraFiles.push_back({file.Name, {file.Text.begin(), file.Text.end()}});
        out.warnings = std::move(warnings_);
        return out;
    }

private:
    void warn(ExportLoss loss, int level, MessageArg field, Message message, int index = -1,
              int becomes = -1) {
        warnings_.push_back({loss, level, std::move(field), index, becomes, std::move(message)});
    }

    // What the text of the extension blocks cannot say, as a warning.
    void blockWarning(const ng::BlockNote& note) {
        const Message block = part(ExportPartExtensionBlock);
        const std::string tag = hexByte(static_cast<std::uint8_t>(note.Tag >> 8)) +
                                hexByte(static_cast<std::uint8_t>(note.Tag));
        const int level = note.Level;
        // A level chunk is the level's; the options chunk is [Options].
        const MessageArg section = level < 0 ? MessageArg(std::string("[Options]")) : block;
        switch (note.Loss) {
        case ng::BlockLoss::BlockDoesNotSplit:
            return warn(ExportLoss::ExtensionBlock, -1, block,
                        {ExportExtensionBlock, {note.Count}});
        case ng::BlockLoss::RawChunk:
            return warn(ExportLoss::ExtensionRawChunk, level, section,
                        {ExportExtensionRawChunk, {tag, note.Count}});
        case ng::BlockLoss::OtherChunk:
            return warn(ExportLoss::ExtensionOtherChunk, -1, block,
                        {ExportExtensionOtherChunk, {tag, note.Count}});
        case ng::BlockLoss::ControlFiller:
            return warn(ExportLoss::ExtensionControlFiller, -1, block,
                        {ExportExtensionControlFiller, {note.Count}});
        case ng::BlockLoss::FlagsWithoutCommand:
            return warn(
                ExportLoss::ExtensionFlags, level, section,
                {ExportExtensionFlags, {ng::hexText(static_cast<std::uint32_t>(note.Count))}});
        case ng::BlockLoss::OlderLayout:
            return warn(ExportLoss::ExtensionOlderLayout, -1, block,
                        {ExportExtensionOlderLayout, {}});
        case ng::BlockLoss::LevelChunkCount:
            return warn(ExportLoss::ExtensionLevelChunks, -1, block,
                        {ExportExtensionLevelChunks, {note.Count, doc_.Levels.size()}});
        case ng::BlockLoss::LanguageBlockDoesNotSplit:
            return warn(ExportLoss::LanguageExtensionBlock, -1,
                        part(ExportPartLanguageExtensionBlock),
                        {ExportLanguageExtensionBlock, {note.Count}});
        case ng::BlockLoss::ExtraStringPadding:
            return warn(ExportLoss::ExtraStringPadding, -1, "[ExtraNG]",
                        {ExportExtraStringPadding, {note.Index}}, note.Index);
        case ng::BlockLoss::ExtraStringFile:
            return warn(ExportLoss::ExtraStringFile, -1, "[ExtraNG]",
                        {ExportExtraStringFile, {note.Index, note.File}}, note.Index);
        }
    }

    // The extension's command lines of a section, as the block holds them. A long one
    // goes on over more lines, the dialect's way: a line ending in '>' continues on the
    // next. Commas only ever separate arguments (no text argument holds one).
    static void commandLines(std::string& out, const std::vector<std::string>& lines) {
        constexpr std::size_t kWidth = 160;
        for (std::string_view text : lines) {
            while (text.size() > kWidth) {
                const std::size_t comma = text.rfind(", ", kWidth);
                if (comma == std::string_view::npos)
                    break;
                line(out, std::string(text.substr(0, comma + 1)) + " >");
                text.remove_prefix(comma + 2);
                out += '\t';
            }
            line(out, text);
        }
    }

    static void line(std::string& out, std::string_view text) {
        out += text;
        out += kLineEnd;
    }

    // A comment of SCRIPT.TXT, cut to the longest line SCRIPT.EXE reads: a longer one
    // would make the exported file one that no compiler takes.
    static void commentLine(std::string& out, std::string_view text) {
        line(out, text.substr(0, std::min(text.size(), kMaxLineBytes)));
    }

    std::string header(std::string_view exported) const {
        std::string out;
        commentLine(out, "; " + std::string(exported) + " exported by Quillmark from " +
                             commentText(scriptFileName_) + " and " +
                             commentText(languageFileName_));
        commentLine(out, "; " + std::to_string(doc_.Levels.size()) +
                             " levels (the title included), " +
                             std::to_string(doc_.Texts.Strings.size()) + " strings");
        if (!equalsIgnoringCase(baseName(languageFileName_) + ".TXT", languageTextName_))
            commentLine(out, "; the strings of " + commentText(languageFileName_) + " are in " +
                                 languageTextName_ +
                                 ", the language file of slot 0, where names are "
                                 "looked up");
        if (warnings_.empty())
            commentLine(out, "; everything in the pair is exported");
        for (const ExportWarning& warning : warnings_)
            // In English whatever the language of the one who exports: the file is read
            // by builders of every language.
            commentLine(out, "; not exported as it is - " +
                                 commentText(formatExportWarning(warning, Language::English)));
        line(out, "");
        return out;
    }

    // ------------------------------------------------------------ SCRIPT.TXT sections

    void platformSection(std::string& out, std::string_view section, const Extension& level,
                         const Extension& fmv, const Extension& cut) {
        line(out, "[" + std::string(section) + "]");
        const std::array<std::pair<std::string_view, const Extension*>, 3> slots = {
            {{"Level", &level}, {"FMV", &fmv}, {"Cut", &cut}}};
        for (const auto& [word, bytes] : slots) {
            const std::string raw(bytes->begin(), bytes->end());
            const std::string text(bodyOf(raw));
            // What the compiler gives back: the text upper-cased, then zeros.
            Extension back{};
            const std::string written = isWritableWord(text) ? upperCase(text) : std::string();
            for (std::size_t i = 0; i < written.size() && i < back.size(); ++i)
                back[i] = static_cast<std::uint8_t>(written[i]);
            if (back != *bytes)
                warn(ExportLoss::PlatformExtension, -1,
                     "[" + std::string(section) + "] " + std::string(word) + "=",
                     {ExportPlatformExtension, {written}});
            if (!written.empty())
                line(out, std::string(word) + "= " + written);
        }
        line(out, "");
    }

    std::string languageSection(std::string& out) {
        line(out, "[Language]");
        std::string firstName;
        bool changed = false;
        for (std::size_t slot = 0; slot < doc_.LanguageFiles.size(); ++slot) {
            const std::string_view name = bodyOf(doc_.LanguageFiles[slot]);
            const std::string base = engine_ == Engine::Classic ? upperBase(name) : baseName(name);
            if (!isWritableWord(base)) {
                changed = true;
                if (slot != 0)
                    continue;
            } else if (doc_.LanguageFiles[slot] != base + ".DAT" + '\0') {
                changed = true;
            }
            std::string written = isWritableWord(base) ? base : upperBase(languageFileName_);
            if (!isWritableWord(written))
                written = "ENGLISH";
            if (slot == 0)
                firstName = written + ".TXT";
            line(out, "File= " + std::to_string(slot) + "," + written + ".TXT");
        }
        if (doc_.LanguageFiles.empty()) {
            changed = true;
            firstName = upperBase(languageFileName_);
            if (!isWritableWord(firstName))
                firstName = "ENGLISH";
            firstName += ".TXT";
            line(out, "File= 0," + firstName);
        }
        if (changed)
            warn(ExportLoss::LanguageFileNames, -1, "[Language]",
                 {ExportLanguageFileNames, {firstName}});
        line(out, "");
        return firstName;
    }

    void optionsSection(std::string& out) {
        const auto flags = static_cast<std::uint16_t>(doc_.Header.Flags);
        std::uint16_t written = flags & kOptionBits;
        // SCRIPT.EXE and the compiler keep only the title and the first level of a demo.
        if ((written & OptionFlag::DemoDisc) != 0 && doc_.Levels.size() > 2)
            written = static_cast<std::uint16_t>(written & ~OptionFlag::DemoDisc);
        if (written != flags)
            warn(ExportLoss::OptionBits, -1, "[Options]",
                 {ExportOptionBits,
                  {hexByte(static_cast<std::uint8_t>((flags ^ written) >> 8)) +
                   hexByte(static_cast<std::uint8_t>(flags ^ written))}});
        line(out, "[Options]");
        for (const auto& [word, bit] : kOptionWords)
            line(out, std::string(word) + "= " + ((written & bit) != 0 ? "ENABLED" : "DISABLED"));
        line(out, "InputTimeout= " + std::to_string(doc_.Header.FrameRate));
        line(out, "Security= " + std::to_string(doc_.Header.Security));
        commandLines(out, blockText_.Options);
        line(out, "");
    }

    enum class NameField { Name, Legend, Item };

    // The text a name is written as, or nothing when string `index` cannot be named. An
    // empty name is none (SCRIPT.EXE reads two stray bytes for it and fails), nor one
    // longer than SCRIPT.EXE reads.
    std::optional<std::string_view> nameable(std::size_t index, NameField field) const {
        if (index >= genericCount_)
            return std::nullopt;
        const std::string_view text = bodyOf(doc_.Texts.Strings[index]);
        if (text.empty())
            return std::nullopt;
        switch (field) {
        case NameField::Name:
            return isWritableArgument(text) && text.size() <= kMaxNameBytes ? std::optional(text)
                                                                            : std::nullopt;
        case NameField::Legend:
            return isWritableArgument(text) && text.size() <= kMaxLegendBytes ? std::optional(text)
                                                                              : std::nullopt;
        case NameField::Item: // the length of its whole line is checked there
            return isWritableItemName(text) ? std::optional(text) : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::string_view> firstNameable() const {
        for (std::size_t i = 0; i < genericCount_; ++i)
            if (const auto text = nameable(i, NameField::Name))
                return text;
        return std::nullopt;
    }

    // The string a name resolves to: the first of [Strings] with its text.
    std::size_t firstWithText(std::string_view text) const {
        for (std::size_t i = 0; i < genericCount_; ++i)
            if (bodyOf(doc_.Texts.Strings[i]) == text)
                return i;
        return genericCount_;
    }

    void nameLine(std::string& out, int level, const LevelRecord& record) {
        const std::uint8_t name = record.Info.StringID;
        std::optional<std::string_view> text = nameable(name, NameField::Name);
        // SCRIPT.EXE refuses a [Level] without a name, so another string stands in, and
        // the warning says which.
        const bool standIn = !text;
        if (standIn)
            text = firstNameable();
        if (!text) {
            warn(ExportLoss::LevelName, level, "Name=", {ExportNameNone, {name, kMaxNameBytes}});
            return;
        }
        const std::size_t resolved = firstWithText(*text);
        if (resolved != name)
            warn(ExportLoss::LevelName, level, "Name=",
                 standIn ? Message{ExportNameStandsIn, {name, kMaxNameBytes, resolved}}
                         : Message{ExportNameReadsAs, {name, resolved}},
                 -1, static_cast<int>(resolved));
        line(out, "Name= " + std::string(*text));
    }

    void itemLines(std::string& out, int level, const LevelRecord& record) {
        // The compiler writes one item per kind, ID and piece (the last line winning),
        // sorted by ID and piece within each kind.
        using Key = std::tuple<int, int, int>;
        std::map<Key, std::size_t> seen;
        std::map<int, Key> lastOfKind;
        bool sorted = true;
        for (std::size_t row = 0; row < record.Objects.size(); ++row) {
            const ObjectEntry& entry = record.Objects[row];
            const Key key{static_cast<int>(entry.Kind), entry.ID, entry.Piece};
            const auto last = lastOfKind.find(std::get<0>(key));
            if (last != lastOfKind.end() && key <= last->second)
                sorted = false;
            lastOfKind[std::get<0>(key)] = key;
            seen[key] = row;
        }
        if (!sorted || seen.size() != record.Objects.size())
            warn(ExportLoss::ItemOrder, level, part(ExportPartItems), {ExportItemOrder, {}});
        for (const ItemCommand& command : kItemCommands)
            for (std::size_t row = 0; row < record.Objects.size(); ++row) {
                const ObjectEntry& entry = record.Objects[row];
                if (entry.Kind != command.kind)
                    continue;
                const std::string field =
                    std::string(command.word) + "= " + std::to_string(entry.ID) +
                    (objectKindHasPieces(entry.Kind) ? "," + std::to_string(entry.Piece)
                                                     : std::string());
                const auto index = static_cast<std::size_t>(std::max<int>(entry.StringIndex, 0));
                auto text = entry.StringIndex < 0 ? std::nullopt : nameable(index, NameField::Item);
                // The line holds the name, the word, the ID and piece and six values.
                if (text && field.size() + 1 + text->size() + 6 * 6 > kMaxLineBytes)
                    text.reset();
                if (!text) {
                    warn(ExportLoss::ItemDropped, level, field,
                         {ExportItemDropped, {entry.StringIndex}}, static_cast<int>(row));
                    continue;
                }
                const std::size_t resolved = firstWithText(*text);
                if (resolved != index)
                    warn(ExportLoss::ItemName, level, field,
                         {ExportItemNameReadsAs, {index, resolved}}, static_cast<int>(row),
                         static_cast<int>(resolved));
                std::string text_line = field + "," + std::string(*text);
                for (const std::int16_t value : entry.Values)
                    text_line +=
                        ",$" +
                        hexByte(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8)) +
                        hexByte(static_cast<std::uint8_t>(value));
                line(out, text_line);
            }
    }

    void levelSection(std::string& out, std::size_t index) {
        const LevelRecord& r = doc_.Levels[index];
        const int level = static_cast<int>(index);
        const bool title = index == 0;
        line(out, title ? "[Title]" : "[Level]");
        if (isLoneEnd(r)) {
            line(out, "; no Level= line: the level's block is the End opcode alone");
            // SCRIPT.EXE refuses a [Level] without Name= even then; the name is not used.
            if (!title)
                if (const auto text = firstNameable())
                    line(out, "Name= " + std::string(*text));
            commandLines(out, blockText_.Levels[index]);
            line(out, "");
            return;
        }
        // The title's block has no name index, so Name= is neither written nor missed.
        if (!title)
            nameLine(out, level, r);

        for (const std::uint8_t fmv : r.EarlierFMVs)
            line(out, "FMV= " + std::to_string(fmv & 0x7F) + "," + std::to_string(fmv >> 7));
        if (r.FMVEx || r.FMV != 0)
            line(out, "FMV= " + std::to_string(r.FMV & 0x7F) + "," + std::to_string(r.FMV >> 7));

        const auto flags = static_cast<std::uint16_t>(r.Info.Flags);
        for (const FlagWord& flag : kLevelFlagWords)
            if ((flags & flag.bit) != 0)
                line(out, std::string(flag.word) + "= ENABLED");
        // The text has no word for these bits: each comes back with its opcode's line.
        for (const CoupledSetting setting : kCoupledSettings)
            if (couplingOf(r, setting) == Coupling::OneWithoutTheOther) {
                const std::uint16_t bit = flagOf(setting);
                warn(ExportLoss::LevelFlags, level, part(ExportPartFlags),
                     {hasOpcode(r, setting) ? ExportFlagComesBackSet : ExportFlagComesBackClear,
                      {hexByte(static_cast<std::uint8_t>(bit >> 8)) +
                       hexByte(static_cast<std::uint8_t>(bit))}});
            }

        itemLines(out, level, r);
        if (r.UVRotate != 0)
            line(out, "UVRotate= " + std::to_string(r.UVRotate));
        const auto layer = [&](std::string_view word, const SkyLayer& sky) {
            line(out, std::string(word) + "= " + std::to_string(sky.Red) + "," +
                          std::to_string(sky.Green) + "," + std::to_string(sky.Blue) + "," +
                          std::to_string(sky.CloudsSpeed));
        };
        if (r.Layer1Ex)
            layer("Layer1", r.Layer1);
        if (r.Layer2Ex)
            layer("Layer2", r.Layer2);
        if (r.LensFlareEx) {
            // Stored in units of 256; the compiler divides again, rounding down.
            const auto world = [](std::int16_t v) {
                return std::to_string(v * 256);
            };
            line(out, "LensFlare= " + world(r.LensFlare.X) + "," + world(r.LensFlare.Y) + "," +
                          world(r.LensFlare.Z) + "," + std::to_string(r.LensFlare.Red) + "," +
                          std::to_string(r.LensFlare.Green) + "," +
                          std::to_string(r.LensFlare.Blue));
        }
        if (r.FogEx) {
            // Only the extension's compiler writes a zero fog back.
            if (r.Fog == FogColour{} && engine_ == Engine::Classic)
                warn(ExportLoss::Fog, level, "Fog=", {ExportFogZero, {}});
            else
                line(out, "Fog= " + std::to_string(r.Fog.Red) + "," + std::to_string(r.Fog.Green) +
                              "," + std::to_string(r.Fog.Blue));
        }
        if (r.MirrorEx)
            line(out,
                 "Mirror= " + std::to_string(r.Mirror.Room) + "," + std::to_string(r.Mirror.Value));
        animatingMipLines(out, level, r);
        if (r.LegendEx) {
            if (const auto text = nameable(r.Legend, NameField::Legend)) {
                const std::size_t resolved = firstWithText(*text);
                if (resolved != r.Legend)
                    warn(ExportLoss::LegendName, level,
                         "Legend=", {ExportLegendReadsAs, {r.Legend, resolved}}, -1,
                         static_cast<int>(resolved));
                line(out, "Legend= " + std::string(*text));
            } else {
                warn(ExportLoss::Legend, level,
                     "Legend=", {ExportLegendDropped, {r.Legend, kMaxLegendBytes}});
            }
        }
        residentCutLines(out, level, r);
        if (r.Cut != 0)
            line(out, "Cut= " + std::to_string(r.Cut));
        if (r.LoadCameraEx || r.LoadCamera != LoadCameraInfo{}) {
            const LoadCameraInfo& c = r.LoadCamera;
            line(out, "LoadCamera= " + std::to_string(c.SrcX) + "," + std::to_string(c.SrcY) + "," +
                          std::to_string(c.SrcZ) + "," + std::to_string(c.DestX) + "," +
                          std::to_string(c.DestY) + "," + std::to_string(c.DestZ) + "," +
                          std::to_string(c.Room));
        }
        if (r.ResetHUBEx || r.ResetHUB != 0)
            line(out, "ResetHUB= " + std::to_string(r.ResetHUB));
        commandLines(out, blockText_.Levels[index]);
        // Last: SCRIPT.EXE drops flags and settings that come after it.
        line(out, "Level= " + levelPath(level, r) + "," + std::to_string(r.Info.AudioTrack));
        line(out, "");
    }

    void animatingMipLines(std::string& out, int level, const LevelRecord& r) {
        // One per slot, the last winning, in slot order; distance 0 writes nothing.
        std::array<std::optional<std::uint8_t>, 16> slots;
        for (const std::uint8_t setting : r.AnimatedTextures)
            slots[static_cast<std::size_t>(setting & 0x0F)] = setting;
        std::vector<std::uint8_t> back;
        for (const auto& setting : slots)
            if (setting && (*setting >> 4) != 0)
                back.push_back(*setting);
        if (back != r.AnimatedTextures)
            warn(ExportLoss::AnimatingMIP, level, "AnimatingMIP=", {ExportAnimatingMIP, {}});
        for (const std::uint8_t setting : back)
            line(out, "AnimatingMIP= " + std::to_string((setting & 0x0F) + 1) + "," +
                          std::to_string(setting >> 4));
    }

    void residentCutLines(std::string& out, int level, const LevelRecord& r) {
        std::array<std::uint8_t, 4> slots{};
        for (const ResidentCut& cut : r.ResidentCuts)
            if (cut.ID >= 1 && cut.ID <= 4)
                slots[cut.ID - 1u] = cut.Cutscene;
        std::vector<ResidentCut> back;
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            if (slots[slot] != 0)
                back.push_back({static_cast<std::uint8_t>(slot + 1), slots[slot]});
        if (back != r.ResidentCuts)
            warn(ExportLoss::ResidentCuts, level, "ResidentCut=", {ExportResidentCuts, {}});
        for (const ResidentCut& cut : back)
            line(out,
                 "ResidentCut= " + std::to_string(cut.ID) + "," + std::to_string(cut.Cutscene));
    }

    std::string levelPath(int level, const LevelRecord& r) {
        if (r.Info.FileNameID >= doc_.FileNames.size()) {
            warn(ExportLoss::FileNameTable, level,
                 "Level=", {ExportFileNameMissing, {r.Info.FileNameID}});
            return "";
        }
        std::string path(bodyOf(doc_.FileNames[r.Info.FileNameID]));
        if (path.find_first_of(",;") != std::string::npos ||
            std::any_of(path.begin(), path.end(), isControl)) {
            warn(ExportLoss::FileNameTable, level, "Level=", {ExportFileNameCut, {path}});
            path = path.substr(0, std::min(path.find_first_of(",;"), path.size()));
        }
        if (engine_ == Engine::Classic)
            path = upperCase(path);
        usedPaths_.push_back(path);
        return path;
    }

    // The compiler builds the table from the Level= lines: identical paths shared, in
    // order of first use; SCRIPT.EXE upper-cases them and pads the table with one zero
    // to an even length.
    void fileNameTable() {
        std::vector<Text> back;
        for (const std::string& path : usedPaths_) {
            const Text name = path + '\0';
            if (std::find(back.begin(), back.end(), name) == back.end())
                back.push_back(name);
        }
        std::size_t length = 0;
        for (const Text& name : back)
            length += name.size();
        if (length % 2 != 0 && engine_ == Engine::Classic)
            back.back().push_back('\0');
        if (back != doc_.FileNames)
            warn(ExportLoss::FileNameTable, -1, part(ExportPartFileNames),
                 {ExportFileNameTable, {}});
    }

    // ------------------------------------------------------------ the language file

    std::string languageText(const std::string& fileName) {
        const StringTable& t = doc_.Texts;
        for (const ng::BlockNote& note : extraText_.Notes)
            blockWarning(note);
        if (!t.TrailingBytes.empty())
            warn(ExportLoss::LanguageTrailingBytes, -1, part(ExportPartLanguageTrailingBytes),
                 {ExportLanguageTrailingBytes, {t.TrailingBytes.size()}});
        const std::array<std::pair<std::string_view, std::size_t>, 3> groups = {{
            {"[Strings]", genericCount_},
            {"[PSXStrings]", static_cast<std::size_t>(std::max<int>(t.NumPSX, 0))},
            {"[PCStrings]", static_cast<std::size_t>(std::max<int>(t.NumPC, 0))},
        }};
        std::string strings;
        std::size_t index = 0;
        for (const auto& [header, count] : groups) {
            line(strings, header);
            // The comment goes inside [Strings], where SCRIPT.EXE is known to skip a line
            // that is only a comment (one with a colon would be a tagged string).
            if (index == 0) {
                line(strings, "; " + commentText(fileName) + " exported by Quillmark from " +
                                  commentText(languageFileName_) + " (the strings of " +
                                  commentText(scriptFileName_) + ")");
                line(strings, "; each string has a tag of its own, so that any text reads "
                              "back as it is");
            }
            for (std::size_t i = 0; i < count && index < t.Strings.size(); ++i, ++index) {
                const Text& text = t.Strings[index];
                const std::string_view body = bodyOf(text);
                if (body.size() + 1 < text.size())
                    warn(ExportLoss::StringCut, -1, header, {ExportStringCut, {index}},
                         static_cast<int>(index));
                line(strings, stringLine(index, body, engine_));
            }
        }
        if (!extraText_.Lines.empty()) {
            line(strings, "[ExtraNG]");
            commandLines(strings, extraText_.Lines);
        }
        return strings;
    }

    const ScriptDocument& doc_;
    std::string scriptFileName_;
    std::string languageFileName_;
    std::size_t genericCount_ = 0;
    std::string languageTextName_;
    std::vector<std::string> usedPaths_;
    Engine engine_;
    ng::LanguageBlockText extraText_;
    ng::ScriptBlockText blockText_;
    std::vector<ExportWarning> warnings_;
};

} // namespace

std::string formatExportWarning(const ExportWarning& warning, Language language) {
    if (warning.level == 0)
        return render({ExportAtTitle, {warning.field, warning.message}}, language);
    if (warning.level > 0)
        return render({ExportAtLevel, {warning.level, warning.field, warning.message}}, language);
    return render({ExportAtPair, {warning.field, warning.message}}, language);
}

ExportedText exportScriptText(const ScriptDocument& document, std::string_view scriptFileName,
                              std::string_view languageFileName,
                              std::span<const ng::PluginNames> plugins) {
    return Exporter(document, scriptFileName, languageFileName, plugins).run();
}

std::string exportedStringLine(std::size_t index, std::string_view body, Engine engine) {
    return stringLine(index, body, engine);
}

} // namespace quillmark::text
