// Reading and writing a whole pair, against the floor of merely copying and
// checksumming the same bytes.

#include "LargestPair.h"
#include "ReadFile.h"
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

using bench::readFile;

// The largest pair in the real corpus (by total size), or nothing without the corpus.
ScriptPairBytes largestRealPair() {
    const fs::path folder = fs::path(QUILLMARK_REALSCRIPTS_DIR) / "TRLE_TRFR";
    // Only the script file is looked for. Without it the pair comes back empty, and readWrite
    // takes an empty script as the sign to skip.
    if (!fs::exists(folder / "Engine_script.dat"))
        return {};
    return {readFile(folder / "Engine_script.dat"), readFile(folder / "Engine_ENGLISH.dat")};
}

// Each round parses both files and writes them again. The document and the saved pair are locals
// of the loop body, so freeing them is part of the measured time.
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
    // The throughput counts the input pair once per round, although a round both reads and writes
    // it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pair.script.size() + pair.language.size()));
    state.counters["script_bytes"] = static_cast<double>(pair.script.size());
    state.counters["language_bytes"] = static_cast<double>(pair.language.size());
}

// The floor: copying both files and summing their bytes once.
void copyAndChecksum(benchmark::State& state, const ScriptPairBytes& pair) {
    // The copies are made inside the loop, so the floor pays for allocating and freeing two
    // buffers just as a real read and write must pay for its own.
    for (auto _ : state) {
        Bytes script = pair.script;
        Bytes language = pair.language;
        // The 32-bit start value sets the type of the running sum. Starting from a byte would wrap
        // at 256, while unsigned 32-bit overflow is well defined.
        const auto sum = std::accumulate(script.begin(), script.end(), std::uint32_t{0}) +
                         std::accumulate(language.begin(), language.end(), std::uint32_t{0});
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(script);
        benchmark::DoNotOptimize(language);
    }
}

const ScriptPairBytes& realPair() {
    // Built on the first call and then kept, because the library may call a benchmark function
    // several times while it settles the iteration count.
    static const ScriptPairBytes pair = largestRealPair();
    return pair;
}
const ScriptPairBytes& generatedPair() {
    static const ScriptPairBytes pair = bench::largestPossiblePair();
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
