#include "text/TextCompiler.h"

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

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace quillmark::text {
namespace {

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
bool isExtensionCommand(std::string_view word) {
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
LevelRecord emptyRecord() {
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
void setWithItsBit(LevelSection& level, CoupledSetting setting) {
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

constexpr DialectRules kReferenceRules{.wordRunsToEquals = false,
                                       .optionsOnlySet = false,
                                       .keepsNameCase = false,
                                       .trimsNames = false,
                                       .writesZeroFog = false,
                                       .padsFileNames = true,
                                       .warnsOfTheReference = true,
                                       .readsTheExtensionsDialect = false,
                                       .defaultInputTimeout = 1800};
constexpr DialectRules kExtensionRules{.wordRunsToEquals = true,
                                       .optionsOnlySet = true,
                                       .keepsNameCase = true,
                                       .trimsNames = true,
                                       .writesZeroFog = true,
                                       .padsFileNames = false,
                                       .warnsOfTheReference = false,
                                       .readsTheExtensionsDialect = true,
                                       .defaultInputTimeout = 0};

const DialectRules& rulesOf(Engine engine) {
    return engine == Engine::Extension ? kExtensionRules : kReferenceRules;
}

enum class Section { None, PSXExtensions, PCExtensions, Language, Options, Title, Level, Unknown };

std::optional<Section> sectionHeader(std::string_view name) {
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

const std::array<LevelCommand, 22> ScriptCompiler::kLevelCommands = {{
    {"Name", &ScriptCompiler::readName},
    {"Level", &ScriptCompiler::readLevel},
    {"Legend", &ScriptCompiler::readLegend},
    {"FMV", &ScriptCompiler::readFmv},
    {"Cut", &ScriptCompiler::readCut},
    {"ResidentCut", &ScriptCompiler::readResidentCut},
    {"Layer1", &ScriptCompiler::readLayer1, Forgotten::ByTheReference},
    {"Layer2", &ScriptCompiler::readLayer2, Forgotten::ByTheReference},
    {"UVRotate", &ScriptCompiler::readUVRotate, Forgotten::ByTheReference},
    {"LensFlare", &ScriptCompiler::readLensFlare, Forgotten::ByTheReference},
    {"Mirror", &ScriptCompiler::readMirror, Forgotten::ByTheReference},
    {"Fog", &ScriptCompiler::readFog, Forgotten::ByTheReference},
    {"AnimatingMIP", &ScriptCompiler::readAnimatingMip},
    {"LoadCamera", &ScriptCompiler::readLoadCamera},
    {"ResetHUB", &ScriptCompiler::readResetHub, Forgotten::ByTheReference},
    {"Key", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Key},
    {"Puzzle", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Puzzle},
    {"Pickup", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Pickup},
    {"Examine", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Examine},
    {"KeyCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::KeyCombo},
    {"PuzzleCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::PuzzleCombo},
    {"PickupCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::PickupCombo},
}};

// The engine extension's compiler reads the files #INCLUDE names, which may hold the
// Level= lines (or whole sections): skipped, they leave a SCRIPT.DAT in which no level
// has a file to load. That is no file to write over a working one, so it is an error
// at the first #INCLUDE line, which names them all.
void ScriptCompiler::checkLevelsOutsideIncludes() {
    if (includes_.empty() ||
        std::any_of(levels_.begin(), levels_.end(),
                    [](const LevelSection& level) { return level.path.has_value(); }))
        return;
    std::string named;
    for (const auto& [line, file] : includes_)
        named += (named.empty() ? "" : ", ") + std::to_string(line) + " " + file;
    sink_.error(includes_.front().first,
                Message{MessageId::LevelsOnlyInIncludes, {sink_.file(), named}});
}

void ScriptCompiler::skippedCommand(std::string_view word, int line) {
    if (!word.empty() && word.front() == '#')
        sink_.warning(line, Message{MessageId::DirectiveSkipped, {word}});
    else if (isExtensionCommand(word))
        sink_.warning(line, Message{MessageId::ExtensionCommandSkipped, {word}});
    else
        sink_.warning(line, Message{MessageId::UnknownCommand, {word}});
}

void ScriptCompiler::readLine(const SourceLine& sourceLine) {
    std::string_view text = sourceLine.text;
    const int line = sourceLine.number;
    if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        const std::string_view rest = trimBlanks(text);
        if (!rest.empty() && rest.front() != ';') {
            sink_.error(line, Message{MessageId::SourceByteOrderMark, {}});
            section_ = Section::Unknown; // no more messages about the lines it hid
            return;
        }
    }
    // A ';' starts a comment anywhere, also inside a text argument.
    text = text.substr(0, text.find(';'));
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (trimBlanks(text).empty())
        return;

    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        const std::string_view name =
            text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1);
        const auto section = sectionHeader(name);
        section_ = section.value_or(Section::Unknown);
        current_ = nullptr;
        if (!section) {
            sink_.warning(line, Message{MessageId::UnknownSection, {name}});
        } else if (*section == Section::Title) {
            if (title_) {
                sink_.error(line, Message{MessageId::SecondTitleSection, {title_->line}});
                return;
            }
            title_.emplace();
            title_->line = line;
            title_->file = sink_.file();
            title_->title = true;
            current_ = &*title_;
        } else if (*section == Section::Level) {
            if (levels_.size() + 1 >= kMaxLevels) {
                sink_.error(line, Message{MessageId::LevelSectionsOverLimit, {kMaxLevels - 1}});
                return;
            }
            levels_.emplace_back();
            levels_.back().line = line;
            levels_.back().file = sink_.file();
            current_ = &levels_.back();
        }
        return;
    }
    // A '>' at the end of a line continues a command only in the engine extension's
    // dialect; SCRIPT.EXE reads it as a character like any other, and so does this
    // compiler: "Legend= Beta>" names the string "Beta>", and the next line is a command
    // of its own.

    // SCRIPT.EXE: the command word runs to the first blank or TAB; exactly one of them
    // is skipped before the arguments. The extension's compiler: the word runs to the
    // '=', and the blanks around both are no part of either.
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && !isBlank(text[wordEnd]))
        ++wordEnd;
    std::string_view fullWord = text.substr(0, wordEnd);
    std::string_view args = wordEnd < text.size() ? text.substr(wordEnd + 1) : std::string_view{};
    if (rules_.wordRunsToEquals) {
        const std::size_t at = text.find('=');
        fullWord = trimBlanks(text.substr(0, at == std::string_view::npos ? text.size() : at + 1));
        args = at == std::string_view::npos ? std::string_view{} : trimBlanks(text.substr(at + 1));
    }
    const std::size_t equals = fullWord.find('=');
    const std::string_view word = trimBlanks(fullWord.substr(0, equals));
    // "Fog=1,2,3": the arguments glued to the word, which SCRIPT.EXE does not read.
    const bool glued = !rules_.wordRunsToEquals && equals != std::string_view::npos &&
                       equals + 1 < fullWord.size();
    if (equalsIgnoringCase(word, "#INCLUDE"))
        includes_.emplace_back(line, std::string(trimBlanks(args)));
    if (!rules_.wordRunsToEquals && equals == std::string_view::npos &&
        section_ != Section::Unknown && section_ != Section::None && !word.empty() &&
        word.front() != '#')
        sink_.warning(line, Message{MessageId::BlankBeforeEquals, {word}});

    switch (section_) {
    case Section::None:
        sink_.warning(line, Message{MessageId::TextBeforeFirstSection, {}});
        return;
    case Section::Unknown:
        return;
    case Section::PSXExtensions:
        extensionCommand(psx_, word, args, glued, line);
        return;
    case Section::PCExtensions:
        extensionCommand(pc_, word, args, glued, line);
        return;
    case Section::Language:
        languageCommand(word, args, glued, line);
        return;
    case Section::Options:
        optionCommand(word, args, glued, line);
        return;
    case Section::Title:
    case Section::Level:
        if (!current_)
            return;
        for (const auto& command : kLevelCommands)
            if (equalsIgnoringCase(word, command.word)) {
                levelCommand(*current_, command, args, glued, line);
                return;
            }
        for (const FlagWord& flag : kLevelFlagWords)
            if (equalsIgnoringCase(word, flag.word)) {
                levelCommand(*current_,
                             LevelCommand{flag.word, &ScriptCompiler::readFlag,
                                          Forgotten::ByTheReference, flag.bit},
                             args, glued, line);
                return;
            }
        skippedCommand(word, line);
        return;
    }
}

void ScriptCompiler::extensionCommand(ExtensionSlots& slots, std::string_view word,
                                      std::string_view args, bool glued, int line) {
    std::size_t slot = 0;
    if (equalsIgnoringCase(word, "Level"))
        slot = 0;
    else if (equalsIgnoringCase(word, "FMV"))
        slot = 1;
    else if (equalsIgnoringCase(word, "Cut"))
        slot = 2;
    else
        return skippedCommand(word, line);
    if (glued)
        return sink_.error(line, Message{MessageId::BlankNeededAfterEquals, {}});
    const std::string_view trimmed = trimBlanks(args);
    const std::string text =
        upperCase(trimmed.substr(0, std::min(trimmed.find_first_of(" \t"), trimmed.size())));
    std::size_t at = slot * 6;
    if (at + text.size() + 1 > slots.size())
        return sink_.error(line, Message{MessageId::ExtensionTooLong, {text}});
    if (text.size() > 5)
        sink_.warning(line, Message{MessageId::ExtensionRunsOn, {text}});
    for (const char c : text)
        slots[at++] = static_cast<std::uint8_t>(c);
    slots[at] = 0;
}

void ScriptCompiler::languageCommand(std::string_view word, std::string_view args, bool glued,
                                     int line) {
    if (!equalsIgnoringCase(word, "File"))
        return skippedCommand(word, line);
    if (glued)
        return sink_.error(line, Message{MessageId::NumberExpectedAfterEquals, {}});
    Arguments in(args, line, sink_);
    std::uint32_t slot = 0;
    if (!in.number(slot))
        return;
    if (slot >= kMaxLanguageFiles)
        return sink_.error(
            line, Message{MessageId::LanguageSlotOutOfRange, {static_cast<std::int32_t>(slot)}});
    const std::string name(trimBlanks(in.textUntil("")));
    if (name.empty())
        return sink_.error(line, Message{MessageId::LanguageFileNameMissing, {}});
    if (const auto earlier = languages_.find(static_cast<int>(slot)); earlier != languages_.end())
        sink_.warning(line,
                      Message{MessageId::LanguageSlotGivenAgain, {slot, earlier->second.line}});
    languages_[static_cast<int>(slot)] = {name, line, sink_.file()};
}

void ScriptCompiler::optionCommand(std::string_view word, std::string_view args, bool glued,
                                   int line) {
    for (const auto& [name, bit] : kOptionWords)
        if (equalsIgnoringCase(word, name)) {
            if (glued)
                sink_.warning(line, Message{MessageId::OptionGlued, {}});
            // SCRIPT.EXE: the last line wins, any word but ENABLED clears the option. The
            // extension's compiler: ENABLED sets it, and nothing clears it.
            const std::string_view value = trimBlanks(args);
            const bool enabled =
                !glued &&
                equalsIgnoringCase(
                    value.substr(0, std::min(value.find_first_of(" \t"), value.size())), "ENABLED");
            const bool cleared = !enabled && !rules_.optionsOnlySet;
            options_.flags = static_cast<std::uint16_t>(enabled   ? options_.flags | bit
                                                        : cleared ? options_.flags & ~bit
                                                                  : options_.flags);
            return;
        }
    const bool timeout = equalsIgnoringCase(word, "InputTimeout");
    if (!timeout && !equalsIgnoringCase(word, "Security"))
        return skippedCommand(word, line);
    if (glued)
        return sink_.error(line, Message{MessageId::NumberExpectedAfterEquals, {}});
    Arguments in(args, line, sink_);
    std::uint32_t value = 0;
    if (!in.number(value))
        return;
    if (timeout)
        options_.inputTimeout = static_cast<std::int32_t>(value);
    else
        options_.security = toByte(value, line, sink_);
}

void ScriptCompiler::levelCommand(LevelSection& level, const LevelCommand& command,
                                  std::string_view args, bool glued, int line) {
    if (glued) {
        if (command.flag != 0)
            return sink_.warning(line, Message{MessageId::FlagGlued, {}});
        return sink_.error(line, Message{MessageId::NumberExpectedAfterEquals, {}});
    }
    const bool forgotten = command.forgotten == Forgotten::ByTheReference;
    if (level.path && forgotten && rules_.warnsOfTheReference)
        sink_.warning(line, Message{MessageId::SettingAfterLevelLine, {level.levelLine}});
    if (forgotten)
        level.lastForgettableLine = line;
    LevelLine at(level, command, args, line, sink_);
    (this->*command.read)(at);
}

void ScriptCompiler::readName(LevelLine& at) {
    if (at.level.title)
        return sink_.warning(at.line, Message{MessageId::NameInTitle, {}});
    if (const auto name = nameArgument(at.args, kMaxNameBytes, "Name=", at.line))
        at.level.name = NamedText{std::string(*name), at.line, sink_.file()};
}

void ScriptCompiler::readLegend(LevelLine& at) {
    if (const auto legend = nameArgument(at.args, kMaxLegendBytes, "Legend=", at.line))
        at.level.legend = NamedText{std::string(*legend), at.line, sink_.file()};
}

void ScriptCompiler::readLevel(LevelLine& at) {
    const std::string_view written = at.in.textUntil(",");
    const std::string path =
        rules_.keepsNameCase ? std::string(trimBlanks(written)) : upperCase(written);
    if (!at.numbers(1))
        return;
    if (!path.empty() && isBlank(path.front())) {
        const MessageId startsWith = path.front() == '\t' ? MessageId::FileNameStartsWithTab
                                                          : MessageId::FileNameStartsWithBlank;
        sink_.warning(at.line, Message{startsWith, {}});
    }
    LevelSection& level = at.level;
    if (level.path)
        sink_.warning(at.line, Message{MessageId::SecondLevelLine, {level.levelLine}});
    level.path = NamedText{path, at.line, sink_.file()};
    level.levelLine = at.line;
    level.record.Info.AudioTrack = toByte(at.n[0], at.line, sink_);
}

void ScriptCompiler::readFmv(LevelLine& at) {
    if (!at.numbers(2))
        return;
    LevelSection& level = at.level;
    if (level.lastForgettableLine != 0 && rules_.warnsOfTheReference)
        sink_.warning(at.line, Message{MessageId::SettingsBeforeFmv, {level.lastForgettableLine}});
    if (level.path && rules_.warnsOfTheReference)
        sink_.warning(at.line, Message{MessageId::FmvAfterLevelLine, {}});
    level.fmvs.push_back(static_cast<std::uint8_t>((at.n[0] | (at.n[1] << 7)) & 0xFF));
}

void ScriptCompiler::readCut(LevelLine& at) {
    if (at.numbers(1))
        at.record().Cut = toByte(at.n[0], at.line, sink_);
}

void ScriptCompiler::readResidentCut(LevelLine& at) {
    if (!at.numbers(2))
        return;
    const auto slot = static_cast<std::int32_t>(at.n[0]);
    const std::uint8_t cut = toByte(at.n[1], at.line, sink_);
    if (slot >= 1 && slot <= 4) {
        at.level.residentCuts[static_cast<std::size_t>(slot - 1)] = cut;
    } else if (slot == 5) {
        sink_.warning(at.line, Message{MessageId::ResidentCutSlot5, {}});
        at.record().Cut = cut;
    } else if (slot == 6) {
        sink_.warning(at.line, Message{MessageId::ResidentCutSlot6, {}});
        if (cut != 0)
            at.record().LoadCameraEx = true;
    } else {
        sink_.error(at.line, Message{MessageId::IllegalResidentCut, {slot}});
    }
}

std::optional<SkyLayer> ScriptCompiler::skyLayer(LevelLine& at) {
    if (!at.numbers(4))
        return std::nullopt;
    return SkyLayer{toByte(at.n[0], at.line, sink_), toByte(at.n[1], at.line, sink_),
                    toByte(at.n[2], at.line, sink_), toByte(at.n[3], at.line, sink_)};
}

void ScriptCompiler::readLayer1(LevelLine& at) {
    if (const auto layer = skyLayer(at)) {
        at.record().Layer1 = *layer;
        setWithItsBit(at.level, CoupledSetting::Layer1);
    }
}

void ScriptCompiler::readLayer2(LevelLine& at) {
    if (const auto layer = skyLayer(at)) {
        at.record().Layer2 = *layer;
        setWithItsBit(at.level, CoupledSetting::Layer2);
    }
}

void ScriptCompiler::readUVRotate(LevelLine& at) {
    if (!at.numbers(1))
        return;
    at.record().UVRotate = toByte(at.n[0], at.line, sink_);
    at.record().UVRotateEx = at.record().UVRotate != 0;
}

void ScriptCompiler::readLensFlare(LevelLine& at) {
    if (!at.numbers(6))
        return;
    // Stored in units of 256, rounding down.
    const auto coordinate = [&](std::uint32_t value) {
        return toWord(static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> 8), at.line,
                      sink_);
    };
    at.record().LensFlare = {coordinate(at.n[0]),
                             coordinate(at.n[1]),
                             coordinate(at.n[2]),
                             toByte(at.n[3], at.line, sink_),
                             toByte(at.n[4], at.line, sink_),
                             toByte(at.n[5], at.line, sink_)};
    setWithItsBit(at.level, CoupledSetting::LensFlare);
}

void ScriptCompiler::readMirror(LevelLine& at) {
    if (!at.numbers(2))
        return;
    at.record().Mirror = {toByte(at.n[0], at.line, sink_), static_cast<std::int32_t>(at.n[1])};
    setWithItsBit(at.level, CoupledSetting::Mirror);
}

void ScriptCompiler::readFog(LevelLine& at) {
    if (!at.numbers(3))
        return;
    LevelRecord& r = at.record();
    r.Fog = {toByte(at.n[0], at.line, sink_), toByte(at.n[1], at.line, sink_),
             toByte(at.n[2], at.line, sink_)};
    r.FogEx = rules_.writesZeroFog || r.Fog != FogColour{};
}

void ScriptCompiler::readAnimatingMip(LevelLine& at) {
    if (!at.numbers(2))
        return;
    const auto slot = static_cast<std::int32_t>(at.n[0]);
    if (slot < 1 || slot > 16)
        return sink_.error(at.line, Message{MessageId::IllegalAnimatingObject, {slot}});
    auto& mip = at.level.mips[static_cast<std::size_t>(slot - 1)];
    if (at.n[1] == 0)
        mip.reset();
    else
        mip = static_cast<std::uint8_t>(((at.n[1] << 4) | static_cast<std::uint32_t>(slot - 1)) &
                                        0xFF);
}

void ScriptCompiler::readLoadCamera(LevelLine& at) {
    if (!at.numbers(7))
        return;
    const auto& n = at.n;
    at.record().LoadCamera = {static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1]),
                              static_cast<std::int32_t>(n[2]), static_cast<std::int32_t>(n[3]),
                              static_cast<std::int32_t>(n[4]), static_cast<std::int32_t>(n[5]),
                              toByte(n[6], at.line, sink_)};
    at.record().LoadCameraEx = true;
}

void ScriptCompiler::readResetHub(LevelLine& at) {
    if (!at.numbers(1))
        return;
    at.record().ResetHUB = toByte(at.n[0], at.line, sink_);
    setWithItsBit(at.level, CoupledSetting::ResetHUB);
}

void ScriptCompiler::readFlag(LevelLine& at) {
    const std::string_view value = trimBlanks(at.args);
    // Only ENABLED sets a flag, and nothing in a level clears one.
    if (equalsIgnoringCase(value.substr(0, std::min(value.find_first_of(" \t,"), value.size())),
                           "ENABLED"))
        at.level.flags |= at.command.flag;
}

void ScriptCompiler::readItem(LevelLine& at) {
    const ObjectKind kind = at.command.kind;
    const bool pieces = objectKindHasPieces(kind);
    if (!at.numbers(pieces ? 2 : 1))
        return;
    const auto id = static_cast<std::int32_t>(at.n[0]);
    const auto piece = pieces ? static_cast<std::int32_t>(at.n[1]) : 0;
    const std::string_view word = at.command.word;
    if (id < 1 || id > objectKindIdCount(kind))
        return sink_.error(
            at.line, Message{MessageId::IllegalItemNumber, {word, id, objectKindIdCount(kind)}});
    if (pieces && piece != 1 && piece != 2)
        return sink_.error(at.line, Message{MessageId::IllegalItemPiece, {word, piece}});
    LevelSection& level = at.level;
    const ItemKey key{static_cast<int>(kind), id, piece};
    const auto sameKind =
        std::count_if(level.items.begin(), level.items.end(), [&](const auto& entry) {
            return std::get<0>(entry.first) == std::get<0>(key);
        });
    if (!level.items.contains(key) &&
        static_cast<std::size_t>(sameKind) >= objectKindCapacity(kind))
        return sink_.error(
            at.line, Message{MessageId::ItemLinesOverLimit, {objectKindCapacity(kind), word}});
    ItemLine item;
    const std::string_view name = splitName(at.in.textUntil(",."));
    if (name.empty())
        return sink_.error(at.line, Message{MessageId::EmptyItemName, {}});
    item.name = {std::string(name), at.line, sink_.file()};
    if (!at.numbers(6))
        return;
    for (std::size_t i = 0; i < 6; ++i)
        item.values[i] = toWord(at.n[i], at.line, sink_);
    level.items[key] = std::move(item);
}

std::optional<std::string_view> ScriptCompiler::nameArgument(std::string_view args,
                                                             std::size_t maxBytes,
                                                             std::string_view command, int line) {
    const std::string_view name = rules_.trimsNames ? trimBlanks(args) : splitName(args);
    if (name.empty()) {
        sink_.error(line, Message{MessageId::EmptyNameText, {command}});
        return std::nullopt;
    }
    if (name.size() > maxBytes) {
        sink_.error(line, Message{MessageId::NameTextTooLong, {command, name.size(), maxBytes}});
        return std::nullopt;
    }
    return name;
}

std::optional<std::int16_t> ScriptCompiler::lookUp(const NamedText& name,
                                                   const std::vector<Text>& strings,
                                                   const std::string& languageFile) {
    const auto find = [&](std::string_view wanted) -> std::optional<std::int16_t> {
        for (std::size_t i = 0; i < strings.size(); ++i)
            if (std::string_view(strings[i]).substr(0, strings[i].size() - 1) == wanted)
                return static_cast<std::int16_t>(i);
        return std::nullopt;
    };
    if (const auto index = find(name.text))
        return index;
    // Sources written for the engine extension's compiler put blanks after the commas
    // and TABs after the '=', which that compiler trims and SCRIPT.EXE does not.
    const std::string_view trimmed = trimBlanks(name.text);
    if (trimmed != name.text)
        if (const auto index = find(trimmed)) {
            if (rules_.warnsOfTheReference) // the extension's compiler trims them
                warnAt(name.file, name.line,
                       Message{MessageId::NameFoundTrimmed, {name.text, trimmed}});
            return index;
        }
    errorAt(name.file, name.line, Message{MessageId::NameNotInStrings, {name.text, languageFile}});
    return std::nullopt;
}

std::optional<LevelRecord> ScriptCompiler::buildLevel(LevelSection& section,
                                                      const std::vector<Text>& strings,
                                                      const std::string& languageFile,
                                                      std::vector<Text>& fileNames) {
    LevelRecord record = section.record;
    if (!section.path) {
        if (section.line > 0) // a missing [Title] has had its warning
            warnAt(section.file, section.line,
                   Message{MessageId::SectionWithoutLevelLine,
                           {section.title ? "[Title]" : "[Level]"}});
        LevelRecord empty = emptyRecord();
        empty.InfoEx = false;
        return empty;
    }
    bool ok = true;
    if (!section.title) {
        if (!section.name) {
            errorAt(section.file, section.line, Message{MessageId::LevelWithoutName, {}});
            ok = false;
        } else if (const auto index = lookUp(*section.name, strings, languageFile)) {
            if (*index > 255) {
                errorAt(section.name->file, section.name->line,
                        Message{MessageId::NamePastFirst256, {*index}});
                ok = false;
            }
            record.Info.StringID = static_cast<std::uint8_t>(*index);
        } else {
            ok = false;
        }
    }
    if (section.legend) {
        if (const auto index = lookUp(*section.legend, strings, languageFile)) {
            if (*index > 255) {
                errorAt(section.legend->file, section.legend->line,
                        Message{MessageId::LegendPastFirst256, {*index}});
                ok = false;
            }
            record.Legend = static_cast<std::uint8_t>(*index);
            record.LegendEx = true;
        } else {
            ok = false;
        }
    }
    for (const auto& [key, item] : section.items) {
        const auto [kind, id, piece] = key;
        const auto index = lookUp(item.name, strings, languageFile);
        if (!index) {
            ok = false;
            continue;
        }
        record.Objects.push_back({static_cast<ObjectKind>(kind), static_cast<std::uint8_t>(id),
                                  *index, static_cast<std::uint8_t>(piece), item.values});
    }
    // The item tables in the game's compilers' order: by kind, then ID and piece.
    static_cast<ItemTables&>(record) = rebuildItemTables(record.Objects, 0);
    record.Objects = flattenObjects(record);

    if (!section.fmvs.empty()) {
        record.EarlierFMVs.assign(section.fmvs.begin(), section.fmvs.end() - 1);
        record.FMV = section.fmvs.back();
        record.FMVEx = true;
    }
    for (const auto& mip : section.mips)
        if (mip)
            record.AnimatedTextures.push_back(*mip);
    for (std::size_t slot = 0; slot < section.residentCuts.size(); ++slot)
        if (section.residentCuts[slot] != 0)
            record.ResidentCuts.push_back(
                {static_cast<std::uint8_t>(slot + 1), section.residentCuts[slot]});

    // Identical paths share one entry of the file-name table.
    Text path = section.path->text + '\0';
    auto known = std::find(fileNames.begin(), fileNames.end(), path);
    if (known == fileNames.end()) {
        if (fileNames.size() >= kMaxFileNames) {
            errorAt(section.path->file, section.path->line,
                    Message{MessageId::LevelFileNamesOverLimit, {kMaxFileNames}});
            return std::nullopt;
        }
        known = fileNames.insert(fileNames.end(), std::move(path));
    }
    record.Info.FileNameID = static_cast<std::uint8_t>(known - fileNames.begin());
    record.Info.Flags = static_cast<std::int16_t>(section.flags);
    if (!ok)
        return std::nullopt;
    return record;
}

// The size of a level's block, or more than the game's limit when it cannot be encoded.
std::size_t encodedSize(const LevelRecord& level, std::size_t levelIndex) {
    try {
        return encodeLevelBlock(level, levelIndex).size();
    } catch (const ScriptError&) {
        return kMaxLevelBlockBytes + 1;
    }
}

// The .DAT name of a language source: SCRIPT.EXE upper-cases its base name, the
// extension's compiler keeps it as written.
std::string datName(std::string_view sourceName, Engine engine) {
    std::string base(sourceName);
    const std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base.erase(0, slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    return (rulesOf(engine).keepsNameCase ? base : upperCase(base)) + ".DAT";
}

Extension slotBytes(const ExtensionSlots& slots, std::size_t slot) {
    Extension out{};
    std::copy_n(slots.begin() + static_cast<std::ptrdiff_t>(slot * 6), out.size(), out.begin());
    return out;
}

void ScriptCompiler::readClassic(std::span<const std::uint8_t> source) {
    for (const SourceLine& line : splitLines(source)) {
        warnAboutLineEnds(line, sink_);
        if (line.text.size() > kMaxLineBytes)
            sink_.error(line.number,
                        Message{MessageId::LineTooLong, {line.text.size(), kMaxLineBytes}});
        readLine(line);
    }
    checkLevelsOutsideIncludes();
}

// Names are looked up plugin by plugin in the order the source declares them, so where
// two plugins' files define one name the first one's value is used: said once for each
// later file, at its Plugin= line, with how many names it shares and the first of them.
void ScriptCompiler::warnAboutSharedConstants(std::span<const PluginDeclaration> declared) {
    const auto declarationOf = [&](std::uint16_t id) {
        return std::ranges::find(declared, id, &PluginDeclaration::Id);
    };
    std::map<std::string, std::uint16_t> definedBy; // upper-cased name -> plugin id
    for (const ng::PluginNames& plugin : plugins_) {
        std::map<std::uint16_t, std::pair<std::size_t, std::string>> shared; // by earlier id
        for (const ng::PluginConstant& constant : plugin.Constants) {
            const auto [at, added] = definedBy.emplace(upperCase(constant.Name), plugin.Id);
            if (added || at->second == plugin.Id)
                continue;
            auto& [count, first] = shared[at->second];
            if (count++ == 0)
                first = constant.Name;
        }
        const auto later = declarationOf(plugin.Id);
        for (const auto& [earlierId, names] : shared) {
            const auto earlier = declarationOf(earlierId);
            if (later == declared.end() || earlier == declared.end())
                continue;
            warnAt(later->File, later->Line,
                   Message{MessageId::NgConstantsInTwoPlugins,
                           {later->Name + ".script", names.first, names.second,
                            earlier->Name + ".script"}});
        }
    }
}

// The extension's dialect: the whole source as its front end reads it, each line then
// read here as a classic line would be, but for the extension's commands, which are kept
// with their section for the block.
void ScriptCompiler::readDialect(std::span<const std::uint8_t> source, const SourceFiles& files) {
    const IncludeLookup findFile = [&](std::string_view name) {
        return sourceFile(files, name);
    };
    hash(source);
    // Plugin constants may stand in #DEFINE values; the declarations are read first.
    std::vector<Diagnostic> firstReading;
    const DialectSource declarations =
        readDialectSource(source, scriptFile_, findFile, {}, firstReading);
    const std::vector<PluginDeclaration> declared = declaredPlugins(declarations);
    plugins_ =
        pluginNamesOf(declared, [&](std::string_view name) { return pluginScript(files, name); });
    for (const PluginDeclaration& plugin : declared)
        pluginUses_.push_back({plugin.Name, pluginScript(files, plugin.Name).has_value()});
    warnAboutSharedConstants(declared);
    dialect_ = readDialectSource(source, scriptFile_, findFile, plugins_, diagnostics_);
    for (const DialectSection& section : dialect_.Sections) {
        sink_.setFile(section.File);
        if (!section.Name.empty())
            readLine({section.Line, "[" + section.Name + "]"});
        for (const DialectLine& line : section.Lines) {
            sink_.setFile(line.File);
            if (!isExtensionLine(line.Text)) {
                readLine({line.Line, line.Text});
            } else if (section_ == Section::Options) {
                optionsExtensionLines_.push_back(line);
            } else if (current_) {
                current_->extensionLines.push_back(line);
            } else {
                const std::string word = line.Text.substr(0, line.Text.find('=') + 1);
                sink_.error(line.Line, Message{MessageId::NgCommandOutsideSection, {word}});
            }
        }
    }
    sink_.setFile(scriptFile_);
}

std::optional<StringTable> ScriptCompiler::compileLanguage(const std::string& name,
                                                           std::span<const std::uint8_t> bytes,
                                                           const SourceFiles& files,
                                                           std::vector<ExtraNgLine>& extraLines) {
    DiagnosticSink languageSink(diagnostics_, name);
    StringTable table = compileLanguageText(bytes, languageSink, engine_);
    if (rules_.readsTheExtensionsDialect) {
        hash(bytes);
        const IncludeLookup findFile = [&](std::string_view file) {
            return sourceFile(files, file);
        };
        extraLines = extraNgLines(bytes, languageSink);
        table.ExtensionBlock = compileLanguageBlock(extraLines, findFile, languageSink);
    }
    return table;
}

void ScriptCompiler::addExtensionBlock(ScriptDocument& document,
                                       const std::vector<LevelSection*>& sections,
                                       std::span<const ng::ExtraString> extra) {
    SectionLines lines;
    lines.Options = optionsExtensionLines_;
    for (const LevelSection* section : sections)
        lines.Levels.push_back(section->extensionLines);
    ng::DialectContext context;
    context.Strings = document.Texts.Strings;
    context.ExtraStrings = extra;
    context.Plugins = plugins_;
    document.ExtensionBlock = compileScriptBlock(
        dialect_, lines, context, static_cast<std::uint8_t>(document.Header.Flags & 0xFF),
        sourceHash_, diagnostics_);
}

CompileResult ScriptCompiler::compile(std::span<const std::uint8_t> source,
                                      const SourceFiles& files) {
    CompileResult result;
    if (rules_.readsTheExtensionsDialect)
        readDialect(source, files);
    else
        readClassic(source);

    // The language files, in slot order; names are looked up in the one of slot 0.
    std::vector<std::pair<std::string, StringTable>> languages;
    std::vector<Text> languageNames;
    std::vector<ExtraNgLine> firstExtraLines;
    if (!languages_.contains(0))
        sink_.error(0, Message{MessageId::NoLanguageSourceInSlotZero, {}});
    for (const auto& [slot, language] : languages_) {
        languageNames.push_back(datName(language.name, engine_) + '\0');
        const auto bytes =
            files.findLanguageSource ? files.findLanguageSource(language.name) : std::nullopt;
        if (!bytes) {
            if (slot == 0)
                errorAt(language.file, language.line,
                        Message{MessageId::LanguageSourceNotFound, {language.name}});
            else
                warnAt(language.file, language.line,
                       Message{MessageId::LanguageSourceNotFoundNameKept, {language.name}});
            continue;
        }
        std::vector<ExtraNgLine> extraLines;
        auto table = compileLanguage(language.name, *bytes, files, extraLines);
        if (slot == 0)
            firstExtraLines = std::move(extraLines);
        languages.emplace_back(datName(language.name, engine_), std::move(*table));
    }
    if (hasErrors(diagnostics_))
        return result;

    const std::string& languageFile = languages_.at(0).name;
    std::vector<Text> strings(languages.front().second.Strings.begin(),
                              languages.front().second.Strings.begin() +
                                  languages.front().second.NumGeneric);

    // DemoDisc keeps the title and the first level only.
    if ((options_.flags & OptionFlag::DemoDisc) != 0 && levels_.size() > 1) {
        warnAt(levels_[1].file, levels_[1].line, Message{MessageId::DemoDiscKeepsFirstLevel, {}});
        levels_.resize(1);
    }

    ScriptDocument document;
    document.Header.Flags = static_cast<std::int16_t>(options_.flags);
    document.Header.FrameRate = options_.inputTimeout;
    document.Header.Security = options_.security;
    document.Extensions = {slotBytes(psx_, 0), slotBytes(psx_, 1), slotBytes(psx_, 2),
                           slotBytes(pc_, 0),  slotBytes(pc_, 1),  slotBytes(pc_, 2)};
    if (!title_) {
        title_.emplace();
        title_->title = true;
        sink_.warning(0, Message{MessageId::NoTitleSection, {}});
    }
    std::vector<LevelSection*> sections{&*title_};
    for (auto& level : levels_)
        sections.push_back(&level);
    bool ok = true;
    for (LevelSection* section : sections) {
        auto record = buildLevel(*section, strings, languageFile, document.FileNames);
        ok = ok && record.has_value();
        // The game reads a level's block into a buffer of 1025 bytes; said here, at the
        // section, before the writer refuses the whole pair.
        if (record && encodedSize(*record, document.Levels.size()) > kMaxLevelBlockBytes) {
            errorAt(section->file, section->line,
                    Message{MessageId::LevelSectionTooLong, {kMaxLevelBlockBytes}});
            ok = false;
        }
        document.Levels.push_back(record.value_or(LevelRecord{}));
    }
    if (!ok)
        return result;
    // SCRIPT.EXE pads the file-name block to an even length with one more zero, which
    // the last name keeps; the extension's compiler does not.
    std::size_t namesLength = 0;
    for (const Text& name : document.FileNames)
        namesLength += name.size();
    if (namesLength % 2 != 0 && rules_.padsFileNames)
        document.FileNames.back().push_back('\0');
    document.LanguageFiles = std::move(languageNames);
    document.Texts = languages.front().second;

    if (rules_.readsTheExtensionsDialect) {
        std::vector<ng::ExtraString> extra;
        for (const ExtraNgLine& line : firstExtraLines)
            extra.push_back({line.Index, line.Text, 0});
        addExtensionBlock(document, sections, extra);
        if (hasErrors(diagnostics_))
            return result;
    }

    try {
        ScriptPairBytes bytes = writeScriptPair(document);
        result.script = std::move(bytes.script);
        result.languages.push_back({languages.front().first, std::move(bytes.language)});
        for (std::size_t i = 1; i < languages.size(); ++i)
            result.languages.push_back(
                {languages[i].first, writeLanguageFile(languages[i].second)});
    } catch (const ScriptError& error) {
        // The script core's own words for the fault, in the language of the rest.
        sink_.error(0,
                    Message{MessageId::CompiledPairNotWritten, {error.number(), error.message()}});
        result.script.clear();
        result.languages.clear();
        return result;
    }
    result.document = std::move(document);
    return result;
}

} // namespace

std::optional<std::string> ScriptCompiler::firstLanguage(std::span<const std::uint8_t> source) {
    for (const SourceLine& line : splitLines(source))
        readLine(line);
    if (const auto slot = languages_.find(0); slot != languages_.end())
        return slot->second.name;
    return std::nullopt;
}

std::optional<std::string> firstLanguageSource(std::span<const std::uint8_t> scriptSource) {
    std::vector<Diagnostic> ignored;
    return ScriptCompiler(ignored, "SCRIPT.TXT").firstLanguage(scriptSource);
}

CompileResult compileScriptText(std::span<const std::uint8_t> scriptSource,
                                const SourceFiles& files, Engine engine,
                                std::string_view scriptFileName) {
    std::vector<Diagnostic> diagnostics;
    ScriptCompiler compiler(diagnostics, scriptFileName, engine);
    CompileResult result = compiler.compile(scriptSource, files);
    result.diagnostics = std::move(diagnostics);
    result.plugins = compiler.pluginUses();
    return result;
}

CompileResult compileScriptText(std::span<const std::uint8_t> scriptSource,
                                const LanguageSourceLookup& findLanguageSource,
                                std::string_view scriptFileName) {
    return compileScriptText(scriptSource, SourceFiles{findLanguageSource, {}, {}}, Engine::Classic,
                             scriptFileName);
}

Engine engineOf(std::span<const std::uint8_t> scriptSource,
                const LanguageSourceLookup& findLanguageSource) {
    for (const SourceLine& line : splitLines(scriptSource)) {
        const std::string_view whole = line.text;
        const std::string_view text = trimBlanks(whole.substr(0, whole.find(';')));
        const std::string_view word =
            text.substr(0, std::min(text.find_first_of(" \t"), text.size()));
        if (isExtensionLine(text) || equalsIgnoringCase(word, "#INCLUDE") ||
            equalsIgnoringCase(word, "#DEFINE"))
            return Engine::Extension;
    }
    if (const auto language = firstLanguageSource(scriptSource); language && findLanguageSource)
        if (const auto bytes = findLanguageSource(*language))
            for (const SourceLine& line : splitLines(*bytes))
                if (equalsIgnoringCase(trimBlanks(line.text), "[ExtraNG]"))
                    return Engine::Extension;
    return Engine::Classic;
}

} // namespace quillmark::text
