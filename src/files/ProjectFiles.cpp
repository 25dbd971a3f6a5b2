/*
 * Turns a script on disk into sources in memory, and changed source keys back into paths.
 * readProject() reads the script, compiles it while collecting the files the compile reads, and
 * passes those bytes to sourcesOf(), so the sources hold what was compiled without a second read.
 * After a write-back, changedPaths() says where the changed files belong.
 */
#include "files/ProjectFiles.h"

#include "files/FileNames.h"
#include "files/PluginFiles.h"
#include "files/Sources.h"

namespace quillmark::files {
namespace fs = std::filesystem;

namespace {

// "." stands in for the empty parent of a bare script name, so that findBelow() has a folder to
// list.
fs::path folderOf(const fs::path& scriptPath) {
    return scriptPath.has_parent_path() ? scriptPath.parent_path() : fs::path(".");
}

std::string nameOf(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

} // namespace

std::optional<ProjectOnDisk> readProject(const fs::path& scriptPath,
                                         std::span<const fs::path> pluginFolders,
                                         std::optional<text::Engine> engine,
                                         std::error_code& error) {
    const auto script = readWholeFile(scriptPath, error);
    if (!script)
        return std::nullopt;
    std::map<std::string, std::vector<std::uint8_t>> read;
    ProjectOnDisk project;
    project.Compiled =
        compileSources({scriptPath, *script, std::nullopt, pluginFolders, engine, &read});
    // Must follow the compile, which fills `read`; the move then hands the bytes over uncopied.
    project.Sources = sourcesOf(scriptPath, *script, std::move(read), pluginFolders, engine);
    return project;
}

project::Sources sourcesOf(const fs::path& scriptPath, std::span<const std::uint8_t> script,
                           std::map<std::string, std::vector<std::uint8_t>> read,
                           std::span<const fs::path> pluginFolders,
                           std::optional<text::Engine> engine) {
    project::Sources sources;
    sources.ScriptName = nameOf(scriptPath);
    sources.Files[project::fileKey(sources.ScriptName)].assign(script.begin(), script.end());
    for (auto& [name, bytes] : read)
        sources.Files[project::fileKey(name)] = std::move(bytes);
    // Needs Files filled first: the lookup passed to engineOf() answers from `sources`, not from
    // the disk.
    sources.Engine = engine.value_or(text::engineOf(script, [&](std::string_view name) {
        const auto* bytes = sources.file(name);
        return bytes != nullptr ? std::optional(*bytes) : std::nullopt;
    }));
    // The folders are copied into the closure because the span only views the caller's storage,
    // which may be gone when the function is called.
    sources.FindPluginScript =
        [folders = std::vector<fs::path>(pluginFolders.begin(), pluginFolders.end())](
            std::string_view name) {
            return pluginScript(folders, name);
        };
    return sources;
}

std::vector<fs::path> changedPaths(const fs::path& scriptPath,
                                   const project::WrittenBack& written) {
    std::vector<fs::path> paths;
    for (const std::string& key : written.ChangedFiles) {
        // The script's path is already known, so it is returned as given, without a search.
        if (key == project::fileKey(written.Edited.ScriptName)) {
            paths.push_back(scriptPath);
            continue;
        }
        // The search comes first to keep the spelling on disk; a key with no file there becomes a
        // path below the script's folder, spelled as the key is.
        paths.push_back(findBelow(folderOf(scriptPath), key)
                            .value_or(folderOf(scriptPath) / fromSourceName(key)));
    }
    return paths;
}

} // namespace quillmark::files
