#include "files/Sources.h"

#include "files/FileNames.h"
#include "files/PluginFiles.h"

#include <cerrno>
#include <fstream>
#include <iterator>

namespace quillmark::files {
namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> readWholeFile(const fs::path& path,
                                                       std::error_code& error) {
    // A folder opens as a stream on some systems and then fails in the middle of the
    // read, by an exception.
    if (fs::is_directory(path, error)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        return std::nullopt;
    }
    try {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (in.bad()) {
            error = std::make_error_code(std::errc::io_error);
            return std::nullopt;
        }
        error.clear();
        return bytes;
    } catch (const std::ios_base::failure&) {
        error = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
}

text::CompileResult compileSources(const SourceCompile& sources) {
    const fs::path folder =
        sources.ScriptPath.has_parent_path() ? sources.ScriptPath.parent_path() : fs::path(".");
    const auto firstLanguage =
        sources.FirstLanguage ? text::firstLanguageSource(sources.Script) : std::nullopt;
    const auto readFile = [&](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
        if (firstLanguage && name == *firstLanguage)
            return std::vector<std::uint8_t>(sources.FirstLanguage->begin(),
                                             sources.FirstLanguage->end());
        const auto path = findBelow(folder, name);
        if (!path)
            return std::nullopt;
        std::error_code ignored; // a file that cannot be read is one the compile does not find
        return readWholeFile(*path, ignored);
    };
    const auto findFile = [&](std::string_view name) {
        auto bytes = readFile(name);
        if (bytes && sources.Read != nullptr)
            sources.Read->insert_or_assign(std::string(name), *bytes);
        return bytes;
    };
    const auto findPlugin = [&](std::string_view name) {
        return pluginScript(sources.PluginFolders, name);
    };
    const text::Engine engine = sources.Engine.value_or(text::engineOf(sources.Script, findFile));
    // The name in the messages, in UTF-8 (the system's code page could not hold every name
    // on Windows).
    const std::u8string name = sources.ScriptPath.filename().u8string();
    return text::compileScriptText(sources.Script, {findFile, findFile, findPlugin}, engine,
                                   std::string(name.begin(), name.end()));
}

} // namespace quillmark::files
