#pragma once

// A pair's text sources on disk, compiled the one way the command line and the window
// both compile them: SCRIPT.TXT, and below its folder the language sources, #INCLUDE
// files and [ExtraNG] "@file" strings it names, each found without regard to case
// (FileNames.h); the plugins' .script files in the plugin folders, in their order
// (PluginFiles.h).

#include "text/TextCompiler.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace quillmark::files {

// The whole of a file; nothing when it cannot be read, with the system's reason in
// `error` (a folder is no file: is_a_directory).
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::error_code& error);

struct SourceCompile {
    std::filesystem::path ScriptPath;     // SCRIPT.TXT, whose folder holds what it names
    std::span<const std::uint8_t> Script; // its bytes, as the caller read them
    // The language source of slot 0 in place of the file SCRIPT.TXT names for it (one the
    // user chose); nothing: the named file.
    std::optional<std::span<const std::uint8_t>> FirstLanguage;
    std::span<const std::filesystem::path> PluginFolders; // in the order they are searched
    std::optional<text::Engine> Engine;                   // told from the sources when not given
    // When given, every file the compile read besides SCRIPT.TXT, by the name the
    // sources gave it: what a project holds in memory to edit.
    std::map<std::string, std::vector<std::uint8_t>>* Read = nullptr;
};

text::CompileResult compileSources(const SourceCompile& sources);

} // namespace quillmark::files
