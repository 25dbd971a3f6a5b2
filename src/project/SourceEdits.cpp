/*
 * Turns gathered line edits into new file contents and a list of line changes. Editor::apply walks
 * each edited file once, copying the untouched bytes between edits and writing the edited lines,
 * then takes the whole-file replacements, whose changes come from changedLines. physicalLines
 * gives the byte offsets for this and keeps line ends apart from text, so a line's own end can be
 * put back. linesChanged compares two sets of sources with no Editor involved.
 */
#include "project/SourceEdits.h"

#include <algorithm>

namespace quillmark::project {
namespace detail {

std::vector<PhysicalLine> physicalLines(std::span<const std::uint8_t> bytes) {
    std::vector<PhysicalLine> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\n')
            ++end;
        // The last line may lack a line end, and then Next equals the file size. A file that ends
        // in a line end gets no empty line after it, and an empty file has no lines.
        const std::size_t next = end < bytes.size() ? end + 1 : end;
        std::size_t textEnd = end;
        if (textEnd > begin && bytes[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({begin, textEnd, next});
        begin = next;
    }
    return lines;
}

// The sources with every edit made, the changes listed (at the lines they will have),
// the files changed named.
WrittenBack Editor::apply() const {
    WrittenBack result;
    result.Edited = sources_;
    for (const auto& [key, unsorted] : edits_) {
        const Bytes& bytes = *sources_.file(key);
        const auto& lines = linesOf(key, bytes);
        const std::string& name = names_.at(key);
        std::vector<LineEdit> edits = unsorted;
        // The bytes are copied in one forward pass, so edits must come in line order; Editor::edit
        // keeps one entry per line, so no two share a line.
        std::ranges::sort(edits, {}, &LineEdit::Line);
        Bytes out;
        const auto put = [&out](std::string_view text) {
            out.insert(out.end(), text.begin(), text.end());
        };
        // Offset in the old bytes up to which everything is already copied or replaced.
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
            // Only the last line written takes the original end. With "c" added after a final "b"
            // that has none, in a CR LF file, the output is "b", CR LF, "c". A removed line with
            // nothing added writes nothing, and its end goes too.
            for (std::size_t i = 0; i < written.size(); ++i) {
                put(written[i]);
                put(i + 1 < written.size() ? std::string_view(lineEnd) : std::string_view(ownEnd));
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
        // Edits that leave the bytes as they were do not mark the file as changed.
        if (out != bytes) {
            result.Edited.Files[key] = std::move(out);
            result.ChangedFiles.push_back(key);
        }
    }
    for (const auto& [key, bytes] : wholeFiles_) {
        const Bytes& old = *sources_.file(key);
        if (bytes == old)
            continue;
        const auto changes = changedLines(names_.at(key), old, bytes);
        result.Changes.insert(result.Changes.end(), changes.begin(), changes.end());
        result.Edited.Files[key] = bytes;
        result.ChangedFiles.push_back(key);
    }
    return result;
}

std::vector<LineChange> changedLines(const std::string& name, std::span<const std::uint8_t> from,
                                     std::span<const std::uint8_t> to) {
    // Only the text is compared, so a line whose end alone went from LF to CR LF is no change.
    const auto textOf = [](std::span<const std::uint8_t> file) {
        std::vector<std::string> lines;
        for (const PhysicalLine& line : physicalLines(file))
            lines.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(line.Begin),
                               file.begin() + static_cast<std::ptrdiff_t>(line.End));
        return lines;
    };
    const auto a = textOf(from);
    const auto b = textOf(to);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    // The tail stops where the head ended, so a repeated line is not counted twice: for "x"
    // against "x", "x" the head is 1, the tail 0 and one line is added.
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    // Between the common start and end: lines paired in order where both have one.
    const std::size_t removed = a.size() - head - tail;
    const std::size_t added = b.size() - head - tail;
    std::vector<LineChange> changes;
    for (std::size_t i = 0; i < std::max(removed, added); ++i) {
        // Removed lines beyond the added ones all carry the number of the line that now follows.
        // With head 3, three removed and one added, the numbers are 4, 5 and 5.
        const int line = static_cast<int>(head + std::min(i, added)) + 1;
        changes.push_back({name, line, i < removed ? std::optional(a[head + i]) : std::nullopt,
                           i < added ? std::optional(b[head + i]) : std::nullopt});
    }
    return changes;
}

} // namespace detail

using namespace detail;

std::vector<LineChange> linesChanged(const Sources& from, const Sources& to) {
    std::vector<LineChange> changes;
    for (const auto& [key, bytes] : to.Files) {
        const Bytes* old = from.file(key);
        // Files without an older version are passed over, as are those found only in `from`, since
        // the loop runs over `to`.
        if (old == nullptr || *old == bytes)
            continue;
        const std::string& name = key == fileKey(to.ScriptName) ? to.ScriptName : key;
        const auto ofFile = changedLines(name, *old, bytes);
        changes.insert(changes.end(), ofFile.begin(), ofFile.end());
    }
    return changes;
}

} // namespace quillmark::project
