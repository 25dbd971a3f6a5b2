#pragma once

// The edits a write-back makes to the sources, line by line: gathered by file and line,
// then made at once, every other byte of every file as it was. Inside src/project only.

#include "project/WriteBack.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark::project::detail {

using Bytes = std::vector<std::uint8_t>;

// A line of a file as bytes: where its text starts and ends (its end, CR LF or LF, after).
struct PhysicalLine {
    std::size_t Begin = 0;
    std::size_t End = 0;  // of the text
    std::size_t Next = 0; // where the next line starts
};

std::vector<PhysicalLine> physicalLines(std::span<const std::uint8_t> bytes);

// The lines that differ between two versions of the file `name`, as a line diff finds them.
std::vector<LineChange> changedLines(const std::string& name, std::span<const std::uint8_t> from,
                                     std::span<const std::uint8_t> to);

// What a write-back does to one line of one file.
struct LineEdit {
    int Line = 0;                    // 1-based
    std::optional<std::string> Text; // the line's new text; nothing: removed
    std::vector<std::string> After;  // lines added after it
};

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

    // The whole of `file` replaced by `bytes`: a string an [ExtraNG] line reads from a
    // file of its own ("@ExtraNG_3.txt").
    void replaceFile(const std::string& file, Bytes bytes) {
        names_.try_emplace(fileKey(file), file);
        wholeFiles_[fileKey(file)] = std::move(bytes);
    }

    // The sources with every edit made, the changes listed (at the lines they will have),
    // the files changed named.
    WrittenBack apply() const;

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
    std::map<std::string, Bytes> wholeFiles_;
    std::map<std::string, std::string> names_;
    mutable std::map<std::string, std::vector<PhysicalLine>> lines_;
    Refusal refusal_;
};

} // namespace quillmark::project::detail
