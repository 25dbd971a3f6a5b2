#pragma once

// A text project on disk, for the command line and the window alike: SCRIPT.TXT and every
// file its compile reads (language sources, #INCLUDE and @file files), read into memory as
// a project's sources; and the files a write-back changed, at their places on disk.

#include "files/ReplaceFiles.h"
#include "project/WriteBack.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace quillmark::files {

struct ProjectOnDisk {
    project::Sources Sources;
    text::CompileResult Compiled; // the sources as they stand
};

// Reads the project of `scriptPath` (its plugins in `pluginFolders`, in order; its dialect
// told from the sources unless `engine`); nothing when SCRIPT.TXT cannot be read, with the
// system's reason in `error`.
std::optional<ProjectOnDisk> readProject(const std::filesystem::path& scriptPath,
                                         std::span<const std::filesystem::path> pluginFolders,
                                         std::optional<text::Engine> engine,
                                         std::error_code& error);

// The sources of a project from SCRIPT.TXT's bytes and the files its compile read (see
// SourceCompile::Read), its plugins in `pluginFolders`; its dialect told from the sources
// unless `engine`.
project::Sources sourcesOf(const std::filesystem::path& scriptPath,
                           std::span<const std::uint8_t> script,
                           std::map<std::string, std::vector<std::uint8_t>> read,
                           std::span<const std::filesystem::path> pluginFolders,
                           std::optional<text::Engine> engine);

// The files `written` changed, each at its path below SCRIPT.TXT's folder (found as the
// compile found it), to be replaced together.
std::vector<std::filesystem::path> changedPaths(const std::filesystem::path& scriptPath,
                                                const project::WrittenBack& written);

} // namespace quillmark::files
