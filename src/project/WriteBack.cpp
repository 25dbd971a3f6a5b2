#include "project/WriteBack.h"

#include "script/ExtensionBlock.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "text/DialectCommands.h"
#include "text/DialectSource.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"
#include "text/TextExporter.h"

#include <algorithm>
#include <functional>
#include <limits>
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

std::string_view codeOf(std::string_view line) {
    return line.substr(0, std::min(line.find(';'), line.size()));
}

// Whether the line goes on in the next one: its text (without its comment) ends in '>'.
bool continues(std::string_view line) {
    return text::trimBlanks(codeOf(line)).ends_with('>');
}

// A value of the author's argument list: the physical line it stands in (of a command
// continued with '>' over several) and where.
struct AuthorToken {
    std::size_t Line = 0;
    Token At;
};

// The author's command (`lines`: its physical lines, one unless continued) with its
// arguments changed as the export's changed from `before` to `after`: only the values
// that differ, in place, when the author's lines and both exports hold as many values;
// else, for a command on one line, the whole argument list after the author's blanks.
// Comments, blanks, the word and the '>' stay. Nothing when it cannot be done in place.
std::optional<std::vector<std::string>> rewritten(std::vector<std::string> lines,
                                                  const Command& before, const Command& after) {
    std::vector<AuthorToken> tokens;
    std::size_t firstBegin = 0;
    std::size_t firstEnd = 0;
    bool usesHex = false;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string_view code = codeOf(lines[j]);
        std::size_t begin = 0;
        if (j == 0) {
            const std::size_t equals = code.find('=');
            begin = equals == std::string_view::npos
                        ? std::min(code.find_first_of(" \t", code.find_first_not_of(" \t")),
                                   code.size())
                        : equals + 1;
        }
        std::size_t end = code.size();
        while (end > begin && text::isBlank(code[end - 1]))
            --end;
        if (j + 1 < lines.size() && end > begin && code[end - 1] == '>')
            --end;
        if (j == 0) {
            firstBegin = begin;
            firstEnd = end;
        }
        const std::string_view args = code.substr(begin, end - begin);
        usesHex = usesHex || args.find('$') != std::string_view::npos;
        for (const Token& token : tokensOf(args))
            tokens.push_back({j, {begin + token.Begin, begin + token.End}});
    }
    const auto oldTokens = tokensOf(before.Args);
    const auto newTokens = tokensOf(after.Args);
    if (tokens.size() == oldTokens.size() && oldTokens.size() == newTokens.size() &&
        !tokens.empty()) {
        for (std::size_t i = tokens.size(); i-- > 0;) {
            const std::string_view was = tokenText(before.Args, oldTokens[i]);
            const std::string_view now = tokenText(after.Args, newTokens[i]);
            if (was == now)
                continue;
            std::string& line = lines[tokens[i].Line];
            const Token& at = tokens[i].At;
            line.replace(
                at.Begin, at.End - at.Begin,
                styled(now, std::string_view(line).substr(at.Begin, at.End - at.Begin), usesHex));
        }
        return lines;
    }
    if (lines.size() != 1)
        return std::nullopt;
    // The blanks (TABs for alignment) the author put after the '=', or one.
    const std::string& line = lines.front();
    std::size_t first = firstBegin;
    while (first < firstEnd && text::isBlank(line[first]))
        ++first;
    std::string out = line.substr(0, first);
    if (first == firstBegin && !after.Args.empty())
        out += ' ';
    out += after.Args;
    out += line.substr(firstEnd);
    return std::vector<std::string>{out};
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

// Pairs of equal items of two lists, in order, as many as can be (a longest common
// subsequence); `equal(i, j)` compares a[i] and b[j].
std::vector<std::pair<std::size_t, std::size_t>>
commonPairs(std::size_t n, std::size_t m,
            const std::function<bool(std::size_t, std::size_t)>& equal) {
    std::vector<std::vector<std::size_t>> longest(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            longest[i][j] = equal(i, j) ? longest[i + 1][j + 1] + 1
                                        : std::max(longest[i + 1][j], longest[i][j + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (equal(i, j)) {
            pairs.emplace_back(i++, j++);
        } else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// One step of two lists side by side: an item of the first and the one of the second it
// becomes (the same, or changed), or one of either alone (removed, added).
struct Step {
    std::optional<std::size_t> Before;
    std::optional<std::size_t> After;
};

using Equal = std::function<bool(std::size_t, std::size_t)>;

// Two lists side by side, by rounds: the items equal by the first rule are paired first
// (as many as can be, in order); between those pairs, by the next rule; and so on. What
// no rule pairs is removed (of the first list) or added (of the second).
std::vector<Step> alignBy(std::size_t n, std::size_t m, const std::vector<Equal>& rules) {
    std::vector<Step> steps;
    std::function<void(std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)> side =
        [&](std::size_t rule, std::size_t b0, std::size_t b1, std::size_t a0, std::size_t a1) {
            if (rule == rules.size()) {
                for (std::size_t k = b0; k < b1; ++k)
                    steps.push_back({k, std::nullopt});
                for (std::size_t k = a0; k < a1; ++k)
                    steps.push_back({std::nullopt, k});
                return;
            }
            const auto equal = [&](std::size_t i, std::size_t j) {
                return rules[rule](b0 + i, a0 + j);
            };
            std::size_t b = b0;
            std::size_t a = a0;
            for (const auto& [i, j] : commonPairs(b1 - b0, a1 - a0, equal)) {
                side(rule + 1, b, b0 + i, a, a0 + j);
                steps.push_back({b0 + i, a0 + j});
                b = b0 + i + 1;
                a = a0 + j + 1;
            }
            side(rule + 1, b, b1, a, a1);
        };
    side(0, 0, n, 0, m);
    return steps;
}

// The first value of a command line (a TriggerGroup's number, an Animation's).
std::string firstValue(const text::DialectLine& line) {
    const Command command = commandOf(line.Text);
    const auto tokens = tokensOf(command.Args);
    return tokens.empty() ? std::string() : std::string(tokenText(command.Args, tokens[0]));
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
                  const std::map<std::string, std::size_t>& includedBy)
        : editor_(editor), author_(author), includedBy_(includedBy) {}

    // Makes the author's `section` say what the export's `after` says where the export's
    // `before` said otherwise, word by word.
    void write(const text::DialectSection& section, const text::DialectSection& before,
               const text::DialectSection& after, std::size_t ordinal) {
        if (std::ranges::equal(before.Lines, after.Lines, {}, &text::DialectLine::Text,
                               &text::DialectLine::Text))
            return;
        // The author's line of each line of the export before: word by word, in order
        // (the export says each command the author wrote, in the author's order); none
        // where the author has another count of that word.
        std::map<std::string, std::vector<const text::DialectLine*>> authorByWord;
        for (const text::DialectLine& line : section.Lines)
            authorByWord[commandOf(line.Text).Word].push_back(&line);
        std::map<std::string, std::size_t> beforeCount;
        for (const text::DialectLine& line : before.Lines)
            ++beforeCount[commandOf(line.Text).Word];
        std::vector<const text::DialectLine*> authorOf;
        std::map<std::string, std::size_t> seen;
        for (const text::DialectLine& line : before.Lines) {
            const std::string word = commandOf(line.Text).Word;
            const auto& lines = authorByWord[word];
            const std::size_t k = seen[word]++;
            authorOf.push_back(lines.size() == beforeCount[word] ? lines[k] : nullptr);
        }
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
                    change(*line, commandOf(was.Text), commandOf(after.Lines[*step.After].Text));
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
        const std::size_t sharing =
            includedBy_.count(fileKey(line.File)) != 0 ? includedBy_.at(fileKey(line.File)) : 0;
        if (sharing > 1) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectSharedFile, {sharing}});
            return std::nullopt;
        }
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

    void change(const text::DialectLine& line, const Command& before, const Command& after) {
        auto lines = linesToChange(line);
        if (!lines)
            return;
        const auto changed = rewritten(*lines, before, after);
        if (!changed) {
            editor_.refuse(line.File, line.Line, {MessageId::ProjectContinuedLine, {}});
            return;
        }
        for (std::size_t j = 0; j < changed->size(); ++j)
            editor_.edit(line.File, line.Line + static_cast<int>(j)).Text = (*changed)[j];
    }

    void remove(const text::DialectLine& line) {
        if (const auto lines = linesToChange(line))
            for (std::size_t j = 0; j < lines->size(); ++j)
                editor_.edit(line.File, line.Line + static_cast<int>(j)).Text.reset();
    }

    // Adds `lines` after the author's line `after` when it stands in the section's own
    // file; else after the section's last line of its own file (or its header).
    void add(const text::DialectSection& section, const text::DialectLine* after,
             const std::vector<const text::DialectLine*>& lines) {
        const int end = sectionEnd(section);
        int anchorLine = 0;
        if (after != nullptr && fileKey(after->File) == fileKey(section.File))
            anchorLine = after->Line;
        else if (after != nullptr)
            anchorLine = includeLine(section.File, after->File, section.Line, end);
        // Else after the section's last line that says something (a command, an #INCLUDE).
        for (int line = std::min(end, lineCount(section.File) + 1);
             anchorLine == 0 && line-- > section.Line;)
            if (!text::trimBlanks(codeOf(*editor_.lineText(section.File, line))).empty())
                anchorLine = line;
        if (anchorLine == 0)
            anchorLine = section.Line;
        // After the whole of a command continued over several lines.
        while (continuesAt(section.File, anchorLine))
            ++anchorLine;
        LineEdit& edit = editor_.edit(section.File, anchorLine);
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
    // A project's file names are those its Level= lines name: one no level uses cannot
    // be written.
    for (std::size_t name = 0; name < after.FileNames.size(); ++name)
        if (std::ranges::none_of(after.Levels, [&](const LevelRecord& level) {
                return level.InfoEx && level.Info.FileNameID == name;
            }))
            editor.refuse(
                sources.ScriptName, 0,
                {MessageId::ProjectUnusedFileName, {std::string(after.FileNames[name].c_str())}});
    if (before.Texts.ExtensionBlock != after.Texts.ExtensionBlock)
        editor.refuse(sources.ScriptName, 0, {MessageId::ProjectExtraStrings, {}});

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
    const auto shared = includedBy(author);
    SectionWriter writer(editor, author, shared);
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
    const ScriptPairBytes wanted = writeScriptPair(copy); // it wrote once above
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

std::vector<LineChange> linesChanged(const Sources& from, const Sources& to) {
    std::vector<LineChange> changes;
    for (const auto& [key, bytes] : to.Files) {
        const Bytes* old = from.file(key);
        if (old == nullptr || *old == bytes)
            continue;
        const auto textOf = [](const Bytes& file) {
            std::vector<std::string> lines;
            for (const PhysicalLine& line : physicalLines(file))
                lines.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(line.Begin),
                                   file.begin() + static_cast<std::ptrdiff_t>(line.End));
            return lines;
        };
        const auto a = textOf(*old);
        const auto b = textOf(bytes);
        std::size_t head = 0;
        while (head < a.size() && head < b.size() && a[head] == b[head])
            ++head;
        std::size_t tail = 0;
        while (tail < a.size() - head && tail < b.size() - head &&
               a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
            ++tail;
        // Between the common start and end: lines paired in order where both have one.
        const std::size_t removed = a.size() - head - tail;
        const std::size_t added = b.size() - head - tail;
        const std::string& name = key == fileKey(to.ScriptName) ? to.ScriptName : key;
        for (std::size_t i = 0; i < std::max(removed, added); ++i) {
            const int line = static_cast<int>(head + std::min(i, added)) + 1;
            changes.push_back({name, line, i < removed ? std::optional(a[head + i]) : std::nullopt,
                               i < added ? std::optional(b[head + i]) : std::nullopt});
        }
    }
    return changes;
}

} // namespace quillmark::project
