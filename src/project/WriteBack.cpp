#include "project/WriteBack.h"

#include "project/Align.h"
#include "project/CommandText.h"
#include "project/SourceEdits.h"
#include "project/StringLines.h"
#include "script/ExtensionBlock.h"
#include "script/ObjectList.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "text/DialectCommands.h"
#include "text/DialectSource.h"
#include "text/SourceLines.h"
#include "text/TextExporter.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace quillmark::project {

using namespace detail;

std::string fileKey(std::string_view name) {
    std::string key = text::upperCase(name);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

const std::vector<std::uint8_t>* Sources::file(std::string_view name) const {
    const auto found = Files.find(fileKey(name));
    return found == Files.end() ? nullptr : &found->second;
}

namespace {

text::SourceFiles lookupsOf(const Sources& sources) {
    const auto find = [&sources](std::string_view name) -> std::optional<Bytes> {
        const Bytes* bytes = sources.file(name);
        return bytes != nullptr ? std::optional(*bytes) : std::nullopt;
    };
    return {find, find, sources.FindPluginScript};
}

} // namespace

text::CompileResult compile(const Sources& sources) {
    const Bytes* script = sources.file(sources.ScriptName);
    const Bytes empty;
    return text::compileScriptText(script != nullptr ? *script : empty, lookupsOf(sources),
                                   sources.Engine, sources.ScriptName);
}

bool sameButFiller(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t blockA = extensionBlockSize(a);
    const std::size_t blockB = extensionBlockSize(b);
    if (!std::ranges::equal(a.first(a.size() - blockA), b.first(b.size() - blockB)))
        return false;
    const auto chunksA = splitExtensionBlock(a.last(blockA));
    const auto chunksB = splitExtensionBlock(b.last(blockB));
    if (!chunksA || !chunksB)
        return std::ranges::equal(a, b);
    if (chunksA->size() != chunksB->size())
        return false;
    for (std::size_t i = 0; i < chunksA->size(); ++i) {
        const ExtensionChunk& x = (*chunksA)[i];
        const ExtensionChunk& y = (*chunksB)[i];
        if (x.Tag != y.Tag)
            return false;
        if (x.Tag != ExtensionTag::Control) {
            if (!(x == y))
                return false;
            continue;
        }
        const auto plainX = cipherControlRecord(x.Data);
        const auto plainY = cipherControlRecord(y.Data);
        if (plainX.size() < kMinControlRecordSize || plainY.size() < kMinControlRecordSize)
            return plainX == plainY;
        for (const std::size_t at :
             {ControlByte::LevelCount, ControlByte::Options, ControlByte::Settings})
            if (plainX[at] != plainY[at])
                return false;
    }
    return true;
}

namespace {

// ---------------------------------------------------------------- sections

// Sections side by side: the title and the levels in one row (level 0 is the title), the
// others by their name and their place among those of that name.
std::string sectionKind(std::string_view name) {
    const std::string upper = text::upperCase(name);
    return upper == "TITLE" ? std::string("LEVEL") : upper;
}

struct SectionKey {
    std::string Kind;
    std::size_t Ordinal = 0;
    friend auto operator<=>(const SectionKey&, const SectionKey&) = default;
};

template <typename Section>
std::map<SectionKey, const Section*> keyed(const std::vector<Section>& sections) {
    std::map<SectionKey, const Section*> out;
    std::map<std::string, std::size_t> seen;
    for (const Section& section : sections) {
        if (section.Name.empty())
            continue;
        const std::string kind = sectionKind(section.Name);
        out[{kind, seen[kind]++}] = &section;
    }
    return out;
}

text::DialectSource readExport(std::span<const std::uint8_t> script) {
    std::vector<text::Diagnostic> ignored;
    return text::readDialectSource(script, "SCRIPT.TXT", nullptr, {}, ignored);
}

// How many title and level sections read a line of each included file.
std::map<std::string, std::size_t> includedBy(const text::DialectSource& source) {
    std::map<std::string, std::size_t> count;
    for (const text::DialectSection& section : source.Sections) {
        std::vector<std::string> files;
        for (const text::DialectLine& line : section.Lines)
            if (fileKey(line.File) != fileKey(section.File) &&
                std::ranges::find(files, fileKey(line.File)) == files.end())
                files.push_back(fileKey(line.File));
        for (const std::string& file : files)
            ++count[file];
    }
    return count;
}

// The lines of a section in two exports side by side: equal lines first; between them,
// lines of one word with the same first value are one line changed; between those, lines
// of one word in order; the rest removed or added. The whole section at once: where a
// line is added among others matters to the extension's block, which keeps its commands
// in the order the source gives them.
std::vector<Step> align(const std::vector<text::DialectLine>& before,
                        const std::vector<text::DialectLine>& after) {
    const auto word = [](const text::DialectLine& line) {
        return commandOf(line.Text).Word;
    };
    return alignBy(before.size(), after.size(),
                   {[&](std::size_t i, std::size_t j) { return before[i].Text == after[j].Text; },
                    [&](std::size_t i, std::size_t j) {
                        return word(before[i]) == word(after[j]) &&
                               firstValue(before[i]) == firstValue(after[j]);
                    },
                    [&](std::size_t i, std::size_t j) {
                        return word(before[i]) == word(after[j]);
                    }});
}

class SectionWriter {
public:
    SectionWriter(Editor& editor, const text::DialectSource& author,
                  const std::map<std::string, std::size_t>& includedBy, SharedLines shared)
        : editor_(editor), author_(author), includedBy_(includedBy), shared_(shared) {}

    // The files several levels include whose lines were changed for all of them.
    const std::set<std::string>& sharedFilesChanged() const { return sharedChanged_; }

    // With SharedLines::IntoOwnSection, where sections got their own lines in place of
    // shared ones.
    const std::vector<OwnSectionLine>& ownSectionLines() const { return ownSectionLines_; }

    // Makes the author's `section` say what the export's `after` says where the export's
    // `before` said otherwise, word by word.
    void write(const text::DialectSection& section, const text::DialectSection& before,
               const text::DialectSection& after, std::size_t ordinal) {
        if (std::ranges::equal(before.Lines, after.Lines, {}, &text::DialectLine::Text,
                               &text::DialectLine::Text))
            return;
        const std::vector<const text::DialectLine*> authorOf = authorLines(section, before);
        const auto authorLine = [&](std::size_t i) -> const text::DialectLine* {
            if (authorOf[i] == nullptr)
                editor_.refuse(section.File, section.Line,
                               {MessageId::ProjectLinesUnmatched,
                                {section.Name, ordinal, commandOf(before.Lines[i].Text).Word}});
            return authorOf[i];
        };
        // Each line of the export before is kept, changed into one of the export after,
        // or removed; the lines left of the export after are added after the line before
        // them.
        std::optional<std::size_t> previous; // the last line of `before` passed
        std::vector<const text::DialectLine*> pending;
        const auto addPending = [&] {
            if (!pending.empty())
                add(section, previous ? authorOf[*previous] : nullptr, pending);
            pending.clear();
        };
        for (const Step& step : align(before.Lines, after.Lines)) {
            if (!step.Before) {
                pending.push_back(&after.Lines[*step.After]);
                continue;
            }
            addPending();
            const text::DialectLine& was = before.Lines[*step.Before];
            if (!step.After) {
                if (const auto* line = authorLine(*step.Before))
                    remove(*line);
            } else if (was.Text != after.Lines[*step.After].Text) {
                if (const auto* line = authorLine(*step.Before))
                    change(section, *line, commandOf(was.Text),
                           commandOf(after.Lines[*step.After].Text), after.Lines[*step.After]);
            }
            previous = step.Before;
        }
        addPending();
    }

    // Removes the author's `section`: its header and every line after it in its file up
    // to the next section's header (the files it includes stay). Refused where the
    // header is not in SCRIPT.TXT itself.
    void removeSection(const text::DialectSource& author, const text::DialectSection& section) {
        if (fileKey(section.File) != fileKey(author.Files.front())) {
            editor_.refuse(section.File, section.Line, {MessageId::ProjectSectionElsewhere, {}});
            return;
        }
        const int end = sectionEnd(section);
        for (int line = section.Line; line < end && editor_.lineText(section.File, line); ++line)
            editor_.edit(section.File, line).Text.reset();
    }

    // Adds the export's `section` after the author's level `after` (its last line in
    // SCRIPT.TXT), or after the last level, a blank line before its header.
    void addSection(const text::DialectSection* after, const text::DialectSource& author,
                    const text::DialectSection& section) {
        const std::string& script = author.Files.front();
        // The last line of SCRIPT.TXT that belongs to `after` (or to the last level): its
        // own last line, or the #INCLUDE line that reads its header from another file.
        const text::DialectSection* anchor = after;
        if (anchor == nullptr)
            for (const text::DialectSection& level : author.Sections)
                if (sectionKind(level.Name) == "LEVEL")
                    anchor = &level;
        int last = 0;
        if (anchor != nullptr) {
            last = fileKey(anchor->File) == fileKey(script) ? anchor->Line
                                                            : includeLine(script, anchor->File);
            for (const text::DialectLine& line : anchor->Lines)
                if (fileKey(line.File) == fileKey(script))
                    last = std::max(last, line.Line);
                else
                    last = std::max(last, includeLine(script, line.File));
        }
        while (continuesAt(script, last))
            ++last;
        if (last == 0) {
            editor_.refuse(
                script, 0,
                {MessageId::ProjectLinesUnmatched, {section.Name, 0, std::string("[Level]")}});
            return;
        }
        LineEdit& edit = editor_.edit(script, last);
        edit.After.push_back("");
        edit.After.push_back("[" + section.Name + "]");
        for (const text::DialectLine& line : section.Lines)
            edit.After.push_back(line.Text);
    }

private:
    // The author's line of each line of the export's `before`, word by word: by first
    // value where the author's lines of a word have the same first values as the
    // export's (a level's items, which a compile sorts by ID whatever the lines' order),
    // else in order (the export says each command the author wrote, in the author's
    // order); none where the author has another count of that word.
    static std::vector<const text::DialectLine*> authorLines(const text::DialectSection& section,
                                                             const text::DialectSection& before) {
        const auto wordOf = [](const text::DialectLine& line) {
            return commandOf(line.Text).Word;
        };
        const auto valueOf = [](const text::DialectLine& line) {
            return text::upperCase(firstValue(line));
        };
        std::map<std::string, std::vector<const text::DialectLine*>> authorByWord;
        for (const text::DialectLine& line : section.Lines)
            authorByWord[wordOf(line)].push_back(&line);
        std::map<std::string, std::vector<std::string>> exportValues;
        for (const text::DialectLine& line : before.Lines)
            exportValues[wordOf(line)].push_back(valueOf(line));
        const auto sameValues = [&](const std::string& word) {
            std::vector<std::string> ours = exportValues[word];
            std::vector<std::string> theirs;
            for (const text::DialectLine* line : authorByWord[word])
                theirs.push_back(valueOf(*line));
            std::ranges::sort(ours);
            std::ranges::sort(theirs);
            return ours == theirs;
        };
        std::vector<const text::DialectLine*> authorOf;
        std::map<std::string, std::vector<bool>> taken;
        std::map<std::string, bool> matchByValue;
        for (const text::DialectLine& line : before.Lines) {
            const std::string word = wordOf(line);
            const auto& lines = authorByWord[word];
            if (lines.size() != exportValues[word].size()) {
                authorOf.push_back(nullptr);
                continue;
            }
            auto& used = taken[word];
            if (used.empty()) {
                used.resize(lines.size());
                matchByValue[word] = sameValues(word);
            }
            const bool byValue = matchByValue[word];
            std::size_t k = 0;
            while (used[k] || (byValue && valueOf(*lines[k]) != valueOf(line)))
                ++k;
            used[k] = true;
            authorOf.push_back(lines[k]);
        }
        return authorOf;
    }

    // How many sections read lines of `file` (0: SCRIPT.TXT, or a file no section reads).
    std::size_t sharingOf(const std::string& file) const {
        const auto found = includedBy_.find(fileKey(file));
        return found == includedBy_.end() ? 0 : found->second;
    }

    // Whether line `line` of `file` goes on in the next one.
    bool continuesAt(const std::string& file, int line) const {
        const auto text = editor_.lineText(file, line);
        return text && continues(*text) && editor_.lineText(file, line + 1).has_value();
    }

    // The last line of `script` from `from` to before `to` that includes `file`
    // ("#INCLUDE "Levels\\Cave.txt""), or 0.
    int includeLine(const std::string& script, const std::string& file, int from = 1,
                    int to = std::numeric_limits<int>::max()) const {
        int found = 0;
        for (int number = from; number < to; ++number) {
            const auto text = editor_.lineText(script, number);
            if (!text)
                return found;
            const std::string_view code = text::trimBlanks(codeOf(*text));
            constexpr std::string_view kInclude = "#INCLUDE";
            if (code.size() <= kInclude.size() ||
                !text::equalsIgnoringCase(code.substr(0, kInclude.size()), kInclude))
                continue;
            const std::string_view rest = code.substr(kInclude.size());
            const std::size_t open = rest.find('"');
            const std::size_t close = rest.find('"', open + 1);
            if (open != std::string_view::npos && close != std::string_view::npos &&
                fileKey(rest.substr(open + 1, close - open - 1)) == fileKey(file))
                found = number;
        }
        return found;
    }

    // The physical lines of the author's command `line` (several when continued with
    // '>'), or nothing, with the reason given, when they may not be changed: they are in a
    // file that other sections include too.
    std::optional<std::vector<std::string>> linesToChange(const text::DialectLine& line) {
        const std::size_t sharing = sharingOf(line.File);
        if (sharing > 1 && shared_ == SharedLines::Refuse) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectSharedFile, {sharing}});
            return std::nullopt;
        }
        if (sharing > 1)
            sharedChanged_.insert(fileKey(line.File));
        std::vector<std::string> lines;
        for (int number = line.Line;; ++number) {
            const auto text = editor_.lineText(line.File, number);
            if (!text)
                break;
            lines.push_back(*text);
            if (!continues(*text))
                break;
        }
        if (lines.empty()) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectContinuedLine, {}});
            return std::nullopt;
        }
        return lines;
    }

    void change(const text::DialectSection& section, const text::DialectLine& line,
                const Command& before, const Command& after, const text::DialectLine& wanted) {
        if (shared_ == SharedLines::IntoOwnSection && sharingOf(line.File) > 1) {
            addAfterInclude(section, line, wanted);
            return;
        }
        auto lines = linesToChange(line);
        if (!lines)
            return;
        const auto changed = rewritten(*lines, before, after);
        if (!changed) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectContinuedLine, {}});
            return;
        }
        // A line of a continued command left blank (its values and '>' gone) goes.
        for (std::size_t j = 0; j < changed->size(); ++j) {
            LineEdit& edit = editor_.edit(line.File, line.Line + static_cast<int>(j));
            if (text::trimBlanks((*changed)[j]).empty())
                edit.Text.reset();
            else
                edit.Text = (*changed)[j];
        }
    }

    // The export's `wanted` line written into the author's `section` right after the
    // #INCLUDE that reads `shared` (a line of a file other sections include too), so that
    // it comes after the shared line and this section alone says it. Where the section's
    // own lines do not include that file (it comes through another file), refused.
    void addAfterInclude(const text::DialectSection& section, const text::DialectLine& shared,
                         const text::DialectLine& wanted) {
        int anchorLine = includeLine(section.File, shared.File, section.Line, sectionEnd(section));
        if (anchorLine == 0) {
            editor_.refuse(shared.File, shared.Line,
                           {MessageId::ProjectSharedFile, {sharingOf(shared.File)}});
            return;
        }
        while (continuesAt(section.File, anchorLine))
            ++anchorLine;
        editor_.edit(section.File, anchorLine).After.push_back(wanted.Text);
        ownSectionLines_.push_back(
            {section.File, anchorLine, shared.File, shared.Line, wanted.Text});
    }

    void remove(const text::DialectLine& line) {
        if (const auto lines = linesToChange(line))
            for (std::size_t j = 0; j < lines->size(); ++j)
                editor_.edit(line.File, line.Line + static_cast<int>(j)).Text.reset();
    }

    // Adds `lines` after the author's line `after` when it stands in the section's own
    // file or in a file only this section includes (a level's commands kept in a file of
    // its own stay together there); else after the #INCLUDE that reads `after`, or after
    // the section's last line of its own file (or its header).
    void add(const text::DialectSection& section, const text::DialectLine* after,
             const std::vector<const text::DialectLine*>& lines) {
        const int end = sectionEnd(section);
        std::string anchorFile = section.File;
        int anchorLine = 0;
        if (after != nullptr &&
            (fileKey(after->File) == fileKey(section.File) || sharingOf(after->File) <= 1)) {
            anchorFile = after->File;
            anchorLine = after->Line;
        } else if (after != nullptr) {
            anchorLine = includeLine(section.File, after->File, section.Line, end);
        }
        // Else after the section's last line that says something (a command, an #INCLUDE).
        for (int line = std::min(end, lineCount(section.File) + 1);
             anchorLine == 0 && line-- > section.Line;)
            if (!text::trimBlanks(codeOf(*editor_.lineText(section.File, line))).empty())
                anchorLine = line;
        if (anchorLine == 0)
            anchorLine = section.Line;
        // After the whole of a command continued over several lines.
        while (continuesAt(anchorFile, anchorLine))
            ++anchorLine;
        LineEdit& edit = editor_.edit(anchorFile, anchorLine);
        for (const text::DialectLine* line : lines)
            edit.After.push_back(line->Text);
    }

    // The line of the next section's header in the file of `section`, or past its end.
    int sectionEnd(const text::DialectSection& section) const {
        int end = std::numeric_limits<int>::max();
        for (const text::DialectSection& other : author_.Sections)
            if (fileKey(other.File) == fileKey(section.File) && other.Line > section.Line)
                end = std::min(end, other.Line);
        return end;
    }

    int lineCount(const std::string& file) const {
        int count = 0;
        while (editor_.lineText(file, count + 1))
            ++count;
        return count;
    }

    Editor& editor_;
    const text::DialectSource& author_;
    const std::map<std::string, std::size_t>& includedBy_;
    SharedLines shared_;
    std::set<std::string> sharedChanged_;
    std::vector<OwnSectionLine> ownSectionLines_;
};

// `document` with the levels `taken` as `compiled` has them: their records and their
// chunks of the extension block.
ScriptDocument withLevelsOf(ScriptDocument document, const ScriptDocument& compiled,
                            const std::vector<std::size_t>& taken) {
    for (const std::size_t level : taken)
        if (level < document.Levels.size() && level < compiled.Levels.size())
            document.Levels[level] = compiled.Levels[level];
    auto chunks = splitExtensionBlock(document.ExtensionBlock);
    const auto compiledChunks = splitExtensionBlock(compiled.ExtensionBlock);
    if (!chunks || !compiledChunks)
        return document;
    const auto levelChunks = [](const std::vector<ExtensionChunk>& all) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].Tag == ExtensionTag::Level)
                at.push_back(i);
        return at;
    };
    const auto ours = levelChunks(*chunks);
    const auto theirs = levelChunks(*compiledChunks);
    for (const std::size_t level : taken)
        if (level < ours.size() && level < theirs.size())
            (*chunks)[ours[level]] = (*compiledChunks)[theirs[level]];
    document.ExtensionBlock = joinExtensionBlock(*chunks);
    return document;
}

} // namespace

std::variant<WrittenBack, Refusal> writeBack(const Sources& sources, const ScriptDocument& before,
                                             const ScriptDocument& after, SharedLines shared) {
    Editor editor(sources);
    // A project's file names are those its Level= lines name: one no level uses cannot
    // be written.
    for (std::size_t name = 0; name < after.FileNames.size(); ++name)
        if (std::ranges::none_of(after.Levels, [&](const LevelRecord& level) {
                return level.InfoEx && level.Info.FileNameID == name;
            }))
            editor.refuse(
                sources.ScriptName, 0,
                {MessageId::ProjectUnusedFileName, {std::string(after.FileNames[name].c_str())}});

    // Both documents said the one way the export says them, names of plugin constants
    // included, so that what differs between them is what the edits changed; each as a
    // save writes it (its item tables rebuilt from its object list).
    const auto asSaved = [](ScriptDocument document) {
        writeScriptPair(document);
        return document;
    };
    ScriptDocument beforeWritten;
    ScriptDocument afterWritten;
    try {
        beforeWritten = asSaved(before);
        afterWritten = asSaved(after);
    } catch (const ScriptError& error) {
        editor.refuse(sources.ScriptName, 0,
                      {MessageId::CompiledPairNotWritten, {error.number(), error.message()}});
        return editor.takeRefusal();
    }
    const auto plugins = text::pluginNamesOfBlock(before, sources.FindPluginScript);
    const auto exported = [&](const ScriptDocument& document) {
        return readExport(
            text::exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT", plugins).script);
    };
    const text::DialectSource exportBefore = exported(beforeWritten);
    const text::DialectSource exportAfter = exported(afterWritten);

    std::vector<text::Diagnostic> ignored;
    const Bytes* script = sources.file(sources.ScriptName);
    const text::DialectSource author = text::readDialectSource(
        script != nullptr ? *script : Bytes{}, sources.ScriptName,
        [&](std::string_view name) -> std::optional<Bytes> {
            const Bytes* bytes = sources.file(name);
            return bytes != nullptr ? std::optional(*bytes) : std::nullopt;
        },
        plugins, ignored);
    const auto sharing = includedBy(author);
    SectionWriter writer(editor, author, sharing, shared);
    // The title and the levels side by side, a level added or removed found as such.
    const auto levels = [](const text::DialectSource& source) {
        std::vector<const text::DialectSection*> found;
        for (const text::DialectSection& section : source.Sections)
            if (sectionKind(section.Name) == "LEVEL")
                found.push_back(&section);
        return found;
    };
    const auto authorLevels = levels(author);
    const auto levelsBefore = levels(exportBefore);
    const auto levelsAfter = levels(exportAfter);
    if (authorLevels.size() != levelsBefore.size()) {
        editor.refuse(sources.ScriptName, 0,
                      {MessageId::ProjectLevelCount, {authorLevels.size(), before.Levels.size()}});
        return editor.takeRefusal();
    }
    const auto sameLines = [](const text::DialectSection& a, const text::DialectSection& b) {
        return std::ranges::equal(a.Lines, b.Lines, {}, &text::DialectLine::Text,
                                  &text::DialectLine::Text);
    };
    std::optional<std::size_t> previous; // the last author's level passed
    // Equal levels first; between them, levels paired in order (one changed).
    for (const Step& step : alignBy(levelsBefore.size(), levelsAfter.size(),
                                    {[&](std::size_t i, std::size_t j) {
                                         return sameLines(*levelsBefore[i], *levelsAfter[j]);
                                     },
                                     [](std::size_t, std::size_t) {
                                         return true;
                                     }})) {
        if (step.Before && step.After)
            writer.write(*authorLevels[*step.Before], *levelsBefore[*step.Before],
                         *levelsAfter[*step.After], *step.Before);
        else if (step.Before)
            writer.removeSection(author, *authorLevels[*step.Before]);
        else
            writer.addSection(previous ? authorLevels[*previous] : nullptr, author,
                              *levelsAfter[*step.After]);
        if (step.Before)
            previous = step.Before;
    }
    // The other sections by their name and place.
    const auto authorSections = keyed(author.Sections);
    const auto beforeSections = keyed(exportBefore.Sections);
    const auto afterSections = keyed(exportAfter.Sections);
    for (const auto& [key, beforeSection] : beforeSections) {
        if (key.Kind == "LEVEL")
            continue;
        const auto afterSection = afterSections.find(key);
        const auto authorSection = authorSections.find(key);
        if (afterSection == afterSections.end())
            continue;
        if (authorSection == authorSections.end()) {
            if (!sameLines(*beforeSection, *afterSection->second))
                editor.refuse(sources.ScriptName, 0,
                              {MessageId::ProjectLinesUnmatched,
                               {beforeSection->Name, key.Ordinal,
                                std::string("[") + beforeSection->Name + "]"}});
            continue;
        }
        writer.write(*authorSection->second, *beforeSection, *afterSection->second, key.Ordinal);
    }
    writeStrings(editor, sources, before, after);
    writeExtraStrings(editor, sources, before, after);
    if (editor.refused())
        return editor.takeRefusal();

    WrittenBack written = editor.apply();
    written.Compiled = compile(written.Edited);
    Refusal refusal;
    for (const text::Diagnostic& diagnostic : written.Compiled.diagnostics)
        if (diagnostic.severity == text::Severity::Error)
            refusal.Reasons.push_back(diagnostic);
    if (!refusal.Reasons.empty())
        return refusal;
    // The edited pair as a compile gives it: each level's items in the compile's order
    // (the window adds an item at the end of its list; the sources cannot say where), and
    // with shared lines changed for all, the levels that read them and that the user did
    // not edit as the changed lines make them.
    ScriptDocument copy = after;
    for (LevelRecord& level : copy.Levels)
        level.Objects = objectsInCompiledOrder(std::move(level.Objects));
    if (!writer.sharedFilesChanged().empty()) {
        if (authorLevels.size() != after.Levels.size()) {
            editor.refuse(
                sources.ScriptName, 0,
                {MessageId::ProjectLevelCount, {authorLevels.size(), after.Levels.size()}});
            return editor.takeRefusal();
        }
        for (std::size_t level = 0; level < authorLevels.size(); ++level)
            if (std::ranges::any_of(authorLevels[level]->Lines,
                                    [&](const text::DialectLine& line) {
                                        return writer.sharedFilesChanged().count(
                                                   fileKey(line.File)) != 0;
                                    }) &&
                before.Levels[level] == after.Levels[level])
                written.LevelsChangedWithThem.push_back(level);
        copy = withLevelsOf(std::move(copy), *written.Compiled.document,
                            written.LevelsChangedWithThem);
    }
    // The one check that matters: the sources now give the edited pair. A setting
    // written into a level's own section where the dialect reads the shared line's too (a
    // command the extension's block keeps each of) is named as such.
    const ScriptPairBytes wanted = writeScriptPair(copy); // it wrote once above
    const bool scriptExact = sameButFiller(written.Compiled.script, wanted.script);
    if (!scriptExact && !writer.ownSectionLines().empty()) {
        for (const auto& own : writer.ownSectionLines())
            refusal.Reasons.push_back({own.Shared,
                                       own.SharedLine,
                                       text::Severity::Error,
                                       {MessageId::ProjectOwnSectionNotExact,
                                        {own.File, static_cast<std::size_t>(own.AfterLine)}}});
    } else if (!scriptExact) {
        refusal.Reasons.push_back({sources.ScriptName,
                                   0,
                                   text::Severity::Error,
                                   {MessageId::ProjectNotExact, {std::string("SCRIPT.DAT")}}});
    } else if (written.Compiled.languages.empty() ||
               written.Compiled.languages.front().bytes != wanted.language) {
        refusal.Reasons.push_back(
            {sources.ScriptName,
             0,
             text::Severity::Error,
             {MessageId::ProjectNotExact,
              {written.Compiled.languages.empty() ? std::string("ENGLISH.DAT")
                                                  : written.Compiled.languages.front().fileName}}});
    }
    if (!refusal.Reasons.empty())
        return refusal;
    written.IntoOwnSections = writer.ownSectionLines();
    return written;
}

} // namespace quillmark::project
