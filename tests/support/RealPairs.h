#pragma once

// The real script pairs beside the repository (../shared/realscripts), as the tests
// pair them: each folder holds one or two SCRIPT.DAT files (named *script.dat, any
// case) and language files (*.dat otherwise); a language file goes with the script of
// the same prefix ("Engine_", "Script_") when there is more than one script.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::test {

struct RealPair {
    std::filesystem::path script;
    std::vector<std::filesystem::path> languages;
};

inline bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Every pair under `root`, folders and files in name order; none when `root` is absent.
inline std::vector<RealPair> realPairs(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<RealPair> pairs;
    if (!fs::is_directory(root))
        return pairs;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory())
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        std::vector<fs::path> scripts, languages;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!endsWithIgnoringCase(name, ".dat"))
                continue;
            (endsWithIgnoringCase(name, "script.dat") ? scripts : languages)
                .push_back(entry.path());
        }
        std::sort(scripts.begin(), scripts.end());
        std::sort(languages.begin(), languages.end());
        for (const auto& script : scripts) {
            const std::string name = script.filename().string();
            const std::string prefix = name.substr(0, name.size() - 10);
            RealPair pair{script, {}};
            for (const auto& language : languages)
                if (scripts.size() == 1 || language.filename().string().rfind(prefix, 0) == 0)
                    pair.languages.push_back(language);
            pairs.push_back(pair);
        }
    }
    return pairs;
}

} // namespace quillmark::test
