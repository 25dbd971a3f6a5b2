// Reading and writing a whole pair, against the floor of merely copying and
// checksumming the same bytes.

#include "script/ScriptIo.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

namespace {

using namespace quillmark;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The largest pair in the real corpus (by total size), or nothing without the corpus.
ScriptPairBytes largestRealPair() {
    const fs::path folder = fs::path(QUILLMARK_REALSCRIPTS_DIR) / "TRLE_TRFR";
    if (!fs::exists(folder / "Engine_script.dat"))
        return {};
    return {readFile(folder / "Engine_script.dat"), readFile(folder / "Engine_ENGLISH.dat")};
}

// The largest pair the format allows: 255 levels with every attribute and a full
// object list, 255 file names, 1024 strings, the level area and the string data
// close to their 32767-byte limits.
ScriptPairBytes largestPossiblePair() {
    ScriptDocument document;
    for (int i = 0; i < 255; ++i) {
        Text name = "DATA\\LEVEL" + std::to_string(i) + std::string(100, 'X');
        name.resize(127, 'X');
        name.push_back('\0');
        document.FileNames.push_back(name);
    }
    for (int i = 0; i < 255; ++i) {
        LevelRecord level;
        level.Info = {static_cast<std::uint8_t>(i), 0x0105, static_cast<std::uint8_t>(i), 7};
        level.LoadCamera = {1000, -2000, 3000, 4000, -5000, 6000, 12};
        level.Layer1Ex = level.Layer2Ex = level.LensFlareEx = level.MirrorEx = level.FogEx = true;
        level.LegendEx = true;
        level.Legend = 3;
        level.FMV = 4;
        level.Cut = 5;
        level.ResetHUB = 2;
        level.UVRotate = 8;
        level.ResidentCuts = {{1, 10}, {2, 11}};
        // A key and the two pieces of a combo: with every attribute that is 122 bytes
        // a level, 255 levels close to the 32767-byte area.
        level.Objects.push_back({ObjectKind::Key, 1, 20, 0, {1, 2, 3, 4, 5, 6}});
        level.Objects.push_back({ObjectKind::KeyCombo, 1, 22, 1, {}});
        level.Objects.push_back({ObjectKind::KeyCombo, 1, 23, 2, {}});
        document.Levels.push_back(level);
    }
    document.LanguageFiles = {"ENGLISH.DAT", "FRENCH.DAT"};
    for (auto& name : document.LanguageFiles)
        name.push_back('\0');
    document.Texts.NumGeneric = 1000;
    document.Texts.NumPSX = 4;
    document.Texts.NumPC = 20;
    for (int i = 0; i < 1024; ++i) {
        Text text = "String number " + std::to_string(i) + " of the table";
        text.resize(30, '.');
        text.push_back('\0');
        document.Texts.Strings.push_back(text);
    }
    return writeScriptPair(document);
}

void readWrite(benchmark::State& state, const ScriptPairBytes& pair) {
    if (pair.script.empty()) {
        state.SkipWithError("no real scripts beside the repository");
        return;
    }
    for (auto _ : state) {
        ScriptDocument document = readScriptPair(pair.script, pair.language);
        ScriptPairBytes saved = writeScriptPair(document);
        benchmark::DoNotOptimize(saved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pair.script.size() + pair.language.size()));
    state.counters["script_bytes"] = static_cast<double>(pair.script.size());
    state.counters["language_bytes"] = static_cast<double>(pair.language.size());
}

// The floor: copying both files and summing their bytes once.
void copyAndChecksum(benchmark::State& state, const ScriptPairBytes& pair) {
    for (auto _ : state) {
        Bytes script = pair.script;
        Bytes language = pair.language;
        const auto sum = std::accumulate(script.begin(), script.end(), std::uint32_t{0}) +
                         std::accumulate(language.begin(), language.end(), std::uint32_t{0});
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(script);
        benchmark::DoNotOptimize(language);
    }
}

const ScriptPairBytes& realPair() {
    static const ScriptPairBytes pair = largestRealPair();
    return pair;
}
const ScriptPairBytes& generatedPair() {
    static const ScriptPairBytes pair = largestPossiblePair();
    return pair;
}

void BM_ReadWriteLargestRealPair(benchmark::State& state) {
    readWrite(state, realPair());
}
void BM_FloorLargestRealPair(benchmark::State& state) {
    copyAndChecksum(state, realPair());
}
void BM_ReadWriteLargestPossiblePair(benchmark::State& state) {
    readWrite(state, generatedPair());
}
void BM_FloorLargestPossiblePair(benchmark::State& state) {
    copyAndChecksum(state, generatedPair());
}

BENCHMARK(BM_ReadWriteLargestRealPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorLargestRealPair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadWriteLargestPossiblePair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorLargestPossiblePair)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
