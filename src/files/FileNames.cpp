/*
 * Matches names against directory listings, so a result carries the disk's spelling, not the one
 * asked for. entryIgnoringCase() searches a single folder; findBelow() repeats it part by part
 * down a path, and sameNameInOtherCase() uses it to find a clash before a write.
 */
#include "files/FileNames.h"

#include "script/Cp1252.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace quillmark::files {
namespace fs = std::filesystem;

namespace {

// ASCII letters only: bytes of a multi-byte UTF-8 character are all 0x80 or above and pass
// unchanged, so 'é' and 'É' stay different.
char8_t upper(char8_t c) {
    return c >= u8'a' && c <= u8'z' ? static_cast<char8_t>(c - u8'a' + u8'A') : c;
}

enum class Kind { File, Folder };

// The entry of `folder` named `name` in any case, of the kind asked for, by the one rule.
std::optional<fs::path> entryIgnoringCase(const fs::path& folder, const fs::path& name, Kind kind) {
    std::error_code error;
    std::optional<fs::path> found;
    // increment(error) is used because ++ would throw. A folder that cannot be opened gives
    // nothing; an error midway ends the search with the best match so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool wanted =
            kind == Kind::File ? it->is_regular_file(typeError) : it->is_directory(typeError);
        const fs::path entry = it->path().filename();
        if (!wanted || !sameNameIgnoringCase(entry, name))
            continue;
        if (entry == name)
            return it->path();
        // Listing order is unspecified, so the lowest name is kept: for "cave.txt", "CAVE.TXT"
        // beats "Cave.txt" whichever is listed first.
        if (!found || entry < found->filename())
            found = it->path();
    }
    return found;
}

} // namespace

fs::path fromSourceName(std::string_view name) {
    const std::string utf8 = utf8OfCp1252(name);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

bool sameNameIgnoringCase(const fs::path& a, const fs::path& b) {
    return std::ranges::equal(a.u8string(), b.u8string(),
                              [](char8_t x, char8_t y) { return upper(x) == upper(y); });
}

std::optional<fs::path> findIgnoringCase(const fs::path& folder, const fs::path& name) {
    return entryIgnoringCase(folder, name, Kind::File);
}

std::optional<fs::path> sameNameInOtherCase(const fs::path& path) {
    std::error_code error;
    if (fs::exists(path, error))
        return std::nullopt;
    // A bare file name has an empty parent path, which cannot be listed.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    auto found = findIgnoringCase(folder, path.filename());
    // exists() also returns false when it fails, so an exact match can still turn up here; it is
    // no other spelling.
    if (found && found->filename() == path.filename())
        return std::nullopt;
    return found;
}

std::optional<fs::path> findBelow(const fs::path& folder, std::string_view sourceName) {
    fs::path at = folder;
    std::optional<fs::path> file;
    while (!sourceName.empty()) {
        // For "Levels\Cave.txt" the first cut is 6, leaving "Cave.txt", so "Levels" must be a
        // folder; the next finds no separator, cuts at 8 and leaves nothing, so "Cave.txt" must be
        // a file.
        const std::size_t cut = std::min(sourceName.find_first_of("/\\"), sourceName.size());
        const std::string_view part = sourceName.substr(0, cut);
        sourceName.remove_prefix(std::min(cut + 1, sourceName.size()));
        if (part.empty() || part == ".")
            continue;
        const auto next = entryIgnoringCase(at, fromSourceName(part),
                                            sourceName.empty() ? Kind::File : Kind::Folder);
        if (!next)
            return std::nullopt;
        at = *next;
        file = sourceName.empty() ? next : std::nullopt;
    }
    return file;
}

} // namespace quillmark::files
