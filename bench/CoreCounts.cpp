// What one read+write of the largest possible pair costs, in counts that do not depend
// on the machine's load: the heap allocations it makes (printed), and, run under
// callgrind with --toggle-collect='*measuredRounds*', its instructions (the total
// divided by the rounds). Each round reads the pair, writes it and frees the document,
// as a load followed by a save does. Not a benchmark: nothing is timed.

#include "LargestPair.h"
#include "script/ScriptIo.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::size_t allocations = 0;

std::size_t readWrite(const quillmark::ScriptPairBytes& pair) {
    quillmark::ScriptDocument document = quillmark::readScriptPair(pair.script, pair.language);
    const quillmark::ScriptPairBytes saved = quillmark::writeScriptPair(document);
    return saved.script.size() + saved.language.size();
}

// Out of line, so that callgrind can collect exactly these rounds.
[[gnu::noinline]] std::size_t measuredRounds(const quillmark::ScriptPairBytes& pair, int rounds) {
    std::size_t bytes = 0;
    for (int i = 0; i < rounds; ++i)
        bytes += readWrite(pair);
    return bytes;
}

} // namespace

// Every allocation of the program goes through here, counted.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    const quillmark::ScriptPairBytes pair = quillmark::bench::largestPossiblePair();
    // A few rounds first, so that the heap is in the state a repeated load leaves it.
    for (int i = 0; i < 3; ++i)
        readWrite(pair);
    const std::size_t before = allocations;
    readWrite(pair);
    std::printf("allocations per read+write: %zu\n", allocations - before);
    const std::size_t bytes = measuredRounds(pair, rounds);
    std::printf("rounds: %d (%zu bytes written)\n", rounds, bytes);
    return 0;
}
