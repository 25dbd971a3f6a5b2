#include "cli/Common.h"

#include "files/FileNames.h"
#include "files/ReplaceFiles.h"
#include "files/Sources.h"
#include "script/PairMessages.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"

#include <iostream>
#include <system_error>

namespace quillmark::cli {

std::string english(const Message& message) {
    return render(message, Language::English);
}

fs::path argumentPath(const std::string& argument) {
    return fs::path(std::u8string(argument.begin(), argument.end()));
}

std::string shownPath(const fs::path& path) {
    fs::path preferred = path;
    preferred.make_preferred();
    const std::u8string text = preferred.u8string();
    return {text.begin(), text.end()};
}

std::optional<Bytes> readFile(const fs::path& path, std::string& why) {
    std::error_code error;
    auto bytes = files::readWholeFile(path, error);
    if (!bytes)
        why = error == std::errc::is_a_directory ? "it is a folder" : error.message();
    return bytes;
}

std::string shown(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

// A binary pair, or nothing when it cannot be read: the reason is on standard error, and
// so are the bytes the load kept without reading them.
std::optional<ScriptDocument> readPair(const fs::path& scriptPath, const fs::path& languagePath) {
    std::string why;
    const auto script = readFile(scriptPath, why);
    if (!script) {
        std::cerr << "quillmark-script: cannot read " << shownPath(scriptPath) << ": " << why
                  << "\n";
        return std::nullopt;
    }
    const auto language = readFile(languagePath, why);
    if (!language) {
        std::cerr << "quillmark-script: cannot read " << shownPath(languagePath) << ": " << why
                  << "\n";
        return std::nullopt;
    }
    try {
        auto document = readScriptPair(*script, *language);
        for (const auto& notice : document.LoadNotices)
            std::cerr << "warning: "
                      << english(messageOf(
                             notice,
                             shownPath((notice.File == PairFile::Script ? scriptPath : languagePath)
                                           .filename())))
                      << "\n";
        return document;
    } catch (const ScriptError& error) {
        std::cerr << "quillmark-script: the pair cannot be read (error " << error.number()
                  << "): " << error.description(Language::English) << "\n";
        return std::nullopt;
    }
}

bool replaceAll(std::span<const files::NewFile> files) {
    if (const auto failure = files::replaceFiles(files)) {
        if (failure->ReadOnly) {
            std::cerr << "quillmark-script: " << shownPath(failure->File)
                      << " is read-only; nothing was written.\n";
        } else {
            std::cerr << "quillmark-script: cannot write " << shownPath(failure->File) << ": "
                      << failure->Error.message() << "\n";
            for (const auto& kept : failure->NotRestored) {
                std::cerr << "quillmark-script: " << shownPath(kept.Target)
                          << " is already replaced and could not be put back ("
                          << kept.Error.message() << ")";
                if (!kept.Copy.empty())
                    std::cerr << "; its old bytes are in " << shownPath(kept.Copy);
                std::cerr << "\n";
            }
            if (failure->NotRestored.empty())
                std::cerr << "quillmark-script: nothing was written.\n";
        }
        return false;
    }
    for (const auto& file : files)
        std::cout << "wrote " << shownPath(file.Target) << "\n";
    return true;
}

// Writes every file into `folder`, all or nothing (ReplaceFiles.h); a file already there
// under the name in another case is the one replaced. False (and the reason on standard
// error) when something failed.
bool writeAll(const fs::path& folder, const Outputs& outputs) {
    std::vector<files::NewFile> files;
    for (const auto& [name, bytes] : outputs)
        files.push_back({files::findIgnoringCase(folder, files::fromSourceName(name))
                             .value_or(folder / files::fromSourceName(name)),
                         *bytes});
    // A folder given with -o that does not exist yet is made now, when there is
    // something to write, and taken away again (if still empty) when the writing fails.
    std::error_code folderError;
    const bool madeFolder = fs::create_directories(folder, folderError);
    if (folderError) {
        std::cerr << "quillmark-script: cannot create the folder " << shownPath(folder) << ": "
                  << folderError.message() << "; nothing was written.\n";
        return false;
    }
    if (!replaceAll(files)) {
        std::error_code ignored;
        if (madeFolder)
            fs::remove(folder, ignored);
        return false;
    }
    return true;
}

} // namespace quillmark::cli
