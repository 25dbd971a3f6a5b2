// Random edits of random real projects written back into their sources: whatever the
// edits, the sources a write-back gives compile to the edited pair (the control record's
// filler aside), or the write-back refuses; it never crashes.
//
// Input: a byte that picks the project (of the extension's corpus beside the repository;
// without it every input is skipped), then pairs of bytes, an edit and its argument.

#include "FuzzCheck.h"
#include "files/PluginFiles.h"
#include "files/ProjectFiles.h"
#include "project/WriteBack.h"
#include "script/ScriptIo.h"
#include "support/ProjectEdits.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

using namespace quillmark;
namespace fs = std::filesystem;

namespace {

struct Loaded {
    project::Sources Sources;
    ScriptDocument Document;
};

// Every project of the corpus that compiles, read once.
const std::vector<Loaded>& projects() {
    static const std::vector<Loaded> loaded = [] {
        std::vector<Loaded> found;
        const fs::path root = QUILLMARK_NGSOURCES_DIR;
        std::error_code error;
        if (!fs::is_directory(root, error))
            return found;
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(root))
            folders.push_back(entry.path());
        std::ranges::sort(folders);
        for (const fs::path& folder : folders) {
            std::ifstream in(folder / "SOURCE.txt");
            for (std::string line; std::getline(in, line);) {
                const std::size_t at = line.find("SCRIPT.TXT is text/");
                if (at == std::string::npos)
                    continue;
                const std::string script = line.substr(at + 14, line.find(',', at) - at - 14);
                const std::vector<fs::path> plugins = {folder / "plugins"};
                auto project = files::readProject(folder / script, plugins, std::nullopt, error);
                if (project && project->Compiled.ok() && !project->Compiled.languages.empty())
                    found.push_back({std::move(project->Sources),
                                     readScriptPair(project->Compiled.script,
                                                    project->Compiled.languages.front().bytes)});
            }
        }
        return found;
    }();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& all = projects();
    if (all.empty() || size == 0)
        return 0;
    const Loaded& project = all[data[0] % all.size()];
    ScriptDocument after = project.Document;
    try {
        for (std::size_t at = 1; at + 1 < size && at < 33; at += 2)
            test::editByBytes(after, data[at], data[at + 1]);
    } catch (const ScriptError&) {
        return 0; // an edit the window refuses too
    }
    const auto result = project::writeBack(project.Sources, project.Document, after);
    const auto* written = std::get_if<project::WrittenBack>(&result);
    if (written == nullptr)
        return 0;
    const text::CompileResult compiled = project::compile(written->Edited);
    FUZZ_CHECK(compiled.ok() && !compiled.languages.empty());
    ScriptDocument copy = after;
    const ScriptPairBytes wanted = writeScriptPair(copy);
    FUZZ_CHECK(project::sameButFiller(compiled.script, wanted.script));
    FUZZ_CHECK(compiled.languages.front().bytes == wanted.language);
    return 0;
}
