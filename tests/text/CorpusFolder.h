#pragma once

// One folder of the text-source corpus: its files by upper-cased name, and the
// compiler run over its SCRIPT.TXT with the language files looked up in it regardless
// of case, as the command line does.

#include "support/ByteBuilder.h"
#include "text/TextCompiler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace quillmark::test {

inline Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string upperName(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

class CorpusFolder {
public:
    // An absent folder has no files (a clone without the corpus beside it).
    explicit CorpusFolder(const std::filesystem::path& folder) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error))
                files_[upperName(it->path().filename().string())] = it->path();
    }

    bool has(const std::string& name) const { return files_.contains(upperName(name)); }
    Bytes bytes(const std::string& name) const {
        const auto it = files_.find(upperName(name));
        return it == files_.end() ? Bytes{} : readFileBytes(it->second);
    }
    std::string text(const std::string& name) const {
        const Bytes b = bytes(name);
        return std::string(b.begin(), b.end());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, path] : files_)
            out.push_back(name);
        return out;
    }

    text::CompileResult compile(const std::string& scriptName = "SCRIPT.TXT") const {
        return text::compileScriptText(
            bytes(scriptName),
            [this](std::string_view name) -> std::optional<Bytes> {
                if (!has(std::string(name)))
                    return std::nullopt;
                return bytes(std::string(name));
            },
            scriptName);
    }

private:
    std::map<std::string, std::filesystem::path> files_;
};

} // namespace quillmark::test
