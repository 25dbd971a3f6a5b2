#pragma once

// What the subcommands of quillmark-script share: reading and writing files, the
// options that follow a command word, the English words of the libraries' messages.

#include "files/ReplaceFiles.h"
#include "messages/Message.h"
#include "script/ScriptDocument.h"
#include "text/TextCompiler.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quillmark::cli {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Everything the libraries tell is worded in English here.
std::string english(const Message& message);

// A path given on the command line: main() hands every argument on as UTF-8 (on Windows
// too, where the ANSI command line cannot hold every name a folder may have).
fs::path argumentPath(const std::string& argument);

// A path as the user reads it: UTF-8, with the system's separators ('\' on Windows).
std::string shownPath(const fs::path& path);

// The bytes of a file, or nothing and `why`.
std::optional<Bytes> readFile(const fs::path& path, std::string& why);

// A text of the files without its terminating zero, for display.
std::string shown(const std::string& text);

// A binary pair, or nothing when it cannot be read: the reason is on standard error, and
// so are the bytes the load kept without reading them.
std::optional<ScriptDocument> readPair(const fs::path& scriptPath, const fs::path& languagePath);

// Replaces `files` together, all or nothing (files/ReplaceFiles.h), and says which were
// written; false (and the reason on standard error) when something failed.
bool replaceAll(std::span<const files::NewFile> files);

// Files to write into a folder: each name (as the pair or the source names it) and bytes.
using Outputs = std::vector<std::pair<std::string, const Bytes*>>;

// Writes every file into `folder`, all or nothing; a file already there under the name in
// another case is the one replaced. False (and the reason on standard error) when
// something failed.
bool writeAll(const fs::path& folder, const Outputs& outputs);

// What follows a command word that takes files: "-o FOLDER", for build "--engine", for
// build and export "--force" and "--plugins FOLDER".
struct FileArguments {
    std::vector<fs::path> files;
    std::optional<fs::path> outputFolder;
    bool force = false;
    std::vector<fs::path> pluginFolders;
    std::optional<quillmark::text::Engine> engine; // given with --engine
    bool dryRun = false;                           // sync's --dry-run
};

int build(const fs::path& scriptPath, const FileArguments& given);
int check(const fs::path& scriptPath, const fs::path& languagePath);
int exportText(const fs::path& scriptPath, const fs::path& languagePath,
               const FileArguments& given);
// given.files: SCRIPT.TXT, SCRIPT.DAT, the language file; `dryRun`: say, write nothing.
int sync(const FileArguments& given, bool dryRun);

} // namespace quillmark::cli
