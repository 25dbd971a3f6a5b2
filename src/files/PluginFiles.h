#pragma once

// Where the engine extension's plugin files (`<plugin>.script`, which give a plugin's
// constants their names) are looked for, in one order for the command line and the
// window: the script's own folder and the one above it (a builder keeps them with the
// level editor), then the folders the user chose (the window's remembered folder, the
// command line's --plugins). A project's own files come first: a chosen folder may hold
// another version of a plugin, whose constants have other values.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::files {

// The folders, in the order they are searched, for a script at `scriptPath` (empty: the
// chosen folders alone).
std::vector<std::filesystem::path> pluginFolders(const std::filesystem::path& scriptPath,
                                                 std::span<const std::filesystem::path> chosen);

// The text of `<name>.script` (`name` as a Plugin= command gives it, Windows-1252 bytes;
// the file's name in any case) in the first of `folders` that has one that can be read;
// nothing when none does (the values then stay numbers).
std::optional<std::string> pluginScript(std::span<const std::filesystem::path> folders,
                                        std::string_view name);

} // namespace quillmark::files
