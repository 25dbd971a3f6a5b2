#pragma once

// The extension's corpus beside the repository (ngsources/<pair>): for each pair, where
// its SCRIPT.TXT, language source, DATs and plugin files are, as its SOURCE.txt says.
// Qt-free, for the core's tests and benchmarks.

#include "files/FileNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::test {

namespace fs = std::filesystem;

struct NgSourcePair {
    std::string Name; // the folder's name, e.g. "TRLE_P-0c28de77"
    fs::path ScriptText;
    fs::path LanguageText;
    fs::path ScriptDat;
    std::vector<fs::path> LanguageDats; // in the order SOURCE.txt lists them
    fs::path Plugins;                   // may not exist
    std::string Date;                   // of the commit, "2022-10-29"
};

// For test names and messages: the pair's folder name.
inline void PrintTo(const NgSourcePair& pair, std::ostream* out) {
    *out << pair.Name;
}

inline std::vector<std::uint8_t> readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The file `name` (as a source writes it: '/' or '\\' between folders, any case) under
// `folder`, or nothing: the program's own rule (src/files).
inline std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name) {
    return files::findBelow(folder, name);
}

inline bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return files::sameNameIgnoringCase(files::fromSourceName(a), files::fromSourceName(b));
}

// Every pair of the corpus in `root`, sorted by name; none when it is absent.
inline std::vector<NgSourcePair> ngSourcePairs(const fs::path& root) {
    std::vector<NgSourcePair> pairs;
    if (!fs::is_directory(root))
        return pairs;
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::path source = entry.path() / "SOURCE.txt";
        if (!fs::is_regular_file(source))
            continue;
        NgSourcePair pair;
        pair.Name = entry.path().filename().string();
        pair.Plugins = entry.path() / "plugins";
        std::ifstream in(source);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("commit: ")) {
                const std::size_t open = line.find('(');
                if (open != std::string::npos)
                    pair.Date = line.substr(open + 1, line.find(')', open) - open - 1);
            } else if (line.starts_with("text/:")) {
                // "...; SCRIPT.TXT is text/Script/Script.txt, the language source text/..."
                const std::size_t script = line.find(" is text/");
                const std::size_t comma = line.find(", the language source ");
                pair.ScriptText = entry.path() / line.substr(script + 4, comma - script - 4);
                pair.LanguageText =
                    entry.path() /
                    line.substr(comma + std::string_view(", the language source ").size());
            } else if (line.starts_with("dat/: as committed: ")) {
                std::string_view list = std::string_view(line).substr(20);
                bool first = true;
                while (!list.empty()) {
                    const std::size_t cut = std::min(list.find(", "), list.size());
                    const fs::path file = entry.path() / "dat" / std::string(list.substr(0, cut));
                    list.remove_prefix(std::min(cut + 2, list.size()));
                    if (first)
                        pair.ScriptDat = file;
                    else
                        pair.LanguageDats.push_back(file);
                    first = false;
                }
            }
        }
        pairs.push_back(std::move(pair));
    }
    std::ranges::sort(pairs, {}, &NgSourcePair::Name);
    return pairs;
}

} // namespace quillmark::test
