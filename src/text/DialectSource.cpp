/*
 * Turns SCRIPT.TXT and the files it includes into one DialectSource. readFile() joins and trims
 * lines and hands each to readLine(), which sends '#' lines to directive(), opens a section at '['
 * and otherwise appends to the last section. An #INCLUDE calls readFile() again in the middle of
 * the outer file, so sections and defines run on in the same source_. Lines must be read strictly
 * in source order, because each one records how many defines came before it.
 */
#include "text/DialectSource.h"

#include "ng/CommandLine.h"
#include "text/SourceLines.h"

#include <algorithm>
#include <array>

namespace quillmark::text {
namespace {

// With no ';' find() gives npos, which min() turns into the whole length. Quotes give no
// protection: a ';' between them cuts the text too.
std::string_view withoutComment(std::string_view text) {
    return trimBlanks(text.substr(0, std::min(text.find(';'), text.size())));
}

// The first blank-separated word of `text` and the rest, trimmed.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    // Trimmed first, so leading blanks cannot yield an empty word. "#DEFINE CAVE 12" splits into
    // "#DEFINE" and "CAVE 12", which define() splits again into "CAVE" and "12"; without a blank
    // the rest is empty.
    text = trimBlanks(text);
    const auto blank = std::find_if(text.begin(), text.end(), isBlank);
    const auto length = static_cast<std::size_t>(blank - text.begin());
    return {text.substr(0, length), trimBlanks(text.substr(length))};
}

// Good for one run: take() moves the result out. The lookup, plugins and diagnostics are the
// caller's and must outlive it.
class Reader {
public:
    Reader(const IncludeLookup& findInclude, std::span<const ng::PluginNames> plugins,
           std::vector<Diagnostic>& diagnostics)
        : findInclude_(findInclude), plugins_(plugins), diagnostics_(diagnostics) {}

    void readFile(std::span<const std::uint8_t> bytes, const std::string& file) {
        // Editors of Windows may start a file with UTF-8's byte-order mark, which the
        // extension's compiler reads past.
        constexpr std::array<std::uint8_t, 3> kByteOrderMark = {0xEF, 0xBB, 0xBF};
        if (bytes.size() >= 3 &&
            std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), bytes.begin()))
            bytes = bytes.subspan(3);
        // A file included twice is listed twice here, while reading_ is popped at the end, so that
        // its size is the nesting depth include() tests.
        source_.Files.push_back(file);
        reading_.push_back(file);
        DiagnosticSink sink(diagnostics_, file);
        const std::vector<SourceLine> lines = splitLines(bytes);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = lines[i].number;
            std::string text(withoutComment(lines[i].text));
            // "A= 1, >" followed by "2 ; x" becomes "A= 1, 2". Comments go before the test, so a
            // '>' in front of one still continues the line, and the inner ++i keeps the joined
            // lines from being read again.
            while (text.ends_with('>')) {
                text.pop_back();
                text = std::string(trimBlanks(text));
                // What was gathered so far is still read after the warning.
                if (++i == lines.size()) {
                    sink.warning(number, Message{MessageId::NgContinuationAtEnd, {}});
                    break;
                }
                text.append(" ").append(withoutComment(lines[i].text));
                text = std::string(trimBlanks(text));
            }
            if (!text.empty())
                readLine(text, number, sink);
        }
        reading_.pop_back();
    }

    DialectSource take() { return std::move(source_); }

private:
    void readLine(const std::string& text, int number, DiagnosticSink& sink) {
        if (text.starts_with('#'))
            return directive(text, number, sink);
        if (text.starts_with('[')) {
            const std::size_t close = text.find(']');
            // Without a ']' the name is the rest of the line; text after a ']' is dropped.
            const std::string name =
                text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            source_.Sections.push_back({std::string(trimBlanks(name)), sink.file(), number, {}});
            return;
        }
        // Made only when a command line needs it, so directives ahead of the first header leave no
        // nameless section.
        if (source_.Sections.empty())
            source_.Sections.push_back({"", sink.file(), number, {}});
        source_.Sections.back().Lines.push_back(
            {sink.file(), number, text, source_.Defines.size()});
    }

    void directive(std::string_view text, int number, DiagnosticSink& sink) {
        const auto [word, rest] = firstWord(text);
        if (equalsIgnoringCase(word, "#INCLUDE"))
            return include(rest, number, sink);
        if (equalsIgnoringCase(word, "#DEFINE"))
            return define(rest, number, sink);
        if (equalsIgnoringCase(word, "#FIRST_ID"))
            return;
        sink.error(number, Message{MessageId::NgUnknownDirective, {std::string(word)}});
    }

    void include(std::string_view rest, int number, DiagnosticSink& sink) {
        // The second quote must be the last character, and a length under 3 rules out an empty
        // name.
        if (rest.size() < 3 || rest.front() != '"' || rest.find('"', 1) != rest.size() - 1)
            return sink.error(number, Message{MessageId::NgIncludeSyntax, {}});
        // As in the extension's compiler, only SCRIPT.TXT itself includes files: an
        // included file that includes could include itself, or without end.
        if (reading_.size() > 1)
            return sink.error(number, Message{MessageId::NgIncludeNested, {}});
        const std::string name(rest.substr(1, rest.size() - 2));
        // Calling an empty std::function would throw, so having no lookup counts as not found.
        const auto bytes = findInclude_ ? findInclude_(name) : std::nullopt;
        if (!bytes)
            return sink.error(number, Message{MessageId::NgIncludeNotFound, {name}});
        // The included file's first lines join the section open here, and a section it opens stays
        // open after it.
        readFile(*bytes, name);
    }

    void define(std::string_view rest, int number, DiagnosticSink& sink) {
        // Not a structured binding: clang 14 cannot capture one in the lambda below.
        const auto words = firstWord(rest);
        const std::string_view name = words.first;
        const std::string_view value = words.second;
        if (name.empty() || value.empty())
            return sink.error(number, Message{MessageId::NgDefineSyntax, {}});
        ng::DialectContext context;
        context.Plugins = plugins_;
        context.Defines = source_.Defines;
        const auto parsed = ng::readNumber(value, context);
        if (!parsed)
            return sink.error(number, Message{MessageId::NgDefineBadValue,
                                              {std::string(name), std::string(value)}});
        // A name defined again takes its new value from here on (names are looked up
        // from the latest definition back); a note only where the value changes.
        const auto earlier = std::ranges::find_if(
            source_.Defines.rbegin(), source_.Defines.rend(),
            [&](const ng::DefinedName& d) { return equalsIgnoringCase(d.Name, name); });
        // Compared with the nearest earlier definition only: values 1, 2, 2 warn once.
        if (earlier != source_.Defines.rend() && earlier->Value != *parsed)
            sink.warning(number, Message{MessageId::NgDefinedAgain,
                                         {std::string(name), earlier->Value, *parsed}});
        // Appended, never replaced: the counts stored in earlier lines index this list. Coming
        // last, it also keeps the name out of its own value.
        source_.Defines.push_back({std::string(name), *parsed});
    }

    const IncludeLookup& findInclude_;
    std::span<const ng::PluginNames> plugins_;
    std::vector<Diagnostic>& diagnostics_;
    DialectSource source_;
    std::vector<std::string> reading_; // the files being read: SCRIPT.TXT, an included one
};

} // namespace

DialectSource readDialectSource(std::span<const std::uint8_t> script, std::string_view fileName,
                                const IncludeLookup& findInclude,
                                std::span<const ng::PluginNames> plugins,
                                std::vector<Diagnostic>& diagnostics) {
    Reader reader(findInclude, plugins, diagnostics);
    reader.readFile(script, std::string(fileName));
    return reader.take();
}

} // namespace quillmark::text
