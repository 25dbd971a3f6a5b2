/*
 * Lists the folders to search and reads the first plugin script that opens; the order of the list
 * alone decides between files of the same name.
 */
#include "files/PluginFiles.h"

#include "files/FileNames.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quillmark::files {
namespace fs = std::filesystem;

std::vector<fs::path> pluginFolders(const fs::path& scriptPath, std::span<const fs::path> chosen) {
    std::vector<fs::path> folders;
    if (!scriptPath.empty()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(scriptPath, error);
        // Made absolute first, as a bare script name has no parent to climb from; if that fails,
        // the path as given serves.
        const fs::path folder = (error ? scriptPath : absolute).parent_path();
        folders.push_back(folder);
        // A root is its own parent and would otherwise be listed twice.
        if (folder.has_parent_path() && folder.parent_path() != folder)
            folders.push_back(folder.parent_path());
    }
    folders.insert(folders.end(), chosen.begin(), chosen.end());
    return folders;
}

std::optional<std::string> pluginScript(std::span<const fs::path> folders, std::string_view name) {
    const fs::path file = fromSourceName(std::string(name) + ".script");
    for (const fs::path& folder : folders)
        if (const auto found = findIgnoringCase(folder, file)) {
            std::ifstream in(*found, std::ios::binary);
            // A match that cannot be opened does not end the search; the next folder is tried.
            if (in)
                return std::string(std::istreambuf_iterator<char>(in), {});
        }
    return std::nullopt;
}

} // namespace quillmark::files
