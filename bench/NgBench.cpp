// The engine extension's block of the largest real script (the pair of the extension's
// corpus with the most commands): split and decoded into commands, and each command's
// line of text, against the floor of copying and checksumming the same bytes.

#include "ReadFile.h"
#include "ng/CommandChunk.h"
#include "ng/CommandText.h"
#include "ng/ExtraStrings.h"
#include "script/ExtensionBlock.h"
#include "script/LanguageFile.h"

#include <algorithm>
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

// The block is the tail of the file, so it is cut off by counting back from the end. A size of 0
// gives an empty result.
Bytes blockOf(const Bytes& file) {
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(extensionBlockSize(file)), file.end());
}

// Other tags are left out of the decoding, and so out of the command counts as well.
bool isCommandChunk(const ExtensionChunk& chunk) {
    return chunk.Tag == ExtensionTag::Options || chunk.Tag == ExtensionTag::Level;
}

// A block that cannot be split gives an empty list. The search then counts it as 0 commands and
// never picks it.
std::vector<ng::CommandChunk> decodeBlock(std::span<const std::uint8_t> block) {
    const auto chunks = splitExtensionBlock(block);
    std::vector<ng::CommandChunk> decoded;
    if (!chunks)
        return decoded;
    // The layout is worked out from the whole list of chunks before any is decoded, because every
    // decode below needs it.
    const ng::Layout layout = ng::blockLayout(*chunks);
    for (const ExtensionChunk& chunk : *chunks)
        if (isCommandChunk(chunk))
            decoded.push_back(ng::decodeCommandChunk(chunk, layout));
    return decoded;
}

// Adds up the commands of all chunks. The start value is a size_t so that the sum is not kept in
// an int.
std::size_t commandCount(const std::vector<ng::CommandChunk>& chunks) {
    return std::accumulate(chunks.begin(), chunks.end(), std::size_t{0},
                           [](std::size_t n, const auto& c) { return n + c.Commands.size(); });
}

// The SCRIPT.DAT block with the most commands in the corpus, and its language file's
// strings; empty without the corpus.
struct LargestBlock {
    fs::path script;
    Bytes block;
    std::vector<std::string> strings;
    std::vector<ng::ExtraString> extra;
    std::size_t commands = 0;
};

// Works in two steps: first every script.dat below the corpus is decoded to find the one with the
// most commands, then the strings are read from the language file in the winner's folder. This
// keeps the language files of the losing scripts unread.
LargestBlock findLargestBlock() {
    LargestBlock largest;
    const fs::path corpus = QUILLMARK_NGSOURCES_DIR;
    if (!fs::is_directory(corpus))
        return largest;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        std::string name = entry.path().filename().string();
        // File names are compared in one case, so SCRIPT.DAT and Script.dat both match. The
        // unsigned char parameter matters, since tolower is undefined for negative values other
        // than EOF.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name != "script.dat")
            continue;
        const Bytes file = readFile(entry.path());
        if (extensionBlockSize(file) == 0)
            continue;
        const Bytes block = blockOf(file);
        const std::size_t commands = commandCount(decodeBlock(block));
        // On a tie the block met first stays, so the choice can depend on the order in which the
        // directory is listed. The two empty lists are filled in after the search.
        if (commands > largest.commands)
            largest = {entry.path(), block, {}, {}, commands};
    }
    for (const auto& entry : fs::directory_iterator(largest.script.parent_path())) {
        std::string name = entry.path().filename().string();
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::toupper(c); });
        if (name != "ENGLISH.DAT")
            continue;
        const Bytes language = readFile(entry.path());
        largest.strings = readLanguageFile(language).Strings;
        // The strings of the extension sit in a block at the end of the language file. Chunks that
        // do not decode as extra strings are passed over, and if several do, the last one is kept.
        if (extensionBlockSize(language) != 0)
            if (const auto chunks = splitExtensionBlock(blockOf(language)))
                for (const ExtensionChunk& chunk : *chunks)
                    if (auto extra = ng::decodeExtraStrings(chunk))
                        largest.extra = *extra;
    }
    return largest;
}

const LargestBlock& largestBlock() {
    // The search decodes every script of the corpus, so it runs once per process and all
    // benchmarks share its result.
    static const LargestBlock block = findLargestBlock();
    return block;
}

// Must be called before the timing loop: the first call runs the whole corpus search, which would
// otherwise fall into the measurement. On false the error is already set and the caller has to
// return.
bool haveBlock(benchmark::State& state) {
    if (largestBlock().block.empty()) {
        state.SkipWithError("no extension corpus beside the repository");
        return false;
    }
    state.counters["commands"] = static_cast<double>(largestBlock().commands);
    state.counters["block_bytes"] = static_cast<double>(largestBlock().block.size());
    return true;
}

void BM_DecodeLargestRealBlock(benchmark::State& state) {
    if (!haveBlock(state))
        return;
    for (auto _ : state) {
        auto decoded = decodeBlock(largestBlock().block);
        benchmark::DoNotOptimize(decoded);
    }
}

void BM_DecodeAndTextLargestRealBlock(benchmark::State& state) {
    if (!haveBlock(state))
        return;
    // Filled once outside the loop, so that setting up the string tables is not timed.
    ng::DialectContext context; // the layout only matters to reading lines back
    context.Strings = largestBlock().strings;
    context.ExtraStrings = largestBlock().extra;
    for (auto _ : state) {
        // Decoding is repeated here on purpose. The cost of the text alone is this benchmark's
        // time less that of BM_DecodeLargestRealBlock.
        const auto decoded = decodeBlock(largestBlock().block);
        // Adding up the lengths gives every line a use, so the work of making it cannot be
        // dropped.
        std::size_t characters = 0;
        for (const ng::CommandChunk& chunk : decoded)
            for (const std::string& line : ng::chunkText(chunk, context))
                characters += line.size();
        benchmark::DoNotOptimize(characters);
    }
}

// The floor: copying the block and summing its bytes once.
void BM_FloorLargestRealBlock(benchmark::State& state) {
    if (!haveBlock(state))
        return;
    for (auto _ : state) {
        Bytes copy = largestBlock().block;
        const auto sum = std::accumulate(copy.begin(), copy.end(), std::uint32_t{0});
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_DecodeLargestRealBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndTextLargestRealBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorLargestRealBlock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
