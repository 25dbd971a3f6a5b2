/*
 * Compiles a level script's source text and its language sources into the bytes of a script file
 * and its language files. Lines must be read in source order, because section_ and current_ decide
 * where a command's values go. compile runs in phases: read the script, compile the language
 * sources, stop if an error was reported, then build one record for each section and hand the
 * document to the writer. Faults go to one shared list of diagnostics and most do not stop the
 * reading, so one run can report many. The free functions at the end set up a compiler for a
 * single run or choose the engine.
 */
#include "text/TextCompiler.h"

#include "text/ScriptCompiler.h"

#include <algorithm>
#include <map>

namespace quillmark::text {
namespace detail {

// The engine extension's compiler reads the files #INCLUDE names, which may hold the
// Level= lines (or whole sections): skipped, they leave a SCRIPT.DAT in which no level
// has a file to load. That is no file to write over a working one, so it is an error
// at the first #INCLUDE line, which names them all.
void ScriptCompiler::checkLevelsOutsideIncludes() {
    // One level with a path is enough to pass. A source with no level sections fails the test as
    // well, since any_of is false over an empty range, so an #INCLUDE without any levels is an
    // error too.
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

// Whatever the word is, the line costs a warning and not an error, so the rest still compiles. The
// word can be empty, as in "=5", hence the test before front().
void ScriptCompiler::skippedCommand(std::string_view word, int line) {
    if (!word.empty() && word.front() == '#')
        sink_.warning(line, Message{MessageId::DirectiveSkipped, {word}});
    else if (isExtensionCommand(word))
        sink_.warning(line, Message{MessageId::ExtensionCommandSkipped, {word}});
    else
        sink_.warning(line, Message{MessageId::UnknownCommand, {word}});
}

// Reads one line: a header changes section_ and current_, and any other line is split into word
// and arguments and given to the reader of the current section. Both readClassic and readDialect
// feed it, so the splitting depends on rules_.
void ScriptCompiler::readLine(const SourceLine& sourceLine) {
    std::string_view text = sourceLine.text;
    const int line = sourceLine.number;
    if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        const std::string_view rest = trimBlanks(text);
        // A mark before an empty line or a comment hides nothing, so such a line is read on
        // without it and drops out below. Before a header or a command it is an error, and the
        // lines up to the next header are passed over in silence.
        if (!rest.empty() && rest.front() != ';') {
            sink_.error(line, Message{MessageId::SourceByteOrderMark, {}});
            section_ = Section::Unknown; // no more messages about the lines it hid
            return;
        }
    }
    // A ';' starts a comment anywhere, also inside a text argument.
    text = text.substr(0, text.find(';'));
    // Leading blanks go here, but trailing ones stay in the arguments: whether they belong to a
    // name is decided in nameArgument.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (trimBlanks(text).empty())
        return;

    if (text.front() == '[') {
        // In "[Level]" the ']' stands at 6, so 5 characters from position 1 are the name. Without
        // a ']' the rest of the line is the name, and anything after a ']' is ignored.
        const std::size_t close = text.find(']');
        const std::string_view name =
            text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1);
        const auto section = sectionHeader(name);
        section_ = section.value_or(Section::Unknown);
        // Cleared before the section is accepted, so that a second [Title] or a level over the
        // limit leaves it null. The commands below a refused header are then dropped and do not
        // land in the section before it.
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
            // The title takes one of the kMaxLevels places. Were the limit 4, the third level
            // would come with two stored and pass (3 < 4), and the fourth would be refused (4 >=
            // 4).
            if (levels_.size() + 1 >= kMaxLevels) {
                sink_.error(line, Message{MessageId::LevelSectionsOverLimit, {kMaxLevels - 1}});
                return;
            }
            levels_.emplace_back();
            levels_.back().line = line;
            levels_.back().file = sink_.file();
            // Set again for each new level, because growing levels_ can move the elements and
            // leave an older pointer dangling.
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
    // Just one blank is skipped: "Legend=" followed by two blanks and "Beta" leaves " Beta" with
    // one blank in front, which lookUp may have to trim.
    std::string_view args = wordEnd < text.size() ? text.substr(wordEnd + 1) : std::string_view{};
    // "Legend = Beta" gives the full word "Legend =" and the arguments "Beta"; the '=' stays with
    // the word so that the code below can split both dialects alike. A line without '=' is a word
    // as a whole and has no arguments.
    if (rules_.wordRunsToEquals) {
        const std::size_t at = text.find('=');
        fullWord = trimBlanks(text.substr(0, at == std::string_view::npos ? text.size() : at + 1));
        args = at == std::string_view::npos ? std::string_view{} : trimBlanks(text.substr(at + 1));
    }
    // In "Fog=1,2,3" the '=' is at 3 and the full word has 9 characters, so 4 < 9 makes it glued.
    // In "Fog= 1,2,3" the full word ends with the '=', and 4 < 4 is false.
    const std::size_t equals = fullWord.find('=');
    const std::string_view word = trimBlanks(fullWord.substr(0, equals));
    // "Fog=1,2,3": the arguments glued to the word, which SCRIPT.EXE does not read.
    const bool glued = !rules_.wordRunsToEquals && equals != std::string_view::npos &&
                       equals + 1 < fullWord.size();
    // Noted whatever section the line stands in, for checkLevelsOutsideIncludes. The line is not
    // finished here: it goes on to the switch like any other and may get a warning there.
    if (equalsIgnoringCase(word, "#INCLUDE"))
        includes_.emplace_back(line, std::string(trimBlanks(args)));
    // "Legend = Beta" is split at the first blank, so the word is "Legend" and the arguments are
    // "= Beta". After the warning the command is still carried out with those arguments.
    if (!rules_.wordRunsToEquals && equals == std::string_view::npos &&
        section_ != Section::Unknown && section_ != Section::None && !word.empty() &&
        word.front() != '#')
        sink_.warning(line, Message{MessageId::BlankBeforeEquals, {word}});

    switch (section_) {
    case Section::None:
        sink_.warning(line, Message{MessageId::TextBeforeFirstSection, {}});
        return;
    // Silent, because the header or the byte order mark that led here has already been reported.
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
        // The header was refused with an error, so its commands need no message of their own.
        if (!current_)
            return;
        // The command table is searched before the flag words, so a word found in both would be
        // read as a command. The comparison ignores case.
        for (const auto& command : kLevelCommands)
            if (equalsIgnoringCase(word, command.word)) {
                levelCommand(*current_, command, args, glued, line);
                return;
            }
        for (const FlagWord& flag : kLevelFlagWords)
            if (equalsIgnoringCase(word, flag.word)) {
                // A flag word is wrapped as a command with readFlag as its reader and its own bit,
                // so that it takes the same path through levelCommand as the commands of the
                // table.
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

// Writes one extension into slots of 6 bytes each: Level at byte 0, FMV at 6 and Cut at 12. The
// same code serves both the PSX and the PC section, each with its own array.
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
    // Takes the first word of the arguments. find_first_of gives npos when no blank follows, and
    // the min turns that into the whole length.
    const std::string text =
        upperCase(trimmed.substr(0, std::min(trimmed.find_first_of(" \t"), trimmed.size())));
    std::size_t at = slot * 6;
    // Checked before anything is written, counting the closing zero, so a text that would run past
    // the last slot changes nothing.
    if (at + text.size() + 1 > slots.size())
        return sink_.error(line, Message{MessageId::ExtensionTooLong, {text}});
    // Five characters and a zero fill a slot. With six, "Level= ABCDEF" puts its zero into byte 6,
    // the first of the FMV slot; an FMV line further down then overwrites that zero, so the order
    // of the lines matters.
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
    // The number is unsigned, so this one comparison also refuses negative ones: -1 arrives as
    // 4294967295. The cast turns it back into -1 for the message. The test must come before slot
    // becomes a key of the map.
    if (slot >= kMaxLanguageFiles)
        return sink_.error(
            line, Message{MessageId::LanguageSlotOutOfRange, {static_cast<std::int32_t>(slot)}});
    const std::string name(trimBlanks(in.textUntil("")));
    if (name.empty())
        return sink_.error(line, Message{MessageId::LanguageFileNameMissing, {}});
    if (const auto earlier = languages_.find(static_cast<int>(slot)); earlier != languages_.end())
        sink_.warning(line,
                      Message{MessageId::LanguageSlotGivenAgain, {slot, earlier->second.line}});
    // A later line for the same slot replaces the earlier one. The file is kept with the line, as
    // messages about this language are issued after reading, when the sink may name another file.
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
            // Just the first word after the '=' counts, in any case, so "enabled yes" enables. A
            // glued line counts as not enabled, which under the rules of SCRIPT.EXE clears the
            // option.
            const bool enabled =
                !glued &&
                equalsIgnoringCase(
                    value.substr(0, std::min(value.find_first_of(" \t"), value.size())), "ENABLED");
            const bool cleared = !enabled && !rules_.optionsOnlySet;
            // With flags 5 and bit 4, ENABLED leaves 5. Another word gives 1, or leaves 5 where
            // options can only be set.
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
    // The unsigned value is stored as signed, so an input of -1 is kept as -1. Security has room
    // for one byte and goes through toByte, which gets the line and the sink for its messages.
    if (timeout)
        options_.inputTimeout = static_cast<std::int32_t>(value);
    else
        options_.security = toByte(value, line, sink_);
}

// Returns a view into args, not a copy, so a caller that keeps the name must copy it before the
// line's text is gone. A name of exactly maxBytes passes. A null result means that the error has
// already been reported.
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
        // The last byte of each text, its closing zero, is left out of the comparison. The
        // comparison is exact, including case, and where a text occurs twice the lower index wins.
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
    // The exact text is tried first, so a string that really begins or ends with a blank can still
    // be found. The second search runs only if trimming changes the name.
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

// Completes a copy of the section's record with what could not be known while reading: string
// indices, item tables and the file-name index. It may add to fileNames, which the sections share.
// A null result means that an error was reported.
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
        // A section without a path gives an empty record, not a failure, so the sections after it
        // keep their positions.
        LevelRecord empty = emptyRecord();
        empty.InfoEx = false;
        return empty;
    }
    // Faults are gathered here and the function goes on, so that one run reports the missing name,
    // legend and items of a section together.
    bool ok = true;
    if (!section.title) {
        if (!section.name) {
            errorAt(section.file, section.line, Message{MessageId::LevelWithoutName, {}});
            ok = false;
        } else if (const auto index = lookUp(*section.name, strings, languageFile)) {
            // The index is stored in one byte, where 256 would become 0 and name the wrong string.
            // The cut value set below does no harm, because ok is then false and the record is
            // thrown away.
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
    // Items keep the full index, without the limit of 256 that names and legends have. One whose
    // name is not found is left out, and the loop goes on to report the others.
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
    // The item tables in the game's compilers' order.
    record.Objects = objectsInCompiledOrder(std::move(record.Objects));
    // Assigns just the ItemTables part of the record and leaves its other fields alone. The object
    // list is then made anew from the tables, so that both hold the items in the same order.
    static_cast<ItemTables&>(record) = rebuildItemTables(record.Objects, 0);
    record.Objects = flattenObjects(record);

    // The last FMV becomes the record's own and those before it go to EarlierFMVs: of a, b and c,
    // c is the FMV. The test is needed because end() - 1 and back() are undefined on an empty
    // list.
    if (!section.fmvs.empty()) {
        record.EarlierFMVs.assign(section.fmvs.begin(), section.fmvs.end() - 1);
        record.FMV = section.fmvs.back();
        record.FMVEx = true;
    }
    for (const auto& mip : section.mips)
        if (mip)
            record.AnimatedTextures.push_back(*mip);
    // A zero marks a slot that no command filled. Slots are numbered from 1 in the record, so
    // index 0 is written as 1.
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
        // The iterator is taken from insert, since growing the vector can invalidate the ones
        // found before. The distance from begin() below is then the index: a path already in
        // second place gives 1.
        known = fileNames.insert(fileNames.end(), std::move(path));
    }
    record.Info.FileNameID = static_cast<std::uint8_t>(known - fileNames.begin());
    record.Info.Flags = static_cast<std::int16_t>(section.flags);
    // Tested at the very end, after the path has been handled, so a name table over its limit is
    // reported as well.
    if (!ok)
        return std::nullopt;
    return record;
}

// The size of a level's block, or more than the game's limit when it cannot be encoded.
std::size_t encodedSize(const LevelRecord& level, std::size_t levelIndex) {
    try {
        return encodeLevelBlock(level, levelIndex).size();
    } catch (const ScriptError&) {
        // One byte over the limit makes the comparison in compile fail, so a record that cannot be
        // encoded is reported at its section's line.
        return kMaxLevelBlockBytes + 1;
    }
}

// The .DAT name of a language source: SCRIPT.EXE upper-cases its base name, the
// extension's compiler keeps it as written.
std::string datName(std::string_view sourceName, Engine engine) {
    std::string base(sourceName);
    // The folder goes before the ending is looked for, so a dot in a folder name is not taken for
    // one: "v1.2/english" gives "ENGLISH.DAT", or "english.DAT" where the case is kept.
    const std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base.erase(0, slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    return (rulesOf(engine).keepsNameCase ? base : upperCase(base)) + ".DAT";
}

// Slot 2 starts at byte 12. Where a text ran on from the slot before, its remaining bytes are
// copied as part of this one.
Extension slotBytes(const ExtensionSlots& slots, std::size_t slot) {
    Extension out{};
    std::copy_n(slots.begin() + static_cast<std::ptrdiff_t>(slot * 6), out.size(), out.begin());
    return out;
}

void ScriptCompiler::readClassic(std::span<const std::uint8_t> source) {
    for (const SourceLine& line : splitLines(source)) {
        warnAboutLineEnds(line, sink_);
        // A line that is too long is reported but still read, so a header or a command on it takes
        // effect and causes no further messages below.
        if (line.text.size() > kMaxLineBytes)
            sink_.error(line.number,
                        Message{MessageId::LineTooLong, {line.text.size(), kMaxLineBytes}});
        readLine(line);
    }
    // Must follow the loop, since a level with a path may stand after the #INCLUDE lines.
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
            // emplace leaves an existing entry alone, so definedBy keeps the first plugin to
            // define a name. A name repeated within one plugin is not counted as shared.
            const auto [at, added] = definedBy.emplace(upperCase(constant.Name), plugin.Id);
            if (added || at->second == plugin.Id)
                continue;
            // The count starts at 0 for a new entry. If plugin 3 defines A and B and plugin 7
            // defines B and A, shared[3] becomes 2 with "B" as the first name, and one warning
            // covers both.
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
    // Read with no plugin constants and just for the declarations. Its messages are dropped,
    // because the second reading goes over the same source and reports into diagnostics_.
    const DialectSource declarations =
        readDialectSource(source, scriptFile_, findFile, {}, firstReading);
    const std::vector<PluginDeclaration> declared = declaredPlugins(declarations);
    plugins_ =
        pluginNamesOf(declared, [&](std::string_view name) { return pluginScript(files, name); });
    // Notes for each declared plugin whether its script was found; compileScriptText hands this
    // list to the caller.
    for (const PluginDeclaration& plugin : declared)
        pluginUses_.push_back({plugin.Name, pluginScript(files, plugin.Name).has_value()});
    warnAboutSharedConstants(declared);
    // This reading has the constants. Its result stays in dialect_, which addExtensionBlock needs
    // later.
    dialect_ = readDialectSource(source, scriptFile_, findFile, plugins_, diagnostics_);
    for (const DialectSection& section : dialect_.Sections) {
        // Set for the section and again for each line, since an included file can supply either
        // and a message must name the file its line number belongs to.
        sink_.setFile(section.File);
        // The header is put back into brackets so that readLine treats it as in a classic source.
        // A section without a name gets no header, so its lines meet the state that is already
        // set.
        if (!section.Name.empty())
            readLine({section.Line, "[" + section.Name + "]"});
        for (const DialectLine& line : section.Lines) {
            sink_.setFile(line.File);
            if (!isExtensionLine(line.Text)) {
                readLine({line.Line, line.Text});
            } else if (section_ == Section::Options) {
                // Extension lines are only stored here, with the options or with the open title or
                // level. They are compiled after the strings are known.
                optionsExtensionLines_.push_back(line);
            } else if (current_) {
                current_->extensionLines.push_back(line);
            } else {
                const std::string word = line.Text.substr(0, line.Text.find('=') + 1);
                sink_.error(line.Line, Message{MessageId::NgCommandOutsideSection, {word}});
            }
        }
    }
    // Messages after this concern the script as a whole, not the file that was read last.
    sink_.setFile(scriptFile_);
}

std::optional<StringTable> ScriptCompiler::compileLanguage(const std::string& name,
                                                           std::span<const std::uint8_t> bytes,
                                                           const SourceFiles& files,
                                                           std::vector<ExtraNgLine>& extraLines) {
    // The sink carries the language file's name but writes to the shared list, so an error in a
    // language source also stops compile.
    DiagnosticSink languageSink(diagnostics_, name);
    StringTable table = compileLanguageText(bytes, languageSink, engine_);
    if (rules_.readsTheExtensionsDialect) {
        hash(bytes);
        const IncludeLookup findFile = [&](std::string_view file) {
            return sourceFile(files, file);
        };
        // The lines are handed back as well as compiled, because the script's own block needs
        // those of slot 0. In the classic dialect extraLines stays as it came.
        extraLines = extraNgLines(bytes, languageSink);
        table.ExtensionBlock = compileLanguageBlock(extraLines, findFile, languageSink);
    }
    return table;
}

// Call it once document.Texts and the header's flags are set, since both are read here.
void ScriptCompiler::addExtensionBlock(ScriptDocument& document,
                                       const std::vector<LevelSection*>& sections,
                                       std::span<const ng::ExtraString> extra) {
    SectionLines lines;
    lines.Options = optionsExtensionLines_;
    // Each section adds an entry, even one without extension lines, so that an entry's position is
    // the section's: the title at 0 and the levels after it.
    for (const LevelSection* section : sections)
        lines.Levels.push_back(section->extensionLines);
    ng::DialectContext context;
    context.Strings = document.Texts.Strings;
    context.ExtraStrings = extra;
    context.Plugins = plugins_;
    // Just the low byte of the flags is passed on: 0x0123 becomes 0x23.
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
        // The name is stored before the source is looked for, so a later slot whose source is
        // missing still keeps its name in the script. For slot 0 a missing source is an error, as
        // names are looked up there.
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
    // Past this point slot 0 exists and its source was compiled, so at(0) and front() below have
    // something to return, and front() is slot 0.
    if (hasErrors(diagnostics_))
        return result;

    const std::string& languageFile = languages_.at(0).name;
    // Names are looked up among the first NumGeneric strings only; one that occurs further on
    // counts as not found.
    std::vector<Text> strings(languages.front().second.Strings.begin(),
                              languages.front().second.Strings.begin() +
                                  languages.front().second.NumGeneric);

    // DemoDisc keeps the title and the first level only.
    if ((options_.flags & OptionFlag::DemoDisc) != 0 && levels_.size() > 1) {
        // The warning needs the line of the second level, so it comes before the resize that
        // removes it.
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
    // The pointers are taken after the title is filled in and levels_ has its final size; a later
    // change to levels_ could leave them dangling.
    std::vector<LevelSection*> sections{&*title_};
    for (auto& level : levels_)
        sections.push_back(&level);
    bool ok = true;
    for (LevelSection* section : sections) {
        auto record = buildLevel(*section, strings, languageFile, document.FileNames);
        // buildLevel has already run when ok is tested, so the sections after a failed one are
        // still built and their errors reported.
        ok = ok && record.has_value();
        // The game reads a level's block into a buffer of 1025 bytes; said here, at the
        // section, before the writer refuses the whole pair.
        if (record && encodedSize(*record, document.Levels.size()) > kMaxLevelBlockBytes) {
            errorAt(section->file, section->line,
                    Message{MessageId::LevelSectionTooLong, {kMaxLevelBlockBytes}});
            ok = false;
        }
        // A failed section leaves an empty record in its place, so that Levels.size() remains the
        // index of the next section. No document with such a gap is written, because ok is false.
        document.Levels.push_back(record.value_or(LevelRecord{}));
    }
    if (!ok)
        return result;
    // SCRIPT.EXE pads the file-name block to an even length with one more zero, which
    // the last name keeps; the extension's compiler does not.
    std::size_t namesLength = 0;
    for (const Text& name : document.FileNames)
        namesLength += name.size();
    // Names of 7 and 8 bytes with their zeros make 15, so the last one gets a second zero and the
    // block has 16. An odd sum also means that there is a name for back() to return.
    if (namesLength % 2 != 0 && rules_.padsFileNames)
        document.FileNames.back().push_back('\0');
    document.LanguageFiles = std::move(languageNames);
    document.Texts = languages.front().second;

    if (rules_.readsTheExtensionsDialect) {
        std::vector<ng::ExtraString> extra;
        for (const ExtraNgLine& line : firstExtraLines)
            extra.push_back({line.Index, line.Text, 0});
        addExtensionBlock(document, sections, extra);
        // Asked again because the extension block reports its faults into the same list and has no
        // result of its own to test.
        if (hasErrors(diagnostics_))
            return result;
    }

    try {
        ScriptPairBytes bytes = writeScriptPair(document);
        result.script = std::move(bytes.script);
        result.languages.push_back({languages.front().first, std::move(bytes.language)});
        // Starts at 1, as the file of slot 0 came out of writeScriptPair together with the script.
        for (std::size_t i = 1; i < languages.size(); ++i)
            result.languages.push_back(
                {languages[i].first, writeLanguageFile(languages[i].second)});
    } catch (const ScriptError& error) {
        // The script core's own words for the fault, in the language of the rest.
        sink_.error(0,
                    Message{MessageId::CompiledPairNotWritten, {error.number(), error.message()}});
        // The script and some languages may already be filled in when a later language fails, so
        // all are cleared and the caller gets no partial set.
        result.script.clear();
        result.languages.clear();
        return result;
    }
    // Set only when everything was written; the earlier returns leave document as it was.
    result.document = std::move(document);
    return result;
}

} // namespace detail

using detail::ScriptCompiler;

// Reads the whole source, since a later File= line for slot 0 replaces an earlier one. It compiles
// nothing and asks for no files.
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
    // The compiler writes into this list while it runs, so the list is moved out after compile has
    // returned.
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

// Any sign of the extension in the script settles the answer; only without one is the language
// source of slot 0 fetched and searched for its [ExtraNG] header.
Engine engineOf(std::span<const std::uint8_t> scriptSource,
                const LanguageSourceLookup& findLanguageSource) {
    for (const SourceLine& line : splitLines(scriptSource)) {
        const std::string_view whole = line.text;
        // The comment is cut off first, so a commented-out #DEFINE does not count.
        const std::string_view text = trimBlanks(whole.substr(0, whole.find(';')));
        const std::string_view word =
            text.substr(0, std::min(text.find_first_of(" \t"), text.size()));
        if (isExtensionLine(text) || equalsIgnoringCase(word, "#INCLUDE") ||
            equalsIgnoringCase(word, "#DEFINE"))
            return Engine::Extension;
    }
    // Without a slot 0 language, a lookup function or the file itself there is nothing to search,
    // and the answer stays Classic.
    if (const auto language = firstLanguageSource(scriptSource); language && findLanguageSource)
        if (const auto bytes = findLanguageSource(*language))
            for (const SourceLine& line : splitLines(*bytes))
                if (equalsIgnoringCase(trimBlanks(line.text), "[ExtraNG]"))
                    return Engine::Extension;
    return Engine::Classic;
}

} // namespace quillmark::text
