#pragma once

// Finding the files a pair or a project names, as the DOS and Windows tools that wrote
// the names found them: without regard to case. One rule for the command line and the
// window alike: a file whose name is exactly the one asked for wins; otherwise the first,
// in name order, of those that differ only in case (a folder on a disk that tells case
// apart may hold several). Names a source gives are Windows-1252 bytes, decoded with the
// program's one table into the disk's own names.

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillmark::files {

// A name as a source writes it (Windows-1252 bytes) as the disk names it.
std::filesystem::path fromSourceName(std::string_view name);

// Equal but for the case of the ASCII letters.
bool sameNameIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b);

// The file (not a folder) of `folder` named `name` in any case, under the name it has on
// disk; nothing when there is none. (The folder is listed: on Windows `exists` is true for
// any spelling and would give back the name as asked, not the file's own.)
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder,
                                                      const std::filesystem::path& name);

// The file a source names relative to `folder` ("Levels\\Cave.txt", '/' or '\\' between
// folders, Windows-1252 bytes), each part found as findIgnoringCase() finds it; nothing
// when there is none.
std::optional<std::filesystem::path> findBelow(const std::filesystem::path& folder,
                                               std::string_view sourceName);

// Where writing `path` would make a second file beside one whose name differs only in
// case (a disk that tells case apart; the game and Windows would see one file): that
// file; nothing when `path` exists or no other spelling does.
std::optional<std::filesystem::path> sameNameInOtherCase(const std::filesystem::path& path);

} // namespace quillmark::files
