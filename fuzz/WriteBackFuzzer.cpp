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
#include "script/LevelList.h"
#include "script/ScriptIo.h"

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

// One edit as the window makes it, on the level `argument` picks.
void edit(ScriptDocument& document, std::uint8_t kind, std::uint8_t argument) {
    const std::size_t level = 1 + argument % std::max<std::size_t>(document.Levels.size() - 1, 1);
    if (level >= document.Levels.size())
        return;
    LevelRecord& record = document.Levels[level];
    switch (kind % 7) {
    case 0:
        record.Info.AudioTrack = argument;
        break;
    case 1:
        record.Info.Flags = static_cast<std::int16_t>(record.Info.Flags ^ (1 << (argument % 16)));
        break;
    case 2:
        if (record.FogEx)
            record.Fog.Red = argument;
        break;
    case 3:
        if (record.Info.StringID < document.Texts.Strings.size())
            document.Texts.Strings[record.Info.StringID].insert(
                0, 1, static_cast<char>('A' + argument % 26));
        break;
    case 4:
        if (document.Levels.size() < kMaxLevels) {
            const std::uint8_t name = record.Info.StringID;
            addLevel(document);
            document.Levels.back().Info.StringID = name;
        }
        break;
    case 5:
        if (document.Levels.size() > 2) {
            const std::size_t file = document.Levels.back().Info.FileNameID;
            removeLevel(document, document.Levels.size() - 1);
            if (std::ranges::none_of(document.Levels, [&](const LevelRecord& other) {
                    return other.Info.FileNameID == file;
                }))
                removeFileName(document, file);
        }
        break;
    case 6:
        if (!record.Objects.empty())
            record.Objects.erase(record.Objects.begin() +
                                 static_cast<std::ptrdiff_t>(argument % record.Objects.size()));
        break;
    }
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
            edit(after, data[at], data[at + 1]);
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
