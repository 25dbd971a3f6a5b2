#pragma once

// The classic compiler's insides, shared by its files (TextCompiler.cpp: sections, the
// language files, the pair; LevelCommands.cpp: the commands of a level): the state of a
// compile and the rules of the two dialects. Not for use outside src/text: the way in is
// TextCompiler.h.

#include "ng/CommandTable.h"
#include "script/LanguageFile.h"
#include "script/LevelAttributes.h"
#include "script/LevelBlock.h"
#include "script/ObjectList.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "text/Arguments.h"
#include "text/ClassicWords.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextCompiler.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace quillmark::text::detail {

// ---------------------------------------------------------------- commands

// What SCRIPT.EXE forgets of a level's settings: those of the lines before an FMV= line,
// and those written after the Level= line.
enum class Forgotten : bool { No, ByTheReference };

class ScriptCompiler;
struct LevelLine;

// A command of a [Level] or [Title] section: its word, how the compiler reads it, and
// what the reading needs beyond its arguments. (The table, kLevelCommands, follows the
// compiler, whose readers it names.)
struct LevelCommand {
    std::string_view word;
    void (ScriptCompiler::*read)(LevelLine&);
    Forgotten forgotten = Forgotten::No;
    std::uint16_t flag = 0;               // of an on/off word
    ObjectKind kind = ObjectKind::Puzzle; // of an item
};

// A command of the engine extension's compiler (its table, data/ng): SCRIPT.EXE's
// reading skips it, its data belonging in the extension's block.
inline bool isExtensionCommand(std::string_view word) {
    return ng::rowForWord(std::string(word) + "=", ng::Layout::Newer) != nullptr;
}

// ---------------------------------------------------------------- sections

struct NamedText {
    std::string text;
    int line = 0;
    std::string file; // of the line: SCRIPT.TXT, or a file it includes
};

struct ItemLine {
    NamedText name;
    ItemValues values{};
};

using ItemKey = std::tuple<int, int, int>; // kind, ID, piece

// A level as a section starts it: no opcode but its Level/Title yet.
inline LevelRecord emptyRecord() {
    LevelRecord record;
    record.LoadCameraEx = false;
    return record;
}

struct LevelSection {
    int line = 0; // of the header
    std::string file;
    bool title = false;
    std::uint16_t flags = 0;
    LevelRecord record = emptyRecord();
    std::optional<NamedText> name;
    std::optional<NamedText> legend;
    std::optional<NamedText> path; // the Level= path, upper-cased
    int levelLine = 0;             // of the Level= line that counts
    std::vector<std::uint8_t> fmvs;
    std::map<ItemKey, ItemLine> items;
    std::array<std::optional<std::uint8_t>, 16> mips;
    std::array<std::uint8_t, 4> residentCuts{};
    int lastForgettableLine = 0;             // the last line an FMV= line would wipe in SCRIPT.EXE
    std::vector<DialectLine> extensionLines; // the engine extension's commands
};

// A setting the compilers write as an opcode and a bit of the options word, together.
// (The section's flags become the record's when the level is built.)
inline void setWithItsBit(LevelSection& level, CoupledSetting setting) {
    setCoupled(level.record, setting, true);
    level.flags = static_cast<std::uint16_t>(level.flags | flagOf(setting));
}

// One line of a level's command as its reader sees it: the section, the command, the
// text after the word, and the numbers read from it in turn.
struct LevelLine {
    LevelSection& level;
    const LevelCommand& command;
    std::string_view args;
    int line;
    Arguments in;
    std::array<std::uint32_t, 7> n{};

    LevelLine(LevelSection& section, const LevelCommand& which, std::string_view text, int number,
              DiagnosticSink& sink)
        : level(section), command(which), args(text), line(number), in(text, number, sink) {}

    // The next `count` numbers into n[0]...; false (and an error) when one is missing.
    bool numbers(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!in.number(n[i]))
                return false;
        return true;
    }
    LevelRecord& record() { return level.record; }
};

// How the two compilers read the same classic lines otherwise, as one value per engine:
// the compiler asks what a rule is, never which compiler it is.
struct DialectRules {
    // The command word runs to the '=', the blanks around both trimmed; SCRIPT.EXE: to
    // the first blank, and exactly one blank is skipped before the arguments (so that
    // "Fog=1,2,3" has its arguments glued to the word, and "Fog =" a blank before it).
    bool wordRunsToEquals;
    // [Options] words only ever set their bit; SCRIPT.EXE: the last line wins, and any
    // word but ENABLED clears it.
    bool optionsOnlySet;
    // Level= paths and language file names as written, trimmed; SCRIPT.EXE upper-cases
    // them.
    bool keepsNameCase;
    // Name= and Legend= texts trimmed; SCRIPT.EXE splits them at a TAB, blanks kept.
    bool trimsNames;
    // An explicit Fog= 0,0,0 writes its opcode; SCRIPT.EXE writes nothing.
    bool writesZeroFog;
    // The file-name block padded with a zero to an even length (SCRIPT.EXE).
    bool padsFileNames;
    // Warnings about what SCRIPT.EXE would make of the lines otherwise (settings after
    // Level=, before FMV=, names found trimmed): no concern of the extension's sources.
    bool warnsOfTheReference;
    // #INCLUDE, #DEFINE, '>' continuations, the extension's commands, [ExtraNG] and the
    // extension's block.
    bool readsTheExtensionsDialect;
    // FrameRate where no InputTimeout= line says otherwise.
    std::int32_t defaultInputTimeout;
};

inline constexpr DialectRules kReferenceRules{.wordRunsToEquals = false,
                                              .optionsOnlySet = false,
                                              .keepsNameCase = false,
                                              .trimsNames = false,
                                              .writesZeroFog = false,
                                              .padsFileNames = true,
                                              .warnsOfTheReference = true,
                                              .readsTheExtensionsDialect = false,
                                              .defaultInputTimeout = 1800};
inline constexpr DialectRules kExtensionRules{.wordRunsToEquals = true,
                                              .optionsOnlySet = true,
                                              .keepsNameCase = true,
                                              .trimsNames = true,
                                              .writesZeroFog = true,
                                              .padsFileNames = false,
                                              .warnsOfTheReference = false,
                                              .readsTheExtensionsDialect = true,
                                              .defaultInputTimeout = 0};

inline const DialectRules& rulesOf(Engine engine) {
    return engine == Engine::Extension ? kExtensionRules : kReferenceRules;
}

enum class Section { None, PSXExtensions, PCExtensions, Language, Options, Title, Level, Unknown };

inline std::optional<Section> sectionHeader(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Section>, 6> kSections = {{
        {"PSXExtensions", Section::PSXExtensions},
        {"PCExtensions", Section::PCExtensions},
        {"Language", Section::Language},
        {"Options", Section::Options},
        {"Title", Section::Title},
        {"Level", Section::Level},
    }};
    for (const auto& [word, section] : kSections)
        if (equalsIgnoringCase(name, word))
            return section;
    return std::nullopt;
}

// The 5-byte extension texts of one platform as SCRIPT.EXE holds them in memory: three
// slots of six bytes (Level, FMV, Cut), of which the file gets the first five each. A
// text longer than five bytes runs on into the next slot.
using ExtensionSlots = std::array<std::uint8_t, 18>;

struct Options {
    std::uint16_t flags = 0;
    std::int32_t inputTimeout = 1800;
    std::uint8_t security = 0;
};

struct LanguageSlot {
    std::string name; // as written
    int line = 0;
    std::string file;
};

class ScriptCompiler {
public:
    ScriptCompiler(std::vector<Diagnostic>& diagnostics, std::string_view fileName,
                   Engine engine = Engine::Classic)
        : diagnostics_(diagnostics), sink_(diagnostics, std::string(fileName)),
          scriptFile_(fileName), engine_(engine), rules_(rulesOf(engine)) {
        options_.inputTimeout = rules_.defaultInputTimeout;
    }

    CompileResult compile(std::span<const std::uint8_t> source, const SourceFiles& files);
    // The language source of slot 0, reading [Language] as compile() does.
    std::optional<std::string> firstLanguage(std::span<const std::uint8_t> source);
    // After compile(): the plugins the source declares, each with whether its file was found.
    const std::vector<CompileResult::PluginUse>& pluginUses() const { return pluginUses_; }

private:
    // A message about a line read earlier, in whichever file it stands.
    void warnAt(const std::string& file, int line, Message message) {
        diagnostics_.push_back({file, line, Severity::Warning, std::move(message)});
    }
    void errorAt(const std::string& file, int line, Message message) {
        diagnostics_.push_back({file, line, Severity::Error, std::move(message)});
    }
    void readClassic(std::span<const std::uint8_t> source);
    void readDialect(std::span<const std::uint8_t> source, const SourceFiles& files);
    void warnAboutSharedConstants(std::span<const PluginDeclaration> declared);
    void readLine(const SourceLine& line);
    std::optional<StringTable> compileLanguage(const std::string& name,
                                               std::span<const std::uint8_t> bytes,
                                               const SourceFiles& files,
                                               std::vector<ExtraNgLine>& extraLines);
    void addExtensionBlock(ScriptDocument& document, const std::vector<LevelSection*>& sections,
                           std::span<const ng::ExtraString> extra);
    void levelCommand(LevelSection& level, const LevelCommand& command, std::string_view args,
                      bool glued, int line);
    // The level commands but the on/off ones (kLevelFlagWords), each with its reader.
    static const std::array<LevelCommand, 22> kLevelCommands;
    void readName(LevelLine& at);
    void readLegend(LevelLine& at);
    void readLevel(LevelLine& at);
    void readFmv(LevelLine& at);
    void readCut(LevelLine& at);
    void readResidentCut(LevelLine& at);
    void readLayer1(LevelLine& at);
    void readLayer2(LevelLine& at);
    void readUVRotate(LevelLine& at);
    void readLensFlare(LevelLine& at);
    void readMirror(LevelLine& at);
    void readFog(LevelLine& at);
    void readAnimatingMip(LevelLine& at);
    void readLoadCamera(LevelLine& at);
    void readResetHub(LevelLine& at);
    void readFlag(LevelLine& at);
    void readItem(LevelLine& at);
    std::optional<SkyLayer> skyLayer(LevelLine& at);
    void optionCommand(std::string_view word, std::string_view args, bool glued, int line);
    void extensionCommand(ExtensionSlots& slots, std::string_view word, std::string_view args,
                          bool glued, int line);
    void languageCommand(std::string_view word, std::string_view args, bool glued, int line);
    void skippedCommand(std::string_view word, int line);
    void checkLevelsOutsideIncludes();

    // The text of a Name= or Legend= line, or nothing (and an error) when SCRIPT.EXE
    // cannot read it.
    std::optional<std::string_view> nameArgument(std::string_view args, std::size_t maxBytes,
                                                 std::string_view command, int line);
    std::optional<std::int16_t> lookUp(const NamedText& name, const std::vector<Text>& strings,
                                       const std::string& languageFile);
    std::optional<LevelRecord> buildLevel(LevelSection& section, const std::vector<Text>& strings,
                                          const std::string& languageFile,
                                          std::vector<Text>& fileNames);

    std::vector<Diagnostic>& diagnostics_;
    DiagnosticSink sink_;
    Section section_ = Section::None;
    ExtensionSlots psx_{};
    ExtensionSlots pc_{};
    Options options_;
    std::map<int, LanguageSlot> languages_;
    std::optional<LevelSection> title_;
    std::vector<LevelSection> levels_;
    LevelSection* current_ = nullptr;
    // The #INCLUDE lines, each skipped: line number and the file as written.
    std::vector<std::pair<int, std::string>> includes_;

    // The engine extension's dialect: the source as read, the commands of [Options],
    // and every byte read, from which the control record's filler is drawn.
    std::string scriptFile_;
    Engine engine_;
    const DialectRules& rules_;
    DialectSource dialect_;
    std::vector<DialectLine> optionsExtensionLines_;
    std::vector<ng::PluginNames> plugins_;
    std::vector<CompileResult::PluginUse> pluginUses_;
    std::uint64_t sourceHash_ = 14695981039346656037ull; // FNV-1a's offset basis
    void hash(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes)
            sourceHash_ = (sourceHash_ ^ byte) * 1099511628211ull;
    }
    // The files SCRIPT.TXT names (#INCLUDE and @file files, plugin scripts), each read
    // once and hashed once however often it is named, by its name without regard to case.
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> readFiles_;
    std::optional<std::vector<std::uint8_t>> readOnce(std::string key, const auto& read) {
        key = upperCase(key);
        std::replace(key.begin(), key.end(), '/', '\\');
        const auto known = readFiles_.find(key);
        if (known != readFiles_.end())
            return known->second;
        std::optional<std::vector<std::uint8_t>> bytes = read();
        if (bytes)
            hash(*bytes);
        return readFiles_.emplace(std::move(key), std::move(bytes)).first->second;
    }
    std::optional<std::vector<std::uint8_t>> sourceFile(const SourceFiles& files,
                                                        std::string_view name) {
        return readOnce(std::string(name),
                        [&] { return files.findFile ? files.findFile(name) : std::nullopt; });
    }
    std::optional<std::string> pluginScript(const SourceFiles& files, std::string_view name) {
        // A plugin's name and a file's cannot be told apart by the key alone.
        const auto bytes = readOnce("plugin:" + std::string(name), [&] {
            const auto text = files.findPluginScript ? files.findPluginScript(name) : std::nullopt;
            return text ? std::optional(std::vector<std::uint8_t>(text->begin(), text->end()))
                        : std::nullopt;
        });
        return bytes ? std::optional(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    }
};

} // namespace quillmark::text::detail
