#include "project/CommandText.h"

#include "text/SourceLines.h"
#include "text/TextExporter.h"

#include <algorithm>

namespace quillmark::project::detail {
namespace {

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

// A value of the author's argument list: the physical line it stands in (of a command
// continued with '>' over several) and where.
struct AuthorToken {
    std::size_t Line = 0;
    Token At;
};

} // namespace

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

std::string_view codeOf(std::string_view line) {
    return line.substr(0, std::min(line.find(';'), line.size()));
}

// Whether the line goes on in the next one: its text (without its comment) ends in '>'.
bool continues(std::string_view line) {
    return text::trimBlanks(codeOf(line)).ends_with('>');
}

// The author's command (`lines`: its physical lines, one unless continued) with its
// arguments changed as the export's changed from `before` to `after`: only the values
// that differ, in place, when the author's lines and both exports hold as many values;
// for a command over several lines whose values change in number, also those past the
// new count removed and those past the old one added after the last; else, for a
// command on one line, the whole argument list after the author's blanks. Comments,
// blanks and the word stay, and the '>' where values stay after it. Nothing when it
// cannot be done in place.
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
    // A command over several lines whose values change in number (a TriggerGroup's
    // triples added or removed): the values both hold changed in place, those past the
    // new count removed from their lines, those past the old count added after the last.
    const bool sameCount = !tokens.empty() && tokens.size() == oldTokens.size() &&
                           oldTokens.size() == newTokens.size();
    const bool reshaped = lines.size() > 1 && !tokens.empty() &&
                          tokens.size() == oldTokens.size() && !newTokens.empty() &&
                          newTokens.size() != oldTokens.size();
    if (reshaped) {
        if (newTokens.size() > tokens.size()) {
            std::string added;
            for (std::size_t i = tokens.size(); i < newTokens.size(); ++i)
                (added += ", ") += tokenText(after.Args, newTokens[i]);
            lines[tokens.back().Line].insert(tokens.back().At.End, added);
        }
        // Line by line from the last, the values removed from each: from the end of the
        // value kept before them on that line, or from the first of them with the comma
        // and blanks after the last.
        for (std::size_t last = tokens.size(); last-- > newTokens.size();) {
            std::size_t first = last;
            while (first > newTokens.size() && tokens[first - 1].Line == tokens[last].Line)
                --first;
            std::string& line = lines[tokens[last].Line];
            const bool keptBefore = first > 0 && tokens[first - 1].Line == tokens[last].Line;
            const std::size_t from = keptBefore ? tokens[first - 1].At.End : tokens[first].At.Begin;
            std::size_t to = tokens[last].At.End;
            while (!keptBefore && to < line.size() && (text::isBlank(line[to]) || line[to] == ','))
                ++to;
            line.erase(from, to - from);
            last = first;
        }
        // The command now ends on the line of its last value: the '>' there goes (with
        // the comma before it), and so does that of each line after it, left without
        // values (one left blank is taken out by the caller).
        if (newTokens.size() < tokens.size()) {
            const AuthorToken& lastKept = tokens[newTokens.size() - 1];
            for (std::size_t j = lastKept.Line; j < lines.size(); ++j) {
                if (!continues(lines[j]))
                    continue;
                const std::size_t mark = codeOf(lines[j]).rfind('>');
                const std::size_t from = j == lastKept.Line ? lastKept.At.End : mark;
                lines[j].erase(from, mark + 1 - from);
            }
        }
    }
    if (sameCount || reshaped) {
        for (std::size_t i = std::min(tokens.size(), newTokens.size()); i-- > 0;) {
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

// The first value of a command line (a TriggerGroup's number, an Animation's).
std::string firstValue(const text::DialectLine& line) {
    const Command command = commandOf(line.Text);
    const auto tokens = tokensOf(command.Args);
    return tokens.empty() ? std::string() : std::string(tokenText(command.Args, tokens[0]));
}

// The language source's line `line` (a string) with the text `body` in place of its own:
// the author's tag kept, and a comment after the string.
std::string stringRewritten(std::string_view line, std::size_t index, std::string_view body,
                            text::Engine engine) {
    const bool extension = engine == text::Engine::Extension;
    const std::size_t colon = line.find(':');
    const bool tagged =
        colon != std::string_view::npos &&
        (!extension || line.substr(0, colon).find_first_of(" \t") == std::string_view::npos);
    std::size_t bodyBegin = 0;
    if (tagged) {
        bodyBegin = colon + 1;
        while (extension && bodyBegin < line.size() && text::isBlank(line[bodyBegin]))
            ++bodyBegin;
    } else {
        while (bodyBegin < line.size() && text::isBlank(line[bodyBegin]))
            ++bodyBegin;
    }
    // The blanks before a comment are read into the string (but for the classic
    // compiler's TAB, which ends it): they stay where the new text ends in them, else
    // the comment follows the text at once. What comes from the first such TAB on is
    // never text, and stays.
    const std::size_t comment = line.find(';', bodyBegin);
    std::string_view textBlanks;
    std::string_view after;
    if (comment != std::string_view::npos) {
        std::size_t gap = comment;
        while (gap > bodyBegin && text::isBlank(line[gap - 1]))
            --gap;
        const std::size_t tab = extension ? std::string_view::npos : line.find('\t', gap);
        const std::size_t free = std::min(tab, comment);
        textBlanks = line.substr(gap, free - gap);
        after = line.substr(free);
        if (body.ends_with(textBlanks))
            body.remove_suffix(textBlanks.size());
        else
            textBlanks = {};
    }
    const std::string exported = text::exportedStringLine(index, body, engine);
    const std::string_view encoded = std::string_view(exported).substr(exported.find(':') + 1);
    // An untagged line whose new text holds a colon needs a tag: the export's line.
    if (!tagged && encoded.find(':') != std::string_view::npos)
        return exported + std::string(textBlanks) + std::string(after);
    std::string out(line.substr(0, bodyBegin));
    out += encoded;
    out += textBlanks;
    out += after;
    return out;
}

} // namespace quillmark::project::detail
