/*
 * Works out which strings differ between two versions of a document and records the matching
 * changes to the language source on an Editor. Both functions take the first language file the
 * script names, learn from it which line each string stands on, and queue line edits or refusals.
 * The ordinary strings are paired by position, so their number must stay the same, while the
 * extension's strings are paired by index and may come and go. Nothing is written here: writeBack
 * applies the edits only if no refusal was recorded.
 */
#include "project/StringLines.h"

#include "ng/BlockText.h"
#include "project/Align.h"
#include "project/CommandText.h"
#include "text/LanguageText.h"
#include "text/SourceLines.h"

#include <algorithm>
#include <string_view>

namespace quillmark::project::detail {

void writeStrings(Editor& editor, const Sources& sources, const ScriptDocument& before,
                  const ScriptDocument& after) {
    const StringTable& old = before.Texts;
    const StringTable& now = after.Texts;
    if (old.Strings == now.Strings)
        return;
    const Bytes* script = sources.file(sources.ScriptName);
    const auto languageName = script != nullptr ? text::firstLanguageSource(*script) : std::nullopt;
    const Bytes* language = languageName ? sources.file(*languageName) : nullptr;
    // Equal totals are not enough: counts of 10, 5 and 5 turned into 11, 4 and 5 still add up to
    // 20.
    if (language == nullptr || old.NumGeneric != now.NumGeneric || old.NumPSX != now.NumPSX ||
        old.NumPC != now.NumPC || old.Strings.size() != now.Strings.size()) {
        editor.refuse(languageName.value_or(""), 0,
                      {MessageId::ProjectStringCount, {old.Strings.size(), now.Strings.size()}});
        return;
    }
    // These diagnostics are dropped because this compile only serves to fill `lines`; writeBack
    // reports the errors of the edited sources.
    std::vector<text::Diagnostic> ignored;
    text::DiagnosticSink sink(ignored, *languageName);
    std::vector<int> lines;
    text::compileLanguageText(*language, sink, sources.Engine, &lines);
    // `lines` is indexed by string number below, so it must match the old table entry for entry.
    if (lines.size() != old.Strings.size()) {
        editor.refuse(*languageName, 0,
                      {MessageId::ProjectStringCount, {lines.size(), now.Strings.size()}});
        return;
    }
    for (std::size_t i = 0; i < now.Strings.size(); ++i) {
        if (old.Strings[i] == now.Strings[i])
            continue;
        const std::string& text = now.Strings[i];
        // Cuts the text at its first null: "Door\0\0" gives "Door". Without a null, find returns
        // npos and min falls back to the full size.
        const std::string_view body(text.data(), std::min(text.find('\0'), text.size()));
        LineEdit& edit = editor.edit(*languageName, lines[i]);
        edit.Text = stringRewritten(*edit.Text, i, body, sources.Engine);
    }
}

void writeExtraStrings(Editor& editor, const Sources& sources, const ScriptDocument& before,
                       const ScriptDocument& after) {
    if (before.Texts.ExtensionBlock == after.Texts.ExtensionBlock)
        return;
    const Bytes* script = sources.file(sources.ScriptName);
    const auto languageName = script != nullptr ? text::firstLanguageSource(*script) : std::nullopt;
    const Bytes* language = languageName ? sources.file(*languageName) : nullptr;
    const auto old = ng::extraStringsOfBlock(before.Texts.ExtensionBlock);
    const auto now = ng::extraStringsOfBlock(after.Texts.ExtensionBlock);
    std::vector<text::Diagnostic> ignored;
    text::DiagnosticSink sink(ignored, languageName.value_or(""));
    const auto lines = language != nullptr ? text::extraNgLines(*language, sink)
                                           : std::vector<text::ExtraNgLine>{};
    // The [ExtraNG] header's line, where a first string goes.
    int header = 0;
    // Line numbers start at 1, which leaves 0 to mean that no header was found, also when there is
    // no language file.
    for (int number = 1; language != nullptr && header == 0; ++number) {
        const auto text = editor.lineText(*languageName, number);
        if (!text)
            break;
        if (text::equalsIgnoringCase(text::trimBlanks(codeOf(*text)), "[ExtraNG]"))
            header = number;
    }
    // A step's Before indexes both `old` and `lines`, so the two must hold the same indices in the
    // same order: 3, 7, 12 against 3, 12 is refused.
    if (!old || !now || header == 0 ||
        !std::ranges::equal(*old, lines, {}, &ng::ExtraString::Index, &text::ExtraNgLine::Index)) {
        editor.refuse(languageName.value_or(sources.ScriptName), 0,
                      {MessageId::ProjectExtraStrings, {}});
        return;
    }
    std::optional<std::size_t> previous; // the last string of the source passed
    // Only the index decides a pair, so a changed text is still a pair, while a renumbered string
    // is one removed and one added.
    for (const Step& step : alignBy(old->size(), now->size(), {[&](std::size_t i, std::size_t j) {
                                        return (*old)[i].Index == (*now)[j].Index;
                                    }})) {
        if (!step.After) {
            // Only the line's own text is dropped; its edit can still carry strings added after
            // it.
            editor.edit(*languageName, lines[*step.Before].Line).Text.reset();
            previous = step.Before;
            continue;
        }
        const ng::ExtraString& string = (*now)[*step.After];
        if (!step.Before) {
            // Strings added in a row share one anchor and keep their order: with 3, 7 turned into
            // 3, 5, 6, 7, both 5 and 6 follow the line of 3.
            const int anchor = previous ? lines[*previous].Line : header;
            editor.edit(*languageName, anchor)
                .After.push_back(stringRewritten(std::to_string(string.Index) + ": ", string.Index,
                                                 string.Text, text::Engine::Extension));
            continue;
        }
        previous = step.Before;
        if ((*old)[*step.Before].Text == string.Text)
            continue;
        const text::ExtraNgLine& line = lines[*step.Before];
        if (!line.Text.starts_with('@')) {
            LineEdit& edit = editor.edit(*languageName, line.Line);
            edit.Text =
                stringRewritten(*edit.Text, line.Index, string.Text, text::Engine::Extension);
            continue;
        }
        const Bytes* file = sources.file(line.Text.substr(1));
        // The count includes this line itself, so 1 means it is the sole reader; replacing a file
        // with more readers would change their strings too.
        const auto readers = std::ranges::count_if(lines, [&](const text::ExtraNgLine& other) {
            return fileKey(other.Text) == fileKey(line.Text);
        });
        if (file == nullptr || readers > 1) {
            editor.refuse(*languageName, line.Line, {MessageId::ProjectExtraStrings, {}});
            continue;
        }
        // The compile reads the file with its CRs dropped: they go back where it had them.
        constexpr std::string_view kCrLf = "\r\n";
        // One CR LF pair anywhere makes every line end of the new file CR LF.
        const bool crLf =
            std::search(file->begin(), file->end(), kCrLf.begin(), kCrLf.end()) != file->end();
        Bytes bytes;
        for (const char c : string.Text) {
            if (c == '\n' && crLf)
                bytes.push_back('\r');
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
        editor.replaceFile(line.Text.substr(1), std::move(bytes));
    }
}

} // namespace quillmark::project::detail
