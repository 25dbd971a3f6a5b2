// Writing an edit back into a project's sources and rebuilding the pair from them (what
// "Salva" of a project does before it touches the disk), on the largest real project of
// the extension's corpus: within one frame (16.7 ms) is the aim.

#include "files/PluginFiles.h"
#include "files/ProjectFiles.h"
#include "project/WriteBack.h"
#include "script/ScriptIo.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace quillmark;
namespace fs = std::filesystem;

// The project of the corpus whose sources are the largest, read as the program reads it.
std::optional<files::ProjectOnDisk> largestProject() {
    std::optional<files::ProjectOnDisk> largest;
    std::size_t largestSize = 0;
    const fs::path root = QUILLMARK_NGSOURCES_DIR;
    if (!fs::is_directory(root))
        return largest;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() != "SOURCE.txt")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("SCRIPT.TXT is text/");
            if (at == std::string::npos)
                continue;
            const std::string script = line.substr(at + 14, line.find(',', at) - at - 14);
            const std::vector<fs::path> plugins = {entry.path().parent_path() / "plugins"};
            std::error_code error;
            auto project = files::readProject(entry.path().parent_path() / script, plugins,
                                              std::nullopt, error);
            if (!project || !project->Compiled.ok())
                continue;
            std::size_t size = 0;
            for (const auto& [name, bytes] : project->Sources.Files)
                size += bytes.size();
            if (size > largestSize) {
                largestSize = size;
                largest = std::move(project);
            }
        }
    }
    return largest;
}

void BM_WriteBackAndRebuild(benchmark::State& state) {
    static const auto project = largestProject();
    if (!project) {
        state.SkipWithError("no extension projects beside the repository");
        return;
    }
    const ScriptDocument before =
        readScriptPair(project->Compiled.script, project->Compiled.languages.front().bytes);
    ScriptDocument after = before;
    auto& track = after.Levels.back().Info.AudioTrack;
    track = static_cast<std::uint8_t>(track == 100 ? 101 : 100);
    for (auto _ : state) {
        auto result = project::writeBack(project->Sources, before, after);
        if (!std::holds_alternative<project::WrittenBack>(result)) {
            state.SkipWithError("the edit was not written back");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    std::size_t bytes = 0;
    for (const auto& [name, file] : project->Sources.Files)
        bytes += file.size();
    state.counters["source_bytes"] = static_cast<double>(bytes);
    state.counters["files"] = static_cast<double>(project->Sources.Files.size());
}
BENCHMARK(BM_WriteBackAndRebuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
