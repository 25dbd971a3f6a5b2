#include "project/WriteBack.h"

#include "script/ExtensionBlock.h"
#include "script/ScriptIo.h"
#include "text/DialectCommands.h"
#include "text/DialectSource.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextExporter.h"

#include <algorithm>
#include <optional>

namespace quillmark::project {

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

using Bytes = std::vector<std::uint8_t>;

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

// ---------------------------------------------------------------- a file's lines

// A line of a file as bytes: where its text starts and ends (its end, CR LF or LF, after).
struct PhysicalLine {
    std::size_t Begin = 0;
    std::size_t End = 0;  // of the text
    std::size_t Next = 0; // where the next line starts
};

std::vector<PhysicalLine> physicalLines(std::span<const std::uint8_t> bytes) {
    std::vector<PhysicalLine> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\n')
            ++end;
        const std::size_t next = end < bytes.size() ? end + 1 : end;
        std::size_t textEnd = end;
        if (textEnd > begin && bytes[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({begin, textEnd, next});
        begin = next;
    }
    return lines;
}

// What a write-back does to one line of one file.
struct LineEdit {
    int Line = 0;                    // 1-based
    std::optional<std::string> Text; // the line's new text; nothing: removed
    std::vector<std::string> After;  // lines added after it
};

// ---------------------------------------------------------------- commands

// A command line cut as the write-back reads it: its word (upper case) and arguments.
struct Command {
    std::string Word;
    std::string Args; // after the '=', trimmed
};

Command commandOf(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        const std::size_t blank = std::min(text.find_first_of(" \t"), text.size());
        return {text::upperCase(text::trimBlanks(text.substr(0, blank))),
                std::string(text::trimBlanks(text.substr(blank)))};
    }
    return {text::upperCase(text::trimBlanks(text.substr(0, equals))),
            std::string(text::trimBlanks(text.substr(equals + 1)))};
}

// A value of an argument list and where it stands in it.
struct Token {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// Values are separated by commas and blanks, as the compilers read them.
std::vector<Token> tokensOf(std::string_view args) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < args.size()) {
        while (at < args.size() && (text::isBlank(args[at]) || args[at] == ','))
            ++at;
        if (at == args.size())
            break;
        const std::size_t begin = at;
        while (at < args.size() && !text::isBlank(args[at]) && args[at] != ',')
            ++at;
        tokens.push_back({begin, at});
    }
    return tokens;
}

std::string_view tokenText(std::string_view args, const Token& token) {
    return args.substr(token.Begin, token.End - token.Begin);
}

bool isNumber(std::string_view token) {
    if (token.empty())
        return false;
    const char first = token.front();
    return (first >= '0' && first <= '9') || first == '$' || first == '-';
}

std::string hexOf(std::uint32_t value, std::size_t width) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return "$" + digits;
}

// The value `exported` (as the export words it) in the style of the author's `old` token:
// '$' hex where it was hex (as many digits at least), a name or a sum replaced by a
// number in the line's style.
std::string styled(std::string_view exported, std::string_view old, bool lineUsesHex) {
    if (!isNumber(exported))
        return std::string(exported);
    const std::uint32_t value = text::parseNumber(exported).value;
    const bool hex = old.starts_with('$') || (!isNumber(old) && lineUsesHex);
    if (hex)
        return hexOf(value, old.starts_with('$') ? old.size() - 1 : 0);
    if (exported.starts_with('-'))
        return std::string(exported);
    // "001": as many digits as the author gave the old value.
    std::string digits = std::to_string(value);
    if (old.size() > 1 && old.front() == '0' &&
        std::ranges::all_of(old, [](char c) { return c >= '0' && c <= '9'; }) &&
        digits.size() < old.size())
        digits.insert(0, old.size() - digits.size(), '0');
    return digits;
}

// The author's `line` with its arguments changed as the export's changed from `before`
// to `after`: only the values that differ, when the three hold as many values; the
// whole argument list otherwise. Its comment, blanks and word stay.
std::string rewritten(std::string_view line, const Command& before, const Command& after) {
    const std::size_t comment = std::min(line.find(';'), line.size());
    const std::string_view code = line.substr(0, comment);
    const std::size_t equals = code.find('=');
    std::size_t argsBegin =
        equals == std::string_view::npos
            ? std::min(code.find_first_of(" \t", code.find_first_not_of(" \t")), code.size())
            : equals + 1;
    std::size_t argsEnd = code.size();
    while (argsEnd > argsBegin && text::isBlank(code[argsEnd - 1]))
        --argsEnd;
    const std::string_view args = code.substr(argsBegin, argsEnd - argsBegin);
    const auto authorTokens = tokensOf(args);
    const auto oldTokens = tokensOf(before.Args);
    const auto newTokens = tokensOf(after.Args);
    std::string out(line.substr(0, argsBegin));
    if (authorTokens.size() == oldTokens.size() && oldTokens.size() == newTokens.size() &&
        !authorTokens.empty()) {
        const bool lineUsesHex = args.find('$') != std::string_view::npos;
        std::string changed(args);
        for (std::size_t i = authorTokens.size(); i-- > 0;) {
            const std::string_view was = tokenText(before.Args, oldTokens[i]);
            const std::string_view now = tokenText(after.Args, newTokens[i]);
            if (was == now)
                continue;
            const Token& at = authorTokens[i];
            changed.replace(at.Begin, at.End - at.Begin,
                            styled(now, tokenText(args, at), lineUsesHex));
        }
        out += changed;
    } else {
        // The blanks (TABs for alignment) the author put after the '=', or one.
        std::size_t first = argsBegin;
        while (first < argsEnd && text::isBlank(code[first]))
            ++first;
        if (first > argsBegin)
            out += code.substr(argsBegin, first - argsBegin);
        else if (!after.Args.empty())
            out += ' ';
        out += after.Args;
    }
    out += line.substr(argsEnd);
    return out;
}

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

// The edits being gathered, by file, and why some cannot be made.
class Editor {
public:
    explicit Editor(const Sources& sources) : sources_(sources) {}

    void refuse(std::string file, int line, Message message) {
        refusal_.Reasons.push_back(
            {std::move(file), line, text::Severity::Error, std::move(message)});
    }
    bool refused() const { return !refusal_.Reasons.empty(); }
    Refusal takeRefusal() { return std::move(refusal_); }

    // The line as the file holds it, or nothing when the file is not among the sources.
    std::optional<std::string> lineText(const std::string& file, int line) const {
        const Bytes* bytes = sources_.file(file);
        if (bytes == nullptr)
            return std::nullopt;
        const auto& lines = linesOf(file, *bytes);
        if (line < 1 || static_cast<std::size_t>(line) > lines.size())
            return std::nullopt;
        const PhysicalLine& at = lines[static_cast<std::size_t>(line) - 1];
        return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(at.Begin),
                           bytes->begin() + static_cast<std::ptrdiff_t>(at.End));
    }

    LineEdit& edit(const std::string& file, int line) {
        auto& edits = edits_[fileKey(file)];
        const auto found = std::ranges::find(edits, line, &LineEdit::Line);
        if (found != edits.end())
            return *found;
        names_.try_emplace(fileKey(file), file);
        return edits.emplace_back(LineEdit{line, lineText(file, line), {}});
    }

    // The sources with every edit made, the changes listed (at the lines they will have),
    // the files changed named.
    WrittenBack apply() const {
        WrittenBack result;
        result.Edited = sources_;
        for (const auto& [key, unsorted] : edits_) {
            const Bytes& bytes = *sources_.file(key);
            const auto& lines = linesOf(key, bytes);
            const std::string& name = names_.at(key);
            std::vector<LineEdit> edits = unsorted;
            std::ranges::sort(edits, {}, &LineEdit::Line);
            Bytes out;
            const auto put = [&out](std::string_view text) {
                out.insert(out.end(), text.begin(), text.end());
            };
            std::size_t copied = 0;
            int shift = 0; // lines added less lines removed before the current one
            for (const LineEdit& edit : edits) {
                const PhysicalLine& at = lines[static_cast<std::size_t>(edit.Line) - 1];
                out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at.Begin));
                copied = at.Next;
                const std::string ownEnd(bytes.begin() + static_cast<std::ptrdiff_t>(at.End),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at.Next));
                // A line added after the file's last line, which has no end, gives it one;
                // the file still ends without one.
                const std::string lineEnd = ownEnd.empty() ? fileLineEnd(lines) : ownEnd;
                std::vector<std::string> written;
                if (edit.Text)
                    written.push_back(*edit.Text);
                written.insert(written.end(), edit.After.begin(), edit.After.end());
                for (std::size_t i = 0; i < written.size(); ++i) {
                    put(written[i]);
                    put(i + 1 < written.size() ? std::string_view(lineEnd)
                                               : std::string_view(ownEnd));
                }
                const std::optional<std::string> old = lineText(key, edit.Line);
                int line = edit.Line + shift;
                if (!edit.Text) {
                    result.Changes.push_back({name, line, old, std::nullopt});
                    --shift;
                    --line;
                } else if (*edit.Text != *old) {
                    result.Changes.push_back({name, line, old, edit.Text});
                }
                for (const std::string& added : edit.After) {
                    ++shift;
                    result.Changes.push_back({name, ++line, std::nullopt, added});
                }
            }
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end());
            if (out != bytes) {
                result.Edited.Files[key] = std::move(out);
                result.ChangedFiles.push_back(key);
            }
        }
        return result;
    }

private:
    // The line end the file uses most: CR LF when its first line has one, else LF.
    static std::string fileLineEnd(const std::vector<PhysicalLine>& lines) {
        if (!lines.empty() && lines.front().Next > lines.front().End + 1)
            return "\r\n";
        return "\n";
    }

    const std::vector<PhysicalLine>& linesOf(const std::string& file, const Bytes& bytes) const {
        const std::string key = fileKey(file);
        auto found = lines_.find(key);
        if (found == lines_.end())
            found = lines_.emplace(key, physicalLines(bytes)).first;
        return found->second;
    }

    const Sources& sources_;
    std::map<std::string, std::vector<LineEdit>> edits_;
    std::map<std::string, std::string> names_;
    mutable std::map<std::string, std::vector<PhysicalLine>> lines_;
    Refusal refusal_;
};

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

class SectionWriter {
public:
    SectionWriter(Editor& editor, const std::map<std::string, std::size_t>& includedBy)
        : editor_(editor), includedBy_(includedBy) {}

    // Makes the author's `section` say what the export's `after` says where the export's
    // `before` said otherwise, word by word.
    void write(const text::DialectSection& section, const text::DialectSection& before,
               const text::DialectSection& after, std::size_t ordinal) {
        std::vector<std::string> words;
        for (const auto* lines : {&before.Lines, &after.Lines})
            for (const text::DialectLine& line : *lines) {
                std::string word = commandOf(line.Text).Word;
                if (std::ranges::find(words, word) == words.end())
                    words.push_back(std::move(word));
            }
        for (const std::string& word : words)
            writeWord(section, word, linesOf(before, word), linesOf(after, word), ordinal);
    }

private:
    static std::vector<const text::DialectLine*> linesOf(const text::DialectSection& section,
                                                         const std::string& word) {
        std::vector<const text::DialectLine*> lines;
        for (const text::DialectLine& line : section.Lines)
            if (commandOf(line.Text).Word == word)
                lines.push_back(&line);
        return lines;
    }

    // Whether the author's `line` may be changed: not continued over several lines, and in
    // a file no other section includes.
    bool mayChange(const text::DialectLine& line) {
        const std::size_t sharing =
            includedBy_.count(fileKey(line.File)) != 0 ? includedBy_.at(fileKey(line.File)) : 0;
        if (sharing > 1) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectSharedFile, {sharing}});
            return false;
        }
        const auto text = editor_.lineText(line.File, line.Line);
        const std::string_view code =
            text ? std::string_view(*text).substr(0, std::min(text->find(';'), text->size()))
                 : std::string_view();
        if (!text || text::trimBlanks(code).ends_with('>')) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectContinuedLine, {}});
            return false;
        }
        return true;
    }

    void writeWord(const text::DialectSection& section, const std::string& word,
                   const std::vector<const text::DialectLine*>& before,
                   const std::vector<const text::DialectLine*>& after, std::size_t ordinal) {
        const auto same = [](const text::DialectLine* a, const text::DialectLine* b) {
            return a->Text == b->Text;
        };
        if (std::ranges::equal(before, after, same))
            return;
        const std::vector<const text::DialectLine*> author = linesOf(section, word);
        if (author.size() != before.size()) {
            editor_.refuse(section.File, section.Line,
                           {MessageId::ProjectLinesUnmatched, {section.Name, ordinal, word}});
            return;
        }
        // The lines both exports share at the start and at the end stay; those between
        // are changed one by one, the rest added or removed.
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && same(before[head], after[head]))
            ++head;
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               same(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
            ++tail;
        const std::size_t changed = std::min(before.size(), after.size()) - head - tail;
        for (std::size_t i = head; i < head + changed; ++i) {
            if (!mayChange(*author[i]))
                continue;
            LineEdit& edit = editor_.edit(author[i]->File, author[i]->Line);
            edit.Text =
                rewritten(*edit.Text, commandOf(before[i]->Text), commandOf(after[i]->Text));
        }
        for (std::size_t i = head + changed; i < before.size() - tail; ++i)
            if (mayChange(*author[i]))
                editor_.edit(author[i]->File, author[i]->Line).Text.reset();
        if (after.size() - tail > head + changed) {
            // New lines go after the last of their kind in the section's own lines, or
            // after the section's last own line.
            const text::DialectLine* anchor = nullptr;
            for (std::size_t i = head + changed; i-- > 0;)
                if (fileKey(author[i]->File) == fileKey(section.File)) {
                    anchor = author[i];
                    break;
                }
            if (anchor == nullptr)
                for (const text::DialectLine& line : section.Lines)
                    if (fileKey(line.File) == fileKey(section.File))
                        anchor = &line;
            const int anchorLine = anchor != nullptr ? anchor->Line : section.Line;
            LineEdit& edit = editor_.edit(section.File, anchorLine);
            for (std::size_t i = head + changed; i < after.size() - tail; ++i)
                edit.After.push_back(after[i]->Text);
        }
    }

    Editor& editor_;
    const std::map<std::string, std::size_t>& includedBy_;
};

// The language source's line `line` (a string) with the text `body` in place of its own:
// the author's tag kept, and a comment after the string.
std::string stringRewritten(std::string_view line, std::size_t index, std::string_view body,
                            text::Engine engine) {
    const bool extension = engine == text::Engine::Extension;
    const std::string exported = text::exportedStringLine(index, body, engine);
    const std::string_view encoded = std::string_view(exported).substr(exported.find(':') + 1);
    const std::size_t colon = line.find(':');
    const bool tagged =
        colon != std::string_view::npos &&
        (!extension || line.substr(0, colon).find_first_of(" \t") == std::string_view::npos);
    // An untagged line whose new text holds a colon needs a tag: the export's line.
    if (!tagged && encoded.find(':') != std::string_view::npos)
        return exported;
    std::string out;
    std::size_t bodyBegin = 0;
    if (tagged) {
        bodyBegin = colon + 1;
        while (extension && bodyBegin < line.size() && text::isBlank(line[bodyBegin]))
            ++bodyBegin;
        out = std::string(line.substr(0, bodyBegin));
    } else {
        while (bodyBegin < line.size() && text::isBlank(line[bodyBegin]))
            ++bodyBegin;
        out = std::string(line.substr(0, bodyBegin));
    }
    out += encoded;
    const std::size_t comment = line.find(';', bodyBegin);
    if (comment != std::string_view::npos) {
        std::size_t blanks = comment;
        while (extension && blanks > bodyBegin && text::isBlank(line[blanks - 1]))
            --blanks;
        out += line.substr(extension ? blanks : comment);
    }
    return out;
}

void writeStrings(Editor& editor, const Sources& sources, const ScriptDocument& before,
                  const ScriptDocument& after) {
    const StringTable& old = before.Texts;
    const StringTable& now = after.Texts;
    if (old.Strings == now.Strings)
        return;
    const Bytes* script = sources.file(sources.ScriptName);
    const auto languageName = script != nullptr ? text::firstLanguageSource(*script) : std::nullopt;
    const Bytes* language = languageName ? sources.file(*languageName) : nullptr;
    if (language == nullptr || old.NumGeneric != now.NumGeneric || old.NumPSX != now.NumPSX ||
        old.NumPC != now.NumPC || old.Strings.size() != now.Strings.size()) {
        editor.refuse(languageName.value_or(""), 0,
                      {MessageId::ProjectStringCount, {old.Strings.size(), now.Strings.size()}});
        return;
    }
    std::vector<text::Diagnostic> ignored;
    text::DiagnosticSink sink(ignored, *languageName);
    std::vector<int> lines;
    text::compileLanguageText(*language, sink, sources.Engine, &lines);
    if (lines.size() != old.Strings.size()) {
        editor.refuse(*languageName, 0,
                      {MessageId::ProjectStringCount, {lines.size(), now.Strings.size()}});
        return;
    }
    for (std::size_t i = 0; i < now.Strings.size(); ++i) {
        if (old.Strings[i] == now.Strings[i])
            continue;
        const std::string& text = now.Strings[i];
        const std::string_view body(text.data(), std::min(text.find('\0'), text.size()));
        LineEdit& edit = editor.edit(*languageName, lines[i]);
        edit.Text = stringRewritten(*edit.Text, i, body, sources.Engine);
    }
}

} // namespace

std::variant<WrittenBack, Refusal> writeBack(const Sources& sources, const ScriptDocument& before,
                                             const ScriptDocument& after) {
    Editor editor(sources);
    if (before.Levels.size() != after.Levels.size()) {
        editor.refuse(sources.ScriptName, 0,
                      {MessageId::ProjectLevelCount, {before.Levels.size(), after.Levels.size()}});
        return editor.takeRefusal();
    }
    if (before.Texts.ExtensionBlock != after.Texts.ExtensionBlock)
        editor.refuse(sources.ScriptName, 0, {MessageId::ProjectExtraStrings, {}});

    // Both documents said the one way the export says them, names of plugin constants
    // included, so that what differs between them is what the edits changed.
    const auto plugins = text::pluginNamesOfBlock(before, sources.FindPluginScript);
    const auto exported = [&](const ScriptDocument& document) {
        return readExport(
            text::exportScriptText(document, "SCRIPT.DAT", "ENGLISH.DAT", plugins).script);
    };
    const text::DialectSource exportBefore = exported(before);
    const text::DialectSource exportAfter = exported(after);

    std::vector<text::Diagnostic> ignored;
    const Bytes* script = sources.file(sources.ScriptName);
    const text::DialectSource author = text::readDialectSource(
        script != nullptr ? *script : Bytes{}, sources.ScriptName,
        [&](std::string_view name) -> std::optional<Bytes> {
            const Bytes* bytes = sources.file(name);
            return bytes != nullptr ? std::optional(*bytes) : std::nullopt;
        },
        plugins, ignored);
    const auto shared = includedBy(author);
    SectionWriter writer(editor, shared);
    const auto authorSections = keyed(author.Sections);
    const auto beforeSections = keyed(exportBefore.Sections);
    const auto afterSections = keyed(exportAfter.Sections);
    for (const auto& [key, beforeSection] : beforeSections) {
        const auto afterSection = afterSections.find(key);
        const auto authorSection = authorSections.find(key);
        if (afterSection == afterSections.end())
            continue;
        if (authorSection == authorSections.end()) {
            if (beforeSection->Lines.size() != afterSection->second->Lines.size() ||
                !std::ranges::equal(beforeSection->Lines, afterSection->second->Lines, {},
                                    &text::DialectLine::Text, &text::DialectLine::Text))
                editor.refuse(sources.ScriptName, 0,
                              {MessageId::ProjectLinesUnmatched,
                               {beforeSection->Name, key.Ordinal,
                                std::string("[") + beforeSection->Name + "]"}});
            continue;
        }
        writer.write(*authorSection->second, *beforeSection, *afterSection->second, key.Ordinal);
    }
    writeStrings(editor, sources, before, after);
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
    // The one check that matters: the sources now give the edited pair.
    ScriptDocument copy = after;
    const ScriptPairBytes wanted = writeScriptPair(copy);
    if (!sameButFiller(written.Compiled.script, wanted.script))
        refusal.Reasons.push_back({sources.ScriptName,
                                   0,
                                   text::Severity::Error,
                                   {MessageId::ProjectNotExact, {std::string("SCRIPT.DAT")}}});
    else if (written.Compiled.languages.empty() ||
             written.Compiled.languages.front().bytes != wanted.language)
        refusal.Reasons.push_back(
            {sources.ScriptName,
             0,
             text::Severity::Error,
             {MessageId::ProjectNotExact,
              {written.Compiled.languages.empty() ? std::string("ENGLISH.DAT")
                                                  : written.Compiled.languages.front().fileName}}});
    if (!refusal.Reasons.empty())
        return refusal;
    return written;
}

} // namespace quillmark::project
